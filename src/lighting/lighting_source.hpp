#pragma once

#include <string>

namespace quill {

/// What other subsystems read of the lighting settings.
struct LightingSource {
  virtual ~LightingSource() = default;
  /// The LED hardware: "RGB", "Sync", "NT", "MCULED", or empty while no mouse is open.
  virtual const std::string& ledType() const = 0;
};

}  // namespace quill
