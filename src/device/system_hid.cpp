#include "device/system_hid.hpp"

#include "device/hidapi_backend.hpp"

namespace quill {

std::unique_ptr<HidBackend> makeSystemHidBackend() {
  return std::make_unique<HidapiBackend>();
}

}  // namespace quill
