/*
 * Builds a frameless 530 by 200 dialog with a skin background, title, line edit, OK, Cancel and
 * close buttons. applyLanguage moves the controls to the language's layout entries and sets their
 * texts. redrawFrom keeps visibility and the edit text in step with outside state, applying the
 * language only when the dialog opens. Key presses in the edit go first to onKey.
 */
#include "ui/small_dialogs.hpp"

#include <QKeyEvent>

#include "resources/layout_language.hpp"
#include "ui/skin.hpp"

namespace quill {

namespace {
QString qs(const std::string& s) {
  return QString::fromStdString(s);
}
}  // namespace

SmallDialog::SmallDialog(const QString& objectName, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(objectName);
  // The fixed size matches the background picture's geometry below.
  setFixedSize(530, 200);
  auto* back = new SkinPicture("Img_MsgBack", this);
  back->setPicture("Msg");
  back->setGeometry(0, 0, 530, 200);
  title_ = new QLabel(this);
  edit_ = new QLineEdit(this);
  edit_->installEventFilter(this);
  ok_ = new QPushButton(this);
  cancel_ = new QPushButton(this);
  close_ = new QPushButton(QStringLiteral("\u2715"), this);
  close_->setFixedSize(28, 24);
  // Built-in places, replaced by the language's layout.
  title_->move(24, 16);
  edit_->setGeometry(24, 60, 480, 26);
  ok_->move(290, 150);
  cancel_->move(400, 150);
  close_->move(530 - 34, 6);
  hide();
}

// Layout entries are matched by name, and unknown names are ignored. Size_L sets the font only on
// children that exist at that moment.
void SmallDialog::applyLanguage(int language, const LanguageTexts& texts, const char* titleKey) {
  const QString family = qs(texts.fontName(language));
  const LanguageLayout l = ReadDialogLayout(language, LayoutFamily::L);
  for (const LayoutEntry& e : l.entries) {
    const std::string& n = e.spec->name;
    if (n == "Size_L") {
      for (QWidget* w : findChildren<QWidget*>()) w->setFont(QFont(family, e.value));
    } else if (n == "Color_L") {
      setStyleSheet(QString("QLabel { color: rgb(%1,%2,%3); }")
                        .arg(e.colour.r)
                        .arg(e.colour.g)
                        .arg(e.colour.b));
    } else if (n == "MNT") {
      title_->move(e.x, e.y);
    } else if (n == "MNC") {
      // Only the position and width change; the edit keeps its height.
      edit_->setGeometry(e.x, e.y, e.w, edit_->height());
    } else if (n == "MN_Cfm") {
      ok_->move(e.x, e.y);
    } else if (n == "MN_Clear") {
      cancel_->move(e.x, e.y);
    } else if (n == "MN_Close") {
      // The close button stays inside the dialog and at least 6 pixels from its top and right
      // edges. For example, x 520 becomes 530 - 28 - 6 = 496.
      close_->move(std::min(e.x, width() - close_->width() - 6), std::max(e.y, 6));
    }
  }
  title_->setText(qs(texts.LanguageText(language, titleKey)));
  title_->adjustSize();
  ok_->setText(qs(texts.LanguageText(language, "Str511")));
  // Each control is resized to fit the text it has just received.
  ok_->adjustSize();
  cancel_->setText(qs(texts.LanguageText(language, "Str512")));
  cancel_->adjustSize();
}

void SmallDialog::showOver(QWidget* over) {
  if (over) {
    const QRect m = over->frameGeometry();
    move(m.left() + (m.width() - width()) / 2, m.top() + (m.height() - height()) / 2);
  }
  show();
  // Focus goes to the edit after showing, so typing starts there.
  edit_->setFocus();
}

bool SmallDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::KeyPress && onKey)
    if (onKey(static_cast<QKeyEvent*>(event))) return true;
  return QWidget::eventFilter(watched, event);
}

void SmallDialog::redrawFrom(bool open, const std::string& text, int language,
                             const LanguageTexts& texts, const char* titleKey) {
  if (!open) {
    if (isVisible()) hide();
    return;
  }
  // Layout and centring happen only when the dialog goes from hidden to shown, not on every call.
  if (!isVisible()) {
    applyLanguage(language, texts, titleKey);
    showOver(parentWidget());
  }
  // The text is written only when it differs, because rewriting it would reset the cursor while
  // the user types.
  if (edit_->text() != QString::fromStdString(text)) edit_->setText(QString::fromStdString(text));
}

}  // namespace quill
