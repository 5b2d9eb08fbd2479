/*
 * Ties the delay dialog's widgets to the Editor's delay dialog state. The key filter, edit and
 * buttons report every change through `macros.changed()`, and `redraw` reads the state back under
 * the Str521 caption.
 */
#include "ui/delay_dialog.hpp"

#include <QKeyEvent>

#include "app/editor.hpp"

namespace quill {

DelayInputDialog::DelayInputDialog(Editor& editor, const LanguageTexts& texts, QWidget* mainWindow)
    : SmallDialog("TForm5", mainWindow), editor_(editor), texts_(texts) {
  DelayDialog& d = editor_.macros.delayDialog;
  auto notify = [this] { editor_.macros.changed(); };
  // Returning true drops the key. A key whose text is not one printable character always passes.
  onKey = [](QKeyEvent* event) {
    // Typed characters other than digits are dropped; editing keys pass.
    const QString t = event->text();
    return t.size() == 1 && t[0].isPrint() &&
           !DelayDialog::acceptsTypedCharacter(static_cast<char32_t>(t[0].unicode()));
  };
  connectEdit(d, notify);
  connectButtons(d, notify);
}

void DelayInputDialog::redraw() {
  const DelayDialog& d = editor_.macros.delayDialog;
  redrawFrom(d.open(), d.Edt_EditTime, editor_.pages.language(), texts_, "Str521");
}

}  // namespace quill
