/*
 * Tests for StatusListener, which turns the mouse's 4-byte status reports into editor updates. A
 * held button checks its box in engineer.statusTest. After the release, the listener pauses and
 * then reads the mode or CPI level back with a 0x09 command. Every report is also followed by two
 * 0x06 status-byte reads. ListenerRig feeds the queued reports by hand and counts pause time
 * instead of sleeping; only the last test runs the real listener thread.
 */
#include "device/status_listener.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "support/editor_fixture.hpp"

namespace quill {
namespace {

using test::EditorRig;
using ::testing::ElementsAre;

/// A rig with the mouse read and the listener's pauses counted instead of waited.
struct ListenerRig : EditorRig {
  // Reading the mouse first and then clearing its log means the commands a test inspects come only
  // from the listener. Replacing pause with a counter keeps the tests fast and lets them check the
  // total wait, 200 ms per read-back.
  ListenerRig() {
    editor.DevTimerTimer();
    mouse.clearLog();
    editor.statusListener().pause = [this](int ms) { pausedMs += ms; };
  }
  /// Feeds every queued status report of the mouse to the listener, as its loop would.
  void listen() {
    std::array<std::uint8_t, 4> r{};
    while (editor.link().readStatus(r, 0) == ReadResult::Data)
      editor.statusListener().handleReport(r);
  }
  int pausedMs = 0;
  StatusListener& listener = editor.statusListener();
};

// While Profile is held, only statusTest[3] changes and no mode is read. The release clears it,
// pauses 200 ms and reads the mode back with one 0x09 command. The editor then moves from mode 1
// to 2, with radio 2 and Img_Switch_4 marked, and no 0x05 command is written.
TEST(StatusListener, ProfileButtonShowsTheMousesNewModeAfterItsRelease) {
  ListenerRig rig;
  ASSERT_EQ(rig.editor.mode, 1);
  rig.mouse.press(MouseButton::Profile);
  rig.listen();
  rig.host.pumpEvents();
  EXPECT_TRUE(rig.editor.engineer.statusTest[3]) << "the profile test box is checked while held";
  EXPECT_EQ(rig.editor.mode, 1) << "nothing is read back before the release";

  rig.mouse.release();
  rig.listen();
  rig.host.pumpEvents();
  EXPECT_FALSE(rig.editor.engineer.statusTest[3]);
  EXPECT_EQ(rig.pausedMs, 200);
  EXPECT_EQ(rig.editor.mode, 2);
  EXPECT_EQ(rig.editor.pages.pageRadio(), 2);
  EXPECT_EQ(rig.editor.pages.picture("Img_Switch_4"), "SetS_03");
  EXPECT_THAT(rig.commands(0x09), ElementsAre("set 40 09 00 A4 00 01 00 00"));
  EXPECT_TRUE(rig.commands(0x05).empty()) << "following the mouse writes nothing";
  // Every report is followed by the two status-byte reads.
  EXPECT_THAT(rig.commands(0x06),
              ElementsAre("set 40 06 00 16 00 01 00 00", "set 40 06 00 18 00 01 00 00",
                          "set 40 06 00 16 00 01 00 00", "set 40 06 00 18 00 01 00 00"));
}

// Three presses end in one release: CpiUp and Cpi are read back once each and Profile once. That
// gives 600 ms of pauses and three 0x09 commands. The level taken is the live settings byte at
// 0xA6, and all four test boxes end unchecked.
TEST(StatusListener, CpiButtonsReadTheLevelBackOnceEachAfterTheRelease) {
  ListenerRig rig;
  rig.mouse.press(MouseButton::CpiUp);
  rig.mouse.press(MouseButton::Cpi);
  rig.mouse.press(MouseButton::Profile);
  rig.mouse.release();
  rig.listen();
  rig.host.pumpEvents();
  EXPECT_EQ(rig.pausedMs, 3 * 200) << "two CPI read-backs and one profile read-back";
  EXPECT_EQ(rig.commands(0x09).size(), 3u);
  EXPECT_EQ(rig.editor.tracking.currentCpiLevel, rig.mouse.liveSettings()[0xA6]);
  EXPECT_NE(rig.editor.tracking.currentCpiLevel, -1);
  EXPECT_EQ(rig.editor.engineer.statusTest, (std::array<bool, 4>{}));
}

// The first report starts 0x01 rather than 0x42 and sends no command at all. A 0x42 report with an
// unknown code still triggers the two status-byte reads, but no read-back and no pause.
TEST(StatusListener, OtherReportsAndCodes) {
  ListenerRig rig;
  const std::array<std::uint8_t, 4> foreign{0x01, 0x00, 0x00, 0x08};
  rig.listener.handleReport(foreign);
  EXPECT_TRUE(rig.mouse.log().empty()) << "a report that is not the mouse's status is ignored";

  const std::array<std::uint8_t, 4> unknown{0x42, 0x00, 0x00, 0x03};
  rig.listener.handleReport(unknown);
  rig.host.pumpEvents();
  EXPECT_EQ(rig.commands(0x06).size(), 2u) << "an unknown code still polls the status bytes";
  EXPECT_EQ(rig.editor.engineer.statusTest, (std::array<bool, 4>{}));
  EXPECT_EQ(rig.pausedMs, 0);
}

// A successful read-back sets both the current and the reported level to the mouse's value. When
// the mouse refuses fetches, currentCpiLevel becomes -1 so no indicator is selected, and
// reportedCpiLevel holds 0xFF.
TEST(StatusListener, AFailedReadBackSelectsNothingAndIsKeptAsReported) {
  ListenerRig rig;
  rig.mouse.press(MouseButton::CpiDown);
  rig.mouse.release();
  rig.listen();
  rig.host.pumpEvents();
  const int level = rig.mouse.liveSettings()[0xA6];
  ASSERT_EQ(rig.editor.tracking.currentCpiLevel, level);
  ASSERT_EQ(rig.editor.tracking.reportedCpiLevel, level);

  rig.mouse.press(MouseButton::CpiDown);
  rig.mouse.setRefuseFetches(true);
  rig.mouse.release();
  rig.listen();
  rig.host.pumpEvents();
  EXPECT_EQ(rig.editor.tracking.currentCpiLevel, -1);
  EXPECT_EQ(rig.editor.tracking.reportedCpiLevel, 0xFF);
}

// RefreshCurrentDPIStatus is called directly, without a button press. The stored 9 lies past the
// eight indicators, so it is kept as reported while currentCpiLevel becomes -1.
TEST(StatusListener, ReportedLevelsOutsideTheIndicatorsAreKeptAsReported) {
  ListenerRig rig;
  // A mouse whose user section holds a level past the eight indicators.
  auto img = rig.mouse.image();
  img[0xA6] = 9;
  rig.mouse.setImage(img);
  rig.listener.RefreshCurrentDPIStatus();
  rig.host.pumpEvents();
  EXPECT_EQ(rig.editor.tracking.reportedCpiLevel, 9);
  EXPECT_EQ(rig.editor.tracking.currentCpiLevel, -1);
}

// Running the device timer after unplugging leaves no storage kind. The two reports with codes
// 0x01 and 0x00 then set currentCpiLevel to -1 without any 0x09 command.
TEST(StatusListener, WithNoStorageKindKnownTheIndicatorsReturnToNormal) {
  ListenerRig rig;
  rig.mouse.press(MouseButton::CpiUp);
  rig.mouse.release();
  rig.listen();
  rig.host.pumpEvents();
  const int level = rig.mouse.liveSettings()[0xA6];
  ASSERT_EQ(rig.editor.tracking.currentCpiLevel, level);

  rig.mouse.unplug();
  rig.editor.DevTimerTimer();  // the mouse is gone: no storage kind
  ASSERT_FALSE(rig.editor.storageKind());
  rig.mouse.clearLog();
  rig.listener.handleReport(std::array<std::uint8_t, 4>{0x42, 0, 0, 0x01});
  rig.listener.handleReport(std::array<std::uint8_t, 4>{0x42, 0, 0, 0x00});
  rig.host.pumpEvents();
  EXPECT_EQ(rig.editor.tracking.currentCpiLevel, -1);
  EXPECT_EQ(rig.editor.tracking.reportedCpiLevel, level) << "the last reported level is kept";
  EXPECT_TRUE(rig.commands(0x09).empty()) << "nothing to read from";
}

// Following a profile change updates the mode but stays on page 2. A later language change then
// returns to that same page.
TEST(StatusListener, AProfileChangeOnTheAdvancedPageLeavesThatPageCurrent) {
  ListenerRig rig;
  ASSERT_TRUE(rig.editor.pages.pageButtonClick(PageButton::Adv));
  ASSERT_EQ(rig.editor.pages.page(), 2);
  rig.mouse.press(MouseButton::Profile);
  rig.mouse.release();
  rig.listen();
  rig.host.pumpEvents();
  EXPECT_EQ(rig.editor.mode, 2) << "the mouse's new mode is followed";
  EXPECT_EQ(rig.editor.pages.page(), 2);
  rig.editor.pages.languageButtonClick(2);
  EXPECT_EQ(rig.editor.pages.page(), 2) << "the language change returns to the Advanced page";
}

// The listener's own thread, started as the window starts it.
#if defined(__linux__)  // thread priorities are lowered on Linux only
TEST(StatusListener, ItsThreadRunsOneStepBelowNormal) {
  ListenerRig rig;
  std::mutex m;
  std::condition_variable seen;
  std::optional<int> listenerNice;
  // errno is cleared first because getpriority may legitimately return -1, so only errno shows a
  // failure. The hook runs on the listener's thread, and the lock guards listenerNice, which the
  // waiting test thread reads.
  rig.listener.pause = [&](int) {
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
    std::lock_guard lock(m);
    if (!listenerNice && errno == 0) listenerNice = nice;
    seen.notify_all();
  };
  errno = 0;
  const int ours = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
  ASSERT_EQ(errno, 0);
  rig.editor.startStatusListener();
  rig.mouse.press(MouseButton::Profile);
  rig.mouse.release();  // the release makes the listener pause before its read-back
  {
    std::unique_lock lock(m);
    ASSERT_TRUE(
        seen.wait_for(lock, std::chrono::seconds(30), [&] { return listenerNice.has_value(); }));
  }
  // The listener is stopped before any check can end the test early, since its pause hook refers
  // to this test's locals.
  rig.listener.stop();
  // A nice value of 19 is the lowest priority, so a thread already there cannot be lowered one
  // more step.
  if (ours >= 19) GTEST_SKIP() << "already at the lowest priority";
  EXPECT_EQ(*listenerNice, ours + 1);
  EXPECT_EQ(::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid))), ours)
      << "only the listener's thread is lowered";
}
#endif

}  // namespace
}  // namespace quill
