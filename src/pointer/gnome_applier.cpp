/*
 * Reads and sets GNOME mouse settings by running the gsettings tool as a child process and parsing
 * what it prints. runProgram spawns the tool with its output piped back. get trims that output.
 * set writes a key only when its value differs and then reads it back to confirm, and
 * setMouseSpeed does the same for the floating-point speed, comparing numbers rather than text.
 * Each setter clears error_ first and leaves a message there on failure.
 */
#include "pointer/gnome_applier.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

extern char** environ;

namespace quill {

namespace {

constexpr const char* kSchema = "org.gnome.desktop.peripherals.mouse";

// Strips the trailing newline and spaces gsettings prints, so "'flat'\n" compares equal to
// "'flat'".
std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

}  // namespace

std::optional<std::string> runProgram(const std::vector<std::string>& args) {
  if (args.empty()) return std::nullopt;
  int out[2];
  if (pipe(out) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output becomes the pipe's write end and its copy of the read end is
  // closed; standard error goes to /dev/null.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes its write end so read sees end of file once the child's copy is gone.
  close(out[1]);
  std::string text;
  if (spawned == 0) {
    char buf[512];
    // Output is read to the end before waiting, so a child that fills the pipe is not left blocked
    // and never exiting. A read interrupted by a signal is retried; any other error ends reading.
    for (;;) {
      const ssize_t n = read(out[0], buf, sizeof buf);
      if (n > 0) {
        text.append(buf, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        break;
      }
    }
  }
  close(out[0]);
  if (spawned != 0) return std::nullopt;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return text;
}

std::unique_ptr<GnomePointerApplier> GnomePointerApplier::open() {
  // A listing that exits with 0 shows the tool runs and the schema is there; otherwise no applier
  // is made.
  if (!runProgram({"gsettings", "list-keys", kSchema})) return nullptr;
  return std::unique_ptr<GnomePointerApplier>(new GnomePointerApplier());
}

double GnomePointerApplier::speedOf(int sensitivity) {
  // Sensitivity 10 gives 0, 1 gives -0.9, 20 gives 1.0; anything past that is clamped to -1..1.
  return std::clamp((sensitivity - 10) / 10.0, -1.0, 1.0);
}

int GnomePointerApplier::sensitivityOf(double speed) {
  // The inverse of speedOf, rounded: -0.9 gives 1, and 0.35 gives 14 because lround rounds halves
  // away from zero; the result stays in 1..20.
  return std::clamp(static_cast<int>(std::lround(speed * 10 + 10)), 1, 20);
}

std::optional<std::string> GnomePointerApplier::get(const std::string& key) {
  std::optional<std::string> v = runProgram({"gsettings", "get", kSchema, key});
  if (!v) return std::nullopt;
  return trimmed(*v);
}

bool GnomePointerApplier::set(const std::string& key, const std::string& value) {
  error_.clear();
  // A failed get compares unequal, so the set is still tried.
  if (get(key) == value) return true;
  if (!runProgram({"gsettings", "set", kSchema, key, value})) {
    error_ = "gsettings could not set " + key;
    return false;
  }
  const std::optional<std::string> now = get(key);
  if (now != value) {
    error_ = key + " reads " + now.value_or("nothing") + " after setting " + value;
    return false;
  }
  return true;
}

DesktopPointer GnomePointerApplier::current() {
  DesktopPointer d;
  if (auto s = get("speed")) {
    char* end = nullptr;
    const double v = std::strtod(s->c_str(), &end);
    // Only text that parses as a number sets the sensitivity; otherwise it stays unset.
    if (end != s->c_str()) d.sensitivity = sensitivityOf(v);
  }
  // Any profile other than 'flat' counts as precision on.
  if (auto a = get("accel-profile")) d.acceleration = *a == "'flat'" ? kPrecisionOff : kPrecisionOn;
  if (auto t = get("double-click")) d.doubleClickMs = storedNumber(*t);
  return d;
}

bool GnomePointerApplier::setMouseSpeed(int sensitivity) {
  // The tool prints a double the shortest way that reads back the same ("0.0", "-0.9", "1.0").
  const std::optional<std::string> now = get("speed");
  const double want = speedOf(sensitivity);
  if (now) {
    char* end = nullptr;
    const double v = std::strtod(now->c_str(), &end);
    // A speed already within 1e-9 of the wanted one is not rewritten.
    if (end != now->c_str() && std::fabs(v - want) < 1e-9) return true;
  }
  char text[32];
  // One decimal is enough: sensitivities are integers, so every speed is a multiple of 0.1.
  std::snprintf(text, sizeof text, "%.1f", want);
  error_.clear();
  if (!runProgram({"gsettings", "set", kSchema, "speed", text})) {
    error_ = "gsettings could not set speed";
    return false;
  }
  const std::optional<std::string> after = get("speed");
  char* end = nullptr;
  if (!after || std::fabs(std::strtod(after->c_str(), &end) - want) > 1e-9) {
    error_ = "speed reads " + after.value_or("nothing") + " after setting " + text;
    return false;
  }
  return true;
}

bool GnomePointerApplier::setMouse(int, int, int acceleration) {
  // The thresholds are ignored; only whether acceleration is non-zero picks adaptive or flat.
  return set("accel-profile", acceleration != 0 ? "'adaptive'" : "'flat'");
}

bool GnomePointerApplier::setDoubleClickTime(int ms) {
  return set("double-click", std::to_string(ms));
}

}  // namespace quill
