/*
 * Implements the Host interface on Qt: waits and time, the busy window, modal dialogs, file
 * choosers, per-id timers and posting work to the UI thread. With virtual time on, sleepMs and
 * busyWaitUs only advance a microsecond counter that nowUs returns, so tests run without real
 * delays. With a message sink or password answer set, the message, message-box and password calls
 * answer through those callbacks instead of opening dialogs. Real waits run a local event loop
 * that excludes user input, so window events still run but clicks wait. Dialogs and the busy
 * window centre on the main window when one is set.
 */
#include "ui/qt_host.hpp"

#include "ui/busy_window.hpp"
#include "ui/message_dialog.hpp"
#include "app/headless_host.hpp"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProxyStyle>
#include <QUrl>
#include <QVBoxLayout>
#include <chrono>

namespace quill {

namespace {
// The length is passed explicitly because a string_view need not end in a null byte.
QString qs(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}
}  // namespace

// Keeps the part before the first '|' and puts a space before '(' when the name runs into it. For
// "SaveFile(*.bin)|*.bin", '|' is at 15, the name is "SaveFile(*.bin)", '(' is at 8 and name[7] is
// 'e', giving "SaveFile (*.bin)". A filter without '|' is returned unchanged.
QString qtFileFilter(std::string_view filter) {
  const QString f = qs(filter);
  const int bar = f.indexOf('|');
  if (bar < 0) return f;
  QString name = f.left(bar);
  const int paren = name.indexOf('(');
  if (paren > 0 && name[paren - 1] != ' ') name.insert(paren, ' ');
  return name;
}

QtHost::QtHost(QObject* parent) : QObject(parent) {}

// busy_ is created with no parent passed, so the host deletes it here.
QtHost::~QtHost() {
  delete busy_;
}

// The cast to 64 bits comes before the multiply, so a large ms cannot overflow int. Under virtual
// time, events are still pumped once so that queued work keeps running.
void QtHost::sleepMs(int ms) {
  if (virtualTime_) {
    virtualUs_ += static_cast<std::uint64_t>(ms) * 1000;
    pumpEvents();
    return;
  }
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// Under virtual time no events are pumped, unlike sleepMs.
void QtHost::busyWaitUs(int us) {
  if (virtualTime_) {
    virtualUs_ += static_cast<std::uint64_t>(us);
    return;
  }
  waitAtLeastUs(us);
}

// Steady-clock microseconds, so only differences between calls mean anything; the virtual clock
// starts at 0.
std::uint64_t QtHost::nowUs() {
  if (virtualTime_) return virtualUs_;
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

void QtHost::pumpEvents() {
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtHost::showBusy() {
  // Created on first use and kept afterwards, so later calls reuse the same window.
  if (!busy_) busy_ = new BusyWindow;
  if (mainWindow_) {
    const QRect m = mainWindow_->frameGeometry();
    // The first time it sits 40 pixels lower, as the busy window does when it is created.
    const int extra = busyPlaced_ ? 0 : 40;
    busy_->move(m.left() + (m.width() - busy_->width()) / 2,
                m.top() + (m.height() - busy_->height()) / 2 + extra);
    busyPlaced_ = true;
  }
  busy_->show();
  // Pumping lets the busy window paint before the caller starts its work.
  pumpEvents();
}

void QtHost::hideBusy() {
  if (busy_) busy_->hide();
  pumpEvents();
}

// With a sink set, no dialog opens and the text goes to the sink.
void QtHost::message(std::string_view text) {
  if (messageSink_) {
    messageSink_(std::string(text));
    return;
  }
  MessageDialog box(title_, qs(text), fontFamily_, mainWindow_);
  box.exec();
}

// With a sink set, this always reports OK.
bool QtHost::messageBoxOk(std::string_view text) {
  if (messageSink_) {
    messageSink_(std::string(text));
    return true;
  }
  QMessageBox box(QMessageBox::NoIcon, QString(), qs(text), QMessageBox::Ok, mainWindow_);
  return box.exec() == QMessageBox::Ok;
}

// With a sink set, this always answers Yes.
bool QtHost::askYesNo(std::string_view text) {
  if (messageSink_) {
    messageSink_(std::string(text));
    return true;
  }
  QMessageBox box(QMessageBox::Question, QString(), qs(text), QMessageBox::Yes | QMessageBox::No,
                  mainWindow_);
  return box.exec() == QMessageBox::Yes;
}

std::optional<std::string> QtHost::openFile(std::string_view filter) {
  const QString f =
      QFileDialog::getOpenFileName(mainWindow_, QString(), QString(), qtFileFilter(filter));
  // An empty name means the user cancelled.
  if (f.isEmpty()) return std::nullopt;
  return f.toStdString();
}

std::optional<std::string> QtHost::saveFile(std::string_view filter) {
  // The editor asks before replacing a file, about the name it really writes (".bin" added).
  const QString f =
      QFileDialog::getSaveFileName(mainWindow_, QString(), QString(), qtFileFilter(filter), nullptr,
                                   QFileDialog::DontConfirmOverwrite);
  if (f.isEmpty()) return std::nullopt;
  return f.toStdString();
}

namespace {
/// Masks password entry with "*", whatever the desktop style would use.
class StarMaskStyle : public QProxyStyle {
 public:
  // Only the password character hint is changed; every other hint comes from the base style.
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* ret) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return '*';
    return QProxyStyle::styleHint(hint, option, widget, ret);
  }
};
}  // namespace

std::optional<std::string> QtHost::passwordBox(std::string_view caption, std::string_view prompt) {
  // A test answer short-circuits the dialog entirely.
  if (passwordAnswer_) return passwordAnswer_();
  QDialog dlg(mainWindow_);
  dlg.setObjectName("dlgPass");
  dlg.setWindowTitle(qs(caption));
  if (!fontFamily_.isEmpty()) dlg.setFont(QFont(fontFamily_));
  auto* layout = new QVBoxLayout(&dlg);
  layout->addWidget(new QLabel(qs(prompt), &dlg));
  auto* edit = new QLineEdit(&dlg);
  StarMaskStyle style;
  edit->setStyle(&style);
  edit->setEchoMode(QLineEdit::Password);
  layout->addWidget(edit);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  layout->addWidget(buttons);
  if (mainWindow_) {
    // The size is fixed first so the centring below uses the final width and height.
    dlg.adjustSize();
    const QRect m = mainWindow_->frameGeometry();
    dlg.move(m.left() + (m.width() - dlg.width()) / 2, m.top() + (m.height() - dlg.height()) / 2);
  }
  const bool ok = dlg.exec() == QDialog::Accepted;
  // The text is read before the style is detached; on Cancel it is still discarded.
  const std::string text = edit->text().toStdString();
  // The local style dies before the dialog and its line edit, so the edit must stop using it
  // first.
  edit->setStyle(nullptr);
  if (!ok) return std::nullopt;
  return text;
}

void QtHost::openUrl(std::string_view url) {
  QDesktopServices::openUrl(QUrl(qs(url)));
}

QTimer* QtHost::timer(TimerId id) {
  // The map lookup inserts a null pointer on first use, so each id gets exactly one QTimer, owned
  // by the host.
  QTimer*& t = timers_[id];
  if (!t) {
    t = new QTimer(this);
    connect(t, &QTimer::timeout, this, [this, id] {
      // The handler is read when the timer fires, so it can be set after the timer is started.
      if (onTimer_) onTimer_(id);
    });
  }
  return t;
}

void QtHost::startTimer(TimerId id, int ms) {
  timer(id)->start(ms);
}
// Stopping an id that was never started creates its timer and leaves it stopped.
void QtHost::stopTimer(TimerId id) {
  timer(id)->stop();
}

void QtHost::post(std::function<void()> onUiThread) {
  // A queued invocation runs the function later, from the event loop of the host's thread.
  QMetaObject::invokeMethod(this, std::move(onUiThread), Qt::QueuedConnection);
}

}  // namespace quill
