#pragma once

#include "image/edit_context.hpp"

namespace quill {

/// The user's pointer settings of the operating system, as the Advanced page's sliders show
/// them: levels 1..11; the wheel level is -1 for one screen at a time.
struct PointerSettings {
  int speedLevel = 0;             ///< 0 while not read
  int doubleClickLevel = 0;       ///< 0 while not read
  int wheelLevel = 0;             ///< 0 while not read, -1 one screen
  bool enhancePrecision = false;  ///< `cb_IsControl`
};

/// The pointer settings of the Advanced page's right half. They change the operating system,
/// never the mouse.
class Pointer {
 public:
  explicit Pointer(EditContext ctx) : ctx_(std::move(ctx)) {}

  /// What the sliders and boxes show; all zero until the settings are read.
  PointerSettings shown;

 private:
  EditContext ctx_;
};

}  // namespace quill
