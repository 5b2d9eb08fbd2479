#pragma once

#include "ui/page_widget.hpp"

namespace quill {

/// Page 6 (`gbPage6`), fire macros and fire presets, reached from the button map.
/// Its controls arrive with their subsystem; until then it shows its background and panel.
class FireMacroPage : public SkinnedPage {
  Q_OBJECT
 public:
  FireMacroPage(Editor& editor, const LanguageTexts& texts, QWidget* parent)
      : SkinnedPage(6, editor, texts, parent) {}
};

}  // namespace quill
