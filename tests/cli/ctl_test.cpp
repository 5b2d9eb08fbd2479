/*
 * Runs the command-line tool through runCtlCaptured against a simulated mouse of either storage
 * kind, and checks its exit status, its printed output and the bytes left in the simulated mouse's
 * state file. The CtlTest fixture gives each test a fresh temporary folder, and state files, saved
 * images and report logs are kept there. Several runs in one test often share one state file, so
 * later runs see what earlier ones wrote. Exit status 0 means success, 1 a refused or failed
 * operation, and 2 a wrong command line. A log without any "set 40 07" report is what the tests
 * take as proof that no block was written.
 */
#include "cli/ctl.hpp"
#include "support/ctl_run.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "base/file_io.hpp"
#include "image/checksum.hpp"
#include "image/presets.hpp"
#include "resources/language.hpp"

namespace quill {
namespace {

using ::testing::HasSubstr;

using CtlRun = test::CtlResult;

// Shorthand used throughout; the result carries the exit status and the captured out and err text.
CtlRun ctl(const std::vector<std::string>& args) {
  return test::runCtlCaptured(args);
}

class CtlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name make the folder unique, so concurrent test processes and
    // the tests of one process never share state files.
    dir_ = std::filesystem::temp_directory_path() /
           ("quill_ctl_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  // Removes the folder and everything the runs left in it.
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string file(const std::string& name) const { return (dir_ / name).string(); }
  // A missing or unreadable file records a test failure without stopping the test, so the
  // comparison that uses the result fails as well.
  std::vector<std::uint8_t> bytes(const std::string& name) const {
    std::vector<std::uint8_t> b;
    EXPECT_TRUE(readWholeFile(file(name), b));
    return b;
  }

  std::filesystem::path dir_;
};

TEST_F(CtlTest, SaveWritesTheWholeImageOfEitherKind) {
  // The state file does not exist yet, so this run starts the simulated mouse fresh and writes the
  // state file as it goes; the saved copy must match that file byte for byte.
  CtlRun r = ctl({"--simulate=i2c", "--sim-state=" + file("s.bin"), "save", file("a.bin")});
  ASSERT_EQ(r.status, 0) << r.err;
  auto a = bytes("a.bin");
  // An I2C image is 2048 bytes and a Flash image 65536 bytes.
  ASSERT_EQ(a.size(), 2048u);
  EXPECT_EQ(a[0x1EF], 0xE0);
  EXPECT_EQ(a, bytes("s.bin")) << "the file holds what the mouse holds";

  r = ctl({"--simulate=flash", "--sim-state=" + file("f.bin"), "save", file("b.bin")});
  ASSERT_EQ(r.status, 0) << r.err;
  auto b = bytes("b.bin");
  ASSERT_EQ(b.size(), 65536u);
  EXPECT_EQ(b[0x600B], 0xF0);
}

TEST_F(CtlTest, AFileOfTheOtherKindIsRefusedAndTheMouseKeepsItsMemory) {
  // The 65536-byte Flash image saved here has the wrong size for the I2C mouse that is given it
  // below.
  ASSERT_EQ(
      ctl({"--simulate=flash", "--sim-state=" + file("f.bin"), "save", file("flash.bin")}).status,
      0);
  // The info run creates the I2C state file, so there is a memory to compare with after the
  // refused load.
  ASSERT_EQ(ctl({"--simulate=i2c", "--sim-state=" + file("s.bin"), "info"}).status, 0);
  const auto before = bytes("s.bin");
  CtlRun r = ctl({"--simulate=i2c", "--sim-state=" + file("s.bin"), "--sim-log=" + file("log.txt"),
                  "load", file("flash.bin")});
  // The refusal gives status 1, the state keeps every byte, and the log holds no block-write
  // report.
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("Loading .bin is error!"));
  EXPECT_EQ(bytes("s.bin"), before);
  std::ifstream log(file("log.txt"));
  std::string line;
  while (std::getline(log, line)) EXPECT_THAT(line, ::testing::Not(HasSubstr("set 40 07"))) << line;
}

TEST_F(CtlTest, WholeImageCommandsEndWithTheMouseResetAndReadAgain) {
  const std::string state = "--sim-state=" + file("s.bin");
  // preset 2 replaces the whole image with the preset's I2C image, and the state file must then
  // equal it exactly.
  CtlRun r = ctl({"--simulate=i2c", state, "preset", "2"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(bytes("s.bin"), loadPresetImage(2, StorageKind::I2C, StorageKind::I2C).value());

  ASSERT_EQ(ctl({"--simulate=i2c", state, "save", file("p2.bin")}).status, 0);
  // defaults moves the image away from preset 2, so the load of p2.bin that follows has something
  // to restore.
  ASSERT_EQ(ctl({"--simulate=i2c", state, "defaults"}).status, 0);
  EXPECT_NE(bytes("s.bin"), bytes("p2.bin"));
  r = ctl({"--simulate=i2c", state, "load", file("p2.bin")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(bytes("s.bin"), bytes("p2.bin"));

  // After the load, info in JSON mode still reports the I2C kind and a passing VendorSection
  // check, and dump prints sections under bracketed names.
  r = ctl({"--simulate=i2c", state, "--json", "info"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("\"storage_kind\": \"I2C\""));
  EXPECT_THAT(r.out, HasSubstr("\"VendorSection\": \"passed\""));
  r = ctl({"--simulate=i2c", state, "dump"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("[VendorSection]"));
  EXPECT_THAT(r.out, HasSubstr("[Profile3Section]"));
}

TEST_F(CtlTest, TheLogShowsEveryReportInHex) {
  // One info run logs more than 293 lines, one report per line.
  CtlRun r = ctl({"--simulate=i2c", "--sim-log=" + file("log.txt"), "info"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::ifstream log(file("log.txt"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  ASSERT_GT(lines.size(), 293u);
  // The first line is a sent report and the second a received one; each shows eight bytes in
  // uppercase hex.
  EXPECT_EQ(lines[0], "set 40 0D 00 00 00 00 00 00");
  // std::regex: GoogleTest's own on Windows knows no groups or counts.
  EXPECT_TRUE(std::regex_match(lines[1], std::regex("get 41( [0-9A-F][0-9A-F]){7}"))) << lines[1];
  EXPECT_NE(std::find(lines.begin(), lines.end(), "set 40 09 00 00 08 00 00 00"), lines.end());
}

TEST_F(CtlTest, WrongUsageAndBadStateFiles) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  } cases[] = {
      {{}, 2, "no command"},
      {{"frobnicate"}, 2, "unknown command"},
      {{"--simulate", "save"}, 2, "save FILE"},
      {{"--simulate", "preset", "4"}, 2, "preset 1|2|3"},
      {{"--simulate=floppy", "info"}, 2, "i2c or flash"},
      {{"--sim-state=x", "info"}, 2, "go with --simulate"},
  };
  // Each wrong command line exits with 2 and names its problem on stderr.
  for (const Case& c : cases) {
    CtlRun r = ctl(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_THAT(r.err, HasSubstr(c.says));
  }
  // A 100-byte state file fits neither image size, so the run stops with status 1, names the size,
  // and leaves the file as it was instead of replacing it.
  ASSERT_TRUE(writeWholeFile(file("bad.bin"), std::vector<std::uint8_t>(100)));
  CtlRun r = ctl({"--simulate=i2c", "--sim-state=" + file("bad.bin"), "info"});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("100 bytes"));
  EXPECT_EQ(bytes("bad.bin").size(), 100u) << "a state file that does not fit is left alone";
  // --help exits with 0 and prints the usage on stdout, including the range of the preset
  // argument.
  r = ctl({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_THAT(r.out, HasSubstr("preset 1|2|3"));
}

#if !defined(_WIN32)  // named pipes and file modes
// A state path that exists but is a folder, a named pipe or an unreadable file stops the run with
// status 1 and no stdout, and the path keeps its type and its contents.
TEST_F(CtlTest, AStateFileThatExistsButCannotBeReadStopsAndIsLeftAlone) {
  std::filesystem::create_directory(file("folder"));
  // mkfifo makes a named pipe, which exists but is not a regular file; opening one for reading
  // blocks until a writer appears, and the expected message names the file type.
  ASSERT_EQ(::mkfifo(file("pipe").c_str(), 0600), 0);
  struct Case {
    std::string path;
    const char* says;
  };
  std::vector<Case> cases = {{file("folder"), "is a folder"}, {file("pipe"), "not a regular file"}};
  // 2048 bytes of 0x5A make a file of I2C image size whose every byte can be checked afterwards.
  const std::vector<std::uint8_t> kept(2048, 0x5A);
  ASSERT_TRUE(writeWholeFile(file("locked.bin"), kept));
  if (::geteuid() != 0) {  // permissions do not stop root
    std::filesystem::permissions(file("locked.bin"), std::filesystem::perms::none);
    cases.push_back({file("locked.bin"), "locked.bin"});
  }
  for (const Case& c : cases) {
    // symlink_status does not follow links, so the type seen is that of the path itself, and it
    // must be the same after the run.
    const auto typeBefore = std::filesystem::symlink_status(c.path).type();
    CtlRun r = ctl({"--simulate=i2c", "--sim-state=" + c.path, "info"});
    EXPECT_EQ(r.status, 1) << c.path;
    EXPECT_THAT(r.err, HasSubstr("state cannot be used")) << c.path;
    EXPECT_THAT(r.err, HasSubstr(c.says)) << c.path;
    EXPECT_EQ(r.out, "") << c.path;
    EXPECT_EQ(std::filesystem::symlink_status(c.path).type(), typeBefore) << c.path;
  }
  // The run created nothing inside the folder.
  EXPECT_TRUE(std::filesystem::is_empty(file("folder")));
  // The permissions are restored first, because bytes() cannot read a file with no permissions.
  std::filesystem::permissions(file("locked.bin"), std::filesystem::perms::owner_all);
  EXPECT_EQ(bytes("locked.bin"), kept);

  // Only a missing file starts from preset 1.
  CtlRun r = ctl({"--simulate=i2c", "--sim-state=" + file("new.bin"), "info"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(bytes("new.bin"), loadPresetImage(1, StorageKind::I2C, StorageKind::I2C).value());
}
#endif

// An image saved from the mouse gets one identity byte altered and is then force-loaded. The
// simulated mouse then refuses, and both that load and a later info run must report the refusal
// text and no generic message.
TEST_F(CtlTest, AMouseThatComesBackRefusingAfterALoadSaysWhy) {
  const std::string state = "--sim-state=" + file("s.bin");
  ASSERT_EQ(ctl({"--simulate=i2c", state, "save", file("a.bin")}).status, 0);
  std::vector<std::uint8_t> image = bytes("a.bin");
  image[0x1E4] ^= 0x55;  // a manufacturer identity byte this editor does not accept
  ASSERT_TRUE(writeWholeFile(file("foreign.bin"), image));

  // The expected text comes from the tool's own language resources for language 3, so the test
  // follows any change of wording. An empty text would let HasSubstr match anything, hence the
  // ASSERT_FALSE.
  const LanguageTexts texts = LanguageTexts::fromResourceStore();
  const std::string refused = texts.LanguageText(3, "Str107");
  ASSERT_FALSE(refused.empty());
  // Only a forced load gets such a file to the mouse.
  CtlRun r = ctl({"--simulate=i2c", state, "load", "--force", file("foreign.bin")});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr(refused));
  // A message about the mouse not coming back would hide the real reason.
  EXPECT_THAT(r.err, ::testing::Not(HasSubstr("did not come back")));
  EXPECT_THAT(r.err, ::testing::Not(HasSubstr(texts.LanguageText(3, "Str100"))))
      << "the restart's own removal notice is no reason";
  EXPECT_THAT(r.out, ::testing::Not(HasSubstr("Done")));
  // The status is a failure, but the write took place: the state holds the altered byte.
  EXPECT_EQ(bytes("s.bin")[0x1E4], image[0x1E4]) << "the mouse holds what was loaded";

  // The refusal lasts: a fresh info run on the same state gives status 1 and the same reason.
  r = ctl({"--simulate=i2c", state, "info"});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr(refused));
}

// Each button line holds the number right-aligned in four columns, two spaces, the eight-digit hex
// code, two spaces and the function name, under a heading that names the profile.
TEST_F(CtlTest, ButtonsListsEveryProfileWithCodesAndNames) {
  CtlRun r = ctl({"--simulate=i2c", "buttons"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("Profile 1: Office Mode\n   1  01010000  Left Key\n"));
  EXPECT_THAT(r.out, HasSubstr("   3  02010600  Ctrl+C\n"));
  EXPECT_THAT(r.out, HasSubstr("Profile 3: Third Mode\n"));

  // Given a profile number, only that profile is listed; JSON puts the name and the code of each
  // button side by side.
  r = ctl({"--simulate=i2c", "--json", "buttons", "2"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("\"profile\": 2, \"name\": \"Game Mode\""));
  EXPECT_THAT(r.out, HasSubstr("{\"button\": 3, \"name\": \"CPI +\", \"code\": \"09010000\"}"));
  EXPECT_THAT(r.out, ::testing::Not(HasSubstr("Office Mode")));

  const LanguageTexts texts = LanguageTexts::fromResourceStore();
  // --lang=1 names functions in language 1, and the check uses the resource text, not a fixed
  // string.
  r = ctl({"--simulate=i2c", "--lang=1", "buttons", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("01010000  " + texts.LanguageText(1, "Str210") + "\n"));
}

// Function names match regardless of case and are printed in the picker's spelling; a hex code is
// accepted too and printed in uppercase. All cases share one state file, so the buttons listing
// afterwards shows every assignment together.
TEST_F(CtlTest, AssignGoesThroughThePickerAndTheMouseKeepsIt) {
  const std::string state = "--sim-state=" + file("s.bin");
  struct Case {
    const char* profile;
    const char* button;
    const char* function;
    const char* says;
  } cases[] = {
      {"1", "3", "volume +", "Profile 1, button 3: Volume + (0300E900)"},
      {"2", "4", "Ctrl+Shift+A", "Profile 2, button 4: Ctrl+Shift+A (02030400)"},
      {"2", "5", "alt+F4", "Profile 2, button 5: Alt+F4 (02043D00)"},
      {"3", "12", "0b140100", "Profile 3, button 12: SCAR-L Fire (0B140100)"},
      {"1", "5", "Left Key", "Profile 1, button 5: Left Key (01010000)"},
      {"1", "1", "Office Mode", "Profile 1, button 1: Office Mode (07800000)"},
  };
  for (const Case& c : cases) {
    CtlRun r = ctl({"--simulate=i2c", state, "assign", c.profile, c.button, c.function});
    ASSERT_EQ(r.status, 0) << c.function << ": " << r.err;
    EXPECT_THAT(r.out, HasSubstr(c.says));
  }
  CtlRun r = ctl({"--simulate=i2c", state, "buttons"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("   3  0300E900  Volume +\n"));
  EXPECT_THAT(r.out, HasSubstr("   4  02030400  Ctrl+Shift+A\n"));
  EXPECT_THAT(r.out, HasSubstr("  12  0B140100  SCAR-L Fire\n"));
  EXPECT_THAT(r.out, HasSubstr("   1  07800000  Office Mode\n"));
  const auto image = bytes("s.bin");
  // Read straight from the state file: the profile 2 section starts 49 bytes after profile 1 at
  // 0x0C0, and 0x02 is the leading byte of the code 02030400 that Ctrl+Shift+A got above.
  EXPECT_EQ(image[0x0C0 + 49 + 12], 0x02) << "profile 2, button 4 in the persistent image";
}

// Profile 1 must keep a Left Key. Replacing its only one, or assigning while it has none, is
// refused with status 1, no stdout and no block write.
TEST_F(CtlTest, AssignRefusesTheLastLeftKeyAndBadFunctionsWithoutWriting) {
  const std::string state = "--sim-state=" + file("s.bin");
  // Creates the state file, so it can be compared before and after.
  ASSERT_EQ(ctl({"--simulate=i2c", state, "info"}).status, 0);
  const auto before = bytes("s.bin");
  CtlRun r = ctl(
      {"--simulate=i2c", state, "--sim-log=" + file("log.txt"), "assign", "1", "1", "Right Key"});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("Office Mode keeps a \"Left Key\""));
  EXPECT_EQ(r.out, "") << "nothing false is printed";
  EXPECT_EQ(bytes("s.bin"), before);
  std::ifstream log(file("log.txt"));
  for (std::string line; std::getline(log, line);)
    EXPECT_THAT(line, ::testing::Not(HasSubstr("set 40 07"))) << line;

  // A profile 1 that holds no Left Key at all: a key combination is refused as well.
  auto noLeft = before;
  // Profile 1's section starts at 0x0C0 and spans 49 bytes.
  const std::size_t profile1 = 0x0C0;
  noLeft[profile1 + 1] = 0x08;  // button 1: Backward
  // Recomputing the section checksum keeps the edited image valid, so the refusal later comes from
  // the Left Key rule and not from a bad checksum.
  setSectionChecksum(std::span(noLeft).subspan(profile1, 49));
  ASSERT_TRUE(writeWholeFile(file("s.bin"), noLeft));
  r = ctl({"--simulate=i2c", state, "assign", "1", "2", "Ctrl+A"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_THAT(r.err, HasSubstr("keeps a \"Left Key\""));
  EXPECT_EQ(bytes("s.bin"), noLeft);

  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"assign", "4", "1", "Left Key"}, "assign 1|2|3 BUTTON(1-12) FUNCTION"},
      {{"assign", "1", "13", "Left Key"}, "assign 1|2|3 BUTTON(1-12) FUNCTION"},
      {{"assign", "1", "x", "Left Key"}, "assign 1|2|3 BUTTON(1-12) FUNCTION"},
      {{"assign", "1", "2"}, "assign 1|2|3 BUTTON(1-12) FUNCTION"},
      {{"assign", "1", "2", "Frobnicate"}, "is no function"},
      {{"assign", "1", "2", "Ctrl++A"}, "empty part"},
      {{"assign", "1", "2", "Ctrl+A+B+C"}, "at most two keys"},
      {{"assign", "1", "2", "Left Windows+A"}, "as Win"},
      {{"buttons", "0"}, "buttons [1|2|3]"},
      {{"--lang=4", "buttons"}, "use 1, 2 or 3"},
  };
  // Each bad line runs on the same state and must exit with 2; the check after the loop shows that
  // none of them changed the file.
  for (const Case& c : cases) {
    std::vector<std::string> args{"--simulate=i2c", state};
    args.insert(args.end(), c.args.begin(), c.args.end());
    CtlRun bad = ctl(args);
    EXPECT_EQ(bad.status, 2) << c.says;
    EXPECT_THAT(bad.err, HasSubstr(c.says));
  }
  EXPECT_EQ(bytes("s.bin"), noLeft);
  EXPECT_THAT(ctl({"--help"}).out, HasSubstr("assign PROFILE BUTTON FUNCTION"));
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

// For both kinds, an image whose identity byte differs in its lowest bit is refused as belonging
// to another product, and the mouse stays unchanged and reachable. Only --force writes the altered
// byte, with a warning that the editor will not find the mouse afterwards.
TEST_F(CtlTest, AFileThatWouldLockTheEditorOutIsRefusedUnlessForced) {
  for (const char* kind : {"i2c", "flash"}) {
    const std::string sim = std::string("--simulate=") + kind;
    const std::string state = "--sim-state=" + file(std::string(kind) + ".bin");
    const std::string saved = file(std::string(kind) + "-saved.bin");
    ASSERT_EQ(ctl({sim, state, "save", saved}).status, 0);
    auto locking = bytes(std::string(kind) + "-saved.bin");
    const std::size_t identity = std::string(kind) == "i2c" ? 0x1E4 : 0x6000;
    locking[identity] ^= 0x01;
    const std::string lockingFile = file(std::string(kind) + "-locking.bin");
    ASSERT_TRUE(writeWholeFile(lockingFile, locking));
    const auto before = bytes(std::string(kind) + ".bin");

    CtlRun r = ctl({sim, state, "load", lockingFile});
    EXPECT_EQ(r.status, 1) << kind;
    EXPECT_THAT(r.err, HasSubstr("another product")) << kind;
    EXPECT_EQ(bytes(std::string(kind) + ".bin"), before) << kind << ": the mouse keeps its memory";
    EXPECT_EQ(ctl({sim, state, "info"}).status, 0) << kind << ": the mouse stays reachable";

    // The unaltered saved file passes the same check.
    EXPECT_EQ(ctl({sim, state, "load", saved}).status, 0) << kind << ": its own file loads";

    r = ctl({sim, state, "load", "--force", lockingFile});
    EXPECT_THAT(r.err, HasSubstr("will not find the mouse")) << kind;
    EXPECT_EQ(bytes(std::string(kind) + ".bin")[identity], locking[identity])
        << kind << ": --force writes it";
  }
}

}  // namespace
}  // namespace quill
