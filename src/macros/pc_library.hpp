#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "macros/macro_code.hpp"

namespace quill {

/// Entries of the PC macro library, in use or not.
inline constexpr std::size_t kLibraryEntries = 100;
/// One entry in a file: its 16-byte name, then its 256-byte byte code.
inline constexpr std::size_t kLibraryEntrySize = kMacroNameSize + kMaxMacroCodeSize;
/// The library file: every entry in index order, no header.
inline constexpr std::size_t kLibraryFileSize = kLibraryEntries * kLibraryEntrySize;
/// The library file's name inside its folder.
inline constexpr std::string_view kLibraryFileName = "QUILL4410-Macro.bin";
/// Suffix of the previous library file, kept beside it when it is replaced.
inline constexpr std::string_view kLibraryBackupSuffix = ".bak";

/// One entry of the library.
struct LibraryEntry {
  MacroName name{};
  std::array<std::uint8_t, kMaxMacroCodeSize> code{};

  /// In use when the first or the second byte of its name is not zero.
  bool inUse() const { return name[0] != 0 || name[1] != 0; }
  /// The byte code's length up to its terminator, found by walking the opcodes; nothing when
  /// the code cannot be walked.
  std::optional<std::size_t> codeLength() const { return byteCodeLength(code); }
};

/// What a library operation did.
enum class LibraryResult {
  Done,
  Exists,       ///< an entry of that name is listed already
  Full,         ///< no room for another entry
  EmptyName,    ///< an empty name: nothing happens
  NameRefused,  ///< a name the mouse would read back as no macro
  NoEntry,      ///< no entry at that position
  BadFile,      ///< a file too short, or an entry file without a name
  ReadFailed,   ///< the file could not be read
  WriteFailed,  ///< memory changed but the file could not be written
};

/// The library file's path: `orgPath` put in front of the file name unchanged when it is not
/// empty, else the file in `dataFolder`.
std::string libraryPath(const std::string& orgPath, const std::string& dataFolder);

/// The PC macro library: 100 entries, those in use always first, and the file it is kept in.
/// Every change is saved whole at once; the previous file is kept as one backup.
class PcMacroLibrary {
 public:
  /// The built-in library (nothing in use) when that resource is there, else all zeros.
  PcMacroLibrary();

  /// `CheckPCMacro`: reads the file at `path`, or when it is missing writes the built-in
  /// library there (only at the first change when `writeMissing` is false). Entries in use are
  /// moved together in memory; the file is left as it is until the next change. A file shorter
  /// than the library fills the entries it covers.
  LibraryResult load(const std::string& path, bool writeMissing = true);
  /// The file the library saves to; empty until loaded.
  const std::string& path() const { return path_; }
  /// Why the last read or write failed.
  const std::string& error() const { return error_; }

  const std::array<LibraryEntry, kLibraryEntries>& entries() const { return entries_; }
  /// Entries in use: they are entries 0 ... count() - 1.
  std::size_t count() const;
  /// `RefreshPCMacroName`: the names of the entries in use, in index order.
  std::vector<std::string> names() const;
  /// The position of the entry of that name; nothing when none is listed.
  std::optional<std::size_t> find(std::string_view name) const;
  /// Whether another entry can be made (the New Macro buttons).
  bool canCreate() const { return count() < kLibraryEntries; }

  /// A new entry of that name at the end; its byte code stays as it was.
  LibraryResult create(std::string_view name);
  LibraryResult rename(std::size_t index, std::string_view name);
  /// Replaces the entry's byte code (at most 256 bytes, the rest zero-filled) and saves.
  LibraryResult setCode(std::size_t index, std::span<const std::uint8_t> code);
  /// Removes the entry; the later ones move down, the last one is cleared.
  LibraryResult remove(std::size_t index);
  /// One entry from a 272-byte file, added at the end. A short file, an entry without a name
  /// or a duplicate changes nothing.
  LibraryResult importOne(const std::string& file);
  /// A whole library file in place of this one. A short file changes nothing.
  LibraryResult importAll(const std::string& file);
  LibraryResult exportOne(std::size_t index, const std::string& file);
  LibraryResult exportAll(const std::string& file) const;

  /// The library as its file holds it.
  std::vector<std::uint8_t> bytes() const;
  /// Writes the library file whole, keeping the previous one as the backup; its folder is made
  /// when missing.
  LibraryResult save();

 private:
  /// Entries in use moved to the front in their order; the others keep their bytes after them.
  void compact();
  /// Empty, unstorable or listed names are refused.
  LibraryResult checkName(std::string_view typed) const;
  void fill(std::span<const std::uint8_t> file);

  std::array<LibraryEntry, kLibraryEntries> entries_{};
  std::string path_;
  mutable std::string error_;
};

}  // namespace quill
