#include "device/hidapi_backend.hpp"

#include <fcntl.h>
#include <hidapi/hidapi.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <set>
#include <string_view>

#include "base/file_io.hpp"

namespace quill {

namespace {

/// "hidraw3" from "/dev/hidraw3"; empty when the path does not end in a hidraw node name, so a
/// path never leads to any other file below sysfs.
std::string hidrawNodeName(const std::string& devicePath) {
  const std::string name = std::filesystem::path(devicePath).filename().string();
  constexpr std::string_view kPrefix = "hidraw";
  if (name.size() <= kPrefix.size() || !name.starts_with(kPrefix)) return {};
  const bool digits = std::all_of(name.begin() + static_cast<std::ptrdiff_t>(kPrefix.size()),
                                  name.end(), [](char c) { return c >= '0' && c <= '9'; });
  return digits ? name : std::string();
}

std::filesystem::path sysfsDeviceFolder(const std::filesystem::path& sysfsRoot,
                                        const std::string& node) {
  return sysfsRoot / "class" / "hidraw" / node / "device";
}

std::optional<std::vector<std::uint8_t>> descriptorFromNode(const std::string& devicePath) {
  // Read-only is enough for the descriptor ioctls, and opening does not disturb other users.
  const int fd = ::open(devicePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::optional<std::vector<std::uint8_t>> out;
  int size = 0;
  if (::ioctl(fd, HIDIOCGRDESCSIZE, &size) == 0 && size >= 0 && size <= HID_MAX_DESCRIPTOR_SIZE) {
    hidraw_report_descriptor descriptor{};
    descriptor.size = static_cast<__u32>(size);
    if (::ioctl(fd, HIDIOCGRDESC, &descriptor) == 0)
      out.emplace(descriptor.value, descriptor.value + size);
  }
  ::close(fd);  // opened read-only: closing cannot lose anything
  return out;
}

/// One hexadecimal field of a uevent value, at most `maxValue`.
bool parseHexField(std::string_view text, std::uint32_t maxValue, std::uint32_t& out) {
  if (text.empty()) return false;
  std::uint32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (ec != std::errc() || end != text.data() + text.size() || value > maxValue) return false;
  out = value;
  return true;
}

/// hidapi keeps process-wide state, so it is set up once for every backend of the process and
/// left set up until the process ends (on Linux hid_exit would only free an error message).
bool initialiseHidapi() {
  static const bool ok = hid_init() == 0;
  return ok;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> readHidrawReportDescriptor(
    const std::string& devicePath, const std::filesystem::path& sysfsRoot) {
  const std::string node = hidrawNodeName(devicePath);
  if (node.empty()) return std::nullopt;
  if (auto fromNode = descriptorFromNode(devicePath)) return fromNode;
  std::vector<std::uint8_t> bytes;
  const std::filesystem::path file = sysfsDeviceFolder(sysfsRoot, node) / "report_descriptor";
  if (!readWholeFile(file.string(), bytes)) return std::nullopt;  // no such node: nothing to say
  return bytes;
}

std::optional<HidAttributes> readHidrawAttributes(const std::string& devicePath,
                                                  const std::filesystem::path& sysfsRoot) {
  const std::string node = hidrawNodeName(devicePath);
  if (node.empty()) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  if (!readWholeFile((sysfsDeviceFolder(sysfsRoot, node) / "uevent").string(), bytes))
    return std::nullopt;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // HID_ID=<bus>:<vendor>:<product>, e.g. HID_ID=0003:00001209:00000001
  constexpr std::string_view kKey = "HID_ID=";
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.starts_with(kKey)) continue;
    line.remove_prefix(kKey.size());
    const std::size_t first = line.find(':');
    const std::size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    std::uint32_t bus = 0, vendor = 0, product = 0;
    if (!parseHexField(line.substr(0, first), 0xFFFF, bus) ||
        !parseHexField(line.substr(first + 1, second - first - 1), 0xFFFF, vendor) ||
        !parseHexField(line.substr(second + 1), 0xFFFF, product))
      return std::nullopt;
    HidAttributes attrs;
    attrs.vendorId = static_cast<std::uint16_t>(vendor);
    attrs.productId = static_cast<std::uint16_t>(product);
    return attrs;
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> hidrawNodeDevice(const std::string& devicePath,
                                                      const std::filesystem::path& sysfsRoot) {
  const std::string node = hidrawNodeName(devicePath);
  if (node.empty()) return std::nullopt;
  std::error_code error;
  const std::filesystem::path device =
      std::filesystem::canonical(sysfsDeviceFolder(sysfsRoot, node), error);
  if (error) return std::nullopt;
  return device;
}

HidCaps hidrawNodeCaps(const ReportDescriptor& descriptor) {
  const TopLevelCollection* chosen = nullptr;
  for (const TopLevelCollection& c : descriptor.collections)
    if (c.lengths.feature > 0 && (!chosen || c.lengths.feature > chosen->lengths.feature))
      chosen = &c;
  const ReportLengths& lengths = chosen ? chosen->lengths : descriptor.lengths;
  return HidCaps{lengths.feature, lengths.input};
}

// --- the backend ---------------------------------------------------------------------------------

struct HidapiBackend::Device {
  Device(hid_device* d, std::string p, std::optional<std::filesystem::path> k)
      : dev(d), path(std::move(p)), kernelDevice(std::move(k)) {}
  ~Device() { hid_close(dev); }
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  hid_device* const dev;
  const std::string path;
  /// The kernel device the node led to when it was opened; nothing when that was not known.
  const std::optional<std::filesystem::path> kernelDevice;
  std::mutex io;  // one hidapi call at a time on this device; guards the fields below
  bool descriptorRead = false;
  std::optional<ReportDescriptor> descriptor;
};

HidapiBackend::HidapiBackend(std::filesystem::path sysfsRoot)
    : sysfsRoot_(std::move(sysfsRoot)), available_(initialiseHidapi()) {}

HidapiBackend::~HidapiBackend() {
  std::lock_guard lock(devicesMutex_);
  devices_.clear();
}

std::shared_ptr<HidapiBackend::Device> HidapiBackend::find(HidHandle handle) const {
  std::lock_guard lock(devicesMutex_);
  auto it = devices_.find(handle.id);
  return it == devices_.end() ? nullptr : it->second;
}

const std::optional<ReportDescriptor>& HidapiBackend::descriptorOf(Device& device) const {
  if (!device.descriptorRead) {
    device.descriptorRead = true;
    // An unreadable or malformed descriptor leaves the node without capabilities, so it is
    // never taken for the mouse.
    if (auto bytes = readHidrawReportDescriptor(device.path, sysfsRoot_)) {
      DescriptorParse parse = parseReportDescriptor(*bytes);
      if (parse.ok()) device.descriptor = std::move(parse.descriptor);
    }
  }
  return device.descriptor;
}

std::vector<std::string> HidapiBackend::enumerate() {
  std::vector<std::string> paths;
  if (!available_) return paths;
  std::lock_guard lock(libraryMutex_);
  hid_device_info* list = hid_enumerate(0, 0);  // null both on failure and when nothing is there
  std::set<std::string> seen;
  for (const hid_device_info* info = list; info; info = info->next) {
    if (!info->path || !*info->path) continue;
    if (seen.insert(info->path).second) paths.emplace_back(info->path);
  }
  hid_free_enumeration(list);
  return paths;
}

HidHandle HidapiBackend::open(const std::string& path, HidAccess access) {
  // hidraw has no query-only open: hidapi opens the node for reading and writing, and sending or
  // fetching a feature report needs that anyway. Both kinds of access therefore open the node the
  // same way; each open is a handle of its own.
  (void)access;
  if (!available_) return kInvalidHandle;
  hid_device* dev = nullptr;
  {
    std::lock_guard lock(libraryMutex_);
    dev = hid_open_path(path.c_str());
  }
  if (!dev) return kInvalidHandle;
  auto device = std::make_shared<Device>(dev, path, hidrawNodeDevice(path, sysfsRoot_));
  std::lock_guard lock(devicesMutex_);
  const std::uint64_t id = nextId_++;
  devices_.emplace(id, std::move(device));
  return HidHandle{id};
}

void HidapiBackend::close(HidHandle handle) {
  std::shared_ptr<Device> device;
  {
    std::lock_guard lock(devicesMutex_);
    auto it = devices_.find(handle.id);
    if (it == devices_.end()) return;
    device = std::move(it->second);
    devices_.erase(it);
  }
  // The node closes here, or when a read still running on another thread lets go of it.
}

std::optional<HidAttributes> HidapiBackend::attributes(HidHandle handle) {
  std::shared_ptr<Device> device = find(handle);
  if (!device) return std::nullopt;
  std::lock_guard lock(device->io);
  if (const hid_device_info* info = hid_get_device_info(device->dev)) {  // owned by the device
    HidAttributes attrs;
    attrs.vendorId = info->vendor_id;
    attrs.productId = info->product_id;
    attrs.version = info->release_number;
    return attrs;
  }
  return readHidrawAttributes(device->path, sysfsRoot_);
}

std::optional<HidCaps> HidapiBackend::caps(HidHandle handle) {
  std::shared_ptr<Device> device = find(handle);
  if (!device) return std::nullopt;
  std::lock_guard lock(device->io);
  const std::optional<ReportDescriptor>& descriptor = descriptorOf(*device);
  if (!descriptor) return std::nullopt;
  return hidrawNodeCaps(*descriptor);
}

bool HidapiBackend::setFeature(HidHandle handle, std::span<const std::uint8_t> report) {
  if (report.empty()) return false;
  std::shared_ptr<Device> device = find(handle);
  if (!device) return false;
  std::lock_guard lock(device->io);
  // Byte 0 is the report ID (0 for a device without IDs), as hidapi expects it.
  return hid_send_feature_report(device->dev, report.data(), report.size()) >= 0;
}

bool HidapiBackend::getFeature(HidHandle handle, std::span<std::uint8_t> report) {
  if (report.empty()) return false;
  std::shared_ptr<Device> device = find(handle);
  if (!device) return false;
  std::lock_guard lock(device->io);
  // hidraw returns the bytes it fetched counting the report ID byte, which stays in byte 0.
  const int got = hid_get_feature_report(device->dev, report.data(), report.size());
  if (got <= 0) return false;
  const std::size_t n = std::min(static_cast<std::size_t>(got), report.size());
  std::fill(report.begin() + static_cast<std::ptrdiff_t>(n), report.end(), std::uint8_t{0});
  return true;
}

ReadResult HidapiBackend::readInput(HidHandle handle, std::span<std::uint8_t> report,
                                    int timeoutMs) {
  if (report.empty()) return ReadResult::Error;
  std::shared_ptr<Device> device = find(handle);
  if (!device) return ReadResult::Error;
  std::lock_guard lock(device->io);
  const std::optional<ReportDescriptor>& descriptor = descriptorOf(*device);
  // When the descriptor is unknown, reports are taken to carry their ID, as the mouse's do.
  const bool addIdByte = descriptor && !descriptor->usesReportIds;
  std::span<std::uint8_t> target = addIdByte ? report.subspan(1) : report;
  if (target.empty()) return ReadResult::Error;  // no room for any data
  if (addIdByte) report[0] = 0;
  const int got = hid_read_timeout(device->dev, target.data(), target.size(), timeoutMs);
  if (got < 0) return ReadResult::Error;
  if (got == 0) return ReadResult::Timeout;
  const std::size_t n = std::min(static_cast<std::size_t>(got), target.size());
  std::fill(target.begin() + static_cast<std::ptrdiff_t>(n), target.end(), std::uint8_t{0});
  return ReadResult::Data;
}

bool HidapiBackend::alive(HidHandle handle) {
  std::shared_ptr<Device> device = find(handle);
  if (!device) return false;
  // Without a known origin there is nothing to compare; the next exchange tells.
  if (!device->kernelDevice) return true;
  return hidrawNodeDevice(device->path, sysfsRoot_) == device->kernelDevice;
}

}  // namespace quill
