#pragma once

#include "ui/page_widget.hpp"

namespace quill {

/// Page 2 (`gbPage2`), Advanced: CPI levels, report rate, fire keys and pointer settings.
/// Its controls arrive with their subsystem; until then it shows its background and panel.
class AdvancedPage : public SkinnedPage {
  Q_OBJECT
 public:
  AdvancedPage(Editor& editor, const LanguageTexts& texts, QWidget* parent)
      : SkinnedPage(2, editor, texts, parent) {}
};

}  // namespace quill
