#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "image/config_image.hpp"
#include "image/storage_kind.hpp"

namespace quill {

/// Whether a configuration file was made for the kind: it reaches the kind byte
/// (`IdFireRecord` byte 11) and that byte holds the kind's code.
bool configurationFileFitsKind(std::span<const std::uint8_t> file, StorageKind kind);

/// The bytes loading `file` would write to the mouse: `current` (the image as it stands, with its
/// defaults inputs) with the file laid over it from offset 0 as far as it goes, unpacked so that
/// every section failing its checksum is rebuilt from the defaults, and packed again. `current`
/// itself is left as it was. Always the image size of the kind.
std::vector<std::uint8_t> imageAsLoaded(const ConfigImage& current,
                                        std::span<const std::uint8_t> file, StorageKind kind);

/// What the editor accepts after a restart of the mouse: the identity bytes its identity check
/// takes, and the USB identifiers its search opens.
struct AcceptedIdentities {
  /// The build's own identity bytes (`IdFireRecord` bytes 0-1 of its first preset).
  std::array<std::uint8_t, 2> identity{};
  /// The layout's alternative identity (`Rev_Manu_ID`, `Rev_Pro_ID`); a value outside 0-255
  /// matches no byte.
  int alternativeManufacturer = -1;
  int alternativeProduct = -1;
  /// (vendor id, product id) pairs the editor searches for; a pair with a zero is never searched.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> searched;
};

/// Why an image would lock the editor out of the mouse.
enum class IdentityFault {
  ForeignIdentity,       ///< the identity bytes fail the identity check
  UnsearchedIdentifiers  ///< the USB identifiers are not among those searched for
};

struct IdentityRefusal {
  IdentityFault fault;
  /// The offending bytes: identity bytes 0-1, or vendor id and product id.
  std::uint32_t first = 0;
  std::uint32_t second = 0;
  /// One sentence for the user that names the reason and the bytes.
  std::string message() const;
};

/// Judges the image that would be written (see `imageAsLoaded`): nothing when the editor will
/// still find and accept the mouse afterwards, else why not. An image too short to hold the
/// identity record is refused as foreign.
std::optional<IdentityRefusal> judgeImageIdentity(std::span<const std::uint8_t> image,
                                                  StorageKind kind,
                                                  const AcceptedIdentities& accepted);

/// Whether a load judges the identity of what it would write.
enum class LoadCheck { Enforce, Skip };

/// Said before a refused image is written anyway.
inline constexpr const char* kForcedLoadWarning =
    "Writing it anyway: this editor will not find the mouse afterwards.";

}  // namespace quill
