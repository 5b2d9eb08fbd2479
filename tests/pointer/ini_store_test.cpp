/*
 * Checks IniPointerStore against real files in a per-test temporary folder. Each PointerKey reads
 * and writes its own bracketed section. A write updates the named keys in place, appends new ones
 * at the end of that section and keeps every other line, and a missing file or folder is created
 * on the first write. Binary content or a directory at the path is refused for both reading and
 * writing and left as it was.
 */
#include "pointer/ini_store.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace quill {
namespace {

namespace fs = std::filesystem;

// The random seed and the test name keep separate runs and different tests out of each other's
// folders.
struct TempFolder {
  TempFolder() {
    path = fs::temp_directory_path() /
           ("quill-ini-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempFolder() { fs::remove_all(path); }
  fs::path path;
};

std::string fileText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(IniPointerStore, AMissingFileReadsEmptyAndTheFirstWriteMakesFolderAndFile) {
  TempFolder tmp;
  IniPointerStore store((tmp.path / "quill4410" / "pointer.ini").string());
  // A file that does not exist yet reads as an empty set of values, not as a failure.
  ASSERT_TRUE(store.read(PointerKey::Mouse).has_value());
  EXPECT_TRUE(store.read(PointerKey::Mouse)->empty());
  ASSERT_TRUE(store.write(PointerKey::Mouse, {{"MouseSensitivity", "4"}, {"MouseSpeed", "0"}}));
  ASSERT_TRUE(store.write(PointerKey::Desktop, {{"WheelScrollLines", "-1"}}));
  ASSERT_TRUE(
      store.write(PointerKey::Mouse, {{"MouseSensitivity", "6"}, {"DoubleClickSpeed", "480"}}));
  // The second Mouse write replaced MouseSensitivity in place and appended DoubleClickSpeed after
  // MouseSpeed; an empty line separates the sections.
  EXPECT_EQ(fileText(tmp.path / "quill4410" / "pointer.ini"),
            "[Mouse]\nMouseSensitivity=6\nMouseSpeed=0\nDoubleClickSpeed=480\n\n[Desktop]\n"
            "WheelScrollLines=-1\n");
  const PointerValues mouse = *store.read(PointerKey::Mouse);
  EXPECT_EQ(mouse.at("MouseSensitivity"), "6");
  EXPECT_EQ(mouse.count("WheelScrollLines"), 0u) << "each section keeps its own values";
}

TEST(IniPointerStore, LinesItDoesNotOwnAreKept) {
  TempFolder tmp;
  const fs::path file = tmp.path / "p.ini";
  // Section and key names match without regard to case or surrounding spaces. The lowercase line
  // under [mouse] is rewritten in the written spelling, Extra stays, the new key goes before the
  // blank line that ends the section, and the same-named key under [Other] is untouched.
  std::ofstream(file, std::ios::binary)
      << "; kept\n[Other]\nMouseSensitivity=99\n[mouse]\n mousesensitivity = 3 \n"
         "Extra=yes\n\n[Desktop]\n";
  IniPointerStore store(file.string());
  EXPECT_EQ(store.read(PointerKey::Mouse)->at("mousesensitivity"), "3");
  ASSERT_TRUE(store.write(PointerKey::Mouse, {{"MouseSensitivity", "8"}, {"MouseSpeed", "1"}}));
  EXPECT_EQ(fileText(file),
            "; kept\n[Other]\nMouseSensitivity=99\n[mouse]\nMouseSensitivity=8\nExtra=yes\n"
            "MouseSpeed=1\n\n[Desktop]\n");
}

TEST(IniPointerStore, AFileThatIsNoSettingsFileDoesNotOpenAndIsLeftAlone) {
  TempFolder tmp;
  const fs::path binary = tmp.path / "binary.ini";
  // The length is given so that the NUL and the 0x01 after the 27 text bytes are kept; without it
  // the string would end at the NUL.
  const std::string bytes("[Mouse]\nMouseSensitivity=4\n\0\x01", 29);
  std::ofstream(binary, std::ios::binary) << bytes;
  fs::create_directories(tmp.path / "folder.ini");
  for (const fs::path& p : {binary, tmp.path / "folder.ini"}) {
    IniPointerStore store(p.string());
    EXPECT_FALSE(store.read(PointerKey::Mouse).has_value()) << p;
    EXPECT_FALSE(store.write(PointerKey::Mouse, {{"MouseSensitivity", "1"}})) << p;
    EXPECT_FALSE(store.lastError().empty()) << p;
  }
  EXPECT_EQ(fileText(binary), bytes);
}

TEST(IniPointerStore, TheDefaultPathFollowsTheConfigurationFolder) {
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  // Copied before setenv, which may invalidate the pointer getenv returned.
  const std::string keep = saved ? saved : "";
  setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
  EXPECT_EQ(IniPointerStore::defaultPath(),
            (fs::path("/tmp/cfg") / "quill4410" / "pointer.ini").string());
  unsetenv("XDG_CONFIG_HOME");
  if (std::getenv("HOME")) {  // Windows programs are not given one
    EXPECT_NE(IniPointerStore::defaultPath().find(
                  (fs::path(".config") / "quill4410" / "pointer.ini").string()),
              std::string::npos);
  }
  if (saved) setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
}

}  // namespace
}  // namespace quill
