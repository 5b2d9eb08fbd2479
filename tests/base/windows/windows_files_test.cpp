// Whole-file writes and the data folder on Windows, where a rename does not replace a file by
// itself and the user's folders come from the shell.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/data_folder.hpp"
#include "base/file_io.hpp"

namespace quill {
namespace {

namespace fs = std::filesystem;

// Fixture giving each test an empty folder in the temp directory, named after the process id so
// two test processes running at once never share it; it is removed both before and after the test.
struct WindowsFiles : ::testing::Test {
  const fs::path dir =
      fs::temp_directory_path() / ("quill_windows_files_" + std::to_string(GetCurrentProcessId()));
  WindowsFiles() {
    // Removing first clears anything left by an earlier run that stopped before its destructor
    // ran.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~WindowsFiles() override { fs::remove_all(dir); }
  // A failed read is recorded as a non-fatal failure naming the path, and the test goes on to
  // compare whatever vector came back.
  std::vector<std::uint8_t> contents(const fs::path& p) {
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(readWholeFile(p.string(), bytes)) << p;
    return bytes;
  }
  // Counts every entry in the test folder, so a temporary file left beside the target makes the
  // count larger than one.
  std::size_t entries() {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {}));
  }
};

TEST_F(WindowsFiles, AWholeWriteReplacesAnExistingFileAndLeavesNothingElse) {
  const fs::path file = dir / "profile.bin";
  // The sizes shrink from 2048 to 7 to 0, so each write must fully replace the longer file before
  // it, and an empty write must still leave exactly one file.
  for (const std::vector<std::uint8_t>& data :
       {std::vector<std::uint8_t>(2048, 0x11), std::vector<std::uint8_t>(7, 0x22),
        std::vector<std::uint8_t>{}}) {
    ASSERT_TRUE(writeWholeFile(file.string(), data));
    EXPECT_EQ(contents(file), data);
    EXPECT_EQ(entries(), 1u);
  }
}

TEST_F(WindowsFiles, AWriteThatCannotLandKeepsTheOldFileAndSaysWhy) {
  const fs::path file = dir / "kept.bin";
  ASSERT_TRUE(writeWholeFile(file.string(), {1, 2, 3}));
  // Another program holds the file open without sharing it: Windows refuses to replace it.
  HANDLE held = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  // The write is tried while the handle is open; the handle is closed before the checks so the
  // following read can open the file.
  const FileResult r = writeWholeFile(file.string(), {9, 9});
  CloseHandle(held);
  EXPECT_FALSE(r);
  // The error text must name the file that could not be replaced.
  EXPECT_NE(r.error.find("kept.bin"), std::string::npos) << r.error;
  EXPECT_EQ(contents(file), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(entries(), 1u) << "the temporary file is removed";
}

TEST_F(WindowsFiles, OnlyRegularFilesAreReadAndNeverPastTheLimit) {
  const fs::path file = dir / "image.bin";
  ASSERT_TRUE(writeWholeFile(file.string(), std::vector<std::uint8_t>(100, 0xAB)));
  // The vector starts with a sentinel byte 7: a successful read replaces it completely, and a
  // failed read must leave it as it was.
  std::vector<std::uint8_t> out{7};
  // The 100-byte file is read with a limit of 40, which gives the first 40 bytes rather than a
  // failure.
  ASSERT_TRUE(readRegularFile(file.string(), 40, out));
  EXPECT_EQ(out, std::vector<std::uint8_t>(40, 0xAB));
  for (const fs::path& p : {dir, dir / "missing.bin"}) {
    out = {7};
    EXPECT_FALSE(readRegularFile(p.string(), 40, out)) << p;
    EXPECT_EQ(out, std::vector<std::uint8_t>{7}) << p;
  }
  // A directory fails with the notRegularFile flag set, which tells it apart from a path that does
  // not exist.
  EXPECT_TRUE(readRegularFile(dir.string(), 40, out).notRegularFile);
}

TEST(WindowsDataFolder, TheOverrideThenTheUsersApplicationDataFolder) {
  const char* own = std::getenv("QUILL4410_DATA_DIR");
  // The variable's earlier value is kept so the test can put it back; when it was unset, the empty
  // string given back at the end removes it again.
  const std::string kept = own ? own : "";
  _putenv_s("QUILL4410_DATA_DIR", "C:\\elsewhere");
  EXPECT_EQ(dataFolder(), "C:\\elsewhere");
  _putenv_s("QUILL4410_DATA_DIR", "");  // removes it
  const fs::path folder = dataFolder();
  const char* appData = std::getenv("APPDATA");
  ASSERT_NE(appData, nullptr);
  // Without the override, the folder is the APPDATA folder joined with "quill4410".
  EXPECT_EQ(folder, fs::path(appData) / "quill4410");
  _putenv_s("QUILL4410_DATA_DIR", kept.c_str());
}

}  // namespace
}  // namespace quill
