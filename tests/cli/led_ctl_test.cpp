// quill4410ctl led: what it shows for each LED type, and what reaches the mouse.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/file_io.hpp"
#include "cli/ctl.hpp"
#include "image/checksum.hpp"
#include "image/presets.hpp"
#include "support/ctl_run.hpp"

namespace quill {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

using LedRun = test::CtlResult;

// Fixture for the `led` verb on a simulated mouse. Each test has its own temporary folder holding
// the state file and the report log. prepare() writes the state, led() runs the tool against it,
// and writes() reads the log and then deletes it.
class LedCtlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name joins the process id and the test name, so neither other test processes nor
    // other tests in this suite share a state file or a log.
    dir_ = std::filesystem::temp_directory_path() /
           ("quill_led_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string file(const std::string& name) const { return (dir_ / name).string(); }

  /// A simulated EEPROM mouse whose memory is preset 1 with these LED bytes.
  void prepare(std::uint8_t modeByte, std::uint8_t mask,
               std::array<std::uint8_t, 8> strip = {0x01, 0x89, 0, 0, 0, 0, 0, 0xD0}) {
    // The state starts from preset 1's memory image for an EEPROM mouse, and then only the LED
    // bytes are overwritten.
    std::vector<std::uint8_t> img = loadPresetImage(1, StorageKind::I2C, StorageKind::I2C).value();
    // These three offsets are where the mode byte, the mask and the eight-byte strip live in the
    // image.
    img[0xA5] = modeByte;
    img[0x2A] = mask;
    std::copy(strip.begin(), strip.end(), img.begin() + 0x3F8);
    // Both checksummed sections are recomputed because each edited byte lies inside one. The mask
    // at 0x2A falls in bytes 0 to 163, and the mode byte at 0xA5 falls in the adjacent span from
    // 164 (0xA4) for 28 bytes. The strip at 0x3F8 lies in neither section. Its last byte is its
    // own check: for the default strip, (0x01 + 0x89) ^ 0x5A gives 0xD0.
    setSectionChecksum(std::span(img).subspan(0, 164));
    setSectionChecksum(std::span(img).subspan(0xA4, 28));
    ASSERT_TRUE(writeWholeFile(file("s.bin"), img));
  }

  // The simulation kind, the state file, the log and `--json` all go before the verb `led`, and
  // the caller's arguments follow it. By default the run simulates the EEPROM mouse.
  LedRun led(std::vector<std::string> args, const std::string& kind = "--simulate=i2c",
             bool json = false) {
    std::vector<std::string> all = {kind, "--sim-state=" + file("s.bin"),
                                    "--sim-log=" + file("log.txt")};
    if (json) all.push_back("--json");
    all.push_back("led");
    all.insert(all.end(), args.begin(), args.end());
    return test::runCtlCaptured(all);
  }

  // A failed read is reported as a test failure and returns an empty vector.
  std::vector<std::uint8_t> state() {
    std::vector<std::uint8_t> b;
    EXPECT_TRUE(readWholeFile(file("s.bin"), b));
    return b;
  }

  /// Commands sent since the log was last removed (reads and polls left out).
  std::vector<std::string> writes() {
    std::vector<std::string> out;
    std::ifstream log(file("log.txt"));
    // `rfind(prefix, 0) == 0` is a prefix test. Only the three command kinds that change the mouse
    // are kept.
    for (std::string line; std::getline(log, line);)
      if (line.rfind("set 40 05", 0) == 0 || line.rfind("set 40 07", 0) == 0 ||
          line.rfind("set 40 01", 0) == 0)
        out.push_back(line);
    log.close();  // Windows removes no file that is still open
    // Removing the log means each call returns only what was logged since the previous call. The
    // tests rely on this to see one run's commands at a time.
    std::filesystem::remove(file("log.txt"));
    return out;
  }

  std::filesystem::path dir_;
};

TEST_F(LedCtlTest, ShowsTheTypeCountAndEffectOfEachModeByte) {
  struct Case {
    std::uint8_t modeByte, mask;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {0x93, 0x37, {"NT (ZK LED)", "LED count:      2", "Active effect:  none (code 3)"}},
      {0x85,
       0x7F,
       {"MCULED (MCU LED)", "Active effect:  Waltz Light (code 5)", "count 4, speed 1"}},
      {0x87, 0xFE, {"MCULED (MCU LED)", "Active effect:  Off (code 7)"}},
      {0x80, 0xFE, {"MCULED (MCU LED)", "Active effect:  none (code 0)"}},
      {0xC2, 0x37, {"NT (ZK LED)", "LED count:      5", "Active effect:  Blend (code 2)"}},
      {0x42, 0x07, {"Sync (Sync LED)", "Active effect:  Sync No-breath (code 2)"}},
  };
  for (const Case& c : cases) {
    // The trace prints the mode byte as a number, so a failure names the case it came from.
    SCOPED_TRACE(static_cast<int>(c.modeByte));
    prepare(c.modeByte, c.mask);
    const LedRun r = led({});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const std::string& s : c.shown) EXPECT_THAT(r.out, HasSubstr(s));
    // Besides checking that nothing was written, this call clears the log for the next case.
    EXPECT_THAT(writes(), IsEmpty()) << "showing wrote to the mouse";
  }
  // The same NT setup is read back as JSON. It must carry the count and effect name, and no
  // "strip" key, since this type has no LED strip.
  prepare(0xC2, 0x37);
  const LedRun j = led({}, "--simulate=i2c", true);
  ASSERT_EQ(j.status, 0) << j.err;
  EXPECT_THAT(j.out, HasSubstr("\"led_count\": 5"));
  EXPECT_THAT(j.out, HasSubstr("\"active_effect\": \"Blend\""));
  EXPECT_THAT(j.out, Not(HasSubstr("\"strip\"")));
}

// 0x85 with mask 0x7F is an MCULED mouse, per the table above. The strip's count, speed and
// brightness go out as one block write of the section. Two further commands follow, at C4 and then
// C5.
TEST_F(LedCtlTest, AStripChangeStoresTheSectionThenBothFirmwareCopies) {
  prepare(0x85, 0x7F, {0x01, 0x89, 0x10, 0x20, 0, 0, 0, 0});
  const LedRun r = led({"strip", "--count", "13", "--speed", "3", "--brightness", "half"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(writes(), ElementsAre("set 40 07 03 F0 00 10 00 00", "set 40 01 07 C4 03 00 00 00",
                                    "set 40 01 07 C5 00 00 00 00"));
  const std::vector<std::uint8_t> img = state();
  // The slice holds exactly eight elements only if the state file is 0x3F8 + 8 + 0x400 = 0x800
  // bytes long.
  EXPECT_THAT(std::vector<std::uint8_t>(img.begin() + 0x3F8, img.end() - 0x400),
              ElementsAre(0x03, 0x00, 0x10, 0x20, 0, 0, 0, (0x03 + 0x10 + 0x20) ^ 0x5A));
  EXPECT_THAT(led({}).out, HasSubstr("count 13, speed 3, Half Light"));
}

TEST_F(LedCtlTest, AStripChangeOnAFlashMouseFailsAndWritesNothing) {
  // No prepare() call here: the first run on the Flash kind creates the state file itself.
  ASSERT_EQ(led({"type", "MCULED", "--yes"}, "--simulate=flash").status, 0);
  // This call discards the log of the type change, so the later check sees only the refused strip
  // run.
  writes();
  const LedRun r = led({"strip", "--speed", "2"}, "--simulate=flash");
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("Flash"));
  EXPECT_THAT(writes(), IsEmpty());
}

TEST_F(LedCtlTest, ChangesReachTheMouseAndShowOnTheNextRun) {
  prepare(0xC2, 0x37);
  // Each change is a separate run that must reach the state file before the next one reads it.
  // Setting effect 5 on the command line shows as "Fixed (code 4)".
  ASSERT_EQ(led({"effect", "5"}).status, 0);
  ASSERT_EQ(led({"count", "8"}).status, 0);
  ASSERT_EQ(led({"breath", "lower", "70000"}).status, 0);
  ASSERT_EQ(led({"step-level", "3"}).status, 0);
  ASSERT_EQ(led({"colour", "10", "123456"}).status, 0);
  // The breath lower of 70000 is written as FF FF, and then shown as 65535. Step level 3 stores
  // 0x0F, shown as delay 15. The colour for slot 10 goes out as three single-byte writes at 0x54
  // to 0x56, followed by one three-byte write at 0x54.
  EXPECT_THAT(writes(), ElementsAre("set 40 05 00 A5 C4 00 00 01", "set 40 05 00 A5 F4 00 00 01",
                                    "set 40 05 00 30 FF FF 00 02", "set 40 05 00 38 0F 00 00 01",
                                    "set 40 05 00 54 12 00 00 01", "set 40 05 00 55 34 00 00 01",
                                    "set 40 05 00 56 56 00 00 01", "set 40 05 00 54 12 34 56 03"));
  const LedRun r = led({});
  EXPECT_THAT(r.out, HasSubstr("LED count:      8"));
  EXPECT_THAT(r.out, HasSubstr("Active effect:  Fixed (code 4)"));
  EXPECT_THAT(r.out, HasSubstr("LED Lower:      65535"));
  EXPECT_THAT(r.out, HasSubstr("Step Delay:     15 (level 3)"));
  EXPECT_THAT(r.out, HasSubstr(" 123456\n"));
}

// Status 1 marks a request the NT type cannot carry out. Status 2 marks arguments the tool rejects
// before looking at the mouse. Every case must print an error and leave the state file byte for
// byte as it was.
TEST_F(LedCtlTest, RefusalsWriteNothing) {
  prepare(0xC2, 0x37);  // NT: no effect 4 and no LED strip
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  const Case cases[] = {
      {{"effect", "4"}, 1},
      {{"box", "4", "on"}, 1},
      {{"strip", "--speed", "1"}, 1},
      {{"type", "RGB"}, 2},
      {{"type", "Pink", "--yes"}, 2},
      {{"effect", "8"}, 2},
      {{"count", "9"}, 2},
      {{"breath", "middle", "5"}, 2},
      {{"step", "-1"}, 2},
      {{"colour", "11", "FF0000"}, 2},
      {{"colour", "1", "FF00"}, 2},
      {{"strip"}, 2},
      {{"strip", "--count", "3"}, 2},
      {{"strip", "--speed", "1", "--speed", "2"}, 2},
      {{"sparkle"}, 2},
  };
  const std::vector<std::uint8_t> before = state();
  for (const Case& c : cases) {
    // The trace names the case by its first one or two arguments.
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    const LedRun r = led(c.args);
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    EXPECT_FALSE(r.err.empty());
    EXPECT_THAT(writes(), IsEmpty());
  }
  EXPECT_EQ(state(), before);
}

}  // namespace
}  // namespace quill
