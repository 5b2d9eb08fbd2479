// The macro verbs of quill4410ctl against the simulated mouse of both kinds, asserted on its
// report log and the state it keeps between runs.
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

// Fixture for the `macro` verbs, run once per mouse kind. `eeprom_` chooses the expectations that
// differ between kinds: the store's range, the addresses, and the byte or slot counts.
class MacroVerbs : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    eeprom_ = std::string(GetParam()) == "i2c";
    dir_ = std::filesystem::temp_directory_path() /
           ("quill_mac_" + std::to_string(::getpid()) + "_" + GetParam() + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // A first run leaves the mouse's memory in the state file; its macro store is then emptied
    // (a Flash mouse's defaults name every slot).
    ASSERT_EQ(ctl({"macros"}).status, 0);
    std::vector<char> img = state();
    if (eeprom_)
      std::fill(img.begin() + 0x1F0, img.begin() + 0x3F0, 0);
    else
      std::fill(img.begin() + 0x3000, img.begin() + 0x6000, 0);
    std::ofstream(dir_ / "s.bin", std::ios::binary).write(img.data(), std::streamsize(img.size()));
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  CtlResult ctl(std::vector<std::string> args) {
    std::filesystem::remove(dir_ / "log.txt");
    args.insert(args.begin(), {std::string("--simulate=") + GetParam(),
                               "--sim-state=" + (dir_ / "s.bin").string(),
                               "--sim-log=" + (dir_ / "log.txt").string()});
    return test::runCtlCaptured(args);
  }

  std::vector<char> state() {
    std::ifstream in(dir_ / "s.bin", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  /// Command, address and length of each block write of the last run.
  std::vector<std::string> blockWrites() {
    std::vector<std::string> lines;
    std::ifstream log(dir_ / "log.txt");
    for (std::string line; std::getline(log, line);)
      if (line.rfind("set 40 07", 0) == 0) lines.push_back(line.substr(0, 21));
    return lines;
  }

  std::string code(std::uint16_t address) {
    char text[16];
    // Builds the button code that points at a macro. For example, 0x213 becomes "10021300".
    std::snprintf(text, sizeof text, "10%04X00", address);
    return text;
  }

  bool eeprom_ = true;
  std::filesystem::path dir_;
};

TEST_P(MacroVerbs, AddAssignAndDeleteFollowTheMacrosOnTheMouse) {
  CtlResult r = ctl({"macro", "add", "Gone", "A1 21 00"});
  ASSERT_EQ(r.status, 0) << r.err;
  // On the EEPROM kind, adding a macro takes three block writes. On the Flash kind it rewrites the
  // profile page, the name table and all 32 slots.
  if (eeprom_)
    EXPECT_THAT(blockWrites(), ElementsAre("set 40 07 00 C0 00 93", "set 40 07 01 F0 01 00",
                                           "set 40 07 02 F0 01 00"));
  else
    EXPECT_EQ(blockWrites().size(), 34u) << "the profile page, the names and 32 slots";
  ASSERT_EQ(ctl({"macro", "add", "Reload", "82 04 FE 00 32 02 04 00"}).status, 0);
  r = ctl({"macros"});
  ASSERT_EQ(r.status, 0) << r.err;
  // On the EEPROM kind, records are packed together. Gone's 3 code bytes plus 16 make 19, so
  // Reload starts at 0x200 + 19 = 0x213. Reload's record takes 8 + 16 = 24 bytes, and 19 + 24
  // gives the 43 bytes used. On the Flash kind, each macro has a fixed slot, and the second slot
  // is at 0x4100.
  const std::uint16_t reload = eeprom_ ? 0x200 + 19 : 0x4100;
  EXPECT_THAT(r.out, HasSubstr("2  Reload  address " + code(reload).substr(2, 4)));
  EXPECT_THAT(r.out, HasSubstr(eeprom_ ? "43 of 512 bytes used" : "2 of 32 slots used"));

  ASSERT_EQ(ctl({"assign", "1", "2", "macro:Reload"}).status, 0);
  ASSERT_EQ(ctl({"assign", "3", "4", "macro:Reload"}).status, 0);
  ASSERT_EQ(ctl({"assign", "1", "3", "macro:Gone"}).status, 0);
  r = ctl({"buttons", "1"});
  EXPECT_THAT(r.out, HasSubstr(" 2  " + code(reload) + "  Reload"));

  r = ctl({"macro", "delete", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("Deleted macro 1: Gone"));
  // Deleting macro 1 moves Reload to the start of the store. Every button that pointed at it, in
  // profiles 1 and 3, must be rewritten to the new address.
  const std::uint16_t moved = eeprom_ ? 0x200 : 0x4000;
  r = ctl({"buttons"});
  EXPECT_THAT(r.out, HasSubstr(" 2  " + code(moved) + "  Reload"));
  EXPECT_THAT(r.out, HasSubstr(" 3  09010000  CPI +")) << "Gone's button has its default";
  EXPECT_THAT(r.out, HasSubstr(" 4  " + code(moved) + "  Reload")) << "profile 3 follows too";

  // The deleted name can no longer be assigned.
  r = ctl({"assign", "1", "5", "macro:Gone"});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("no macro named \"Gone\""));
}

TEST_P(MacroVerbs, RefusalsSayWhyAndLeaveTheMouseAlone) {
  ASSERT_EQ(ctl({"macro", "add", "Reload", "A1 00"}).status, 0);
  const std::vector<char> before = state();
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* error;
  };
  // "A1 21" has no 00 terminator, so its length is out of range (status 1). "A1 2" is not whole
  // hex bytes, so it is an argument error (status 2).
  const Case cases[] = {
      {{"macro", "add", "Reload", "A2 00"}, 1, "This macro already exists"},
      {{"macro", "add", "Open", "A1 21"}, 1, "Macro bin length out of range"},
      {{"macro", "add", "\xEF\xBC\xA1", "00"}, 1, "cannot keep this macro name"},
      {{"macro", "add", "NineChars", "00"}, 2, "1 to 8 characters"},
      {{"macro", "add", "Open", "A1 2"}, 2, "hex bytes"},
      {{"macro", "delete", "2"}, 1, "no macro 2"},
      {{"macro", "show", "x"}, 2, "usage: quill4410ctl macro"},
  };
  for (const Case& c : cases) {
    const CtlResult r = ctl(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[1] << " " << c.args.back();
    EXPECT_THAT(r.err, HasSubstr(c.error));
    EXPECT_THAT(blockWrites(), IsEmpty()) << c.args.back();
  }
  EXPECT_EQ(state(), before);
}

TEST_P(MacroVerbs, ExportAndImportTheStoreAsAFile) {
  ASSERT_EQ(ctl({"macro", "add", "Reload", "A1 00"}).status, 0);
  CtlResult r = ctl({"macro", "export", (dir_ / "all").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  // An export is the whole store: 512 bytes on the EEPROM kind, 8704 on the Flash kind.
  ASSERT_EQ(std::filesystem::file_size(dir_ / "all.bin"), eeprom_ ? 512u : 8704u);
  ASSERT_EQ(ctl({"macro", "delete", "1"}).status, 0);
  // A file one byte short must be refused before any block write is sent.
  std::filesystem::resize_file(dir_ / "all.bin", eeprom_ ? 511 : 8703);
  r = ctl({"macro", "import", (dir_ / "all.bin").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("Loading .bin is error!"));
  EXPECT_THAT(blockWrites(), IsEmpty());
  ASSERT_EQ(ctl({"macro", "export", (dir_ / "all.bin").string()}).status, 0);
  EXPECT_EQ(std::filesystem::file_size(dir_ / "all.bin"), eeprom_ ? 512u : 8704u);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "all.bin.bin"));
}

INSTANTIATE_TEST_SUITE_P(BothKinds, MacroVerbs, ::testing::Values("i2c", "flash"));

// Standalone EEPROM test. 239 bytes of A1 plus 00 make 240 code bytes, and with 16 more that is a
// 256-byte record. A second macro one byte longer would bring the store to 513 of 512 bytes. One
// of equal length fills the store exactly.
TEST(MacroVerbsEeprom, The513thByteIsRefused) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("quill_mac513_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // No log is requested. The first run creates the state file.
  const auto run = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"--simulate=i2c", "--sim-state=" + (dir / "s.bin").string()});
    return test::runCtlCaptured(args);
  };
  const std::string half = [] {
    std::string hex;
    for (int i = 0; i < 239; ++i) hex += "A1";
    return hex + "00";  // 240 bytes: a record of 256
  }();
  ASSERT_EQ(run({"macro", "add", "One", half}).status, 0);
  CtlResult r = run({"macro", "add", "Two", "A1" + half});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("Macro bin length out of range"));
  r = run({"macro", "add", "Two", half});
  ASSERT_EQ(r.status, 0) << r.err;
  r = run({"macros"});
  EXPECT_THAT(r.out, HasSubstr("512 of 512 bytes used"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace quill
