#include "ui/name_dialog.hpp"

#include "app/editor.hpp"

namespace quill {

NameDialog::NameDialog(Editor& editor, const LanguageTexts& texts, QWidget* mainWindow)
    : SmallDialog("TForm3", mainWindow), editor_(editor), texts_(texts) {
  MacroNameDialog& d = editor_.macros.nameDialog;
  auto notify = [this] { editor_.macros.changed(); };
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

void NameDialog::redraw() {
  const MacroNameDialog& d = editor_.macros.nameDialog;
  if (!d.open()) {
    if (isVisible()) hide();
    return;
  }
  if (!isVisible()) {
    applyLanguage(editor_.pages.language(), texts_, "Str510");
    showOver(parentWidget());
  }
  if (edit()->text() != QString::fromStdString(d.Edt_MacroName))
    edit()->setText(QString::fromStdString(d.Edt_MacroName));
}

}  // namespace quill
