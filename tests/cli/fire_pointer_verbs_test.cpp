/*
 * Tests the fire verb and the pointer verb. The fire verb sets the shot count, the interval and
 * the mode of a fire key and rewrites the buttons bound to it. The pointer verb keeps pointer
 * settings in an ini-style store. Folder gives each test a clean temporary folder, and wrong
 * command lines exit with 2.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/ctl.hpp"
#include "support/ctl_run.hpp"

namespace quill {
namespace {

namespace fs = std::filesystem;

using CtlRun = test::CtlResult;

CtlRun ctl(const std::vector<std::string>& args) {
  return test::runCtlCaptured(args);
}

struct Folder {
  Folder() {
    path = fs::temp_directory_path() /
           ("quill-verbs-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Folder() { fs::remove_all(path); }
  std::string file(const char* name) const { return (path / name).string(); }
  fs::path path;
};

TEST(FireVerb, SettingAFireKeyRewritesItsButtonsWithOneSave) {
  Folder tmp;
  const std::string state = "--sim-state=" + tmp.file("mouse.bin");
  const std::string log = "--sim-log=" + tmp.file("log.txt");
  // One button is bound to each fire key, so the fire listing below can show them.
  ASSERT_EQ(ctl({"--simulate", state, "assign", "1", "10", "Fire Key1"}).status, 0);
  ASSERT_EQ(ctl({"--simulate", state, "assign", "2", "5", "Fire Key2"}).status, 0);
  const CtlRun set = ctl({"--simulate", state, log, "fire", "1", "3", "100", "continuous"});
  ASSERT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(set.out, "Fire key 1: 3 shots every 100 ms, continuous\n");
  std::ifstream in(tmp.file("log.txt"));
  // Exactly one block write starting 00 C0 must be counted, so setting the key saved only once.
  int profileWrites = 0;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("set 40 07 00 C0", 0) == 0) ++profileWrites;
  EXPECT_EQ(profileWrites, 1);
  const CtlRun shown = ctl({"--simulate", state, "fire"});
  EXPECT_NE(shown.out.find(
                "Fire key 1: 3 shots every 100 ms, continuous; buttons: profile 1 button 10\n"),
            std::string::npos)
      << shown.out;
  // Fire key 2 was never set, so it shows the values it already had.
  EXPECT_NE(
      shown.out.find("Fire key 2: 4 shots every 120 ms, single; buttons: profile 2 button 5\n"),
      std::string::npos)
      << shown.out;
  // The page's limits: 20 shots are 15, 5000 ms are 4094.
  EXPECT_EQ(ctl({"--simulate", state, "fire", "2", "20", "5000"}).out,
            "Fire key 2: 15 shots every 4094 ms, single\n");
}

TEST(FireVerb, WrongArgumentsTouchNothing) {
  for (std::vector<std::string> args : {std::vector<std::string>{"fire", "4", "3", "100"},
                                        {"fire", "1", "x", "100"},
                                        {"fire", "1", "3", "100", "often"},
                                        {"fire", "1", "3"}}) {
    args.insert(args.begin(), "--simulate");
    EXPECT_EQ(ctl(args).status, 2) << args[2];
  }
}

TEST(PointerVerb, ChangesAreKeptInTheStoreWithoutAMouse) {
  Folder tmp;
  const std::string store = "--pointer-store=" + tmp.file("p.ini");
  // --pointer-apply=none keeps a change in the store without applying it, and says so on stderr.
  const CtlRun speed = ctl({store, "--pointer-apply=none", "pointer", "speed", "3"});
  EXPECT_EQ(speed.status, 0) << speed.err;
  EXPECT_NE(speed.err.find("kept and not applied"), std::string::npos);
  EXPECT_EQ(ctl({store, "--pointer-apply=none", "pointer", "wheel", "screen"}).status, 0);
  EXPECT_EQ(ctl({store, "--pointer-apply=none", "pointer", "precision", "on"}).status, 0);
  std::ifstream in(tmp.file("p.ini"));
  std::stringstream text;
  text << in.rdbuf();
  // The whole store after three changes: speed level 3 is kept as MouseSensitivity=4, and the
  // screen wheel mode as WheelScrollLines=-1.
  EXPECT_EQ(text.str(),
            "[Mouse]\nMouseSensitivity=4\nMouseSpeed=1\nMouseThreshold1=6\nMouseThreshold2=10\n"
            "DoubleClickSpeed=480\n\n[Desktop]\nWheelScrollLines=-1\n");
  const CtlRun shown = ctl({store, "--pointer-apply=none", "pointer"});
  EXPECT_NE(shown.out.find("level 3 (MouseSensitivity 4)"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("one screen at a time"), std::string::npos) << shown.out;
  // Speed 12 and the apply mode wayland are both refused with 2.
  EXPECT_EQ(ctl({store, "pointer", "speed", "12"}).status, 2);
  EXPECT_EQ(ctl({store, "--pointer-apply=wayland", "pointer"}).status, 2);
}

}  // namespace
}  // namespace quill
