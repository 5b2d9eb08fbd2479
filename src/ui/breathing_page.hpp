#pragma once

#include "ui/page_widget.hpp"

namespace quill {

/// Page 3 (`gbPage3`), Breathing Light: LED effects, breathing and colours.
/// Its controls arrive with their subsystem; until then it shows its background and panel.
class BreathingPage : public SkinnedPage {
  Q_OBJECT
 public:
  BreathingPage(Editor& editor, const LanguageTexts& texts, QWidget* parent)
      : SkinnedPage(3, editor, texts, parent) {}
};

}  // namespace quill
