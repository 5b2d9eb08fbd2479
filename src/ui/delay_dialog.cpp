#include "ui/delay_dialog.hpp"

#include <QKeyEvent>

#include "app/editor.hpp"

namespace quill {

DelayInputDialog::DelayInputDialog(Editor& editor, const LanguageTexts& texts, QWidget* mainWindow)
    : SmallDialog("TForm5", mainWindow), editor_(editor), texts_(texts) {
  DelayDialog& d = editor_.macros.delayDialog;
  auto notify = [this] { editor_.macros.changed(); };
  onKey = [](QKeyEvent* event) {
    // Typed characters other than digits are dropped; editing keys pass.
    const QString t = event->text();
    return t.size() == 1 && t[0].isPrint() &&
           !DelayDialog::acceptsTypedCharacter(static_cast<char32_t>(t[0].unicode()));
  };
  connect(edit(), &QLineEdit::textEdited, this, [&d, notify](const QString& t) {
    d.setText(t.toStdString());
    notify();
  });
  connect(okButton(), &QPushButton::clicked, this, [&d, notify] {
    d.IB_ConfirmClick();
    notify();
  });
  connect(cancelButton(), &QPushButton::clicked, this, [&d, notify] {
    d.IB_CancelClick();
    notify();
  });
  connect(closeButton(), &QPushButton::clicked, this, [&d, notify] {
    d.IB_CloseClick();
    notify();
  });
}

void DelayInputDialog::redraw() {
  const DelayDialog& d = editor_.macros.delayDialog;
  if (!d.open()) {
    if (isVisible()) hide();
    return;
  }
  if (!isVisible()) {
    applyLanguage(editor_.pages.language(), texts_, "Str521");
    showOver(parentWidget());
  }
  if (edit()->text() != QString::fromStdString(d.Edt_EditTime))
    edit()->setText(QString::fromStdString(d.Edt_EditTime));
}

}  // namespace quill
