/*
 * Finds the mouse among the backend's HID interfaces and carries out its feature-report protocol:
 * commands go on the command handle, data reports and fetches on the data handle, and status reads
 * on the input handle. Each public operation that talks to the mouse first builds an Exchange,
 * which takes exchangeMutex_ and records the owning thread, so operations from different threads
 * run one after another and a nested one on the same thread is refused. The handle values and ids
 * are shared state read and written under stateMutex_, while inputMutex_ keeps the input handle
 * from changing while readStatus runs. Commands fail until OpenMouse has set valid handles.
 * Outgoing reports are built in the one transmit_ buffer, and some writes rely on positions it
 * keeps from the previous report.
 */
#include "device/device_link.hpp"

#include <algorithm>

namespace quill {

/// One exchange with the mouse: serialised between threads, refused when nested on one thread.
class DeviceLink::Exchange {
 public:
  // The owner check comes before locking, so a nested exchange on the same thread returns at once
  // instead of deadlocking on exchangeMutex_; owns_ then stays false, the object tests false and
  // the destructor does nothing.
  explicit Exchange(DeviceLink& link) : link_(link) {
    if (link_.exchangeOwner_.load() == std::this_thread::get_id()) return;  // nested: refused
    link_.exchangeMutex_.lock();
    link_.exchangeOwner_.store(std::this_thread::get_id());
    owns_ = true;
  }
  ~Exchange() {
    if (!owns_) return;
    // The owner is cleared before the unlock, so it never names a thread that no longer holds the
    // mutex.
    link_.exchangeOwner_.store(std::thread::id{});
    link_.exchangeMutex_.unlock();
  }
  Exchange(const Exchange&) = delete;
  Exchange& operator=(const Exchange&) = delete;
  explicit operator bool() const { return owns_; }

 private:
  DeviceLink& link_;
  bool owns_ = false;
};

namespace {
// hi and lo split a 16-bit value into its two bytes: 0x1234 gives 0x12 and 0x34, and a length of
// 300 gives 0x01 and 0x2C.
constexpr std::uint8_t hi(unsigned v) {
  return static_cast<std::uint8_t>((v >> 8) & 0xFF);
}
constexpr std::uint8_t lo(unsigned v) {
  return static_cast<std::uint8_t>(v & 0xFF);
}
// Rounds up: 15 bytes at 7 per report give 3 reports, and 0 bytes give 0.
constexpr std::size_t pieces(std::size_t length, std::size_t per) {
  return (length + per - 1) / per;
}
}  // namespace

DeviceLink::DeviceLink(HidBackend& hid, Host& host) : hid_(hid), host_(host) {}

// Clearing all three handles leaves none to keep, so every handle this link opened is closed.
DeviceLink::~DeviceLink() {
  invalidateHandles();
}

// Each accessor copies its value under stateMutex_, so a reader never sees a half-written update
// from OpenMouse.
HidHandle DeviceLink::commandHandle() const {
  std::lock_guard lock(stateMutex_);
  return command_;
}
HidHandle DeviceLink::dataHandle() const {
  std::lock_guard lock(stateMutex_);
  return data_;
}
HidHandle DeviceLink::inputHandle() const {
  std::lock_guard lock(stateMutex_);
  return input_;
}
int DeviceLink::featureReportLength() const {
  std::lock_guard lock(stateMutex_);
  return featureLength_;
}
int DeviceLink::inputReportLength() const {
  std::lock_guard lock(stateMutex_);
  return inputLength_;
}
std::uint32_t DeviceLink::currentVendorId() const {
  std::lock_guard lock(stateMutex_);
  return currentVid_;
}
std::uint32_t DeviceLink::currentProductId() const {
  std::lock_guard lock(stateMutex_);
  return currentPid_;
}

void DeviceLink::setCurrentIds(std::uint32_t vid, std::uint32_t pid) {
  std::lock_guard lock(stateMutex_);
  currentVid_ = vid;
  currentPid_ = pid;
}

// --- discovery -------------------------------------------------------------------------------

int DeviceLink::CountHidInterfaces() {
  int count = 0;
  // Each interface that opens is counted and closed again at once.
  for (const std::string& path : hid_.enumerate()) {
    HidHandle h = hid_.open(path, HidAccess::Query);
    if (!h.valid()) continue;
    ++count;
    hid_.close(h);
  }
  return count;
}

namespace {
bool isMouse(const std::optional<HidAttributes>& attrs, const std::optional<HidCaps>& caps,
             std::uint32_t vendorId, std::uint32_t productId) {
  // Both the caps and the attributes must be present; the 16-bit ids are compared with the 32-bit
  // arguments.
  return caps && caps->featureReportLength == kMouseFeatureReportLength && attrs &&
         attrs->vendorId == vendorId && attrs->productId == productId;
}
}  // namespace

bool DeviceLink::mousePresent(std::uint32_t vendorId, std::uint32_t productId) {
  for (const std::string& path : hid_.enumerate()) {
    HidHandle h = hid_.open(path, HidAccess::Query);
    if (!h.valid()) continue;
    const bool match = isMouse(hid_.attributes(h), hid_.caps(h), vendorId, productId);
    hid_.close(h);
    if (match) return true;
  }
  return false;
}

// Every matching interface overwrites input_, the ids and the lengths, so the last match wins. Its
// query handle becomes command_ only when it accepts identify, and data_ only when the fetch
// succeeds; otherwise the previous value stays.
bool DeviceLink::OpenMouse(std::uint32_t vendorId, std::uint32_t productId) {
  Exchange exchange(*this);
  if (!exchange) return false;
  bool found = false;
  for (const std::string& path : hid_.enumerate()) {
    HidHandle h = hid_.open(path, HidAccess::Query);
    if (!h.valid()) continue;
    std::optional<HidAttributes> attrs = hid_.attributes(h);
    std::optional<HidCaps> caps = hid_.caps(h);
    if (!isMouse(attrs, caps, vendorId, productId)) {
      hid_.close(h);
      continue;
    }
    // input_ takes this handle even when the open failed, leaving no input handle for readStatus.
    HidHandle rw = hid_.open(path, HidAccess::ReadWrite);
    {
      // inputMutex_ is taken before stateMutex_, the same order as in invalidateHandles and
      // readStatus.
      std::lock_guard inputLock(inputMutex_);
      std::lock_guard lock(stateMutex_);
      openHandles_.push_back(h);
      if (rw.valid()) openHandles_.push_back(rw);
      input_ = rw;
      currentVid_ = attrs->vendorId;
      currentPid_ = attrs->productId;
      featureLength_ = caps->featureReportLength;
      inputLength_ = caps->inputReportLength;
    }
    found = true;
    const std::array<std::uint8_t, 8> identify{kCommandReportId, cmd::kIdentify, 0, 0, 0, 0, 0, 0};
    if (hid_.setFeature(h, identify)) {
      std::lock_guard lock(stateMutex_);
      command_ = h;
    }
    std::array<std::uint8_t, 8> fetch{kDataReportId, 0, 0, 0, 0, 0, 0, 0};
    if (hid_.getFeature(h, fetch)) {
      std::lock_guard lock(stateMutex_);
      data_ = h;
    }
  }
  // Handles from earlier matches, and any that failed both probes, are closed here.
  closeUnusedHandles();
  return found;
}

void DeviceLink::closeUnusedHandles() {
  std::vector<HidHandle> unused;
  {
    std::lock_guard lock(stateMutex_);
    // Duplicate entries are closed once, and every copy is erased from the list. The closing
    // happens after the lock is released.
    auto keep = [&](HidHandle h) { return h == command_ || h == data_ || h == input_; };
    for (HidHandle h : openHandles_)
      if (!keep(h) && std::find(unused.begin(), unused.end(), h) == unused.end())
        unused.push_back(h);
    std::erase_if(openHandles_, [&](HidHandle h) { return !keep(h); });
  }
  for (HidHandle h : unused) hid_.close(h);
}

void DeviceLink::invalidateHandles() {
  Exchange exchange(*this);  // when nested, the outer exchange fails on its next report
  {
    std::lock_guard inputLock(inputMutex_);
    std::lock_guard lock(stateMutex_);
    // These are cleared even when the exchange was refused as nested.
    command_ = data_ = input_ = kInvalidHandle;
    currentVid_ = currentPid_ = 0;
  }
  closeUnusedHandles();
}

bool DeviceLink::openHandlesAlive() {
  std::vector<HidHandle> handles;
  {
    std::lock_guard lock(stateMutex_);
    if (!command_.valid() || !data_.valid()) return false;
    // The handles are copied under the lock and checked with alive() after it is released.
    handles = {command_, data_};
    if (input_.valid()) handles.push_back(input_);
  }
  return std::all_of(handles.begin(), handles.end(), [this](HidHandle h) { return hid_.alive(h); });
}

bool DeviceLink::inExchangeOnThisThread() const {
  // Only this thread's own id is compared, so the answer is true only inside an exchange running
  // on this thread.
  return exchangeOwner_.load() == std::this_thread::get_id();
}

// --- single reports --------------------------------------------------------------------------

bool DeviceLink::sendTransmit(HidHandle h) {
  // An open mouse always has 8-byte feature reports: the transmit buffer is one whole report.
  return h.valid() && hid_.setFeature(h, transmit_);
}

bool DeviceLink::sendCommandLocked(std::uint8_t code, std::uint8_t p2, std::uint8_t p3,
                                   std::uint8_t p4, std::uint8_t p5) {
  HidHandle h = commandHandle();
  if (!h.valid()) return false;
  // The last two bytes are always zero.
  transmit_ = {kCommandReportId, code, p2, p3, p4, p5, 0x00, 0x00};
  return sendTransmit(h);
}

std::optional<Reply> DeviceLink::readReplyLocked() {
  HidHandle h = dataHandle();
  std::array<std::uint8_t, 8> in{kDataReportId, 0, 0, 0, 0, 0, 0, 0};
  if (!h.valid() || !hid_.getFeature(h, in)) return std::nullopt;
  Reply r;
  // The report ID in byte 0 is dropped; the reply holds bytes 1 to 7.
  std::copy(in.begin() + 1, in.end(), r.begin());
  host_.busyWaitUs(500);  // the mouse needs this pause before the next fetch
  return r;
}

bool DeviceLink::SendCommand(std::uint8_t code, std::uint8_t p2, std::uint8_t p3, std::uint8_t p4,
                             std::uint8_t p5) {
  Exchange exchange(*this);
  return exchange && sendCommandLocked(code, p2, p3, p4, p5);
}

bool DeviceLink::SendData(const std::array<std::uint8_t, 7>& d) {
  Exchange exchange(*this);
  HidHandle h = dataHandle();
  // Every data position is overwritten, so nothing stale from an earlier report goes out.
  if (!exchange || !h.valid()) return false;
  transmit_[0] = kDataReportId;
  std::copy(d.begin(), d.end(), transmit_.begin() + 1);
  return sendTransmit(h);
}

std::optional<Reply> DeviceLink::ReadReply() {
  Exchange exchange(*this);
  if (!exchange) return std::nullopt;
  return readReplyLocked();
}

// --- live settings ---------------------------------------------------------------------------

bool DeviceLink::writeSettingReport(std::uint8_t form, std::uint8_t address,
                                    const std::array<std::uint8_t, 4>& values) {
  // The check before showBusy means that, when there is no mouse, the busy indicator is never
  // shown.
  if (!commandHandle().valid()) return false;
  host_.showBusy();
  bool ok;
  {
    Exchange exchange(*this);
    HidHandle h = commandHandle();
    ok = exchange && h.valid();
    if (ok) {
      transmit_ = {kCommandReportId, cmd::kWriteSetting, form,      address,
                   values[0],        values[1],          values[2], values[3]};
      ok = sendTransmit(h);
    }
  }
  // The exchange has ended by now, so the pause does not hold exchangeMutex_. It runs even after a
  // refused write.
  host_.sleepMs(100);  // the mouse applies a live setting before it takes the next one
  host_.hideBusy();
  return ok;
}

// With count 2 and bytes 0x10, 0x20, 0x30, the values sent are 0x10, 0x20, 0x00, and the count
// 0x02 in the last position.
bool DeviceLink::WriteSetting(std::uint8_t address, std::uint8_t b0, std::uint8_t b1,
                              std::uint8_t b2, std::uint8_t count) {
  // Value bytes past the count are sent as 0x00.
  std::array<std::uint8_t, 4> v{count >= 1 ? b0 : std::uint8_t{0},
                                count >= 2 ? b1 : std::uint8_t{0},
                                count >= 3 ? b2 : std::uint8_t{0}, count};
  return writeSettingReport(0x00, address, v);
}

bool DeviceLink::WriteSetting4(std::uint8_t address, std::uint8_t b0, std::uint8_t b1,
                               std::uint8_t b2, std::uint8_t b3) {
  return writeSettingReport(0x01, address, {b0, b1, b2, b3});
}

bool DeviceLink::WriteSettingBlock(std::uint8_t address, std::span<const std::uint8_t> data) {
  if (!commandHandle().valid()) return false;
  bool allAccepted = true;
  // Each piece is its own exchange. Eight bytes at 0x10 go as 3 bytes at 0x10, 3 at 0x13, then 2
  // at 0x16, whose third position still holds the previous piece's byte. Empty data sends nothing
  // and returns true.
  for (std::size_t k = 0; k < pieces(data.size(), 3); ++k) {
    host_.showBusy();
    Exchange exchange(*this);
    HidHandle h = commandHandle();
    if (!exchange || !h.valid()) {
      allAccepted = false;
      continue;
    }
    std::size_t n = std::min<std::size_t>(3, data.size() - 3 * k);
    // Value positions past the count keep what the previous command carried there.
    transmit_[0] = kCommandReportId;
    transmit_[1] = cmd::kWriteSetting;
    transmit_[2] = 0x00;
    // The byte cast wraps the address past 0xFF.
    transmit_[3] = static_cast<std::uint8_t>(address + 3 * k);
    for (std::size_t i = 0; i < n; ++i) transmit_[4 + i] = data[3 * k + i];
    transmit_[7] = static_cast<std::uint8_t>(n);
    if (!sendTransmit(h)) allAccepted = false;
  }
  return allAccepted;
}

BlockResult DeviceLink::ReadSettings(std::uint16_t address, std::span<std::uint8_t> buffer) {
  // The settings read carries its length in a single byte, hence the 255-byte cap.
  if (buffer.size() > 255) buffer = buffer.first(255);
  return blockRead(cmd::kReadSettings, address, buffer, false);
}

// --- persistent image and XDATA ---------------------------------------------------------------

BlockResult DeviceLink::blockRead(std::uint8_t code, std::uint16_t address,
                                  std::span<std::uint8_t> buffer, bool showBusy) {
  // The command and every fetch share one exchange. A 20-byte buffer takes 3 fetches, and the last
  // copies 6 bytes.
  std::fill(buffer.begin(), buffer.end(), 0xFF);
  BlockResult result;
  Exchange exchange(*this);
  if (!exchange) return result;
  const auto length = static_cast<unsigned>(buffer.size());
  // The settings read sends 0 where the other reads send the high length byte.
  bool accepted = code == cmd::kReadSettings
                      ? sendCommandLocked(code, hi(address), lo(address), 0x00, lo(length))
                      : sendCommandLocked(code, hi(address), lo(address), hi(length), lo(length));
  if (!accepted) return result;
  result.sent = true;
  for (std::size_t k = 0; k < pieces(buffer.size(), 7); ++k) {
    if (showBusy) host_.showBusy();
    const std::optional<Reply> r = readReplyLocked();
    if (!r) {
      ++result.refused;  // its piece keeps the 0xFF filling
      continue;
    }
    std::size_t n = std::min<std::size_t>(7, buffer.size() - 7 * k);
    std::copy_n(r->begin(), n, buffer.begin() + 7 * k);
  }
  return result;
}

BlockResult DeviceLink::ReadMemory(std::uint16_t address, std::span<std::uint8_t> buffer,
                                   bool showBusy) {
  return blockRead(cmd::kReadMemory, address, buffer, showBusy);
}

BlockResult DeviceLink::WriteMemory(std::uint16_t address, std::span<const std::uint8_t> data) {
  BlockResult result;
  Exchange exchange(*this);
  if (!exchange) return result;
  const auto length = static_cast<unsigned>(data.size());
  // Empty data still sends the command, with length 0, and then no data reports.
  if (!sendCommandLocked(cmd::kWriteMemory, hi(address), lo(address), hi(length), lo(length)))
    return result;
  result.sent = true;
  // With 10 bytes, the second report carries bytes 7 to 9 and then keeps bytes 3 to 6 from the
  // first report.
  const std::size_t count = pieces(data.size(), 7);
  // A block that fits in one report is padded with 0xFF; otherwise the last report's unused
  // positions keep what the previous report carried there.
  if (count == 1) std::fill(transmit_.begin() + 1, transmit_.end(), 0xFF);
  for (std::size_t k = 0; k < count; ++k) {
    host_.showBusy();
    HidHandle h = dataHandle();
    std::size_t n = std::min<std::size_t>(7, data.size() - 7 * k);
    transmit_[0] = kDataReportId;
    std::copy_n(data.begin() + 7 * k, n, transmit_.begin() + 1);
    // An invalid data handle makes every report fail, and each failure is counted as refused.
    if (!sendTransmit(h)) ++result.refused;
  }
  return result;
}

bool DeviceLink::WriteXData(std::uint16_t address, std::uint8_t value) {
  Exchange exchange(*this);
  // The value goes in p4, and p5 is 0.
  return exchange && sendCommandLocked(cmd::kWriteXData, hi(address), lo(address), value, 0x00);
}

std::optional<std::uint8_t> DeviceLink::ReadXData(std::uint16_t address) {
  Exchange exchange(*this);
  // p5 is 1, asking for one byte.
  if (!exchange || !sendCommandLocked(cmd::kReadXData, hi(address), lo(address), 0x00, 0x01))
    return std::nullopt;
  // A refused fetch is a failed read, not a byte of 0xFF.
  const std::optional<Reply> r = readReplyLocked();
  if (!r) return std::nullopt;
  return (*r)[0];
}

std::optional<Reply> DeviceLink::Identify() {
  Exchange exchange(*this);
  if (!exchange || !sendCommandLocked(cmd::kIdentify, 0, 0, 0, 0)) return std::nullopt;
  return readReplyLocked();
}

bool DeviceLink::SendReset() {
  // This goes through SendCommand and so takes its own exchange; it is refused when nested.
  return SendCommand(cmd::kReset, 0, 0, 0, 0);
}

ReadResult DeviceLink::readStatus(std::span<std::uint8_t> report, int timeoutMs) {
  // The lock is held for the whole read, up to timeoutMs, so OpenMouse and invalidateHandles wait
  // until the read returns.
  std::lock_guard inputLock(inputMutex_);
  HidHandle h = inputHandle();
  if (!h.valid()) return ReadResult::Error;
  return hid_.readInput(h, report, timeoutMs);
}

}  // namespace quill
