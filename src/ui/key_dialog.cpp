/*
 * Connects the small dialog to the macros' KeyInputDialog. The edit is read-only; each key event
 * becomes a virtual key plus held modifiers and goes to keyDown, after which the macros are told
 * of the change. redraw shows the dialog's open state and key text.
 */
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
  connectButtons(d, notify);
}

void KeyDialog::redraw() {
  const KeyInputDialog& d = editor_.macros.keyDialog;
  redrawFrom(d.open(), d.Edt_EditKey, editor_.pages.language(), texts_, "Str520");
}

}  // namespace quill
