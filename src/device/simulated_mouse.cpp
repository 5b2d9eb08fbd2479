/*
 * Simulates a mouse on the HID bus and answers the same calls a HID backend takes, over a boot
 * interface, a vendor interface and any added "other" interfaces. It keeps a persistent image and
 * a copy of live settings loaded from it. Commands arrive as feature report 0x40; data moves in
 * 7-byte chunks through report 0x41, with replies queued in replyStream_ and drained by
 * getFeature. A generation counter bumped on unplug, reset or replacement makes older mouse
 * handles fail. Every public call takes mutex_, and the *Locked helpers, leaveBus, interfaceFor
 * and handleCommand expect it already held.
 */
#include "device/simulated_mouse.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

#include "image/checksum.hpp"

namespace quill {

namespace {
constexpr const char* kMouseBootPath = "sim:mouse/0";
constexpr const char* kMouseVendorPath = "sim:mouse/1";
constexpr std::size_t kCpiLevelCountByte = 43;
}  // namespace

// One text line per logged report, e.g. a Set of bytes 40 0D gives "set 40 0D". Each " %02X" needs
// three characters plus the terminator, so hex holds exactly four.
std::string formatLoggedReport(const LoggedReport& report) {
  std::string out = report.direction == LoggedReport::Direction::Set   ? "set"
                    : report.direction == LoggedReport::Direction::Get ? "get"
                                                                       : "input";
  char hex[4];
  for (std::uint8_t b : report.bytes) {
    std::snprintf(hex, sizeof hex, " %02X", b);
    out += hex;
  }
  return out;
}

// The image is cut or padded with 0xFF to the size its storage kind needs, so the copies into
// live_ below never read past its end.
SimulatedMouse::SimulatedMouse(Options options, std::vector<std::uint8_t> image,
                               std::function<std::uint64_t()> clockUs)
    : options_(options), clockUs_(std::move(clockUs)), image_(std::move(image)) {
  image_.resize(imageSize(options_.kind), 0xFF);
  reloadLiveFromImage();
}

// --- bus state ---------------------------------------------------------------------------------

bool SimulatedMouse::presentLocked() {
  // After a reset or replacement backAtUs_ lies in the future, so a plugged mouse stays absent
  // until the clock reaches it.
  return plugged_ && clockUs_() >= backAtUs_;
}

bool SimulatedMouse::present() {
  std::lock_guard lock(mutex_);
  return presentLocked();
}

bool SimulatedMouse::plugged() {
  std::lock_guard lock(mutex_);
  return plugged_;
}

SimulatedMouse::Interface SimulatedMouse::mouseInterface(bool vendor) const {
  // The boot interface has no feature reports and 5-byte input reports, and is not the vendor
  // interface, so setFeature, getFeature and readInput refuse its handles.
  if (!vendor) return {kMouseBootPath, options_.vendorId, options_.productId, 0, 5, false};
  return {kMouseVendorPath,           options_.vendorId,
          options_.productId,         options_.featureReportLength,
          options_.inputReportLength, true};
}

std::vector<SimulatedMouse::Interface> SimulatedMouse::interfacesLocked() {
  std::vector<Interface> list;
  if (presentLocked()) {
    // A mouse shows its ordinary pointer interface as well as the vendor one that the editor uses.
    list.push_back(mouseInterface(false));
    list.push_back(mouseInterface(true));
  }
  // Other interfaces are listed even while the mouse is absent or unplugged.
  list.insert(list.end(), others_.begin(), others_.end());
  return list;
}

void SimulatedMouse::leaveBus() {
  // Bumping the generation makes interfaceFor reject every mouse handle opened before now. The
  // notify wakes blocked readInput calls so they see the dead handle and return Error.
  ++generation_;
  replyStream_.clear();
  pendingWrite_.reset();
  inputQueue_.clear();
  inputArrived_.notify_all();
}

void SimulatedMouse::plug() {
  std::lock_guard lock(mutex_);
  if (plugged_) return;
  plugged_ = true;
  // Zero makes the mouse present at once, cancelling any absence still pending from a reset.
  backAtUs_ = 0;
  reloadLiveFromImage();
}

void SimulatedMouse::unplug() {
  std::lock_guard lock(mutex_);
  if (!plugged_) return;
  plugged_ = false;
  leaveBus();
}

std::string SimulatedMouse::addOtherInterface() {
  std::lock_guard lock(mutex_);
  std::string path = "sim:other/" + std::to_string(nextOther_++);
  // Paths never repeat because nextOther_ only grows, but product IDs come from the current count,
  // so removing and adding again can repeat one: with none present the next gets 0x7000.
  others_.push_back(
      {path, 0x1209, static_cast<std::uint16_t>(0x7000 + others_.size()), 0, 8, false});
  return path;
}

bool SimulatedMouse::removeOtherInterface() {
  std::lock_guard lock(mutex_);
  if (others_.empty()) return false;
  // Only the newest interface goes; handles to it then fail in interfaceFor.
  others_.pop_back();
  return true;
}

int SimulatedMouse::otherInterfaceCount() {
  std::lock_guard lock(mutex_);
  return static_cast<int>(others_.size());
}

int SimulatedMouse::resetCount() {
  std::lock_guard lock(mutex_);
  return resets_;
}

// --- handles -------------------------------------------------------------------------------------

std::vector<std::string> SimulatedMouse::enumerate() {
  std::lock_guard lock(mutex_);
  std::vector<std::string> paths;
  for (const Interface& i : interfacesLocked()) paths.push_back(i.path);
  return paths;
}

HidHandle SimulatedMouse::open(const std::string& path, HidAccess /*access*/) {
  std::lock_guard lock(mutex_);
  for (const Interface& i : interfacesLocked()) {
    if (i.path != path) continue;
    // Handle IDs only grow, so a closed ID is never handed out again. The access mode plays no
    // part.
    std::uint64_t id = nextHandle_++;
    handles_[id] = {path, generation_};
    return HidHandle{id};
  }
  return kInvalidHandle;
}

void SimulatedMouse::close(HidHandle handle) {
  std::lock_guard lock(mutex_);
  handles_.erase(handle.id);
}

std::optional<SimulatedMouse::Interface> SimulatedMouse::interfaceFor(HidHandle h) {
  auto it = handles_.find(h.id);
  if (it == handles_.end()) return std::nullopt;
  const std::string& path = it->second.path;
  if (path == kMouseVendorPath || path == kMouseBootPath) {
    // A mouse handle works only while the mouse is present and no leaveBus has run since it was
    // opened. Other interfaces ignore the generation and stay valid while still listed.
    if (it->second.generation != generation_ || !presentLocked()) return std::nullopt;
    return mouseInterface(path == kMouseVendorPath);
  }
  for (const Interface& i : others_)
    if (i.path == path) return i;
  return std::nullopt;
}

std::optional<HidAttributes> SimulatedMouse::attributes(HidHandle handle) {
  std::lock_guard lock(mutex_);
  std::optional<Interface> i = interfaceFor(handle);
  if (!i) return std::nullopt;
  return HidAttributes{i->vendorId, i->productId, 0x0100};
}

std::optional<HidCaps> SimulatedMouse::caps(HidHandle handle) {
  std::lock_guard lock(mutex_);
  std::optional<Interface> i = interfaceFor(handle);
  if (!i) return std::nullopt;
  return HidCaps{i->featureLength, i->inputLength};
}

// --- reports -------------------------------------------------------------------------------------

void SimulatedMouse::logLocked(LoggedReport::Direction d, std::span<const std::uint8_t> bytes) {
  LoggedReport r{d, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
  // The sink runs while mutex_ is held.
  if (sink_) sink_(r);
  log_.push_back(std::move(r));
}

void SimulatedMouse::dataReportCrossed() {
  // Counts 0x41 data reports in both directions; -1 means disarmed. With a count of 2, the second
  // data report is still handled in full and then the mouse unplugs.
  if (unplugAfter_ > 0 && --unplugAfter_ == 0) {
    unplugAfter_ = -1;
    plugged_ = false;
    leaveBus();
  }
}

bool SimulatedMouse::setFeature(HidHandle handle, std::span<const std::uint8_t> report) {
  std::lock_guard lock(mutex_);
  std::optional<Interface> i = interfaceFor(handle);
  // Only the vendor interface takes reports, each exactly its feature length and at least 8 bytes:
  // the report ID plus 7 data bytes.
  if (!i || !i->vendorInterface || report.size() != static_cast<std::size_t>(i->featureLength) ||
      report.size() < 8)
    return false;
  if (report[0] == 0x40) {
    // A refused command is dropped without being logged or run, and only once.
    if (refuseNextCommand_) {
      refuseNextCommand_ = false;
      return false;
    }
    logLocked(LoggedReport::Direction::Set, report);
    handleCommand(report);
    return true;
  }
  if (report[0] != 0x41) return false;
  logLocked(LoggedReport::Direction::Set, report);
  if (pendingWrite_) {
    PendingWrite& w = *pendingWrite_;
    // Each 0x41 report fills the next chunk of the pending write; a 10-byte write takes 7 bytes
    // from the first report and 3 from the second, then ends. Bytes past the image end are dropped
    // but still counted.
    std::size_t n = std::min<std::size_t>(7, w.length - w.written);
    for (std::size_t k = 0; k < n; ++k) {
      std::size_t a = w.address + w.written + k;
      if (a < image_.size()) image_[a] = report[1 + k];
    }
    w.written += n;
    if (w.written >= w.length) pendingWrite_.reset();
  }
  dataReportCrossed();
  return true;
}

bool SimulatedMouse::getFeature(HidHandle handle, std::span<std::uint8_t> report) {
  std::lock_guard lock(mutex_);
  std::optional<Interface> i = interfaceFor(handle);
  if (!i || !i->vendorInterface || report.size() != static_cast<std::size_t>(i->featureLength) ||
      report.size() < 8 || report[0] != 0x41)
    return false;
  // Bytes past the end of the reply stream stay 0.
  std::array<std::uint8_t, 7> data{};
  for (auto& b : data) {
    if (replyStream_.empty()) break;
    b = replyStream_.front();
    replyStream_.pop_front();
  }
  if (refuseFetches_) return false;  // the prepared bytes are lost, as on the wire
  std::copy(data.begin(), data.end(), report.begin() + 1);
  logLocked(LoggedReport::Direction::Get, report);
  dataReportCrossed();
  return true;
}

void SimulatedMouse::handleCommand(std::span<const std::uint8_t> r) {
  // Every command first discards the previous reply and any unfinished write. Byte 1 is the
  // command and bytes 2 and 3 a big-endian address.
  replyStream_.clear();
  pendingWrite_.reset();
  const std::size_t addr16 = (std::size_t{r[2]} << 8) | r[3];
  switch (r[1]) {
    case 0x01:
      xdata_[addr16] = r[4];
      break;
    case 0x02:
      replyStream_.push_back(xdata_[addr16]);
      break;
    case 0x05: {
      // This command uses only byte 3 as its address. Byte 2 equal to 1 stores the four values in
      // bytes 4 to 7; otherwise byte 7 gives a count capped at 3.
      const std::size_t address = r[3];
      const std::size_t count = r[2] == 0x01 ? 4 : std::min<std::size_t>(r[7], 3);
      for (std::size_t k = 0; k < count; ++k) storeLive(address + k, r[4 + k]);
      fixSectionChecksums();
      break;
    }
    case 0x06:
      for (std::size_t k = 0; k < r[5]; ++k) {
        std::size_t a = addr16 + k;
        // Reads past the live settings come back as 0xFF rather than failing.
        replyStream_.push_back(a < live_.size() ? live_[a] : 0xFF);
      }
      break;
    case 0x07:
      pendingWrite_ = PendingWrite{addr16, (std::size_t{r[4]} << 8) | r[5], 0};
      // A zero-length write leaves no pending write, so following 0x41 reports change nothing.
      if (pendingWrite_->length == 0) pendingWrite_.reset();
      break;
    case 0x09: {
      // Up to 65535 bytes may be queued; getFeature hands them out 7 at a time.
      const std::size_t length = (std::size_t{r[4]} << 8) | r[5];
      for (std::size_t k = 0; k < length; ++k) {
        std::size_t a = addr16 + k;
        replyStream_.push_back(a < image_.size() ? image_[a] : 0xFF);
      }
      break;
    }
    case 0x0D: {
      const std::uint8_t kindByte = options_.kind == StorageKind::I2C ? 0xC0 : 0x80;
      const std::array<std::uint8_t, 7> good{0x44, 0x3A, kindByte, 0x10, 0x00, 0x00, 0x00};
      const std::array<std::uint8_t, 7> wrong{0x21, 0x00, 0x55, 0x00, 0x00, 0x00, 0x00};
      const auto& reply = wrongIdentify_ ? wrong : good;
      replyStream_.assign(reply.begin(), reply.end());
      break;
    }
    case 0x0E:
      ++resets_;
      leaveBus();
      // The reset leaves the mouse absent for resetAbsenceUs, and live settings return to what the
      // image holds.
      backAtUs_ = clockUs_() + options_.resetAbsenceUs;
      reloadLiveFromImage();
      break;
    default:
      break;  // unknown commands are ignored by the firmware
  }
}

void SimulatedMouse::storeLive(std::size_t address, std::uint8_t value) {
  // Addresses past the live settings are ignored. Addresses between the vendor section and
  // kLiveUserBase change only the live copy.
  if (address >= live_.size()) return;
  live_[address] = value;
  // Live settings are kept in the persistent image, so they survive a reset.
  if (address < kVendorSectionSize)
    image_[address] = value;
  else if (address >= kLiveUserBase)
    image_[userBase() + address - kLiveUserBase] = value;
}

void SimulatedMouse::fixSectionChecksums() {
  // Both copies are refreshed because storeLive may have changed either section in both.
  setSectionChecksum(std::span(image_).subspan(0, kVendorSectionSize));
  setSectionChecksum(std::span(image_).subspan(userBase(), kUserSectionSize));
  setSectionChecksum(std::span(live_).subspan(0, kVendorSectionSize));
  setSectionChecksum(std::span(live_).subspan(kLiveUserBase, kUserSectionSize));
}

void SimulatedMouse::reloadLiveFromImage() {
  // Live bytes between the vendor section and kLiveUserBase are not reloaded and keep their
  // values.
  std::copy_n(image_.begin(), kVendorSectionSize, live_.begin());
  std::copy_n(image_.begin() + static_cast<std::ptrdiff_t>(userBase()), kUserSectionSize,
              live_.begin() + kLiveUserBase);
}

// --- status reports ------------------------------------------------------------------------------

void SimulatedMouse::press(MouseButton button) {
  std::lock_guard lock(mutex_);
  if (!presentLocked()) return;
  // The low three bits of byte 43 give one to eight levels. A stored level beyond the last is
  // treated as the last.
  const int levels = (live_[kCpiLevelCountByte] & 0x07) + 1;
  const int level = std::min<int>(live_[kLiveUserBase + 2], levels - 1);
  switch (button) {
    case MouseButton::Cpi:
      // Cpi wraps: with 4 levels, level 3 goes to 0. CpiUp and CpiDown stop at the ends.
      storeLive(kLiveUserBase + 2, static_cast<std::uint8_t>((level + 1) % levels));
      break;
    case MouseButton::CpiUp:
      storeLive(kLiveUserBase + 2, static_cast<std::uint8_t>(std::min(level + 1, levels - 1)));
      break;
    case MouseButton::CpiDown:
      storeLive(kLiveUserBase + 2, static_cast<std::uint8_t>(std::max(level - 1, 0)));
      break;
    case MouseButton::Profile: {
      const std::uint8_t b0 = live_[kLiveUserBase];
      // The low nibble cycles through three profiles and the high nibble is kept, so 0x12 becomes
      // 0x10.
      const int profile = ((b0 & 0x0F) + 1) % 3;
      storeLive(kLiveUserBase, static_cast<std::uint8_t>((b0 & 0xF0) | profile));
      break;
    }
  }
  fixSectionChecksums();
  // Input reports go to one queue shared by all handles, so whichever vendor handle reads first
  // takes each one.
  inputQueue_.push_back({0x42, 0x00, 0x00, static_cast<std::uint8_t>(button)});
  inputArrived_.notify_all();
}

void SimulatedMouse::release() {
  std::lock_guard lock(mutex_);
  if (!presentLocked()) return;
  inputQueue_.push_back({0x42, 0x00, 0x00, 0x00});
  inputArrived_.notify_all();
}

ReadResult SimulatedMouse::readInput(HidHandle handle, std::span<std::uint8_t> report,
                                     int timeoutMs) {
  std::unique_lock lock(mutex_);
  auto ready = [&] { return !inputQueue_.empty() || !interfaceFor(handle); };
  // The predicate is checked before waiting, so a queued report or a dead handle returns without
  // blocking.
  if (!ready()) inputArrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
  std::optional<Interface> i = interfaceFor(handle);
  // A boot-interface handle gets Error even when reports are queued, and leaves them in the queue.
  if (!i || !i->vendorInterface) return ReadResult::Error;
  if (inputQueue_.empty()) return ReadResult::Timeout;
  std::array<std::uint8_t, 4> r = inputQueue_.front();
  inputQueue_.pop_front();
  // The caller's buffer is cleared first, so bytes past the 4-byte report read as 0.
  std::fill(report.begin(), report.end(), 0);
  std::copy_n(r.begin(), std::min(report.size(), r.size()), report.begin());
  logLocked(LoggedReport::Direction::Input, r);
  return ReadResult::Data;
}

// --- faults --------------------------------------------------------------------------------------

void SimulatedMouse::refuseNextCommand() {
  std::lock_guard lock(mutex_);
  refuseNextCommand_ = true;
}
void SimulatedMouse::setRefuseFetches(bool refuse) {
  std::lock_guard lock(mutex_);
  refuseFetches_ = refuse;
}
void SimulatedMouse::unplugAfterDataReports(int count) {
  std::lock_guard lock(mutex_);
  // Zero or a negative count disarms the automatic unplug.
  unplugAfter_ = count > 0 ? count : -1;
}
void SimulatedMouse::setWrongIdentifyReply(bool wrong) {
  std::lock_guard lock(mutex_);
  wrongIdentify_ = wrong;
}

// --- memory and log ------------------------------------------------------------------------------

StorageKind SimulatedMouse::kind() {
  std::lock_guard lock(mutex_);
  return options_.kind;
}

std::vector<std::uint8_t> SimulatedMouse::replaceMouse(StorageKind kind,
                                                       std::vector<std::uint8_t> image,
                                                       std::uint64_t absenceUs) {
  std::lock_guard lock(mutex_);
  // One step under the lock, so no exchange can see half of one mouse and half of the other.
  leaveBus();
  std::vector<std::uint8_t> old = std::exchange(image_, std::move(image));
  options_.kind = kind;
  // The returned image keeps the old kind's size; the new one is cut or padded with 0xFF to the
  // new kind's size.
  image_.resize(imageSize(kind), 0xFF);
  std::fill(xdata_.begin(), xdata_.end(), 0);
  reloadLiveFromImage();
  // An absence of 0 makes the new mouse present at once. An unplugged mouse keeps its old
  // backAtUs_, and plug clears it later.
  if (plugged_) backAtUs_ = absenceUs == 0 ? 0 : clockUs_() + absenceUs;
  return old;
}

std::vector<std::uint8_t> SimulatedMouse::image() {
  std::lock_guard lock(mutex_);
  return image_;
}

void SimulatedMouse::setImage(std::vector<std::uint8_t> image) {
  std::lock_guard lock(mutex_);
  image_ = std::move(image);
  image_.resize(imageSize(options_.kind), 0xFF);
  reloadLiveFromImage();
}

std::array<std::uint8_t, kLiveSettingsSize> SimulatedMouse::liveSettings() {
  std::lock_guard lock(mutex_);
  return live_;
}

std::uint8_t SimulatedMouse::xdata(std::uint16_t address) {
  std::lock_guard lock(mutex_);
  return xdata_[address];
}

FileResult SimulatedMouse::save(const std::string& path) {
  // image() takes the lock and returns a copy, so the file is written without holding mutex_.
  return writeWholeFile(path, image());
}

std::optional<std::vector<std::uint8_t>> SimulatedMouse::loadImageFile(const std::string& path,
                                                                       StorageKind kind,
                                                                       std::string* error) {
  std::vector<std::uint8_t> data;
  FileResult r = readWholeFile(path, data);
  if (!r) {
    if (error) *error = r.error;
    return std::nullopt;
  }
  // Only an exact size for the kind is accepted; the mouse itself is left unchanged either way.
  if (data.size() != imageSize(kind)) {
    if (error)
      *error = "\"" + path + "\" holds " + std::to_string(data.size()) + " bytes, not the " +
               std::to_string(imageSize(kind)) + " of a " + std::string(storageKindText(kind)) +
               " image";
    return std::nullopt;
  }
  return data;
}

std::vector<LoggedReport> SimulatedMouse::log() {
  std::lock_guard lock(mutex_);
  return log_;
}

void SimulatedMouse::clearLog() {
  std::lock_guard lock(mutex_);
  log_.clear();
}

void SimulatedMouse::setLogSink(std::function<void(const LoggedReport&)> sink) {
  std::lock_guard lock(mutex_);
  sink_ = std::move(sink);
}

}  // namespace quill
