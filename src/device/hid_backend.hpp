#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quill {

/// An opened HID interface as the backend knows it. Value 0 is never a valid handle.
struct HidHandle {
  std::uint64_t id = 0;
  bool valid() const { return id != 0; }
  friend bool operator==(HidHandle, HidHandle) = default;
};
inline constexpr HidHandle kInvalidHandle{};

/// What an opened interface reports about itself.
struct HidAttributes {
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  std::uint16_t version = 0;
};

/// Report lengths in bytes, counted with the report ID byte that starts every report buffer (a
/// zero byte when the interface uses no IDs), as Windows counts them: the mouse gives 8 for its
/// feature report and 4 for its input report. 0 when it has none.
struct HidCaps {
  int featureReportLength = 0;
  int inputReportLength = 0;
};

enum class HidAccess {
  Query,      ///< no read or write rights: enough for feature reports
  ReadWrite,  ///< for reading input reports
};

enum class ReadResult { Data, Timeout, Error };

/// The platform's HID services, as narrow as the editor needs them. Every report buffer holds
/// the report ID in byte 0 followed by the report's data, so a buffer for the mouse's 8-byte
/// feature report is 8 bytes long with 0x40 or 0x41 in byte 0.
class HidBackend {
 public:
  virtual ~HidBackend() = default;

  /// Device paths of the present HID interfaces, in enumeration order. Interfaces whose path
  /// cannot be fetched are left out.
  virtual std::vector<std::string> enumerate() = 0;
  /// Opens a path; an invalid handle when that is not possible.
  virtual HidHandle open(const std::string& path, HidAccess access) = 0;
  virtual void close(HidHandle handle) = 0;
  virtual std::optional<HidAttributes> attributes(HidHandle handle) = 0;
  virtual std::optional<HidCaps> caps(HidHandle handle) = 0;
  /// Sends a feature report; byte 0 is the report ID. True when the OS accepted it.
  virtual bool setFeature(HidHandle handle, std::span<const std::uint8_t> report) = 0;
  /// Fetches a feature report. Byte 0 of `report` names the report ID on entry; on success the
  /// whole buffer holds the report, ID first.
  virtual bool getFeature(HidHandle handle, std::span<std::uint8_t> report) = 0;
  /// Reads one input report (ID first), waiting at most `timeoutMs` (so a listener can stop).
  virtual ReadResult readInput(HidHandle handle, std::span<std::uint8_t> report, int timeoutMs) = 0;
  /// Whether an open handle still reaches the device it was opened on, asked without sending
  /// anything to it. A device that left the bus and came back needs a new handle.
  virtual bool alive(HidHandle handle) { return attributes(handle).has_value(); }
};

}  // namespace quill
