#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "device/hid_backend.hpp"

namespace quill {

/// HID access through Windows' own services: SetupAPI lists the HID interfaces (one per
/// top-level collection), HID.dll gives their attributes and capabilities and carries feature
/// reports, and input reports are read from the device file with a time-out.
///
/// Handles are plain numbers that are never reused. Every call may come from any thread; a handle
/// closed while another thread reads from it stays usable until that read returns.
class WindowsHidBackend final : public HidBackend {
 public:
  WindowsHidBackend() = default;
  /// Closes every handle still open.
  ~WindowsHidBackend() override;
  WindowsHidBackend(const WindowsHidBackend&) = delete;
  WindowsHidBackend& operator=(const WindowsHidBackend&) = delete;

  /// Interface paths of the present HID interfaces in SetupAPI's order. An interface whose path
  /// cannot be fetched is left out and the listing goes on with the next.
  std::vector<std::string> enumerate() override;
  /// Query access opens the interface with no read or write rights, which Windows allows even
  /// for the mouse and keyboard collections it holds itself; both kinds share reading and writing.
  HidHandle open(const std::string& path, HidAccess access) override;
  void close(HidHandle handle) override;
  std::optional<HidAttributes> attributes(HidHandle handle) override;
  /// Feature and input report lengths as HidP_GetCaps counts them, the ID byte included.
  std::optional<HidCaps> caps(HidHandle handle) override;
  bool setFeature(HidHandle handle, std::span<const std::uint8_t> report) override;
  bool getFeature(HidHandle handle, std::span<std::uint8_t> report) override;
  /// Needs a handle opened for reading and writing. A negative time-out waits without limit.
  ReadResult readInput(HidHandle handle, std::span<std::uint8_t> report, int timeoutMs) override;

 private:
  struct Device;
  std::shared_ptr<Device> find(HidHandle handle) const;

  mutable std::mutex mutex_;
  std::map<std::uint64_t, std::shared_ptr<Device>> devices_;
  std::uint64_t nextId_ = 1;
};

}  // namespace quill
