#pragma once

#include <memory>

#include "device/hid_backend.hpp"

namespace quill {

/// The HID backend of the platform the editor runs on.
std::unique_ptr<HidBackend> makeSystemHidBackend();

}  // namespace quill
