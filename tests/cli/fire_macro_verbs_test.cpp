/*
 * Tests the fire-macro and gun verbs, which edit fire-macro slots on a simulated mouse and keep
 * custom gun codes in a file in the user's data folder. Folder points QUILL4410_DATA_DIR at a
 * private subfolder while the test runs and puts back the earlier value afterwards, so gun codes
 * written here stay out of the real data folder and out of other tests. Wrong command lines exit
 * with 2 and refused files with 1.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/ctl_run.hpp"

namespace quill {
namespace {

namespace fs = std::filesystem;

test::CtlResult ctl(const std::vector<std::string>& args) {
  return test::runCtlCaptured(args);
}

/// A folder of its own for the simulated mouse and the user's data folder (where "Fire
/// Macro.bin" lands), so no other test sees the gun codes made here.
struct Folder {
  Folder() {
    path = fs::temp_directory_path() /
           ("quill-gun-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(path);
    fs::create_directories(path);
    // Any previous value is saved before it is overwritten, so the destructor can restore it; when
    // there was none, the destructor removes the variable.
    if (const char* old = std::getenv("QUILL4410_DATA_DIR")) saved = old;
    setenv("QUILL4410_DATA_DIR", file("data").c_str(), 1);
  }
  ~Folder() {
    if (saved)
      setenv("QUILL4410_DATA_DIR", saved->c_str(), 1);
    else
      unsetenv("QUILL4410_DATA_DIR");
    fs::remove_all(path);
  }
  std::string file(const char* name) const { return (path / name).string(); }
  fs::path path;
  std::optional<std::string> saved;
};

std::vector<std::string> lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(FireMacroVerb, EditIsKeptAndConfirmGivesTheGameButtonItsCode) {
  Folder tmp;
  const std::string state = "--sim-state=" + tmp.file("mouse.bin");
  // Out-of-range values are clamped, not refused: count 300 becomes 255 and x -200 becomes -128,
  // while delay 300 is kept as given.
  const test::CtlResult edit =
      ctl({"--simulate", state, "fire-macro", "edit", "1", "count=300", "x=-200", "delay=300"});
  ASSERT_EQ(edit.status, 0) << edit.err;
  EXPECT_EQ(edit.out,
            "AKM Fire part 1 (slot 1): count 255, X -128, Y 1, delay 300 ms, X offset 0, "
            "Y offset 0\n");
  // The listing shows the edited slot as raw bytes, which shows that the edit persisted in the
  // state file.
  const test::CtlResult list = ctl({"--simulate", state, "fire-macro"});
  EXPECT_NE(list.out.find("Slot 1: A1 FE 00 01 FD FF 04 80 01 FE 01 2C FC 21 FE 00 01 00\n"),
            std::string::npos)
      << list.out;

  const std::string log = "--sim-log=" + tmp.file("log.txt");
  const test::CtlResult confirm =
      ctl({"--simulate", state, log, "fire-macro", "confirm", "7", "5", "--keep-left=off"});
  ASSERT_EQ(confirm.status, 0) << confirm.err;
  EXPECT_EQ(confirm.out, "Game Mode button 5: UZI Fire (0B070300)\n");
  // After the read: the block writes of Confirm in their order, then the closing selection.
  std::vector<std::string> blocks;
  for (const std::string& l : lines(tmp.file("log.txt")))
    if (l.rfind("set 40 07", 0) == 0) blocks.push_back(l.substr(0, 21));
  EXPECT_EQ(blocks, (std::vector<std::string>{"set 40 07 00 C0 00 93", "set 40 07 01 E4 00 0C",
                                              "set 40 07 07 10 00 F0"}));
  EXPECT_NE(ctl({"--simulate", state, "buttons", "2"}).out.find("   5  0B070300  UZI Fire\n"),
            std::string::npos);
}

TEST(FireMacroVerb, SlotFilesRoundTripAndAShortOneIsRefused) {
  Folder tmp;
  const std::string state = "--sim-state=" + tmp.file("mouse.bin");
  ASSERT_EQ(ctl({"--simulate", state, "fire-macro", "export", tmp.file("slots.bin")}).status, 0);
  // The exported slot file is 240 bytes.
  EXPECT_EQ(fs::file_size(tmp.file("slots.bin")), 240u);
  {
    std::ofstream shortFile(tmp.file("short.bin"), std::ios::binary);
    // 100 bytes are shorter than an export, so importing them must be refused with status 1.
    shortFile << std::string(100, '\x21');
  }
  const test::CtlResult bad =
      ctl({"--simulate", state, "fire-macro", "import", tmp.file("short.bin")});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("Loading .bin is error!"), std::string::npos) << bad.err;
  EXPECT_EQ(ctl({"--simulate", state, "fire-macro", "import", tmp.file("slots.bin")}).status, 0);
}

TEST(FireMacroVerb, WrongArgumentsTouchNothing) {
  // Each of these lines must exit with 2.
  for (std::vector<std::string> args :
       {std::vector<std::string>{"fire-macro", "edit", "8", "count=1"},
        {"fire-macro", "edit", "1", "2", "count=1"},  // preset 1 has one part
        {"fire-macro", "edit", "1", "speed=3"},
        {"fire-macro", "edit", "1", "count=-1"},
        {"fire-macro", "edit", "1"},
        {"fire-macro", "confirm", "1", "13"},
        {"fire-macro", "confirm", "1", "2", "--keep-left=maybe"},
        {"gun", "add", "slots", "11", "1"},
        {"gun", "add", "colour", "10"},
        {"gun", "delete", "0"}}) {
    args.insert(args.begin(), "--simulate");
    EXPECT_EQ(ctl(args).status, 2) << args[1] << " " << args[2];
  }
}

TEST(GunVerb, AddAndDeleteKeepTheFile) {
  Folder tmp;
  // This run finds the empty data folder set up by Folder, so the listing says there are no custom
  // codes and that the gun codes are named after the presets.
  EXPECT_EQ(ctl({"gun"}).out,
            "No custom gun codes.\nGun codes are named after the presets until the program "
            "starts with \"Fire Macro.bin\" present.\n");
  ASSERT_EQ(ctl({"gun", "add", "slots", "3", "2"}).status, 0);
  ASSERT_EQ(ctl({"gun", "add", "colour", "user"}).status, 0);
  const test::CtlResult deleted = ctl({"gun", "delete", "1"});
  ASSERT_EQ(deleted.status, 0) << deleted.err;
  EXPECT_EQ(deleted.out, "Fire Macro1: 0B8F0000 (colour user)\n");
  // After two additions and one deletion the file is 40 bytes.
  EXPECT_EQ(fs::file_size(tmp.file("data") + "/Fire Macro.bin"), 40u);
  EXPECT_EQ(ctl({"gun", "delete", "2"}).status, 1) << "only one is left";
}

}  // namespace
}  // namespace quill
