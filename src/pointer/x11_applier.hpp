#pragma once

#include <memory>
#include <string>

#include "pointer/pointer.hpp"

namespace quill {

/// The X11 core pointer control: the pointer speed becomes the acceleration (sensitivity/10),
/// enhance pointer precision the threshold (MouseThreshold1 with it on, 0 with it off, so the
/// factor applies to all motion). X11 keeps no double-click time or wheel lines: those are kept
/// in the store only. Only values that differ from the server's are pushed, and each is read
/// back.
class X11PointerApplier : public PointerApplier {
 public:
  /// The applier on `display` (the DISPLAY variable when empty); null when it does not open.
  static std::unique_ptr<X11PointerApplier> open(const std::string& display = {});
  ~X11PointerApplier() override;

  std::string name() const override { return "X11"; }
  DesktopPointer current() override;
  bool setMouseSpeed(int sensitivity) override;
  bool setMouse(int threshold1, int threshold2, int acceleration) override;
  bool setDoubleClickTime(int) override { return true; }
  bool setWheelScrollLines(int) override { return true; }
  std::string lastError() const override { return error_; }

 private:
  struct Control {
    int numerator = 1, denominator = 1, threshold = 0;
  };
  explicit X11PointerApplier(void* display) : display_(display) {}
  Control control();
  bool change(const Control& want);

  void* display_;  ///< the Xlib Display, kept opaque so no X11 header reaches callers
  std::string error_;
};

}  // namespace quill
