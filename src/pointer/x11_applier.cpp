/*
 * Drives the X server's core pointer control through one open Display. control reads numerator,
 * denominator and threshold; setMouseSpeed and setMouse start from that reading, change one part
 * and hand the whole to change, which pushes only the parts that differ, syncs, and reads the
 * control back to confirm the server took it.
 */
#include "pointer/x11_applier.hpp"

#include <X11/Xlib.h>

#include <algorithm>
#include <cmath>

namespace quill {

namespace {
Display* dpy(void* d) {
  return static_cast<Display*>(d);
}
}  // namespace

std::unique_ptr<X11PointerApplier> X11PointerApplier::open(const std::string& display) {
  // An empty name passes null, so Xlib falls back to the DISPLAY variable.
  Display* d = XOpenDisplay(display.empty() ? nullptr : display.c_str());
  if (!d) return nullptr;
  return std::unique_ptr<X11PointerApplier>(new X11PointerApplier(d));
}

X11PointerApplier::~X11PointerApplier() {
  XCloseDisplay(dpy(display_));
}

X11PointerApplier::Control X11PointerApplier::control() {
  Control c;
  XGetPointerControl(dpy(display_), &c.numerator, &c.denominator, &c.threshold);
  return c;
}

bool X11PointerApplier::change(const Control& want) {
  error_.clear();
  const Control now = control();
  // Ratios are compared by cross-multiplying, so 1/1 and 10/10 count as equal and nothing is
  // pushed for them.
  const bool accel = now.numerator * want.denominator != want.numerator * now.denominator;
  const bool threshold = now.threshold != want.threshold;
  if (!accel && !threshold) return true;
  XChangePointerControl(dpy(display_), accel, threshold, want.numerator, want.denominator,
                        want.threshold);
  // Waits until the server has handled the request, so the reading below shows its effect.
  XSync(dpy(display_), False);
  const Control got = control();
  if (got.numerator * want.denominator != want.numerator * got.denominator ||
      got.threshold != want.threshold) {
    error_ = "the X server kept acceleration " + std::to_string(got.numerator) + "/" +
             std::to_string(got.denominator) + " threshold " + std::to_string(got.threshold);
    return false;
  }
  return true;
}

DesktopPointer X11PointerApplier::current() {
  const Control c = control();
  DesktopPointer d;
  if (c.denominator > 0) {
    const double factor = static_cast<double>(c.numerator) / c.denominator;
    // The factor times ten is rounded and clamped, e.g. 15/10 gives 15 and 3/1 gives 30, clamped
    // to 20.
    d.sensitivity = std::clamp(static_cast<int>(std::lround(factor * 10)), 1, 20);
  }
  d.acceleration = c.threshold != 0 ? std::array<int, 3>{1, c.threshold, 10} : kPrecisionOff;
  return d;
}

bool X11PointerApplier::setMouseSpeed(int sensitivity) {
  Control want = control();
  want.numerator = std::clamp(sensitivity, 1, 20);
  want.denominator = 10;
  return change(want);
}

bool X11PointerApplier::setMouse(int threshold1, int, int acceleration) {
  Control want = control();
  // threshold2 is not used; with acceleration on, a threshold1 of 0 becomes 1, since a threshold
  // of 0 is what marks precision as off.
  want.threshold = acceleration != 0 ? std::max(threshold1, 1) : 0;
  return change(want);
}

}  // namespace quill
