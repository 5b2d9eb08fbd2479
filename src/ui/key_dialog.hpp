#pragma once

#include "ui/small_dialogs.hpp"

namespace quill {

class Editor;

/// The key dialog of the macro editor (`TForm4`, Str520 "Input One Key"): keys pressed in its
/// edit are taken, not typed.
class KeyDialog : public SmallDialog {
  Q_OBJECT
 public:
  KeyDialog(Editor& editor, const LanguageTexts& texts, QWidget* mainWindow);
  void redraw();

 private:
  Editor& editor_;
  const LanguageTexts& texts_;
};

}  // namespace quill
