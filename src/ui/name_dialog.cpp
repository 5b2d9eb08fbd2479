/*
 * Connects the macro name dialog (TForm3) to the editor's MacroNameDialog: edits and button clicks
 * report through macros.changed(). redraw shows the dialog's state in the current language, with
 * text key Str510.
 */
#include "ui/name_dialog.hpp"

#include "app/editor.hpp"

namespace quill {

NameDialog::NameDialog(Editor& editor, const LanguageTexts& texts, QWidget* mainWindow)
    : SmallDialog("TForm3", mainWindow), editor_(editor), texts_(texts) {
  MacroNameDialog& d = editor_.macros.nameDialog;
  auto notify = [this] { editor_.macros.changed(); };
  connectEdit(d, notify);
  connectButtons(d, notify);
}

void NameDialog::redraw() {
  const MacroNameDialog& d = editor_.macros.nameDialog;
  redrawFrom(d.open(), d.Edt_MacroName, editor_.pages.language(), texts_, "Str510");
}

}  // namespace quill
