// The PC macro library: its file, its limits and the files it imports and exports.
#include "macros/pc_library.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "resources/resource_store.hpp"

namespace quill {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Bytes = std::vector<std::uint8_t>;

// Builds one library entry of kLibraryEntrySize bytes: the encoded name from offset 0, the byte
// code from offset kMacroNameSize, and zeros in every byte neither of them covers.
Bytes entryBytes(const char* name, Bytes code) {
  Bytes out(kLibraryEntrySize, 0);
  const MacroName n = encodeMacroName(name);
  std::copy(n.begin(), n.end(), out.begin());
  std::copy(code.begin(), code.end(), out.begin() + kMacroNameSize);
  return out;
}

/// A library file with the named entries at the given positions, the rest empty.
Bytes libraryFile(std::vector<std::pair<std::size_t, const char*>> placed) {
  // Each placed entry gets a delay step whose low operand byte is its position, so position 7
  // yields delay, 00, 07, end. Tests read that byte back (code[2]) to tell which slot an entry
  // came from after the library moves entries around.
  Bytes out(kLibraryFileSize, 0);
  for (auto [at, name] : placed) {
    const Bytes e = entryBytes(name, {op::kDelay, 0x00, static_cast<std::uint8_t>(at), op::kEnd});
    std::copy(e.begin(), e.end(),
              out.begin() + static_cast<std::ptrdiff_t>(at * kLibraryEntrySize));
  }
  return out;
}

// Each test gets its own temporary folder, named from the process id and the test name, so tests
// and concurrent runs never share a library file.
class PcLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("quill_lib_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clearing first means a folder left by an earlier run cannot make a missing-file test find a
    // file.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The default name is the one libraryPath appends, so this is where the library itself lives.
  std::string path(const char* name = "QUILL4410-Macro.bin") const {
    return (dir_ / name).string();
  }

  // The stream is a temporary, so it is flushed and closed at the end of this statement; a read
  // straight after sees every byte.
  void write(const std::string& p, const Bytes& bytes) {
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  // A file that cannot be opened reads as an empty vector.
  Bytes read(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  /// A library loaded from a file holding these entries in order.
  PcMacroLibrary loaded(std::vector<const char*> names) {
    std::vector<std::pair<std::size_t, const char*>> placed;
    for (std::size_t i = 0; i < names.size(); ++i) placed.emplace_back(i, names[i]);
    write(path(), libraryFile(placed));
    PcMacroLibrary lib;
    EXPECT_EQ(lib.load(path()), LibraryResult::Done);
    return lib;
  }

  std::filesystem::path dir_;
};

// Loading a missing file writes the built-in resource as the library file, yet no entry of it
// counts as in use. No backup is made, since no file was replaced.
TEST_F(PcLibrary, AMissingFileIsMadeFromTheBuiltInLibrary) {
  PcMacroLibrary lib;
  ASSERT_EQ(lib.load(path()), LibraryResult::Done);
  const auto seed = findResource("PCMacroData");
  ASSERT_TRUE(seed);
  EXPECT_EQ(read(path()), Bytes(seed->begin(), seed->end()));
  EXPECT_EQ(lib.count(), 0u);
  EXPECT_THAT(lib.names(), IsEmpty());
  EXPECT_FALSE(std::filesystem::exists(path() + ".bak"));
}

// Entries at positions 0, 2 and 7 close up to indexes 0, 1 and 2 in memory only. Entry 2 still
// carries delay byte 7 and a 4-byte code, and the file stays as written until create saves it.
TEST_F(PcLibrary, GapsAreClosedInMemoryAndWrittenOnlyWithTheNextChange) {
  const Bytes gapped = libraryFile({{0, "one"}, {2, "two"}, {7, "three"}});
  write(path(), gapped);
  PcMacroLibrary lib;
  ASSERT_EQ(lib.load(path()), LibraryResult::Done);
  EXPECT_THAT(lib.names(), ElementsAre("one", "two", "three"));
  // Each entry keeps its own byte code through the move.
  EXPECT_EQ(lib.entries()[2].code[2], 7);
  EXPECT_EQ(lib.entries()[2].codeLength(), 4u);
  EXPECT_EQ(read(path()), gapped);

  ASSERT_EQ(lib.create("four"), LibraryResult::Done);
  const Bytes saved = read(path());
  ASSERT_EQ(saved.size(), kLibraryFileSize);
  EXPECT_EQ(saved, lib.bytes());
  // Offset 2 * entry size + name size + 2 is the third byte of entry 2's code, its position marker
  // 7.
  EXPECT_EQ(saved[2 * kLibraryEntrySize + kMacroNameSize + 2], 7);
  // The file replaced is kept once, as it was.
  EXPECT_EQ(read(path() + ".bak"), gapped);

  PcMacroLibrary again;
  ASSERT_EQ(again.load(path()), LibraryResult::Done);
  EXPECT_THAT(again.names(), ElementsAre("one", "two", "three", "four"));
  EXPECT_EQ(again.bytes(), saved);
}

// Each case starts from a freshly loaded library, so a failed case cannot change the next.
// Renaming entry 0 to its own name still counts as Exists.
TEST_F(PcLibrary, NamesThatCannotBeUsedChangeNothing) {
  struct Case {
    const char* what;
    bool renaming;
    std::string name;
    LibraryResult expected;
  };
  const std::vector<Case> cases = {
      {"new, empty", false, "", LibraryResult::EmptyName},
      {"new, listed", false, "two", LibraryResult::Exists},
      {"rename, listed", true, "two", LibraryResult::Exists},
      {"rename, its own name", true, "one", LibraryResult::Exists},
      {"new, full-width letter", false, "\xEF\xBC\xA1", LibraryResult::NameRefused},
      {"rename, full-width letter", true, "\xEF\xBC\xA1x", LibraryResult::NameRefused},
  };
  // Unchanged names, memory bytes and file bytes together show a refusal writes nothing anywhere.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PcMacroLibrary lib = loaded({"one", "two"});
    const Bytes before = read(path());
    const LibraryResult r = c.renaming ? lib.rename(0, c.name) : lib.create(c.name);
    EXPECT_EQ(r, c.expected);
    EXPECT_THAT(lib.names(), ElementsAre("one", "two"));
    EXPECT_EQ(lib.bytes(), before);
    EXPECT_EQ(read(path()), before);
  }
}

// After rename(1) and remove(0), "c" sits at index 1 but keeps delay byte 2 from its first slot.
// Only two entries remain, so index 2 reports NoEntry.
TEST_F(PcLibrary, RenameAndDeleteKeepTheEntriesTogether) {
  PcMacroLibrary lib = loaded({"a", "b", "c"});
  ASSERT_EQ(lib.rename(1, "bee"), LibraryResult::Done);
  ASSERT_EQ(lib.remove(0), LibraryResult::Done);
  EXPECT_THAT(lib.names(), ElementsAre("bee", "c"));
  // "c" moved down with its own byte code; the last entry is cleared.
  EXPECT_EQ(lib.entries()[1].code[2], 2);
  EXPECT_FALSE(lib.entries()[2].inUse());
  EXPECT_EQ(lib.remove(2), LibraryResult::NoEntry);
  EXPECT_EQ(read(path()), lib.bytes());

  PcMacroLibrary one = loaded({"only"});
  ASSERT_EQ(one.remove(0), LibraryResult::Done);
  EXPECT_EQ(one.count(), 0u);
  const Bytes file = read(path());
  // Two zero bytes at the start of an entry's name mean the entry is free, so every entry must
  // show that.
  for (std::size_t i = 0; i < kLibraryEntries; ++i)
    EXPECT_FALSE(file[i * kLibraryEntrySize] || file[i * kLibraryEntrySize + 1]) << i;
}

// With 99 entries, importOne already reports Full while create may still add the 100th. After
// that, create reports Full too.
TEST_F(PcLibrary, TheLimitsOfNewAndImportOne) {
  std::vector<std::string> names;
  for (int i = 0; i < 99; ++i) names.push_back("m" + std::to_string(i));
  std::vector<const char*> raw;
  for (const std::string& n : names) raw.push_back(n.c_str());
  PcMacroLibrary lib = loaded(raw);
  write(path("one.bin"), entryBytes("extra", {op::kEnd}));
  // Import One keeps a place free; New Macro takes the last one.
  EXPECT_EQ(lib.importOne(path("one.bin")), LibraryResult::Full);
  EXPECT_EQ(lib.count(), 99u);
  EXPECT_TRUE(lib.canCreate());
  EXPECT_EQ(lib.create("last"), LibraryResult::Done);
  EXPECT_FALSE(lib.canCreate());
  EXPECT_EQ(lib.create("more"), LibraryResult::Full);
  EXPECT_EQ(lib.count(), 100u);
}

// shortLibrary is one byte under kLibraryFileSize and shortEntry one byte under kLibraryEntrySize.
// A lone entry passed to importAll is refused as a bad file as well.
TEST_F(PcLibrary, RefusedImportFilesChangeNothing) {
  struct Case {
    const char* what;
    bool all;
    Bytes file;
    LibraryResult expected;
  };
  Bytes shortLibrary = libraryFile({{0, "x"}});
  shortLibrary.pop_back();
  Bytes shortEntry = entryBytes("new", {op::kEnd});
  shortEntry.pop_back();
  const std::vector<Case> cases = {
      {"one, empty file", false, {}, LibraryResult::BadFile},
      {"one, a byte short", false, shortEntry, LibraryResult::BadFile},
      {"one, no name", false, entryBytes("", {op::kKeyPress, 4, op::kEnd}), LibraryResult::BadFile},
      {"one, listed name", false, entryBytes("b", {op::kKeyPress, 4, op::kEnd}),
       LibraryResult::Exists},
      {"all, a byte short", true, shortLibrary, LibraryResult::BadFile},
      {"all, one entry", true, entryBytes("new", {op::kEnd}), LibraryResult::BadFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PcMacroLibrary lib = loaded({"a", "b"});
    const Bytes before = read(path());
    write(path("in.bin"), c.file);
    EXPECT_EQ(c.all ? lib.importAll(path("in.bin")) : lib.importOne(path("in.bin")), c.expected);
    EXPECT_THAT(lib.names(), ElementsAre("a", "b"));
    // Nothing of the refused file is left in the first free entry either.
    EXPECT_EQ(lib.bytes(), before);
    EXPECT_EQ(read(path()), before);
  }
  // A folder given as a file and a missing file both report ReadFailed and leave an error text
  // behind.
  PcMacroLibrary lib = loaded({"a"});
  EXPECT_EQ(lib.importOne(dir_.string()), LibraryResult::ReadFailed);
  EXPECT_EQ(lib.importAll(path("missing.bin")), LibraryResult::ReadFailed);
  EXPECT_FALSE(lib.error().empty());
  EXPECT_THAT(lib.names(), ElementsAre("a"));
}

// exportOne(1) writes exactly the second entry's slice of the library bytes. An index past the
// last entry writes no file at all.
TEST_F(PcLibrary, ExportedFilesImportBackIntoAnotherLibrary) {
  PcMacroLibrary lib = loaded({"a", "b", "c"});
  ASSERT_EQ(lib.exportOne(1, path("abc.bin")), LibraryResult::Done);
  const Bytes one = read(path("abc.bin"));
  ASSERT_EQ(one.size(), kLibraryEntrySize);
  const Bytes all = lib.bytes();
  EXPECT_EQ(one, Bytes(all.begin() + kLibraryEntrySize, all.begin() + 2 * kLibraryEntrySize));
  ASSERT_EQ(lib.exportAll(path("all.bin")), LibraryResult::Done);
  EXPECT_EQ(read(path("all.bin")), lib.bytes());
  EXPECT_EQ(lib.exportOne(3, path("none.bin")), LibraryResult::NoEntry);
  EXPECT_FALSE(std::filesystem::exists(path("none.bin")));

  // other.bin does not exist, so other starts from the built-in data with no entries. importOne
  // then adds "b", and importAll replaces every entry, in memory and on disk.
  PcMacroLibrary other;
  ASSERT_EQ(other.load(path("other.bin")), LibraryResult::Done);
  ASSERT_EQ(other.importOne(path("abc.bin")), LibraryResult::Done);
  EXPECT_THAT(other.names(), ElementsAre("b"));
  EXPECT_EQ(other.entries()[0].code, lib.entries()[1].code);
  ASSERT_EQ(other.importAll(path("all.bin")), LibraryResult::Done);
  EXPECT_EQ(other.bytes(), lib.bytes());
  EXPECT_EQ(read(path("other.bin")), lib.bytes());
}

// Replacing the folder with a plain file makes the save fail. create still keeps "kept" in memory,
// and the next successful save writes both names.
TEST_F(PcLibrary, AFailedSaveSaysSoAndKeepsTheChangeInMemory) {
  const auto folder = dir_ / "sub";
  std::filesystem::create_directories(folder);
  PcMacroLibrary lib;
  ASSERT_EQ(lib.load((folder / "lib.bin").string()), LibraryResult::Done);
  // The folder turns into a plain file: neither the folder nor the library can be written.
  std::filesystem::remove_all(folder);
  write(folder.string(), {1});
  EXPECT_EQ(lib.create("kept"), LibraryResult::WriteFailed);
  EXPECT_FALSE(lib.error().empty());
  EXPECT_THAT(lib.names(), ElementsAre("kept"));
  // Once the folder is back, the next change writes everything.
  std::filesystem::remove(folder);
  std::filesystem::create_directories(folder);
  ASSERT_EQ(lib.create("next"), LibraryResult::Done);
  PcMacroLibrary again;
  ASSERT_EQ(again.load((folder / "lib.bin").string()), LibraryResult::Done);
  EXPECT_THAT(again.names(), ElementsAre("kept", "next"));
}

// With false as the second argument, load creates no folder. The first change creates the folder
// and the file, and there is no .bak because no earlier file existed.
TEST_F(PcLibrary, AMissingFolderIsMadeOnlyByTheFirstChange) {
  const auto folder = dir_ / "later" / "quill4410";
  PcMacroLibrary lib;
  ASSERT_EQ(lib.load((folder / "lib.bin").string(), false), LibraryResult::Done);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "later"));
  ASSERT_EQ(lib.create("first"), LibraryResult::Done);
  EXPECT_EQ(read((folder / "lib.bin").string()), lib.bytes());
  EXPECT_FALSE(std::filesystem::exists(folder / "lib.bin.bak"));
}

// A non-empty first argument is joined as plain text with no separator added, so "/opt/m" yields
// "/opt/mQUILL4410-Macro.bin". An empty one falls back to the second argument joined as a path.
TEST(PcLibraryPath, TheLayoutFolderIsUsedAsWritten) {
  EXPECT_EQ(libraryPath("/opt/m/", "/home/u/.local/share/quill4410"), "/opt/m/QUILL4410-Macro.bin");
  EXPECT_EQ(libraryPath("/opt/m", "/data"), "/opt/mQUILL4410-Macro.bin");
  EXPECT_EQ(libraryPath("", "/data"),
            (std::filesystem::path("/data") / "QUILL4410-Macro.bin").string());
}

}  // namespace
}  // namespace quill
