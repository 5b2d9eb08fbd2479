/*
 * Chooses the platform's HID backend at compile time: WindowsHidBackend on Windows, HidapiBackend
 * elsewhere.
 */
#include "device/system_hid.hpp"

#ifdef _WIN32
#include "device/windows_hid.hpp"
#else
#include "device/hidapi_backend.hpp"
#endif

namespace quill {

std::unique_ptr<HidBackend> makeSystemHidBackend() {
#ifdef _WIN32
  return std::make_unique<WindowsHidBackend>();
#else
  return std::make_unique<HidapiBackend>();
#endif
}

}  // namespace quill
