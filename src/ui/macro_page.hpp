#pragma once

#include "ui/page_widget.hpp"

namespace quill {

/// Page 4 (`gbPage4`), Macro: the PC macro library, the mouse's macros and the macro editor.
/// Its controls arrive with their subsystem; until then it shows its background and panel.
class MacroPage : public SkinnedPage {
  Q_OBJECT
 public:
  MacroPage(Editor& editor, const LanguageTexts& texts, QWidget* parent)
      : SkinnedPage(4, editor, texts, parent) {}
};

}  // namespace quill
