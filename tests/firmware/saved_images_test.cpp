// Where the program keeps its own saved images, how they are named, listed and thinned out.
#include "firmware/saved_images.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "base/data_folder.hpp"
#include "base/file_io.hpp"

namespace quill {
namespace {

namespace fs = std::filesystem;

/// Sets an environment variable for the scope and puts back what it was.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class SavedImages : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("quill_saved_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

#if !defined(_WIN32)  // the XDG folders; Windows has its own
TEST_F(SavedImages, TheDataFolderComesFromTheOverrideThenXdgThenHome) {
  struct Case {
    const char *own, *xdg, *home, *expected;
  };
  for (const Case& c : std::vector<Case>{
           {"/o", "/x", "/h", "/o"},
           {nullptr, "/x", "/h", "/x/quill4410"},
           {nullptr, "relative", "/h", "/h/.local/share/quill4410"},
           {nullptr, nullptr, "/h", "/h/.local/share/quill4410"},
           {nullptr, nullptr, nullptr, ""},
       }) {
    ScopedEnv own("QUILL4410_DATA_DIR", c.own), xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
    EXPECT_EQ(dataFolder(), c.expected);
  }
}
#endif

TEST_F(SavedImages, SnapshotsSavedInOneSecondKeepTheirOrderAndOnlyTheLast20Stay) {
  ScopedEnv own("QUILL4410_DATA_DIR", dir_.string().c_str());
  // Mixed kinds and more than one per second: the order is the order they were taken in.
  std::vector<std::string> saved;
  for (int i = 0; i < 23; ++i) {
    const StorageKind kind = i % 3 == 0 ? StorageKind::Flash : StorageKind::I2C;
    SavedImage s = saveImage(SavedImageUse::Snapshot, kind,
                             std::vector<std::uint8_t>(4, static_cast<std::uint8_t>(i)));
    ASSERT_TRUE(s) << s.error;
    EXPECT_EQ(fs::path(s.path).parent_path(), dir_);
    saved.push_back(s.path);
  }
  // A backup and a stranger in the same folder are neither listed as snapshots nor removed.
  ASSERT_TRUE(saveImage(SavedImageUse::Backup, StorageKind::I2C, std::vector<std::uint8_t>(2, 7)));
  ASSERT_TRUE(writeWholeFile((dir_ / "quill4410-snapshot-notes.bin").string(), {1}));

  const auto list = listSavedImages(dir_.string(), SavedImageUse::Snapshot);
  ASSERT_EQ(list.size(), kSnapshotsKept);
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].path, saved[i + 3]) << "the three oldest went first";
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(readWholeFile(list[i].path, bytes));
    EXPECT_EQ(bytes, std::vector<std::uint8_t>(4, static_cast<std::uint8_t>(i + 3)));
    EXPECT_EQ(list[i].kind, (i + 3) % 3 == 0 ? StorageKind::Flash : StorageKind::I2C);
    EXPECT_EQ(list[i].size, 4u);
  }
  EXPECT_EQ(listSavedImages(dir_.string(), SavedImageUse::Backup).size(), 1u);
  EXPECT_TRUE(fs::exists(dir_ / "quill4410-snapshot-notes.bin"));
}

TEST_F(SavedImages, NamesCarryUseKindAndTimeAndNeverReplaceAnother) {
  fs::create_directories(dir_);
  const std::time_t when = 1'800'000'000;
  const std::string first =
      freshSavedImagePath(dir_.string(), SavedImageUse::Backup, StorageKind::Flash, when);
  // std::regex: GoogleTest's own on Windows knows no brackets or counts.
  EXPECT_TRUE(std::regex_match(fs::path(first).filename().string(),
                               std::regex("quill4410-backup-flash-[0-9]{8}-[0-9]{6}\\.bin")))
      << first;
  ASSERT_TRUE(writeWholeFile(first, {1}));
  const std::string second =
      freshSavedImagePath(dir_.string(), SavedImageUse::Backup, StorageKind::Flash, when);
  EXPECT_EQ(second, first.substr(0, first.size() - 4) + "-002.bin");
}

TEST_F(SavedImages, AnImageThatCannotBeSavedSaysWhy) {
  // The data folder's name is taken by a file.
  fs::create_directories(dir_);
  ASSERT_TRUE(writeWholeFile((dir_ / "taken").string(), {1}));
  ScopedEnv own("QUILL4410_DATA_DIR", (dir_ / "taken").string().c_str());
  SavedImage s = saveImage(SavedImageUse::Snapshot, StorageKind::I2C, std::vector<std::uint8_t>(8));
  EXPECT_FALSE(s);
  EXPECT_THAT(s.error, ::testing::HasSubstr("taken"));
}

}  // namespace
}  // namespace quill
