// The desktop appliers against real desktops that need no screen: GNOME's settings through the
// keyfile backend in a private folder, and a private X server.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "pointer/gnome_applier.hpp"
#include "pointer/x11_applier.hpp"

// Handed to posix_spawnp below so that Xvfb starts with the test's own environment.
extern char** environ;

namespace quill {
namespace {

namespace fs = std::filesystem;

/// GNOME's settings kept in a keyfile under a private configuration folder for the test's life.
struct KeyfileSettings {
  // Points GLib's keyfile settings backend at a folder named after the process id, so gsettings
  // and the applier share one private keyfile instead of the user's settings. A folder left by an
  // earlier run with the same id is removed first, and the current XDG_CONFIG_HOME is kept for the
  // destructor.
  KeyfileSettings() {
    folder = fs::temp_directory_path() / ("quill-gsettings-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    saved = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    setenv("GSETTINGS_BACKEND", "keyfile", 1);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  }
  // A saved value that is empty, whether the variable was unset or set to an empty string, leaves
  // XDG_CONFIG_HOME unset here.
  ~KeyfileSettings() {
    unsetenv("GSETTINGS_BACKEND");
    if (saved.empty())
      unsetenv("XDG_CONFIG_HOME");
    else
      setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    fs::remove_all(folder);
  }
  std::string keyfile() {
    std::ifstream in(folder / "glib-2.0" / "settings" / "keyfile");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path folder;
  std::string saved;
};

// The tested points lie on (s - 10) / 10: level 1 gives -0.9, 10 gives 0.0, 20 gives 1.0, and 4
// gives -0.6 as the next test reads back. The loop checks that sensitivityOf recovers each of the
// 20 levels.
TEST(GnomePointerApplier, SpeedMapsOntoGnomesRange) {
  EXPECT_DOUBLE_EQ(GnomePointerApplier::speedOf(10), 0.0);
  EXPECT_DOUBLE_EQ(GnomePointerApplier::speedOf(1), -0.9);
  EXPECT_DOUBLE_EQ(GnomePointerApplier::speedOf(20), 1.0);
  for (int s = 1; s <= 20; ++s)
    EXPECT_EQ(GnomePointerApplier::sensitivityOf(GnomePointerApplier::speedOf(s)), s);
}

TEST(GnomePointerApplier, EveryValueSetIsReadBackFromTheKeyfile) {
  KeyfileSettings settings;
  std::unique_ptr<GnomePointerApplier> gnome = GnomePointerApplier::open();
  if (!gnome) GTEST_SKIP() << "gsettings or the GNOME mouse schema is not installed";
  ASSERT_TRUE(gnome->setMouseSpeed(4)) << gnome->lastError();
  // Thresholds and acceleration all zero turn precision off, which gsettings shows as the flat
  // acceleration profile.
  ASSERT_TRUE(gnome->setMouse(0, 0, 0)) << gnome->lastError();
  ASSERT_TRUE(gnome->setDoubleClickTime(690)) << gnome->lastError();
  const std::optional<std::string> speed =
      runProgram({"gsettings", "get", "org.gnome.desktop.peripherals.mouse", "speed"});
  ASSERT_TRUE(speed);
  // Compared with a tolerance because -0.6 has no exact double; the keyfile holds -0.59999...,
  // which is why the search below uses only that prefix.
  EXPECT_NEAR(std::strtod(speed->c_str(), nullptr), -0.6, 1e-9);
  EXPECT_EQ(
      runProgram({"gsettings", "get", "org.gnome.desktop.peripherals.mouse", "accel-profile"}),
      "'flat'\n");
  const std::string file = settings.keyfile();
  EXPECT_NE(file.find("speed=-0.59999"), std::string::npos) << file;
  EXPECT_NE(file.find("double-click=690"), std::string::npos) << file;
  const DesktopPointer now = gnome->current();
  EXPECT_EQ(now.sensitivity, 4);
  EXPECT_EQ(now.acceleration, kPrecisionOff);
  EXPECT_EQ(now.doubleClickMs, 690);
  ASSERT_TRUE(gnome->setMouse(6, 10, 1));
  EXPECT_EQ(gnome->current().acceleration, kPrecisionOn);
}

TEST(GnomePointerApplier, AValueNotSavedIsReported) {
  KeyfileSettings settings;
  if (!GnomePointerApplier::open()) GTEST_SKIP() << "gsettings or the schema is not installed";
  // A keyfile folder that cannot be written: gsettings still exits 0, the read-back tells.
  fs::create_directories(settings.folder / "glib-2.0");
  // A regular file named settings stands where gsettings must create a folder, so the keyfile
  // cannot be written.
  std::ofstream(settings.folder / "glib-2.0" / "settings") << "a file where a folder belongs";
  std::unique_ptr<GnomePointerApplier> gnome = GnomePointerApplier::open();
  ASSERT_TRUE(gnome);
  // open still succeeds because the schema is present; only the setter fails, and it leaves a
  // message in lastError.
  EXPECT_FALSE(gnome->setDoubleClickTime(830));
  EXPECT_FALSE(gnome->lastError().empty());
}

/// A private X server kept alive between clients (-noreset), so settings stay for the next one.
struct PrivateXServer {
  PrivateXServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child closes the pipe's read end so that only the parent holds it, and its error output
    // goes to /dev/null.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 1, 0);
    const std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-noreset",   "-nolisten",
                          "tcp",  "-screen",    "0",        "640x480x24", nullptr};
    if (posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
      pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its copy of the write end so that the read below sees end of file if Xvfb
    // exits before printing a number; without this the read would block forever.
    close(fds[1]);
    // The server writes its display number once it takes connections; the read waits for it.
    std::string number;
    char c;
    while (pid != 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) display = ":" + number;
  }
  ~PrivateXServer() {
    if (pid == 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  pid_t pid = 0;
  std::string display;
};

TEST(X11PointerApplier, SpeedAndPrecisionChangeThePointerControl) {
  PrivateXServer x;
  if (x.display.empty()) GTEST_SKIP() << "Xvfb is not installed or did not start";
  {
    std::unique_ptr<X11PointerApplier> x11 = X11PointerApplier::open(x.display);
    ASSERT_TRUE(x11);
    ASSERT_TRUE(x11->setMouseSpeed(4)) << x11->lastError();
    ASSERT_TRUE(x11->setMouse(6, 10, 1)) << x11->lastError();
  }
  // A new client sees what the last one left.
  std::unique_ptr<X11PointerApplier> x11 = X11PointerApplier::open(x.display);
  ASSERT_TRUE(x11);
  DesktopPointer now = x11->current();
  EXPECT_EQ(now.sensitivity, 4);
  // setMouse takes the two thresholds and then the acceleration, while current reports
  // acceleration, threshold 1, threshold 2.
  EXPECT_EQ(now.acceleration, (std::array<int, 3>{1, 6, 10}));
  ASSERT_TRUE(x11->setMouse(0, 0, 0));
  ASSERT_TRUE(x11->setMouseSpeed(20));
  now = x11->current();
  EXPECT_EQ(now.sensitivity, 20);
  EXPECT_EQ(now.acceleration, kPrecisionOff);
}

TEST(X11PointerApplier, NoDisplayNoApplier) {
  // A display number with no server behind it makes open return null rather than an applier that
  // cannot reach X.
  EXPECT_EQ(X11PointerApplier::open(":98765"), nullptr);
}

}  // namespace
}  // namespace quill
