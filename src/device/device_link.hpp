#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <thread>

#include "base/block_result.hpp"
#include "base/host.hpp"
#include "device/hid_backend.hpp"

namespace quill {

/// The mouse's feature-report command codes.
namespace cmd {
inline constexpr std::uint8_t kWriteXData = 0x01;
inline constexpr std::uint8_t kReadXData = 0x02;
inline constexpr std::uint8_t kWriteSetting = 0x05;
inline constexpr std::uint8_t kReadSettings = 0x06;
inline constexpr std::uint8_t kWriteMemory = 0x07;
inline constexpr std::uint8_t kReadMemory = 0x09;
inline constexpr std::uint8_t kIdentify = 0x0D;
inline constexpr std::uint8_t kReset = 0x0E;
}  // namespace cmd

inline constexpr std::uint8_t kCommandReportId = 0x40;
inline constexpr std::uint8_t kDataReportId = 0x41;
inline constexpr std::uint8_t kStatusReportId = 0x42;
inline constexpr int kMouseFeatureReportLength = 8;

using Reply = std::array<std::uint8_t, 7>;

/// Finding the mouse among the HID interfaces, and every exchange with it.
///
/// Each operation that talks to the mouse is one exchange: a command report and the data reports
/// that belong to it. Exchanges never interleave: a lock serialises them between threads, and an
/// exchange started on a thread that is already inside one (a window event run while the busy
/// window lets messages through) is refused like a refused command instead of mixing its reports
/// into the running transfer.
///
/// Waits belong to the link: the 500 us pause after each fetch and the 100 ms pause after a live
/// setting are asked of the Host, so callers never sleep and tests run on virtual time.
class DeviceLink {
 public:
  DeviceLink(HidBackend& hid, Host& host);
  ~DeviceLink();
  DeviceLink(const DeviceLink&) = delete;
  DeviceLink& operator=(const DeviceLink&) = delete;

  // --- discovery -----------------------------------------------------------------------------

  /// Number of present HID interfaces that open with query access.
  int CountHidInterfaces();
  /// Searches every interface for these identifiers with an 8-byte feature report; probes the
  /// last match with identify and a data fetch. True when at least one interface matched.
  bool OpenMouse(std::uint32_t vendorId, std::uint32_t productId);
  /// Whether an interface with these identifiers and an 8-byte feature report is on the bus now.
  /// Sends nothing and leaves the handles as they are.
  bool mousePresent(std::uint32_t vendorId, std::uint32_t productId);
  /// All three handles become invalid (and are closed); the current ids become 0, 0.
  void invalidateHandles();
  /// True when the command and data handles are valid and every open handle still reaches the
  /// device it was opened on (a mouse that left and came back between two looks is not).
  bool openHandlesAlive();
  /// True when this thread is inside an exchange (a window event run from a busy window).
  bool inExchangeOnThisThread() const;

  HidHandle commandHandle() const;
  HidHandle dataHandle() const;
  HidHandle inputHandle() const;
  int featureReportLength() const;
  /// Read by the listener's thread while a search on the window's thread may change it.
  int inputReportLength() const;
  std::uint32_t currentVendorId() const;
  std::uint32_t currentProductId() const;
  void setCurrentIds(std::uint32_t vid, std::uint32_t pid);

  // --- the command protocol --------------------------------------------------------------------

  /// Command report 0x40, code, p2, p3, p4, p5, 0, 0 on the command handle.
  bool SendCommand(std::uint8_t code, std::uint8_t p2, std::uint8_t p3, std::uint8_t p4,
                   std::uint8_t p5);
  /// Data-out report 0x41, d0 ... d6 on the data handle.
  bool SendData(const std::array<std::uint8_t, 7>& d);
  /// Fetches one data-in report: its seven data bytes, or nothing when the fetch was refused.
  std::optional<Reply> ReadReply();

  bool WriteSetting(std::uint8_t address, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2,
                    std::uint8_t count);
  bool WriteSetting4(std::uint8_t address, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2,
                     std::uint8_t b3);
  /// Writes `data` to the live settings three bytes a command. Unlike a single setting it goes on
  /// after a refused command; it returns false when any command was refused. The busy window is
  /// left shown for the caller to hide.
  bool WriteSettingBlock(std::uint8_t address, std::span<const std::uint8_t> data);
  /// Reads up to 255 bytes of live settings into `buffer` (0xFF where nothing arrived).
  BlockResult ReadSettings(std::uint16_t address, std::span<std::uint8_t> buffer);
  /// Writes a block of the persistent image. `sent` when the command was accepted; a refused
  /// data report does not stop the block but is counted as refused. The busy window is left
  /// shown for the caller to hide.
  BlockResult WriteMemory(std::uint16_t address, std::span<const std::uint8_t> data);
  /// Reads a block of the persistent image into `buffer`. A refused fetch leaves its piece 0xFF
  /// and is counted as refused; the read goes on.
  BlockResult ReadMemory(std::uint16_t address, std::span<std::uint8_t> buffer, bool showBusy);
  bool WriteXData(std::uint16_t address, std::uint8_t value);
  /// The byte at `address`; nothing when the command or its fetch was refused.
  std::optional<std::uint8_t> ReadXData(std::uint16_t address);
  /// Identify command and its reply, for the caller to check; nothing when either was refused.
  std::optional<Reply> Identify();
  /// The reset command: the mouse leaves the bus and comes back.
  bool SendReset();

  /// Reads one status input report from the input handle, waiting at most `timeoutMs`. Returns
  /// Error at once when there is no input handle.
  ReadResult readStatus(std::span<std::uint8_t> report, int timeoutMs);

 private:
  class Exchange;

  bool sendCommandLocked(std::uint8_t code, std::uint8_t p2, std::uint8_t p3, std::uint8_t p4,
                         std::uint8_t p5);
  bool sendTransmit(HidHandle h);
  std::optional<Reply> readReplyLocked();
  bool writeSettingReport(std::uint8_t form, std::uint8_t address,
                          const std::array<std::uint8_t, 4>& values);
  BlockResult blockRead(std::uint8_t code, std::uint16_t address, std::span<std::uint8_t> buffer,
                        bool showBusy);
  void closeUnusedHandles();

  HidBackend& hid_;
  Host& host_;

  std::mutex exchangeMutex_;
  std::atomic<std::thread::id> exchangeOwner_{};
  /// Held while a status read runs, so the input handle is never closed under it.
  mutable std::mutex inputMutex_;
  /// Guards the handle values themselves; never held across a call to the backend or the Host.
  mutable std::mutex stateMutex_;

  HidHandle command_;
  HidHandle data_;
  HidHandle input_;
  std::vector<HidHandle> openHandles_;
  int featureLength_ = 0;
  int inputLength_ = 0;
  std::uint32_t currentVid_ = 0;
  std::uint32_t currentPid_ = 0;

  /// Used only inside an exchange.
  std::array<std::uint8_t, 8> transmit_{};
};

}  // namespace quill
