#pragma once

#include <string>
#include <vector>

#include "image/config_image.hpp"
#include "image/storage_kind.hpp"

namespace quill {

/// One decoded field of the image, for display as text or JSON.
struct DecodedField {
  std::string section;  ///< "VendorSection", "UserSection", "Profile1Section", ..., "Patch"
  std::string field;    ///< a short stable key, e.g. "VID", "ReportRate", "CPI3", "Button7"
  std::string value;    ///< the value as text
};

/// The working copies of `image` decoded field by field, in image order: identifiers in hex,
/// report rate in reports per second, CPI levels as CPI values, colours as RRGGBB, the USB text,
/// key function codes as eight upper-case hex digits, fire keys, identity bytes, storage kind
/// code and the stored patch-code checksum of `kind`.
std::vector<DecodedField> decodeImage(const ConfigImage& image, StorageKind kind);

}  // namespace quill
