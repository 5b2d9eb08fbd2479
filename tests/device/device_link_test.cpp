/*
 * Tests DeviceLink against a simulated mouse (SimRig, whose mouse logs every report as a
 * "set"/"get" line) and against a ScriptedBus of fake interfaces. The tests pin down the exact
 * command report of each operation and how blocks split into seven-byte data reports. They also
 * check the pauses and busy window seen through the host's clock, and that refusals, unplugs and
 * invalid handles leave 0xFF in read buffers. Further tests cover which interfaces discovery
 * counts and opens, and that a lock keeps exchanges whole across threads and refuses a nested
 * exchange on the same thread.
 */
#include "device/device_link.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "support/scripted_bus.hpp"
#include "support/sim_fixture.hpp"

namespace quill {
namespace {

using test::logLines;
using test::SimRig;
using ::testing::Each;
using ::testing::ElementsAre;

// Narrows each int to a byte so that the cases below can be written as plain integer lists.
std::vector<std::uint8_t> bytes(std::initializer_list<int> v) {
  std::vector<std::uint8_t> out;
  for (int b : v) out.push_back(static_cast<std::uint8_t>(b));
  return out;
}

// --- exact command reports -----------------------------------------------------------------------

struct CommandCase {
  const char* name;
  std::function<bool(DeviceLink&)> run;
  const char* firstReport;
};

// Used by googletest to print a case by its name in failure messages instead of dumping its bytes.
void PrintTo(const CommandCase& c, std::ostream* os) {
  *os << c.name;
}

class CommandReportTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandReportTest, SendsTheExactCommandReport) {
  SimRig rig;
  ASSERT_TRUE(rig.open());
  EXPECT_TRUE(GetParam().run(rig.link));
  std::vector<std::string> lines = logLines(rig.mouse);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), GetParam().firstReport);
}

// One shared buffer that the command cases take spans of; only the first report is checked, so its
// contents do not matter.
std::vector<std::uint8_t> scratch(4096);

INSTANTIATE_TEST_SUITE_P(
    EveryOperation, CommandReportTest,
    ::testing::Values(
        CommandCase{"WriteSettingCount1",
                    [](DeviceLink& l) { return l.WriteSetting(0xA4, 0x0F, 0x33, 0x44, 1); },
                    "set 40 05 00 A4 0F 00 00 01"},
        CommandCase{"WriteSettingCount2",
                    [](DeviceLink& l) { return l.WriteSetting(0x00, 0x12, 0x34, 0x56, 2); },
                    "set 40 05 00 00 12 34 00 02"},
        CommandCase{"WriteSettingCount3",
                    [](DeviceLink& l) { return l.WriteSetting(0x6F, 0x48, 0x49, 0x44, 3); },
                    "set 40 05 00 6F 48 49 44 03"},
        CommandCase{"WriteSetting4",
                    [](DeviceLink& l) { return l.WriteSetting4(0x7F, 0x01, 0x02, 0x03, 0x04); },
                    "set 40 05 01 7F 01 02 03 04"},
        CommandCase{
            "ReadSettings",
            [](DeviceLink& l) { return l.ReadSettings(0x00A4, std::span(scratch).first(28)).sent; },
            "set 40 06 00 A4 00 1C 00 00"},
        CommandCase{"ReadMemory",
                    [](DeviceLink& l) {
                      // Length 2048 is 0x0800, so the report carries 08 00 after the address 00
                      // 00; the settings read above carries 28 as 00 1C in the same way.
                      return l.ReadMemory(0x0000, std::span(scratch).first(2048), true).sent;
                    },
                    "set 40 09 00 00 08 00 00 00"},
        CommandCase{"ReadMemoryFlashBlock",
                    [](DeviceLink& l) {
                      // Address 0x07F0 is sent as 07 F0, and length 16 as 00 10.
                      return l.ReadMemory(0x07F0, std::span(scratch).first(16), false).sent;
                    },
                    "set 40 09 07 F0 00 10 00 00"},
        CommandCase{
            "WriteMemory",
            [](DeviceLink& l) { return l.WriteMemory(0x00C0, std::span(scratch).first(147)).sent; },
            "set 40 07 00 C0 00 93 00 00"},
        CommandCase{"WriteXData", [](DeviceLink& l) { return l.WriteXData(0x1234, 0x56); },
                    "set 40 01 12 34 56 00 00 00"},
        CommandCase{"ReadXData", [](DeviceLink& l) { return l.ReadXData(0xFE80).has_value(); },
                    "set 40 02 FE 80 00 01 00 00"},
        CommandCase{"Identify", [](DeviceLink& l) { return l.Identify().has_value(); },
                    "set 40 0D 00 00 00 00 00 00"},
        CommandCase{"Reset", [](DeviceLink& l) { return l.SendReset(); },
                    "set 40 0E 00 00 00 00 00 00"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- block split and filler ----------------------------------------------------------------------

TEST(BlockWrite, SplitsIntoSevenByteReportsWithFiller) {
  struct Case {
    std::vector<std::uint8_t> data;
    std::vector<std::string> dataReports;
  } cases[] = {
      // Fits in one report: the unused positions are 0xFF.
      {bytes({0xA1, 0xA2, 0xA3}), {"set 41 A1 A2 A3 FF FF FF FF"}},
      {bytes({1, 2, 3, 4, 5, 6, 7}), {"set 41 01 02 03 04 05 06 07"}},
      // Eight bytes take two reports; the second repeats the first one's bytes after its one.
      {bytes({1, 2, 3, 4, 5, 6, 7, 8}),
       {"set 41 01 02 03 04 05 06 07", "set 41 08 02 03 04 05 06 07"}},
  };
  // Each case uses a fresh rig, so the log holds only this write: its command first, then the data
  // reports.
  for (const Case& c : cases) {
    SimRig rig;
    ASSERT_TRUE(rig.open());
    ASSERT_TRUE(rig.link.WriteMemory(0x0100, c.data).complete());
    std::vector<std::string> lines = logLines(rig.mouse);
    lines.erase(lines.begin());  // the command
    EXPECT_EQ(lines, c.dataReports);
    std::vector<std::uint8_t> img = rig.mouse.image();
    EXPECT_TRUE(std::equal(c.data.begin(), c.data.end(), img.begin() + 0x100));
    // The byte just past the data must still equal the pattern image, so the 0xFF filler in the
    // last report is sent but not stored.
    EXPECT_EQ(img[0x100 + c.data.size()],
              test::patternImage(StorageKind::I2C)[0x100 + c.data.size()])
        << "the filler must not be stored";
  }
}

// 2048 bytes at 7 per fetch need 292 full fetches and one more for the last 4 bytes, so 293
// fetches plus the command line make 294 log lines, and 293 pauses of 500 us make 146500 us.
TEST(BlockRead, FullEepromReadTakes293FetchesAndMatchesTheMouse) {
  SimRig rig;
  ASSERT_TRUE(rig.open());
  std::vector<std::uint8_t> buf(2048);
  const std::uint64_t before = rig.host.nowUs();
  const BlockResult read = rig.link.ReadMemory(0, buf, true);
  EXPECT_TRUE(read.complete());
  EXPECT_EQ(buf, rig.mouse.image());
  EXPECT_EQ(logLines(rig.mouse).size(), 1u + 293u);
  // Every fetch is followed by the mouse's 500 us pause.
  EXPECT_EQ(rig.host.nowUs() - before, 293u * 500u);
}

// 28 bytes need 4 fetches of 7 bytes; the result is compared with the mouse's live settings at
// 0xA4, not with the EEPROM image.
TEST(BlockRead, ReadSettingsReturnsTheLiveCopy) {
  SimRig rig;
  ASSERT_TRUE(rig.open());
  std::vector<std::uint8_t> buf(28);
  ASSERT_TRUE(rig.link.ReadSettings(0xA4, buf).complete());
  auto live = rig.mouse.liveSettings();
  EXPECT_TRUE(std::equal(buf.begin(), buf.end(), live.begin() + 0xA4));
  EXPECT_EQ(logLines(rig.mouse).size(), 1u + 4u);
}

// Nine commands of three bytes each carry 27 bytes, at 0xA4, 0xA7 up to 0xBC, and a tenth at 0xBF
// carries the 28th byte.
TEST(WriteSettingBlock, TwentyEightBytesTakeTenCommands) {
  SimRig rig;
  ASSERT_TRUE(rig.open());
  std::vector<std::uint8_t> data(28);
  for (int i = 0; i < 28; ++i) data[i] = static_cast<std::uint8_t>(0x10 + i);
  EXPECT_TRUE(rig.link.WriteSettingBlock(0xA4, data));
  std::vector<std::string> lines = logLines(rig.mouse);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "set 40 05 00 A4 10 11 12 03");
  EXPECT_EQ(lines[1], "set 40 05 00 A7 13 14 15 03");
  EXPECT_EQ(lines[8], "set 40 05 00 BC 28 29 2A 03");
  // The last carries one byte with count 1; the other value positions keep the previous bytes.
  EXPECT_EQ(lines[9], "set 40 05 00 BF 2B 29 2A 01");
  EXPECT_GT(rig.host.busyShowCount(), 0);
  // The clock stays at 0 even though the busy window was shown, while the single WriteSetting in
  // the next test advances it by at least 100 ms.
  EXPECT_EQ(rig.host.nowUs(), 0u) << "a block of settings has no pauses";
}

TEST(WriteSetting, ShowsBusyAndPausesAHundredMilliseconds) {
  SimRig rig;
  ASSERT_TRUE(rig.open());
  const std::uint64_t before = rig.host.nowUs();
  EXPECT_TRUE(rig.link.WriteSetting(0x2B, 0x05, 0, 0, 1));
  EXPECT_GE(rig.host.nowUs() - before, 100'000u);
  EXPECT_EQ(rig.host.busyShowCount(), 1);
  EXPECT_EQ(rig.host.busyDepth(), 0) << "the busy window is hidden again";
  EXPECT_EQ(rig.mouse.liveSettings()[0x2B], 0x05);
}

// --- failures ------------------------------------------------------------------------------------

TEST(Failures, RefusedCommandLeavesTheBufferFilledAndFetchesNothing) {
  // The buffer starts as 0x00, and seeing it become all 0xFF proves that ReadMemory fills it
  // before sending. The refused command is not logged, and no fetch follows it.
  SimRig rig;
  ASSERT_TRUE(rig.open());
  rig.mouse.refuseNextCommand();
  std::vector<std::uint8_t> buf(64, 0x00);
  EXPECT_FALSE(rig.link.ReadMemory(0, buf, false).sent);
  EXPECT_THAT(buf, Each(0xFF));
  EXPECT_TRUE(logLines(rig.mouse).empty());
}

// 20 bytes need 3 fetches, all refused: the read still counts as sent but not as complete.
// ReadReply afterwards finds no reply left on the link.
TEST(Failures, RefusedFetchesLeaveTheirPieces0xFFButTheReadSucceeds) {
  SimRig rig;
  ASSERT_TRUE(rig.open());
  rig.mouse.setRefuseFetches(true);
  std::vector<std::uint8_t> buf(20, 0x00);
  const BlockResult read = rig.link.ReadMemory(0, buf, false);
  EXPECT_TRUE(read.sent);
  EXPECT_EQ(read.refused, 3);
  EXPECT_FALSE(read.complete());
  EXPECT_THAT(buf, Each(0xFF));
  EXPECT_EQ(rig.link.ReadReply(), std::nullopt);
}

// After 100 data reports of 7 bytes, the first 700 bytes match and the other 293 - 100 = 193
// fetches are refused. The unplug also takes the mouse's interfaces out of the count.
TEST(Failures, UnplugInTheMiddleOfAReadLeavesTheRest0xFF) {
  SimRig rig;
  ASSERT_TRUE(rig.open());
  rig.mouse.unplugAfterDataReports(100);
  std::vector<std::uint8_t> buf(2048);
  const BlockResult read = rig.link.ReadMemory(0, buf, true);
  EXPECT_TRUE(read.sent);
  EXPECT_EQ(read.refused, 193);
  std::vector<std::uint8_t> img = rig.mouse.image();
  EXPECT_TRUE(std::equal(buf.begin(), buf.begin() + 700, img.begin()));
  EXPECT_TRUE(std::all_of(buf.begin() + 700, buf.end(), [](auto b) { return b == 0xFF; }));
  EXPECT_EQ(rig.link.CountHidInterfaces(), 0);
}

// 21 bytes take 3 data reports; only 2 arrive, so bytes 0 to 13 are stored, byte 14 is not, and
// the one report that did not arrive counts as refused.
TEST(Failures, UnplugInTheMiddleOfAWriteStoresOnlyWhatArrived) {
  SimRig rig;
  ASSERT_TRUE(rig.open());
  rig.mouse.unplugAfterDataReports(2);
  std::vector<std::uint8_t> data(21, 0xEE);
  const BlockResult write = rig.link.WriteMemory(0x200, data);
  EXPECT_TRUE(write.sent);
  EXPECT_EQ(write.refused, 1);
  std::vector<std::uint8_t> img = rig.mouse.image();
  EXPECT_EQ(img[0x200 + 13], 0xEE);
  EXPECT_NE(img[0x200 + 14], 0xEE);
}

TEST(Failures, InvalidHandlesSendNothingAndShowNothing) {
  // Every operation on a link that was never opened must fail without logging a report, showing
  // the busy window or moving the clock.
  SimRig rig;  // never opened
  std::vector<std::uint8_t> buf(16, 0);
  EXPECT_FALSE(rig.link.WriteSetting(0xA4, 1, 0, 0, 1));
  EXPECT_FALSE(rig.link.WriteSetting4(0x7F, 1, 2, 3, 4));
  EXPECT_FALSE(rig.link.WriteSettingBlock(0xA4, buf));
  EXPECT_FALSE(rig.link.ReadSettings(0xA4, buf).sent);
  EXPECT_FALSE(rig.link.WriteMemory(0, buf).sent);
  EXPECT_FALSE(rig.link.ReadMemory(0, buf, true).sent);
  EXPECT_FALSE(rig.link.WriteXData(0, 1));
  EXPECT_EQ(rig.link.ReadXData(0), std::nullopt);
  EXPECT_EQ(rig.link.Identify(), std::nullopt);
  EXPECT_FALSE(rig.link.SendReset());
  EXPECT_FALSE(rig.link.SendCommand(0x0D, 0, 0, 0, 0));
  EXPECT_FALSE(rig.link.SendData({}));
  EXPECT_EQ(rig.link.ReadReply(), std::nullopt);
  EXPECT_TRUE(logLines(rig.mouse).empty());
  EXPECT_EQ(rig.host.busyShowCount(), 0);
  EXPECT_EQ(rig.host.nowUs(), 0u);

  // After a successful open, invalidateHandles puts the link back in the unopened state: reads
  // fail again and the vendor id reads 0.
  ASSERT_TRUE(rig.open());
  rig.link.invalidateHandles();
  EXPECT_FALSE(rig.link.ReadMemory(0, buf, true).sent);
  EXPECT_TRUE(logLines(rig.mouse).empty());
  EXPECT_EQ(rig.link.currentVendorId(), 0u);
}

// --- discovery -----------------------------------------------------------------------------------

TEST(Discovery, CountsOpenableInterfacesAsTheyComeAndGo) {
  // Unplugging removes both of the mouse's interfaces, which leaves only the other one.
  SimRig rig;
  EXPECT_EQ(rig.link.CountHidInterfaces(), 2);  // the mouse's pointer and vendor interfaces
  rig.mouse.addOtherInterface();
  EXPECT_EQ(rig.link.CountHidInterfaces(), 3);
  rig.mouse.unplug();
  EXPECT_EQ(rig.link.CountHidInterfaces(), 1);
  rig.mouse.removeOtherInterface();
  EXPECT_EQ(rig.link.CountHidInterfaces(), 0);
}

TEST(Discovery, OpensTheVendorInterfaceAndProbesIt) {
  SimRig rig;
  // Opening probes the interface with identify and reads one reply; command and data reports then
  // share one handle. A second open with a different product id fails.
  ASSERT_TRUE(rig.link.OpenMouse(0x1209, 0x0001));
  EXPECT_THAT(logLines(rig.mouse),
              ElementsAre("set 40 0D 00 00 00 00 00 00", "get 41 44 3A C0 10 00 00 00"));
  EXPECT_TRUE(rig.link.commandHandle().valid());
  EXPECT_EQ(rig.link.commandHandle(), rig.link.dataHandle());
  EXPECT_TRUE(rig.link.inputHandle().valid());
  EXPECT_EQ(rig.link.featureReportLength(), 8);
  EXPECT_EQ(rig.link.inputReportLength(), 4);
  EXPECT_EQ(rig.link.currentVendorId(), 0x1209u);
  EXPECT_FALSE(rig.link.OpenMouse(0x1209, 0x0002));
}

TEST(Discovery, FeatureReportsOfOtherLengthsAreNotTheMouse) {
  // Only a feature report length of 8 is accepted, so interfaces with 7 or 9 are not taken for the
  // mouse.
  for (int length : {7, 9}) {
    SimulatedMouse::Options o;
    o.featureReportLength = length;
    SimRig rig(StorageKind::I2C, o);
    EXPECT_FALSE(rig.link.OpenMouse(0x1209, 0x0001)) << length;
    EXPECT_FALSE(rig.link.commandHandle().valid());
  }
}

// Both matching interfaces are probed and the later one is kept; the keyboard, with its other
// vendor and no feature report, is never probed. Only b's two handles stay open.
TEST(Discovery, TheLaterOfTwoMatchingInterfacesSuppliesTheHandles) {
  test::ScriptedBus bus;
  bus.interfaces = {
      {.path = "a"}, {.path = "keyboard", .vendorId = 0x046D, .featureLength = 0}, {.path = "b"}};
  HeadlessHost host;
  DeviceLink link(bus, host);
  ASSERT_TRUE(link.OpenMouse(0x1209, 0x0001));
  EXPECT_EQ(bus.pathOf(link.commandHandle()), "b");
  EXPECT_EQ(bus.pathOf(link.dataHandle()), "b");
  EXPECT_EQ(bus.pathOf(link.inputHandle()), "b");
  // Both were probed with identify; the handles of "a" and "keyboard" were released.
  ASSERT_EQ(bus.sent.size(), 2u);
  EXPECT_EQ(bus.sent[0].first, "a");
  EXPECT_EQ(bus.sent[1].first, "b");
  EXPECT_EQ(bus.open_.size(), 2u);  // b's query and read/write handles
}

// The interface opens only for queries and refuses fetches, yet the search succeeds with just a
// command handle. A later read of 7 bytes sends its command, and its one fetch is refused.
TEST(Discovery, RefusedProbesLeaveTheirHandleInvalidButTheSearchSucceeds) {
  test::ScriptedBus bus;
  bus.interfaces = {{.path = "m", .opensReadWrite = false, .acceptsFetches = false}};
  HeadlessHost host;
  DeviceLink link(bus, host);
  EXPECT_TRUE(link.OpenMouse(0x1209, 0x0001));
  EXPECT_TRUE(link.commandHandle().valid());
  EXPECT_FALSE(link.dataHandle().valid());
  EXPECT_FALSE(link.inputHandle().valid());
  std::vector<std::uint8_t> buf(7);
  const BlockResult read = link.ReadMemory(0, buf, false);
  EXPECT_TRUE(read.sent);  // the command goes, no fetch arrives
  EXPECT_EQ(read.refused, 1);
}

// The interface that fails to open is left out of the count, so 2 remain, and the search moves
// past it and past the other vendor's interface to "m".
TEST(Discovery, InterfacesThatDoNotOpenAreSkippedByCountAndSearch) {
  test::ScriptedBus bus;
  bus.interfaces = {
      {.path = "locked", .opens = false}, {.path = "x", .vendorId = 0x1111}, {.path = "m"}};
  HeadlessHost host;
  DeviceLink link(bus, host);
  EXPECT_EQ(link.CountHidInterfaces(), 2);
  EXPECT_TRUE(link.OpenMouse(0x1209, 0x0001));
  EXPECT_EQ(bus.pathOf(link.commandHandle()), "m");
}

// --- exchanges never interleave ------------------------------------------------------------------

// Checks that every command in the log is followed by exactly its own data reports.
void expectWholeExchanges(const std::vector<LoggedReport>& log) {
  // Each command must be followed by as many data reports as its read asks for; any other command
  // is expected to stand alone.
  std::size_t i = 0;
  while (i < log.size()) {
    const auto& r = log[i].bytes;
    ASSERT_EQ(r[0], 0x40) << "report " << i << " is not a command";
    std::size_t expected = 0;
    // Memory reads take the length from bytes 4 and 5 and round it up to whole 7-byte fetches, so
    // 08 00 (2048) gives 293.
    if (r[1] == 0x09) expected = ((r[4] << 8 | r[5]) + 6) / 7;
    // Settings reads carry their length in byte 5 alone, so 28 gives 4 fetches.
    if (r[1] == 0x06) expected = (r[5] + 6) / 7;
    // An XData read and an identify each expect one reply report.
    if (r[1] == 0x02 || r[1] == 0x0D) expected = 1;
    for (std::size_t k = 1; k <= expected; ++k) {
      ASSERT_LT(i + k, log.size());
      ASSERT_EQ(log[i + k].bytes[0], 0x41) << "command at " << i << " was interrupted";
    }
    i += expected + 1;
  }
}

// While the listener thread polls with small reads, each full 2048-byte read must still match the
// image, and the log must show no exchange cut into by another.
TEST(Concurrency, TwoThreadsExchangesNeverInterleave) {
  SimRig rig;
  ASSERT_TRUE(rig.open());
  std::atomic<bool> stop{false};
  std::thread listener([&] {
    std::vector<std::uint8_t> one(1);
    while (!stop) {
      rig.link.ReadSettings(0x16, one);
      rig.link.ReadMemory(0x0A6, one, false);
    }
  });
  std::vector<std::uint8_t> buf(2048);
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(rig.link.ReadMemory(0, buf, true).complete());
    EXPECT_EQ(buf, rig.mouse.image());
  }
  stop = true;
  listener.join();
  expectWholeExchanges(rig.mouse.log());
}

// The posted callback runs while the busy window is shown during ReadMemory; its nested ReadXData
// must fail rather than block, it must run exactly once, and the outer read must still complete.
TEST(Concurrency, AnExchangeStartedFromInsideAnotherOnTheSameThreadIsRefused) {
  SimRig rig;
  ASSERT_TRUE(rig.open());
  int nestedResults = 0;
  bool nestedOk = true;
  // Showing the busy window lets pending window messages run: one of them tries the link.
  rig.host.post([&] {
    nestedOk = rig.link.ReadXData(0x10).has_value();
    ++nestedResults;
  });
  std::vector<std::uint8_t> buf(2048);
  ASSERT_TRUE(rig.link.ReadMemory(0, buf, true).complete());
  EXPECT_EQ(nestedResults, 1);
  EXPECT_FALSE(nestedOk);
  EXPECT_EQ(buf, rig.mouse.image());
  expectWholeExchanges(rig.mouse.log());
}

// The window reads while the listener polls: what a read reports must be its own. A count of
// refused fetches or a reply kept on the link between exchanges is overwritten by the other
// thread's exchange that runs in between.
TEST(Concurrency, EachExchangeReportsItsOwnResultWhileTheListenerPolls) {
  SimRig rig;
  ASSERT_TRUE(rig.open());
  std::atomic<bool> stop{false};
  std::thread listener([&] {
    std::vector<std::uint8_t> one(1);
    while (!stop) {
      rig.link.ReadSettings(0x16, one);
      rig.link.ReadMemory(0x0A6, one, false);
    }
  });
  rig.mouse.setRefuseFetches(true);
  std::vector<std::uint8_t> buf(2048);
  int wrongCounts = 0;
  // With every fetch refused, each read of 2048 bytes must report its own 293 refusals, not a
  // count left by the listener's one-byte reads.
  for (int i = 0; i < 300; ++i) {
    const BlockResult read = rig.link.ReadMemory(0, buf, false);
    if (!read.sent || read.refused != 293 || read.complete()) ++wrongCounts;
  }
  rig.mouse.setRefuseFetches(false);
  int wrongReplies = 0;
  // Each identify reply must carry the identify bytes 3A C0, as in the reply logged in the
  // Discovery tests, never a reply to the listener's reads.
  for (int i = 0; i < 3000; ++i) {
    const std::optional<Reply> reply = rig.link.Identify();
    if (!reply || (*reply)[1] != 0x3A || (*reply)[2] != 0xC0) ++wrongReplies;
  }
  stop = true;
  listener.join();
  EXPECT_EQ(wrongCounts, 0) << "reads of 2048 bytes with every fetch refused";
  EXPECT_EQ(wrongReplies, 0) << "identify replies that were not the mouse's identify reply";
}

// A single XData read with a refused fetch returns no value, unlike block reads, which leave 0xFF
// and count the refusal. Once fetches are accepted again, the byte 0x12 written earlier reads
// back.
TEST(Failures, ReadXDataWithARefusedFetchIsAFailedRead) {
  SimRig rig;
  ASSERT_TRUE(rig.open());
  ASSERT_TRUE(rig.link.WriteXData(0x0040, 0x12));
  rig.mouse.setRefuseFetches(true);
  EXPECT_EQ(rig.link.ReadXData(0x0040), std::nullopt) << "not a byte of 0xFF";
  EXPECT_EQ(rig.link.Identify(), std::nullopt);
  rig.mouse.setRefuseFetches(false);
  EXPECT_EQ(rig.link.ReadXData(0x0040), std::optional<std::uint8_t>(0x12));
}

}  // namespace
}  // namespace quill
