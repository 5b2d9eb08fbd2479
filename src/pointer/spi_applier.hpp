#pragma once

#include <string>

#include "pointer/pointer.hpp"

namespace quill {

/// Applies the pointer settings to the running Windows session through SystemParametersInfo.
/// Speed, acceleration and double-click time are broadcast to the other programs; the wheel
/// lines are written to the user's profile. Results are Windows' own: a refused action is said.
class SpiPointerApplier : public PointerApplier {
 public:
  std::string name() const override { return "Windows"; }
  DesktopPointer current() override;
  bool setMouseSpeed(int sensitivity) override;
  bool setMouse(int threshold1, int threshold2, int acceleration) override;
  bool setDoubleClickTime(int ms) override;
  bool setWheelScrollLines(int lines) override;
  std::string lastError() const override { return error_; }

 private:
  bool result(bool ok, const char* action);
  std::string error_;
};

}  // namespace quill
