#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "device/hid_backend.hpp"
#include "device/report_descriptor.hpp"

namespace quill {

/// The report descriptor of a hidraw node such as "/dev/hidraw3": asked of the node itself, or,
/// when the node cannot be opened, read from <sysfsRoot>/class/hidraw/hidraw3/device/
/// report_descriptor. Nothing when neither works or the path does not end in a hidraw node name.
std::optional<std::vector<std::uint8_t>> readHidrawReportDescriptor(
    const std::string& devicePath, const std::filesystem::path& sysfsRoot);

/// Vendor and product of a hidraw node from the HID_ID line of
/// <sysfsRoot>/class/hidraw/<node>/device/uevent. The version is not there and stays 0.
std::optional<HidAttributes> readHidrawAttributes(const std::string& devicePath,
                                                  const std::filesystem::path& sysfsRoot);

/// The kernel's device behind a hidraw node: the resolved <sysfsRoot>/class/hidraw/<node>/device
/// folder. A device that leaves and comes back is a new kernel device, even when it gets the same
/// node name again. Nothing when the node is not there.
std::optional<std::filesystem::path> hidrawNodeDevice(const std::string& devicePath,
                                                      const std::filesystem::path& sysfsRoot);

/// The lengths a hidraw node reports as its capabilities. Windows shows every top-level collection
/// as an interface of its own, while one hidraw node carries all collections of a USB interface
/// (a mouse's pointer collection beside its vendor collection, say). The node therefore reports
/// the lengths of its collection with the longest feature report, the one that carries a device's
/// command channel, so the node gives what Windows gives for that interface. A node without
/// feature reports gives the lengths of the whole descriptor.
HidCaps hidrawNodeCaps(const ReportDescriptor& descriptor);

/// HID access through hidapi on hidraw.
///
/// Handles are plain numbers that are never reused. Every call may come from any thread; calls on
/// one handle run one at a time, and a handle closed while another thread reads from it stays
/// usable until that read returns. When hidapi cannot be initialised nothing is ever found and
/// every call fails.
class HidapiBackend final : public HidBackend {
 public:
  /// `sysfsRoot` is where sysfs is mounted; the descriptor and identifiers of a node are read
  /// there when the node itself does not give them.
  explicit HidapiBackend(std::filesystem::path sysfsRoot = "/sys");
  /// Closes every handle still open.
  ~HidapiBackend() override;
  HidapiBackend(const HidapiBackend&) = delete;
  HidapiBackend& operator=(const HidapiBackend&) = delete;

  /// False when hidapi could not be initialised.
  bool available() const { return available_; }

  /// hidraw node paths ("/dev/hidraw0", ...) in hidapi's order, each once although hidapi lists
  /// a node once per top-level collection.
  std::vector<std::string> enumerate() override;
  HidHandle open(const std::string& path, HidAccess access) override;
  void close(HidHandle handle) override;
  std::optional<HidAttributes> attributes(HidHandle handle) override;
  /// From the node's report descriptor (see hidrawNodeCaps); nothing when the descriptor cannot
  /// be read or does not parse.
  std::optional<HidCaps> caps(HidHandle handle) override;
  bool setFeature(HidHandle handle, std::span<const std::uint8_t> report) override;
  /// Bytes past what the device returned are cleared.
  bool getFeature(HidHandle handle, std::span<std::uint8_t> report) override;
  /// hidraw gives an input report without an ID byte when the device uses no report IDs; byte 0
  /// is then set to 0 so that the data starts at byte 1 as in every other report buffer. A
  /// negative time-out waits without limit.
  ReadResult readInput(HidHandle handle, std::span<std::uint8_t> report, int timeoutMs) override;
  /// The node still leads to the kernel device it led to when the handle was opened.
  bool alive(HidHandle handle) override;

 private:
  struct Device;

  std::shared_ptr<Device> find(HidHandle handle) const;
  /// The parsed descriptor of `device`, read on first use. Call with the device's lock held.
  const std::optional<ReportDescriptor>& descriptorOf(Device& device) const;

  const std::filesystem::path sysfsRoot_;
  const bool available_;
  /// hid_enumerate and hid_open_path keep their errors in one process-wide place.
  std::mutex libraryMutex_;
  mutable std::mutex devicesMutex_;
  std::map<std::uint64_t, std::shared_ptr<Device>> devices_;
  std::uint64_t nextId_ = 1;
};

}  // namespace quill
