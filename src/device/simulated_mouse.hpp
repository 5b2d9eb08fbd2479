#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "device/hid_backend.hpp"
#include "image/storage_kind.hpp"
#include "base/file_io.hpp"

namespace quill {

/// The mouse's own buttons that send status reports; the value is the status code.
enum class MouseButton : std::uint8_t { Cpi = 1, CpiUp = 2, CpiDown = 4, Profile = 8 };

/// One report that crossed the simulated bus.
struct LoggedReport {
  enum class Direction { Set, Get, Input };
  Direction direction;
  std::vector<std::uint8_t> bytes;
};

/// "set 40 05 00 A4 0F 00 00 01": the direction and the bytes in upper-case hex.
std::string formatLoggedReport(const LoggedReport& report);

/// A QUILL4410 mouse on a simulated HID bus. It answers every command the editor sends as the
/// real mouse must: identify, persistent-image block reads and writes, live settings, XDATA and
/// reset, and it sends status reports for its CPI and profile buttons. Live-setting writes take
/// effect at once and are kept in the image's vendor and user sections with valid checksums, so
/// they survive a reset. It can show other HID interfaces beside itself and inject faults.
///
/// Thread-safe: the editor's status listener reads input reports from its own thread.
class SimulatedMouse : public HidBackend {
 public:
  struct Options {
    StorageKind kind = StorageKind::I2C;
    std::uint16_t vendorId = 0x1209;
    std::uint16_t productId = 0x0001;
    int featureReportLength = 8;  ///< 7 or 9 make the mouse unrecognisable
    int inputReportLength = 4;
    std::uint64_t resetAbsenceUs = 1'500'000;  ///< how long a reset keeps the mouse off the bus
  };

  /// `clockUs` gives the current time (the Host's clock, so tests run on virtual time).
  SimulatedMouse(Options options, std::vector<std::uint8_t> image,
                 std::function<std::uint64_t()> clockUs);

  // --- HidBackend -------------------------------------------------------------------------------
  std::vector<std::string> enumerate() override;
  HidHandle open(const std::string& path, HidAccess access) override;
  void close(HidHandle handle) override;
  std::optional<HidAttributes> attributes(HidHandle handle) override;
  std::optional<HidCaps> caps(HidHandle handle) override;
  bool setFeature(HidHandle handle, std::span<const std::uint8_t> report) override;
  bool getFeature(HidHandle handle, std::span<std::uint8_t> report) override;
  ReadResult readInput(HidHandle handle, std::span<std::uint8_t> report, int timeoutMs) override;

  // --- the bus ----------------------------------------------------------------------------------
  void plug();
  void unplug();
  /// On the bus now (plugged and not inside a reset).
  bool present();
  /// Plugged in, whether or not it is on the bus at this moment (a reset keeps it away a while).
  bool plugged();
  /// Adds another, unrelated HID interface; returns its path.
  std::string addOtherInterface();
  /// Removes the most recently added other interface; false when there is none.
  bool removeOtherInterface();
  int otherInterfaceCount();

  // --- the mouse's buttons ----------------------------------------------------------------------
  void press(MouseButton button);
  void release();

  // --- faults -----------------------------------------------------------------------------------
  void refuseNextCommand();
  void setRefuseFetches(bool refuse);
  /// The mouse leaves the bus after this many more data reports (in either direction).
  void unplugAfterDataReports(int count);
  void setWrongIdentifyReply(bool wrong);

  // --- memory -----------------------------------------------------------------------------------
  StorageKind kind();
  /// Swaps this mouse for another one of `kind` holding `image` (resized to the kind's size), as
  /// if one mouse were unplugged and the other plugged into the same port: handles to the old
  /// mouse die, its replies and status reports are dropped and its XDATA goes with it. When the
  /// old mouse was plugged in, the new one is on the bus after `absenceUs` (at once for 0; give
  /// the editor's presence poll time to see the old one go); otherwise it stays unplugged. Other
  /// interfaces, faults and the log stay with the bus. Returns the old mouse's persistent image.
  std::vector<std::uint8_t> replaceMouse(StorageKind kind, std::vector<std::uint8_t> image,
                                         std::uint64_t absenceUs = 0);
  std::vector<std::uint8_t> image();
  void setImage(std::vector<std::uint8_t> image);
  std::array<std::uint8_t, kLiveSettingsSize> liveSettings();
  std::uint8_t xdata(std::uint16_t address);
  /// Saves the persistent image whole; loads one of the right size for this kind.
  FileResult save(const std::string& path);
  static std::optional<std::vector<std::uint8_t>> loadImageFile(const std::string& path,
                                                                StorageKind kind,
                                                                std::string* error = nullptr);

  // --- the log ----------------------------------------------------------------------------------
  std::vector<LoggedReport> log();
  void clearLog();
  /// Called with every report as it crosses the bus (for example to append to a file).
  void setLogSink(std::function<void(const LoggedReport&)> sink);
  int resetCount();

 private:
  struct Interface {
    std::string path;
    std::uint16_t vendorId, productId;
    int featureLength, inputLength;
    bool vendorInterface;  // the one that talks the command protocol
  };
  struct OpenHandle {
    std::string path;
    std::uint64_t generation;  // bus generation when opened: a mouse that left kills its handles
  };

  std::vector<Interface> interfacesLocked();
  Interface mouseInterface(bool vendor) const;
  bool presentLocked();
  std::optional<Interface> interfaceFor(HidHandle h);
  void logLocked(LoggedReport::Direction d, std::span<const std::uint8_t> bytes);
  void handleCommand(std::span<const std::uint8_t> r);
  void storeLive(std::size_t address, std::uint8_t value);
  void reloadLiveFromImage();
  void fixSectionChecksums();
  void dataReportCrossed();
  void leaveBus();
  std::size_t userBase() const { return userSectionAddress(options_.kind); }

  Options options_;
  std::function<std::uint64_t()> clockUs_;
  std::mutex mutex_;
  std::condition_variable inputArrived_;

  std::vector<std::uint8_t> image_;
  std::array<std::uint8_t, kLiveSettingsSize> live_{};
  std::vector<std::uint8_t> xdata_ = std::vector<std::uint8_t>(65536, 0);

  bool plugged_ = true;
  std::uint64_t backAtUs_ = 0;  // inside a reset until then
  std::uint64_t generation_ = 1;
  int resets_ = 0;
  std::vector<Interface> others_;
  int nextOther_ = 1;
  std::map<std::uint64_t, OpenHandle> handles_;
  std::uint64_t nextHandle_ = 1;

  std::deque<std::uint8_t> replyStream_;
  struct PendingWrite {
    std::size_t address, length, written;
  };
  std::optional<PendingWrite> pendingWrite_;
  std::deque<std::array<std::uint8_t, 4>> inputQueue_;

  bool refuseNextCommand_ = false;
  bool refuseFetches_ = false;
  int unplugAfter_ = -1;
  bool wrongIdentify_ = false;

  std::vector<LoggedReport> log_;
  std::function<void(const LoggedReport&)> sink_;
};

}  // namespace quill
