// `lib put` and `lib get`: macros as text in and out of the library, and --data-dir choosing the
// library's folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "macros/pc_library.hpp"
#include "support/ctl_run.hpp"

namespace quill {
namespace {

using ::testing::HasSubstr;
using Bytes = std::vector<std::uint8_t>;

// Fixture for `lib put` and `lib get`. `ctl()` and `dir_` come from CtlLibraryTest, which is built
// with this folder prefix.
class LibraryScripts : public test::CtlLibraryTest {
 protected:
  LibraryScripts() : CtlLibraryTest("quill_script_") {}

  std::string script(const std::string& text, const char* name = "m.txt") {
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before `put` reads it.
    std::ofstream(dir_ / name) << text;
    return (dir_ / name).string();
  }
  // Returns the library file's raw bytes, or an empty vector when the file does not exist.
  Bytes libraryFile() const {
    std::ifstream in(dir_ / "lib" / kLibraryFileName, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  /// The entry's bytes as `lib show --hex` prints them.
  std::string hex(const std::string& name) { return ctl({"lib", "show", name, "--hex"}).out; }
};

TEST_F(LibraryScripts, PutMakesTheEntryAndGetGivesTheSameTextBack) {
  // The script mixes letter case, a comment, a blank line, padded spaces and a key given as 0x50.
  // `put` must accept all of these.
  const std::string text =
      "# opens the run menu\n"
      "\n"
      "press left windows\n"
      "PRESS r\n"
      "release R\n"
      "release Left Windows\n"
      "delay 250\n"
      "repeat 3\n"
      "  press LeftKey  \n"
      "release leftkey\n"
      "move -1 5\n"
      "endrepeat\n"
      "press Left Arrow\n"
      "release 0x50\n"
      "press Ctrl\n"
      "release ctrl\n";
  const auto put = ctl({"lib", "put", "Run", script(text)});
  ASSERT_EQ(put.status, 0) << put.err;
  // Sixteen script lines become 14 steps, because the comment and the blank line make no step. The
  // 28 bytes include the closing 00.
  EXPECT_THAT(put.out, HasSubstr("Made Run: 14 steps, 28 bytes"));
  // For example, "delay 250" becomes FE 00 FA, since 250 is 0x00FA. "release 0x50" becomes 02 50,
  // which pairs with the 82 50 that "press Left Arrow" produced.
  EXPECT_EQ(hex("Run"),
            "81 08 82 15 02 15 01 08 FE 00 FA FD 03 A1 21 04 FF 05 FC 82 50 02 50 81 01 01 01 "
            "00\n");
  const auto get = ctl({"lib", "get", "Run"});
  ASSERT_EQ(get.status, 0) << get.err;
  // `get` prints canonical names. The key given as 0x50 comes back as "Left Arrow", and the repeat
  // body loses its indentation.
  EXPECT_EQ(get.out,
            "press Left Windows\npress R\nrelease R\nrelease Left Windows\ndelay 250\nrepeat 3\n"
            "press LeftKey\nrelease LeftKey\nmove -1 5\nendrepeat\npress Left Arrow\n"
            "release Left Arrow\npress Ctrl\nrelease Ctrl\n");
  // What get prints, put takes back byte for byte (into an entry that exists: it is replaced).
  ASSERT_EQ(ctl({"lib", "new", "Copy"}).status, 0);
  const auto again = ctl({"lib", "put", "Copy", script(get.out, "copy.txt")});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_THAT(again.out, HasSubstr("Wrote Copy"));
  EXPECT_EQ(hex("Copy"), hex("Run"));
}

TEST_F(LibraryScripts, ErrorsNameTheLineAndWriteNothing) {
  ASSERT_EQ(ctl({"lib", "put", "Keep", script("delay 5\n")}).status, 0);
  const Bytes before = libraryFile();
  ASSERT_FALSE(before.empty());
  std::string tooLong;
  // Each delay costs 3 bytes. 85 of them take 255 bytes plus the terminator, which makes 256; the
  // 86th would make 259.
  for (int i = 0; i < 86; ++i) tooLong += "delay 1\n";  // 85 fit with the terminator
  struct Case {
    std::string text;
    const char* where;
  };
  const Case cases[] = {
      {"delay 5\njump 3\n", "line 2: unknown step \"jump\""},
      {"press\n", "line 1: which key?"},
      {"# c\npress NoSuchKey\n", "line 2: no key is named \"NoSuchKey\""},
      {"delay 65536\n", "line 1: a delay is 0 to 65535"},
      {"delay -1\n", "line 1: a delay is 0 to 65535"},
      {"move 128 0\n", "line 1: a move is X and Y from -128 to 127"},
      {"move 1\n", "line 1: a move is X and Y"},
      {"repeat 256\n", "line 1: a repeat count is 0 to 255"},
      {"endrepeat now\n", "line 1: endrepeat takes nothing"},
      {tooLong, "line 86: the macro would pass 256 bytes"},
  };
  for (const Case& c : cases) {
    // Each bad script is tried against both an existing entry and a new name. Neither may change
    // the library file.
    for (const char* name : {"Keep", "Fresh"}) {
      SCOPED_TRACE(std::string(c.where) + " " + name);
      const auto r = ctl({"lib", "put", name, script(c.text)});
      EXPECT_EQ(r.status, 1);
      EXPECT_THAT(r.err, HasSubstr(c.where));
      EXPECT_EQ(libraryFile(), before);
    }
  }
  // "Fresh" was never created, because every failed put wrote nothing.
  EXPECT_EQ(ctl({"lib", "get", "Fresh"}).status, 1);
  EXPECT_EQ(ctl({"lib", "get", "Keep"}).out, "delay 5\n");
}

TEST_F(LibraryScripts, DataDirChoosesTheLibrarysFolderForEveryVerb) {
  ASSERT_EQ(ctl({"lib", "new", "A"}).status, 0);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "lib" / kLibraryFileName));
  // The fixture's `ctl` is bypassed here, so this run points `--data-dir` at an empty subfolder of
  // its own.
  const auto list =
      test::runCtlCaptured({"--simulate", "--data-dir=" + (dir_ / "other").string(), "lib"});
  EXPECT_THAT(list.out, HasSubstr("0 of 100 entries"));
  EXPECT_THAT(ctl({"lib"}).out, HasSubstr("1 of 100 entries"));
  // An empty `--data-dir` value is an argument error.
  EXPECT_EQ(test::runCtlCaptured({"--data-dir=", "lib"}).status, 2);
}

}  // namespace
}  // namespace quill
