#pragma once

#include "base/caption_hover.hpp"

namespace quill {

/// What the button map asks of the pages it sits on.
struct ButtonPages {
  virtual ~ButtonPages() = default;
  /// The button under the pointer; the labels share it with the skinned buttons.
  virtual CaptionHover& captionHover() = 0;
  virtual int windowWidth() const = 0;
  virtual int windowHeight() const = 0;
  /// The picker's Fire Macro row opens the fire-macro page.
  virtual void showFireMacroPage() = 0;
};

}  // namespace quill
