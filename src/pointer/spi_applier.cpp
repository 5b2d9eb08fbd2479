/*
 * Applies and reads the pointer settings of the running Windows session through
 * SystemParametersInfoA, plus GetDoubleClickTime for reading. Each setter passes its outcome
 * through result, which clears error_ on success or records the action and GetLastError on
 * failure, so lastError reflects only the latest setter.
 */
#include "pointer/spi_applier.hpp"

#include <windows.h>

#include <array>
#include <cstdint>

namespace quill {

namespace {
// The number of lines that means "one screen per notch".
constexpr UINT kPageScroll = WHEEL_PAGESCROLL;
}  // namespace

// Called straight after the Windows call so that GetLastError still holds that call's code.
bool SpiPointerApplier::result(bool ok, const char* action) {
  if (ok) {
    error_.clear();
  } else {
    error_ = std::string("Windows refused ") + action + " (error " +
             std::to_string(GetLastError()) + ")";
  }
  return ok;
}

DesktopPointer SpiPointerApplier::current() {
  DesktopPointer d;
  int speed = 0;
  // Each field is set only when its query succeeds; otherwise it keeps whatever DesktopPointer
  // starts with.
  if (SystemParametersInfoA(SPI_GETMOUSESPEED, 0, &speed, 0)) d.sensitivity = speed;
  int mouse[3] = {};  // threshold 1, threshold 2, acceleration
  if (SystemParametersInfoA(SPI_GETMOUSE, 0, mouse, 0))
    d.acceleration = std::array<int, 3>{mouse[2], mouse[0], mouse[1]};
  d.doubleClickMs = static_cast<int>(GetDoubleClickTime());
  UINT lines = 0;
  if (SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0))
    d.wheelLines = lines == kPageScroll ? -1 : static_cast<int>(lines);
  return d;
}

bool SpiPointerApplier::setMouseSpeed(int sensitivity) {
  // The speed travels in the pointer argument itself, not in what it points to.
  return result(
      SystemParametersInfoA(SPI_SETMOUSESPEED, 0,
                            reinterpret_cast<PVOID>(static_cast<std::intptr_t>(sensitivity)),
                            SPIF_SENDCHANGE) != FALSE,
      "the pointer speed");
}

bool SpiPointerApplier::setMouse(int threshold1, int threshold2, int acceleration) {
  int mouse[3] = {threshold1, threshold2, acceleration};
  return result(SystemParametersInfoA(SPI_SETMOUSE, 0, mouse, SPIF_SENDCHANGE) != FALSE,
                "the pointer acceleration");
}

bool SpiPointerApplier::setDoubleClickTime(int ms) {
  return result(SystemParametersInfoA(SPI_SETDOUBLECLICKTIME, static_cast<UINT>(ms), nullptr,
                                      SPIF_SENDCHANGE) != FALSE,
                "the double-click time");
}

bool SpiPointerApplier::setWheelScrollLines(int lines) {
  const UINT n = lines == -1 ? kPageScroll : static_cast<UINT>(lines);
  return result(
      SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, n, nullptr, SPIF_UPDATEINIFILE) != FALSE,
      "the wheel scroll lines");
}

}  // namespace quill
