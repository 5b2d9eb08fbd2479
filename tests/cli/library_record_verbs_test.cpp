// `lib record`: events on virtual time into a library entry, the byte limits reached exactly and
// never passed, and event lists that are refused before anything is written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "macros/macro_code.hpp"
#include "macros/pc_library.hpp"
#include "support/ctl_run.hpp"

namespace quill {
namespace {

using ::testing::HasSubstr;
using Bytes = std::vector<std::uint8_t>;

class LibraryRecord : public test::CtlLibraryTest {
 protected:
  LibraryRecord() : CtlLibraryTest("quill_record_") {}

  test::CtlResult record(const std::string& delay, const std::vector<std::string>& events) {
    std::vector<std::string> args{"lib", "record", "M", "--delay=" + delay};
    args.insert(args.end(), events.begin(), events.end());
    return ctl(args);
  }
  /// Entry 0's byte code as the library file holds it, up to its terminator.
  Bytes entry() const {
    std::ifstream in(dir_ / "lib" / kLibraryFileName, std::ios::binary);
    const Bytes all(std::istreambuf_iterator<char>(in), {});
    if (all.size() < kLibraryEntrySize) return {};
    Bytes code(all.begin() + 16, all.begin() + 272);
    code.resize(byteCodeLength(code).value_or(code.size()));
    return code;
  }
  /// Events that record exactly `target` bytes: with delays a mouse event after the first costs
  /// 4 and a key press 5.
  static std::vector<std::string> fill(bool delays, int target) {
    std::vector<std::string> out;
    if (!delays)
      return std::vector<std::string>(static_cast<std::size_t>(target), "mouse:middle-down");
    out.push_back("mouse:middle-down");
    const int keys = (target - 1) % 4;
    for (int k = 0; k < keys; ++k) out.push_back("down:F" + std::to_string(k + 1));
    for (int used = 1 + 5 * keys; used < target; used += 4) out.push_back("mouse:middle-down");
    return out;
  }
};

TEST_F(LibraryRecord, RecordsKeysAndButtonsWithTheirDelays) {
  auto r = record("none", {"down:a", "repeat:a", "up:a"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(entry(), (Bytes{0x82, 0x04, 0x02, 0x04, 0x00}));
  EXPECT_THAT(r.out, HasSubstr("82 04 02 04 00"));
  // Recorded delays, a 70 s gap capped, the click over Record left out, and a modifier's bit.
  r = record("record", {"down:shift", "wait:70000", "up:shift", "enter:record", "mouse:left-up",
                        "leave:record", "wait:5", "mouse:backward-down"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(entry(),
            (Bytes{0x81, 0x02, 0xFE, 0xFF, 0xFF, 0x01, 0x02, 0xFE, 0x00, 0x05, 0xB0, 0x00}));
  r = record("default:300", {"down:0x41", "wait:1", "up:0x41"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(entry(), (Bytes{0x82, 0x04, 0xFE, 0x01, 0x2C, 0x02, 0x04, 0x00}));
  r = ctl({"--json", "lib", "record", "M", "--delay=none", "down:a", "up:a"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "{\"name\": \"M\", \"length\": 5, \"bytes\": \"82 04 02 04 00\", \"stopped_at\": null, "
            "\"lines\": [\"00\", \"1 A CODE:8204\", \"2 A CODE:0204\"]}\n");
}

TEST_F(LibraryRecord, PressesStopAtTheirLimitsAndNoEntryPasses255Bytes) {
  struct Case {
    std::string delay;
    int fill;
    std::string last;
    std::size_t length;  // the stored code, terminator included
    bool stoppedItself;
  };
  const Case cases[] = {
      {"none", 249, "down:a", 252, false},          {"none", 250, "down:a", 251, true},
      {"record", 243, "down:a", 249, false},        {"record", 244, "down:a", 245, true},
      {"default:9", 243, "down:a", 249, false},     {"default:9", 244, "down:a", 245, true},
      {"none", 254, "mouse:right-down", 256, true}, {"record", 252, "mouse:right-down", 253, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay + " " + std::to_string(c.fill));
    std::vector<std::string> events = fill(c.delay != "none", c.fill);
    events.push_back(c.last);
    const auto r = record(c.delay, events);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(entry().size(), c.length);
    EXPECT_EQ(r.out.find("stopped by itself at event " + std::to_string(events.size())) !=
                  std::string::npos,
              c.stoppedItself)
        << r.out;
  }
  // A long stream of clicks ends at the entry's last byte.
  const auto r = record("none", std::vector<std::string>(400, "mouse:left-down"));
  EXPECT_EQ(entry().size(), 256u);
  EXPECT_THAT(r.out, HasSubstr("stopped by itself at event 255 "));
}

TEST_F(LibraryRecord, WrongEventListsAreRefusedAndNothingIsWritten) {
  ASSERT_EQ(record("none", {"down:a", "up:a"}).status, 0);
  const Bytes before = entry();
  const std::vector<std::string> wrong[] = {
      {"lib", "record", "M", "down:nosuchkey"},
      {"lib", "record", "M", "mouse:left"},
      {"lib", "record", "M", "mouse:thumb-down"},
      {"lib", "record", "M", "wait:-3"},
      {"lib", "record", "M", "--delay=default:0", "down:a"},
      {"lib", "record", "M", "--delay=sometimes"},
      {"lib", "record", "M", "click"},
      {"lib", "record", "NINECHARS", "down:a"},
      {"lib", "record"},
  };
  for (const auto& args : wrong) {
    SCOPED_TRACE(args.back());
    const auto r = ctl(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(r.err.empty());
  }
  EXPECT_EQ(entry(), before);
}

}  // namespace
}  // namespace quill
