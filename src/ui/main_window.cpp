#include "ui/main_window.hpp"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "device/simulated_mouse.hpp"
#include "device/system_hid.hpp"
#include "image/presets.hpp"

namespace quill {

MainWindow::MainWindow(const AppOptions& options, QWidget* parent) : QWidget(parent) {
  setObjectName("TForm1");
  setWindowTitle(QString::fromUtf8(kMainWindowTitle));
  resize(1030, 662);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect s = screen->geometry();
    move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
  }
  auto* layout = new QVBoxLayout(this);
  status_ = new QLabel(this);
  status_->setAlignment(Qt::AlignCenter);
  layout->addWidget(status_);

  EditorConfig config;
  if (options.simulate) {
    const StorageKind kind = *options.simulate;
    auto mouse = std::make_unique<SimulatedMouse>(
        SimulatedMouse::Options{.kind = kind},
        loadPresetImage(1, kind, kind).value_or(std::vector<std::uint8_t>()),
        [this] { return host_.nowUs(); });
    sim_ = mouse.get();
    hid_ = std::move(mouse);
    config.presetSet = kind;
  } else {
    hid_ = makeSystemHidBackend();
    config.presetSet = builtInPresetKind();
  }
  host_.setMainWindow(this);
  config.text = [this](std::string_view key) {
    return texts_.LanguageText(editor_ ? editor_->pages.language() : 1, key);
  };
  editor_ = std::make_unique<Editor>(*hid_, host_, config);
  QApplication::setApplicationDisplayName(QString::fromStdString(texts_.title(1)));
  host_.setTitle(QString::fromStdString(texts_.title(1)));
  host_.setTimerHandler([this](TimerId id) { editor_->onTimer(id); });
  editor_->onViewChanged = [this] { redraw(); };
  editor_->FormCreate();
  redraw();
}

MainWindow::~MainWindow() {
  editor_->onViewChanged = nullptr;
}

void MainWindow::redraw() {
  if (!status_ || !editor_) return;
  const Editor& e = *editor_;
  QString text;
  switch (e.state()) {
    case EditorState::Ready:
      text = tr("Mouse ready (%1 storage)")
                 .arg(QString::fromUtf8(storageKindText(*e.storageKind()).data()));
      break;
    case EditorState::Reading:
      text = tr("Reading the mouse…");
      break;
    case EditorState::Resetting:
      text = tr("Restarting the mouse…");
      break;
    default:
      text = tr("Looking for the mouse…");
  }
  status_->setText(text);
}

void MainWindow::bringToFront() {
  setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  show();
  raise();
  activateWindow();
}

}  // namespace quill
