// The tracking verbs of quill4410ctl against the simulated mouse, asserted on its report log.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/ctl.hpp"
#include "support/ctl_run.hpp"

namespace quill {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using test::CtlResult;

/// A simulated EEPROM mouse kept in a state file between runs, with a log per run.
class TrackingVerbs : public ::testing::Test {
 protected:
  // Each test gets its own folder, named by process id and test name, so the state file and log of
  // one test are not shared with another test or another test process.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("quill_trk_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  // Removing the folder deletes the state file too, so the next test starts from a fresh simulated
  // mouse.
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs the tool with the simulator flags put in front of the given arguments; args is taken by
  // value, so the caller's vector is unchanged. The state file s.bin stays between calls within
  // one test, so each run sees what earlier runs wrote.
  CtlResult ctl(std::vector<std::string> args) {
    // The log is deleted first so that sent() sees only this run; a run that stops before logging
    // anything then reads as no reports, because the ifstream below fails to open and the loop
    // reads no line.
    std::filesystem::remove(dir_ / "log.txt");
    args.insert(args.begin(), {"--simulate=i2c", "--sim-state=" + (dir_ / "s.bin").string(),
                               "--sim-log=" + (dir_ / "log.txt").string()});
    return test::runCtlCaptured(args);
  }

  /// The reports of one command code the last run sent.
  std::vector<std::string> sent(const std::string& code) {
    std::vector<std::string> lines;
    std::ifstream log(dir_ / "log.txt");
    // rfind at position 0 is a prefix test: only lines beginning with "set 40 " followed by the
    // code match, such as 05 for setting writes, 07 for memory writes and 0E for the reset, as the
    // command cases in the device tests show.
    for (std::string line; std::getline(log, line);)
      if (line.rfind("set 40 " + code, 0) == 0) lines.push_back(line);
    return lines;
  }

  std::filesystem::path dir_;
};

TEST_F(TrackingVerbs, ValueWritesThePairByteThenTheCurrentLevelTwice) {
  CtlResult r = ctl({"cpi", "value", "4", "800"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Three setting writes of count 1 are expected in exactly this order.
  EXPECT_THAT(sent("05"), ElementsAre("set 40 05 00 2D 36 00 00 01", "set 40 05 00 A6 00 00 00 01",
                                      "set 40 05 00 A6 01 00 00 01"));
  EXPECT_THAT(r.out, HasSubstr("Level 4: 800 CPI"));
  // This run starts with a new log but the same state file, so the JSON shows the value written
  // above: level 4 now holds 800, while there are still 4 levels, the current level stays 2 and
  // the rate is 500.
  r = ctl({"--json", "cpi"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out,
              HasSubstr("{\"level\": 4, \"inUse\": true, \"cpi\": 800, \"colour\": \"FF0000\"}"));
  EXPECT_THAT(r.out, HasSubstr("\"levels\": 4"));
  EXPECT_THAT(r.out, HasSubstr("\"current\": 2"));
  EXPECT_THAT(r.out, HasSubstr("\"reportRate\": 500"));
}

TEST_F(TrackingVerbs, ANewRateRestartsTheMouseTheSameRateOnlyWritesByteFour) {
  CtlResult r = ctl({"rate", "1000"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(sent("05"), ElementsAre("set 40 05 00 04 BF 00 00 01"));
  EXPECT_EQ(sent("0E").size(), 1u) << "the reset command";
  EXPECT_THAT(r.out, HasSubstr("restarted"));
  // Same rate a second time: the identical setting write is sent again, but no reset follows
  // because the stored rate already equals 1000.
  r = ctl({"rate", "1000"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(sent("05"), ElementsAre("set 40 05 00 04 BF 00 00 01"));
  EXPECT_THAT(sent("0E"), IsEmpty());
  r = ctl({"cpi"});
  EXPECT_THAT(r.out, HasSubstr("Report rate: 1000 Hz"));
}

TEST_F(TrackingVerbs, LevelsToggleCurrentAndColourGoThroughThePagesActions) {
  ASSERT_EQ(ctl({"cpi", "levels", "6"}).status, 0);
  EXPECT_THAT(sent("05"), ElementsAre("set 40 05 00 2B 05 00 00 01"));
  // Toggling level 6 sends two identical writes of the levels-in-use setting; the listing at the
  // end confirms that 5 levels stay in use.
  ASSERT_EQ(ctl({"cpi", "toggle", "6"}).status, 0);
  EXPECT_THAT(sent("05"),
              ElementsAre("set 40 05 00 2B 04 00 00 01", "set 40 05 00 2B 04 00 00 01"));
  ASSERT_EQ(ctl({"cpi", "current", "5"}).status, 0);
  EXPECT_THAT(sent("05"), ElementsAre("set 40 05 00 A6 04 00 00 01"));
  // The lowercase hex input arrives as uppercase bytes in one write of count 3.
  ASSERT_EQ(ctl({"cpi", "colour", "5", "a1b2c3"}).status, 0);
  EXPECT_THAT(sent("05"), ElementsAre("set 40 05 00 63 A1 B2 C3 03"));
  const CtlResult r = ctl({"cpi"});
  EXPECT_THAT(r.out, HasSubstr("CPI levels in use: 5"));
  EXPECT_THAT(r.out, HasSubstr("Current level: 5"));
  EXPECT_THAT(r.out, HasSubstr("A1B2C3  (current)"));
}

TEST_F(TrackingVerbs, RefusedActionsWriteNothing) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  // Status 2 goes with the usage and format messages, and status 1 with levels not in use and with
  // aim while no button holds the AIM Key; all cases share one state file.
  const Case cases[] = {
      {{"cpi", "value", "4", "900"}, 2, "unknown CPI value 900"},
      {{"cpi", "value", "9", "800"}, 2, "usage: quill4410ctl cpi"},
      {{"cpi", "colour", "1", "12345G"}, 2, "six hex digits"},
      {{"cpi", "levels", "0"}, 2, "usage"},
      {{"rate", "300"}, 2, "usage: quill4410ctl rate"},
      {{"aim", "250"}, 2, "usage: quill4410ctl aim"},
      {{"cpi", "current", "7"}, 1, "CPI level 7 is not in use."},
      {{"cpi", "value", "6", "800"}, 1, "CPI level 6 is not in use."},
      {{"aim", "1200"}, 1, "Please select a AIM Key"},
  };
  // Each case is its own run, and none of them may send a setting write (05) or a memory write
  // (07).
  for (const Case& c : cases) {
    const CtlResult r = ctl(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[0] << " " << c.args.back();
    EXPECT_THAT(r.err, HasSubstr(c.says)) << c.args.back();
    EXPECT_THAT(sent("05"), IsEmpty()) << c.args.back();
    EXPECT_THAT(sent("07"), IsEmpty()) << c.args.back();
  }
}

TEST_F(TrackingVerbs, AimRewritesEveryAimKeyAndThePickerFollows) {
  // Button 10 of profile 1 gets a code first, so that the AIM Key assigned next to button 11 is
  // shown with that profile's AIM code.
  ASSERT_EQ(ctl({"assign", "1", "10", "05050000"}).status, 0);
  CtlResult r = ctl({"assign", "1", "11", "AIM Key"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("(05050000)")) << "the shown profile's AIM position";
  ASSERT_EQ(ctl({"assign", "3", "2", "05000000"}).status, 0);
  // Aim 3200 must rewrite every button holding an AIM code, including button 2 of profile 3, with
  // a single memory write (07), and the cpi listing then reports the new AIM value.
  r = ctl({"aim", "3200"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(sent("07").size(), 1u) << "the profiles are stored";
  r = ctl({"buttons"});
  EXPECT_THAT(r.out, HasSubstr("10  05090000"));
  EXPECT_THAT(r.out, HasSubstr("11  05090000"));
  EXPECT_THAT(r.out, HasSubstr(" 2  05090000"));
  EXPECT_THAT(ctl({"cpi"}).out, HasSubstr("AIM CPI: 3200"));
}

}  // namespace
}  // namespace quill
