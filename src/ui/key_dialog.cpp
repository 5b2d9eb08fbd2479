#include "ui/key_dialog.hpp"

#include "app/editor.hpp"
#include "ui/key_events.hpp"

namespace quill {

KeyDialog::KeyDialog(Editor& editor, const LanguageTexts& texts, QWidget* mainWindow)
    : SmallDialog("TForm4", mainWindow), editor_(editor), texts_(texts) {
  edit()->setReadOnly(true);
  KeyInputDialog& d = editor_.macros.keyDialog;
  auto notify = [this] { editor_.macros.changed(); };
  onKey = [&d, notify](QKeyEvent* event) {
    const KeyPress k = keyPressOf(*event);
    d.keyDown(k.virtualKey, k.held);
    notify();
    return true;
  };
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

void KeyDialog::redraw() {
  const KeyInputDialog& d = editor_.macros.keyDialog;
  if (!d.open()) {
    if (isVisible()) hide();
    return;
  }
  if (!isVisible()) {
    applyLanguage(editor_.pages.language(), texts_, "Str520");
    showOver(parentWidget());
  }
  if (edit()->text() != QString::fromStdString(d.Edt_EditKey))
    edit()->setText(QString::fromStdString(d.Edt_EditKey));
}

}  // namespace quill
