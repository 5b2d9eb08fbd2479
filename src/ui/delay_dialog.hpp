#pragma once

#include "ui/small_dialogs.hpp"

namespace quill {

class Editor;

/// The delay dialog of the macro editor (`TForm5`, Str521 "Input Delay Time"): typed characters
/// other than digits are dropped.
class DelayInputDialog : public SmallDialog {
  Q_OBJECT
 public:
  DelayInputDialog(Editor& editor, const LanguageTexts& texts, QWidget* mainWindow);
  void redraw();

 private:
  Editor& editor_;
  const LanguageTexts& texts_;
};

}  // namespace quill
