// The macro library verbs of quill4410ctl, asserted on the library file in the data folder, and
// `macro add LIBNAME` against the simulated mouse of both kinds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/ctl.hpp"
#include "macros/pc_library.hpp"
#include "support/ctl_run.hpp"

namespace quill {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

using Bytes = std::vector<std::uint8_t>;

using test::CtlResult;

// Fixture run once per mouse kind ("i2c" or "flash"). The library's data folder is chosen through
// the QUILL4410_DATA_DIR environment variable and lies inside a per-process, per-kind, per-test
// temporary folder.
class LibraryVerbs : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("quill_libv_" + std::to_string(::getpid()) + "_" + GetParam() + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clearing the folder first removes leftovers from an earlier run that had the same process
    // id.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "data");
    ::setenv("QUILL4410_DATA_DIR", (dir_ / "data").string().c_str(), 1);
    // The first run leaves the mouse in the state file; its macro store is then emptied (a
    // Flash mouse's defaults name every slot).
    ASSERT_EQ(ctl({"macros"}).status, 0);
    // The macro store is then zeroed: 0x1F0 to 0x3F0 (512 bytes) on the EEPROM kind, or 0x3000 to
    // 0x6000 on the Flash kind. This way each test starts with no macros on the mouse.
    std::vector<char> img = read<char>(dir_ / "s.bin");
    if (std::string(GetParam()) == "i2c")
      std::fill(img.begin() + 0x1F0, img.begin() + 0x3F0, 0);
    else
      std::fill(img.begin() + 0x3000, img.begin() + 0x6000, 0);
    std::ofstream(dir_ / "s.bin", std::ios::binary).write(img.data(), std::streamsize(img.size()));
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  CtlResult ctl(std::vector<std::string> args) {
    // Deleting the log before each run means blockWrites() counts only that run's commands.
    std::filesystem::remove(dir_ / "log.txt");
    args.insert(args.begin(), {std::string("--simulate=") + GetParam(),
                               "--sim-state=" + (dir_ / "s.bin").string(),
                               "--sim-log=" + (dir_ / "log.txt").string()});
    return test::runCtlCaptured(args);
  }

  // Use `char` to compare state files, and the default byte type for library data.
  template <typename T = std::uint8_t>
  static std::vector<T> read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    const std::string s{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return std::vector<T>(s.begin(), s.end());
  }
  static void write(const std::filesystem::path& p, const Bytes& bytes) {
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  /// A single-entry file.
  static Bytes entryFile(const char* name, Bytes code) {
    Bytes out(kLibraryEntrySize, 0);
    const MacroName n = encodeMacroName(name);
    std::copy(n.begin(), n.end(), out.begin());
    std::copy(code.begin(), code.end(), out.begin() + kMacroNameSize);
    return out;
  }
  // The library's path inside the data folder.
  std::filesystem::path library() const { return dir_ / "data" / "QUILL4410-Macro.bin"; }

  int blockWrites() {
    int n = 0;
    std::ifstream log(dir_ / "log.txt");
    // Counts block-write commands, which are the lines starting "set 40 07".
    for (std::string line; std::getline(log, line);) n += line.rfind("set 40 07", 0) == 0;
    return n;
  }

  std::filesystem::path dir_;
};

// The library file was created during SetUp's run and always keeps kLibraryFileSize bytes.
TEST_P(LibraryVerbs, EntriesAreMadeRenamedDeletedAndKeptInTheDataFolder) {
  // The start-up of the first run made the file from the built-in library.
  ASSERT_EQ(read(library()).size(), kLibraryFileSize);
  ASSERT_EQ(ctl({"lib", "new", "Alpha"}).status, 0);
  ASSERT_EQ(ctl({"lib", "new", "Beta"}).status, 0);
  ASSERT_EQ(ctl({"lib", "new", "Gamma"}).status, 0);
  CtlResult r = ctl({"lib", "rename", "Alpha", "First"});
  ASSERT_EQ(r.status, 0) << r.err;
  const Bytes beforeDelete = read(library());
  r = ctl({"lib", "delete", "Beta"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Deleting leaves a `.bak` copy equal to the file as it stood before the delete.
  EXPECT_EQ(read(dir_ / "data" / "QUILL4410-Macro.bin.bak"), beforeDelete);

  r = ctl({"lib"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("2 of 100 entries"));
  EXPECT_THAT(r.out, HasSubstr("  1  First"));
  EXPECT_THAT(r.out, HasSubstr("  2  Gamma"));
  EXPECT_THAT(r.out, Not(HasSubstr("Beta")));
  const Bytes file = read(library());
  ASSERT_EQ(file.size(), kLibraryFileSize);
  const MacroName gamma = encodeMacroName("Gamma");
  // After Beta is deleted, Gamma moves up into the second slot. The third slot now begins with two
  // zero bytes, which the test reads as an empty name.
  EXPECT_TRUE(std::equal(gamma.begin(), gamma.end(), file.begin() + kLibraryEntrySize));
  EXPECT_EQ(file[2 * kLibraryEntrySize], 0);
  EXPECT_EQ(file[2 * kLibraryEntrySize + 1], 0);
}

TEST_P(LibraryVerbs, RefusalsSayWhyAndLeaveTheFileAlone) {
  ASSERT_EQ(ctl({"lib", "new", "Alpha"}).status, 0);
  // The fixtures below are a file one byte short of an entry, an entry with an empty name, an
  // entry whose name already exists, and a library one byte short.
  write(dir_ / "short.bin", Bytes(kLibraryEntrySize - 1, 0x41));
  write(dir_ / "noname.bin", entryFile("", {0x00}));
  write(dir_ / "dup.bin", entryFile("Alpha", {0x00}));
  write(dir_ / "shortall.bin", Bytes(kLibraryFileSize - 1, 0));
  const Bytes before = read(library());
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* error;
  };
  const std::string d = dir_.string() + "/";
  const std::vector<Case> cases = {
      {{"lib", "new", "Alpha"}, 1, "This macro already exists"},
      {{"lib", "rename", "Alpha", "Alpha"}, 1, "This macro already exists"},
      {{"lib", "new", "\xEF\xBC\xA1"}, 1, "cannot keep this macro name"},
      {{"lib", "new", "NineChars"}, 2, "1 to 8 characters"},
      {{"lib", "delete", "Nobody"}, 1, "no entry \"Nobody\""},
      {{"lib", "show", "Nobody"}, 1, "no entry \"Nobody\""},
      {{"lib", "import-one", d + "short.bin"}, 1, "Loading .bin is error!"},
      {{"lib", "import-one", d + "noname.bin"}, 1, "Loading .bin is error!"},
      {{"lib", "import-one", d + "dup.bin"}, 1, "This macro already exists"},
      {{"lib", "import-all", d + "shortall.bin"}, 1, "Loading .bin is error!"},
      {{"lib", "import-all", d + "missing.bin"}, 1, "missing.bin"},
      {{"lib", "export-one", "Nobody", d + "x"}, 1, "no entry \"Nobody\""},
      {{"lib", "erase"}, 2, "usage: quill4410ctl lib"},
  };
  // Each refusal must give the expected status and message, and leave the library file byte for
  // byte unchanged.
  for (const Case& c : cases) {
    const CtlResult r = ctl(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[1] << " " << c.args.back();
    EXPECT_THAT(r.err, HasSubstr(c.error)) << c.args[1] << " " << c.args.back();
    EXPECT_EQ(read(library()), before) << c.args[1] << " " << c.args.back();
  }
  // Since the failed export-one appends ".bin" to its target name, x.bin is the file that must not
  // exist.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "x.bin"));
  EXPECT_THAT(ctl({"lib"}).out, HasSubstr("1 of 100 entries"));
}

TEST_P(LibraryVerbs, ExportsImportIntoAnotherDataFolder) {
  write(dir_ / "one.bin", entryFile("Reload", {0x82, 0x04, 0xFE, 0x00, 0x32, 0x02, 0x04, 0x00}));
  CtlResult r = ctl({"lib", "import-one", (dir_ / "one.bin").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(ctl({"lib", "new", "Other"}).status, 0);

  r = ctl({"lib", "show", "Reload", "--hex"});
  ASSERT_EQ(r.status, 0) << r.err;
  // In the code, FE 00 32 is a delay of 0x32, which is 50. It sits between 82 04 (press A) and 02
  // 04 (release A), as the next check shows.
  EXPECT_EQ(r.out, "82 04 FE 00 32 02 04 00\n");
  r = ctl({"lib", "show", "Reload"});
  EXPECT_THAT(r.out, HasSubstr("press A\n  delay 50\n  release A\n"));

  // ".bin" is added only when the name lacks it.
  ASSERT_EQ(ctl({"lib", "export-one", "Reload", (dir_ / "out").string()}).status, 0);
  // The extension check ignores case, so "kept.BIN" gets no second ".bin".
  ASSERT_EQ(ctl({"lib", "export-one", "Reload", (dir_ / "kept.BIN").string()}).status, 0);
  EXPECT_EQ(read(dir_ / "out.bin"), read(dir_ / "one.bin"));
  EXPECT_EQ(read(dir_ / "kept.BIN").size(), kLibraryEntrySize);
  ASSERT_EQ(ctl({"lib", "export-all", (dir_ / "all").string()}).status, 0);
  EXPECT_EQ(read(dir_ / "all.bin"), read(library()));

  std::filesystem::create_directories(dir_ / "data2");
  ::setenv("QUILL4410_DATA_DIR", (dir_ / "data2").string().c_str(), 1);
  r = ctl({"lib", "import-all", (dir_ / "all.bin").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("Imported 2 entries"));
  EXPECT_EQ(read(dir_ / "data2" / "QUILL4410-Macro.bin"), read(dir_ / "all.bin"));
}

// The entry is written to the mouse with block writes, and `macro show` reads back both its name
// and its code.
TEST_P(LibraryVerbs, MacroAddCopiesALibraryEntryToTheMouse) {
  write(dir_ / "one.bin", entryFile("Reload", {0x82, 0x04, 0xFE, 0x00, 0x32, 0x02, 0x04, 0x00}));
  ASSERT_EQ(ctl({"lib", "import-one", (dir_ / "one.bin").string()}).status, 0);
  CtlResult r = ctl({"macro", "add", "Reload"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_GT(blockWrites(), 0);
  r = ctl({"macro", "show", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("Macro 1: Reload"));
  EXPECT_THAT(r.out, HasSubstr("bytes 82 04 FE 00 32 02 04 00"));

  const std::vector<char> before = read<char>(dir_ / "s.bin");
  r = ctl({"macro", "add", "Reload"});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("This macro already exists"));
  r = ctl({"macro", "add", "Nobody"});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("no entry \"Nobody\""));
  // The log was cleared by the last run only, so this covers just the "Nobody" attempt. The state
  // comparison that follows covers both refused runs.
  EXPECT_EQ(blockWrites(), 0);
  EXPECT_EQ(read<char>(dir_ / "s.bin"), before);
}

// Every LibraryVerbs test runs once against each simulated mouse kind.
INSTANTIATE_TEST_SUITE_P(BothKinds, LibraryVerbs, ::testing::Values("i2c", "flash"));

}  // namespace
}  // namespace quill
