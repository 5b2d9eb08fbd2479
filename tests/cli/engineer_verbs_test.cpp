/*
 * Exercises the engineer and xdata verbs on a simulated mouse whose memory persists in a file
 * between runs. SimFiles gives each test its own folder and puts the simulation options in front
 * of every run. It also clears the log before each run, so sent() sees only the reports of the
 * latest run. The tests check the printed result and which logged reports went out: code 05 for
 * engineer writes, 01 for xdata writes and 02 for xdata reads. An empty list shows that a refused
 * command wrote nothing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/ctl_run.hpp"

namespace quill {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

/// A simulated mouse kept in a file between runs, and the log of the last run.
struct SimFiles {
  SimFiles() {
    dir = fs::temp_directory_path() /
          ("quill-engineer-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // The folder name depends only on the test name, so anything left by an earlier run is cleared
    // first.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~SimFiles() { fs::remove_all(dir); }
  test::CtlResult run(std::vector<std::string> args) {
    // remove does not fail on a missing log, and clearing the log keeps the reports of earlier
    // runs out of sent().
    fs::remove(dir / "log.txt");
    args.insert(args.begin(), {"--simulate", "--sim-state=" + (dir / "mouse.bin").string(),
                               "--sim-log=" + (dir / "log.txt").string()});
    return test::runCtlCaptured(args);
  }
  /// Reports of one command code sent in the last run, as logged.
  std::vector<std::string> sent(const std::string& code) {
    std::vector<std::string> out;
    std::ifstream in(dir / "log.txt");
    for (std::string line; std::getline(in, line);)
      if (line.rfind("set 40 " + code, 0) == 0) out.push_back(line);
    return out;
  }
  fs::path dir;
};

TEST(EngineerVerb, LockingIdentifiersNeedForceAndOthersGoAtOnce) {
  SimFiles sim;
  const std::string vid = sim.run({"engineer", "get", "vid"}).out;
  // The value prints as four characters and a newline.
  ASSERT_EQ(vid.size(), 5u) << vid;
  // VID is a locking identifier: without --force the set is refused with status 1 and nothing goes
  // out.
  const test::CtlResult refused = sim.run({"engineer", "set", "VID", "1A2B"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_THAT(refused.err, HasSubstr("--force"));
  EXPECT_THAT(sim.sent("05"), IsEmpty()) << "nothing written";
  const test::CtlResult forced = sim.run({"engineer", "set", "VID", "1A2B", "--force"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(forced.out, "VID: 1A2B\n");
  // The forced write sends exactly one report, and it carries the new value 1A 2B.
  EXPECT_THAT(sim.sent("05"), ElementsAre("set 40 05 00 00 1A 2B 00 02"));
}

TEST(EngineerVerb, SelectorsAndRegistersAreCheckedBeforeAnyWrite) {
  SimFiles sim;
  const test::CtlResult set = sim.run({"engineer", "set", "cpiset", "800,1200,1600,2400"});
  ASSERT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(set.out, "CPISet: 800,1200,1600,2400\n");
  const std::vector<std::string> writes = sim.sent("05");
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_THAT(writes[0], StartsWith("set 40 05 00 05 "));
  // Characters 16 and 17 are the byte that follows the prefix "set 40 05 00 05 ", and both bits of
  // the mask 0x0C must be set in it.
  EXPECT_EQ(std::stoi(writes[0].substr(16, 2), nullptr, 16) & 0x0C, 0x0C);
  struct Bad {
    std::vector<std::string> args;
    int status;
  };
  // Bad values exit with 1, while unknown fields and missing values exit with 2. Each case must
  // print an error and send neither an engineer write nor an xdata write.
  for (const Bad& b :
       {Bad{{"engineer", "set", "MaxShut", "100"}, 1}, Bad{{"engineer", "set", "MaxShut", "ZZ"}, 1},
        Bad{{"engineer", "set", "CPISet", "fast"}, 1},
        Bad{{"engineer", "set", "USBDesc", "seventeen chars!!"}, 1},
        Bad{{"engineer", "set", "NoSuchField", "1"}, 2}, Bad{{"engineer", "set", "VID"}, 2},
        Bad{{"xdata", "write", "7241", "100"}, 2}}) {
    const test::CtlResult r = sim.run(b.args);
    // b.args[2] is the field name, or the address in the xdata case.
    EXPECT_EQ(r.status, b.status) << b.args[2] << " " << r.err;
    EXPECT_FALSE(r.err.empty());
    EXPECT_THAT(sim.sent("05"), IsEmpty()) << b.args[2];
    EXPECT_THAT(sim.sent("01"), IsEmpty()) << b.args[2];
  }
}

TEST(EngineerVerb, ListsEveryFieldAsTextAndJson) {
  SimFiles sim;
  const test::CtlResult text = sim.run({"engineer"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_THAT(text.out, HasSubstr("\nCPIIndication: "));
  EXPECT_THAT(text.out, HasSubstr("\nMisc_G8CorBit: "));
  EXPECT_THAT(text.out, HasSubstr("\nVendorID: 255\n"));
  const test::CtlResult json = sim.run({"--json", "engineer"});
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_THAT(json.out, StartsWith("[\n  {\"field\": \"ICType\", \"text\": "));
  EXPECT_THAT(json.out, HasSubstr("{\"field\": \"VendorID\", \"text\": \"255\", \"value\": 255}"));
}

// Field names match regardless of case, and values are taken as words or numbers but shown in the
// field's own wording; for example, 0 for BtnEFT reads back as Off.
TEST(EngineerVerb, FieldsOfOtherOwnersGoThroughTheirHandlers) {
  SimFiles sim;
  const test::CtlResult list = sim.run({"engineer"});
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_THAT(list.out, HasSubstr("\nRTZ: Enable\n"));
  EXPECT_THAT(list.out, HasSubstr("\nYOffset10: "));
  // Each lands on the mouse: a later run reads it back from there.
  struct Case {
    const char* field;
    const char* value;
    const char* shown;
  };
  for (const Case& c :
       {Case{"btneft", "On", "On"}, Case{"BtnEFT", "0", "Off"}, Case{"XOffset3", "-5", "-5"},
        Case{"ProfileColor", "fixed color", "Fixed Color"}}) {
    const test::CtlResult set = sim.run({"engineer", "set", c.field, c.value});
    ASSERT_EQ(set.status, 0) << c.field << ": " << set.err;
    EXPECT_THAT(sim.sent("05"), ::testing::SizeIs(1)) << c.field;
    EXPECT_EQ(sim.run({"engineer", "get", c.field}).out, std::string(c.shown) + "\n");
  }
  // OffSet accepts neither a non-hex value nor a three-digit one, and neither attempt sends
  // anything.
  for (const char* bad : {"ZZ", "1FF"}) {
    const test::CtlResult refused = sim.run({"engineer", "set", "OffSet", bad});
    EXPECT_NE(refused.status, 0) << bad;
    EXPECT_THAT(sim.sent("05"), IsEmpty()) << bad;
    EXPECT_THAT(sim.sent("01"), IsEmpty()) << bad;
  }
  EXPECT_NE(sim.run({"engineer", "set", "XOffset1", "200"}).status, 0);
}

TEST(XDataVerb, ChangedWritesThreeValuesInOrderAndReadShowsTheByte) {
  SimFiles sim;
  // One changed run writes three values, to 7241, 7242 and 7243 in that order.
  ASSERT_EQ(sim.run({"xdata", "changed"}).status, 0);
  const std::vector<std::string> writes = sim.sent("01");
  ASSERT_EQ(writes.size(), 3u);
  EXPECT_THAT(writes[0], StartsWith("set 40 01 72 41 01"));
  EXPECT_THAT(writes[1], StartsWith("set 40 01 72 42 06"));
  EXPECT_THAT(writes[2], StartsWith("set 40 01 72 43 01"));
  // XDATA is the running controller's memory: a new run starts with a fresh, zeroed mouse.
  const test::CtlResult read = sim.run({"xdata", "read", "7241"});
  ASSERT_EQ(read.status, 0) << read.err;
  EXPECT_EQ(read.out, "00\n");
  // The read sends one 02 report addressed to 7241.
  EXPECT_THAT(sim.sent("02"), ElementsAre(StartsWith("set 40 02 72 41")));
}

}  // namespace
}  // namespace quill
