#pragma once

#include "ui/small_dialogs.hpp"

namespace quill {

class Editor;

/// The macro name dialog (`TForm3`, Str510 "Macro Name").
class NameDialog : public SmallDialog {
  Q_OBJECT
 public:
  NameDialog(Editor& editor, const LanguageTexts& texts, QWidget* mainWindow);
  void redraw();

 private:
  Editor& editor_;
  const LanguageTexts& texts_;
};

}  // namespace quill
