/*
 * Tests for the file helpers. readRegularFile must accept only regular files, reached directly or
 * through symbolic links, and copy no more than the given limit. writeWholeFile must write through
 * symbolic links to their final target, without replacing the links or leaving extra files. Each
 * test works in a TempDir named after the process id, emptied when created and removed when
 * destroyed.
 */
#include "base/file_io.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quill {
namespace {

namespace fs = std::filesystem;

class TempDir {
 public:
  // Any leftover directory with the same name is removed first, so files from an earlier run with
  // the same process id cannot affect this one.
  TempDir() : path_(fs::temp_directory_path() / ("quill_file_io_" + std::to_string(::getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Fills n bytes with i*13+1 kept to a byte, e.g. 1, 14, 27. A wrong offset or a cut-short copy
// then shows up as different content.
std::vector<std::uint8_t> counting(std::size_t n) {
  std::vector<std::uint8_t> bytes(n);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i * 13 + 1);
  return bytes;
}

// Reads a file back through readWholeFile and records a test failure, naming the path, when the
// read fails.
std::vector<std::uint8_t> contents(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(readWholeFile(path, bytes)) << path;
  return bytes;
}

TEST(ReadRegularFile, ReadsOnlyRegularFilesAndNeverPastTheLimit) {
  TempDir dir;
  ASSERT_TRUE(writeWholeFile(dir.file("small"), counting(100)));
  ASSERT_TRUE(writeWholeFile(dir.file("large"), counting(5000)));
  ASSERT_TRUE(writeWholeFile(dir.file("empty"), {}));
  ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
  fs::create_directory(dir.file("folder"));
  fs::create_symlink(dir.file("large"), dir.file("link_to_large"));
  fs::create_symlink(dir.file("pipe"), dir.file("link_to_pipe"));

  const std::vector<std::uint8_t> large = counting(5000);
  // A read limited to 2048 bytes must return exactly the first 2048 bytes of the 5000-byte file,
  // while the 100-byte file comes back whole.
  const std::vector<std::uint8_t> head(large.begin(), large.begin() + 2048);
  struct Case {
    std::string path;
    std::optional<std::vector<std::uint8_t>> read;  // nothing: refused
    bool notRegular;
  } cases[] = {
      {dir.file("small"), counting(100), false},
      {dir.file("large"), head, false},
      {dir.file("empty"), std::vector<std::uint8_t>{}, false},
      {dir.file("link_to_large"), head, false},
      // A named pipe with no writer: refused at once, never waited on.
      {dir.file("pipe"), std::nullopt, true},
      {dir.file("link_to_pipe"), std::nullopt, true},
      {dir.file("folder"), std::nullopt, true},
      // An endless device: refused before a single byte is read.
      {"/dev/zero", std::nullopt, true},
      {dir.file("missing"), std::nullopt, false},
  };
  for (const Case& c : cases) {
    // out starts as {0xEE} so a refusal can be told from an empty read. A refusal must leave it
    // untouched and name the path in its error, while the empty file replaces it with no bytes. A
    // missing file fails without being flagged as not regular.
    std::vector<std::uint8_t> out = {0xEE};
    const FileResult r = readRegularFile(c.path, 2048, out);
    EXPECT_EQ(r.ok, c.read.has_value()) << c.path << ": " << r.error;
    EXPECT_EQ(r.notRegularFile, c.notRegular) << c.path;
    if (c.read) {
      EXPECT_EQ(out, *c.read) << c.path;
    } else {
      EXPECT_EQ(out, std::vector<std::uint8_t>{0xEE}) << c.path << ": a refusal changes nothing";
      EXPECT_NE(r.error.find(c.path), std::string::npos) << r.error;
    }
  }
}

TEST(WriteWholeFile, WritesThroughSymbolicLinksAndKeepsThem) {
  TempDir dir;
  fs::create_directory(dir.file("real"));
  // The cases cover absolute, relative and dangling links. A relative target resolves against the
  // link's own folder, so relative.bin reaches real/profile.bin.
  const std::string target = dir.file("real/profile.bin");
  ASSERT_TRUE(writeWholeFile(target, counting(10)));

  struct Case {
    std::string name;
    std::string linkTarget;  // as stored in the link
  } cases[] = {
      {"absolute.bin", target},
      {"relative.bin", "real/profile.bin"},
      {"dangling.bin", "real/new.bin"},  // the target does not exist yet: it is created
  };
  for (const Case& c : cases) {
    const std::string link = dir.file(c.name);
    fs::create_symlink(c.linkTarget, link);
    // Each case writes a different length, 300 plus the length of its name, so one case's content
    // cannot pass for another's.
    const auto bytes = counting(300 + c.name.size());
    ASSERT_TRUE(writeWholeFile(link, bytes)) << c.name;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link))) << c.name << " was replaced";
    EXPECT_EQ(fs::read_symlink(link), c.linkTarget) << c.name;
    const fs::path resolved = fs::path(link).parent_path() / c.linkTarget;
    EXPECT_EQ(contents(resolved.string()), bytes) << c.name;
    // resolveWriteTarget must name the same path that the write actually reached.
    EXPECT_EQ(resolveWriteTarget(link), resolved.string()) << c.name;
  }
  // A link to a link ends at the last one's target.
  fs::create_symlink(dir.file("absolute.bin"), dir.file("chain.bin"));
  ASSERT_TRUE(writeWholeFile(dir.file("chain.bin"), counting(7)));
  EXPECT_EQ(contents(target), counting(7));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir.file("chain.bin"))));

  // Nothing but the targets was left behind: no temporary files beside them or the links.
  std::vector<std::string> names;
  // After all the writes, real/ holds only the two targets, including new.bin created through the
  // dangling link.
  for (const auto& e : fs::directory_iterator(dir.file("real")))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"new.bin", "profile.bin"}));
}

// A write through a link into a missing folder fails, and so does one through a loop of links.
// Both leave the links in place, and the earlier target still reads back as its 64 counting bytes.
TEST(WriteWholeFile, AFailedWriteThroughALinkLeavesTheTargetWhole) {
  TempDir dir;
  const std::string target = dir.file("profile.bin");
  ASSERT_TRUE(writeWholeFile(target, counting(64)));
  // The link points into a folder that does not exist: nothing can be written there.
  fs::create_symlink(dir.file("gone/profile.bin"), dir.file("broken.bin"));
  EXPECT_FALSE(writeWholeFile(dir.file("broken.bin"), counting(3)));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir.file("broken.bin"))));
  // A loop of links is refused and leaves the links alone.
  fs::create_symlink(dir.file("loop_b"), dir.file("loop_a"));
  fs::create_symlink(dir.file("loop_a"), dir.file("loop_b"));
  EXPECT_FALSE(writeWholeFile(dir.file("loop_a"), counting(3)));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir.file("loop_a"))));
  EXPECT_EQ(contents(target), counting(64));
}

}  // namespace
}  // namespace quill
