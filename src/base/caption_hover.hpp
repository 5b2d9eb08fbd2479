#pragma once

#include <string>

namespace quill {

/// The button under the pointer and its scrolling caption. Skinned buttons and the button
/// labels of page 1 share one, so only one caption scrolls at a time.
struct CaptionHover {
  std::string hoverControl;     ///< the button under the pointer
  std::string hoverCaption;     ///< its caption, kept for restoring
  std::string scrolledCaption;  ///< its caption as the scroll turns it
  int scrollTicks = 0;
};

}  // namespace quill
