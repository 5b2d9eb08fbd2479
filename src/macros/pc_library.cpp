/*
 * Keeps the PC macro library as 100 fixed entries of name and byte code, read from and written to
 * one file that holds them back to back without a header (100 × 272 = 27200 bytes). Entries in use
 * stay packed at the front: load and importAll close gaps with compact, create and importOne fill
 * slot count(), and remove shifts later entries down, so count(), names() and find scan only 0 ...
 * count() - 1. Each change ends in save, and error_ keeps the reason of the last failed read or
 * write.
 */
#include "macros/pc_library.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/file_io.hpp"
#include "resources/resource_store.hpp"

namespace quill {

namespace {

// The span must hold a whole 272-byte entry; fill and importOne check its length before calling.
void readEntry(LibraryEntry& e, std::span<const std::uint8_t> bytes) {
  std::copy_n(bytes.begin(), kMacroNameSize, e.name.begin());
  std::copy_n(bytes.begin() + kMacroNameSize, kMaxMacroCodeSize, e.code.begin());
}

void appendEntry(std::vector<std::uint8_t>& out, const LibraryEntry& e) {
  out.insert(out.end(), e.name.begin(), e.name.end());
  out.insert(out.end(), e.code.begin(), e.code.end());
}

}  // namespace

std::string libraryPath(const std::string& orgPath, const std::string& dataFolder) {
  // A folder from the layout options is used as written: it carries its own separator.
  if (!orgPath.empty()) return orgPath + std::string(kLibraryFileName);
  return (std::filesystem::path(dataFolder) / kLibraryFileName).string();
}

PcMacroLibrary::PcMacroLibrary() {
  // A seed shorter than the whole library is ignored, leaving every entry zero and so none in use.
  if (const auto seed = findResource("PCMacroData"); seed && seed->size() >= kLibraryFileSize)
    fill(*seed);
}

void PcMacroLibrary::fill(std::span<const std::uint8_t> file) {
  // Only whole entries count, at most 100: a 1000-byte file covers 3 entries (816 bytes), its last
  // 184 bytes are ignored, and entries 3 ... 99 keep what they held.
  const std::size_t covered = std::min(file.size() / kLibraryEntrySize, kLibraryEntries);
  for (std::size_t i = 0; i < covered; ++i)
    readEntry(entries_[i], file.subspan(i * kLibraryEntrySize, kLibraryEntrySize));
}

void PcMacroLibrary::compact() {
  // Unused entries keep their old code bytes behind the used ones; create reuses such a slot
  // without clearing its code.
  std::stable_partition(entries_.begin(), entries_.end(),
                        [](const LibraryEntry& e) { return e.inUse(); });
}

LibraryResult PcMacroLibrary::load(const std::string& path, bool writeMissing) {
  path_ = path;
  // The path is kept before the read, so later saves go to this file even when the read fails.
  error_.clear();
  std::error_code ec;
  // A missing file is written from what memory holds, the built-in seed on a first load; when
  // exists itself fails, ec is set and the read below reports the error.
  if (!std::filesystem::exists(path, ec) && !ec) return writeMissing ? save() : LibraryResult::Done;
  std::vector<std::uint8_t> file;
  const FileResult r = readRegularFile(path, kLibraryFileSize, file);
  if (!r) {
    error_ = r.error;
    return LibraryResult::ReadFailed;
  }
  fill(file);
  // The list shows entries 0 ... n-1: a file with gaps is closed up here, and written so only
  // with the next change.
  compact();
  return LibraryResult::Done;
}

std::size_t PcMacroLibrary::count() const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                [](const LibraryEntry& e) { return e.inUse(); }));
}

std::vector<std::string> PcMacroLibrary::names() const {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < count(); ++i) out.push_back(decodeMacroName(entries_[i].name));
  return out;
}

std::optional<std::size_t> PcMacroLibrary::find(std::string_view name) const {
  const MacroName wanted = encodeMacroName(name);
  for (std::size_t i = 0; i < count(); ++i)
    if (entries_[i].name == wanted) return i;
  return std::nullopt;
}

LibraryResult PcMacroLibrary::checkName(std::string_view typed) const {
  if (typed.empty()) return LibraryResult::EmptyName;
  const MacroName name = encodeMacroName(typed);
  // The first unit must hold a non-zero byte to count as in use, and no FF byte for the mouse.
  if (name[0] == 0 && name[1] == 0) return LibraryResult::NameRefused;
  if (macroNameUnstorable(name)) return LibraryResult::NameRefused;
  if (find(typed)) return LibraryResult::Exists;
  return LibraryResult::Done;
}

LibraryResult PcMacroLibrary::create(std::string_view name) {
  if (!canCreate()) return LibraryResult::Full;
  if (const LibraryResult r = checkName(name); r != LibraryResult::Done) return r;
  // count() is the first free slot because used entries are packed; only the name is set there.
  entries_[count()].name = encodeMacroName(name);
  return save();
}

LibraryResult PcMacroLibrary::rename(std::size_t index, std::string_view name) {
  if (index >= count()) return LibraryResult::NoEntry;
  if (const LibraryResult r = checkName(name); r != LibraryResult::Done) return r;
  entries_[index].name = encodeMacroName(name);
  return save();
}

LibraryResult PcMacroLibrary::setCode(std::size_t index, std::span<const std::uint8_t> code) {
  if (index >= count()) return LibraryResult::NoEntry;
  if (code.size() > kMaxMacroCodeSize) return LibraryResult::BadFile;
  LibraryEntry& e = entries_[index];
  // Zero-filling first means a shorter code leaves none of the old code's bytes behind.
  e.code.fill(0);
  std::copy(code.begin(), code.end(), e.code.begin());
  return save();
}

LibraryResult PcMacroLibrary::remove(std::size_t index) {
  if (index >= count()) return LibraryResult::NoEntry;
  // Moving each later entry down one and clearing the last keeps the list packed: removing 2 of 5
  // moves entries 3 and 4 to 2 and 3.
  std::move(entries_.begin() + static_cast<std::ptrdiff_t>(index) + 1, entries_.end(),
            entries_.begin() + static_cast<std::ptrdiff_t>(index));
  entries_.back() = LibraryEntry{};
  return save();
}

LibraryResult PcMacroLibrary::importOne(const std::string& file) {
  // One place is kept free, as the window has always done.
  const std::size_t n = count();
  // Refused at 99 entries in use, so an import never takes the last slot, which create still can.
  if (n + 1 >= kLibraryEntries) return LibraryResult::Full;
  std::vector<std::uint8_t> bytes;
  if (const FileResult r = readRegularFile(file, kLibraryEntrySize, bytes); !r) {
    error_ = r.error;
    return LibraryResult::ReadFailed;
  }
  if (bytes.size() < kLibraryEntrySize) return LibraryResult::BadFile;
  // Read aside first: a refused entry leaves nothing behind in the library.
  LibraryEntry entry;
  readEntry(entry, bytes);
  if (!entry.inUse()) return LibraryResult::BadFile;
  for (std::size_t i = 0; i < n; ++i)
    if (entries_[i].name == entry.name) return LibraryResult::Exists;
  entries_[n] = entry;
  return save();
}

LibraryResult PcMacroLibrary::importAll(const std::string& file) {
  std::vector<std::uint8_t> bytes;
  if (const FileResult r = readRegularFile(file, kLibraryFileSize, bytes); !r) {
    error_ = r.error;
    return LibraryResult::ReadFailed;
  }
  // A short file is refused before fill, unlike load, which takes whatever whole entries it
  // covers.
  if (bytes.size() < kLibraryFileSize) return LibraryResult::BadFile;
  fill(bytes);
  compact();
  return save();
}

LibraryResult PcMacroLibrary::exportOne(std::size_t index, const std::string& file) {
  if (index >= count()) return LibraryResult::NoEntry;
  std::vector<std::uint8_t> out;
  appendEntry(out, entries_[index]);
  if (const FileResult r = writeWholeFile(file, out); !r) {
    error_ = r.error;
    return LibraryResult::WriteFailed;
  }
  return LibraryResult::Done;
}

LibraryResult PcMacroLibrary::exportAll(const std::string& file) const {
  if (const FileResult r = writeWholeFile(file, bytes()); !r) {
    error_ = r.error;
    return LibraryResult::WriteFailed;
  }
  return LibraryResult::Done;
}

std::vector<std::uint8_t> PcMacroLibrary::bytes() const {
  std::vector<std::uint8_t> out;
  out.reserve(kLibraryFileSize);
  for (const LibraryEntry& e : entries_) appendEntry(out, e);
  return out;
}

LibraryResult PcMacroLibrary::save() {
  // Without a path (load not yet called) nothing is written, though the change stays in memory.
  if (path_.empty()) {
    error_ = "The macro library has no file to be saved in.";
    return LibraryResult::WriteFailed;
  }
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
  if (!folder.empty() && !std::filesystem::exists(folder, ec))
    std::filesystem::create_directories(folder, ec);  // a failure shows in the write below
  // The file being replaced becomes the backup; a file that cannot be read is not replaced.
  if (std::filesystem::exists(path_, ec)) {
    std::vector<std::uint8_t> previous;
    FileResult r = readWholeFile(path_, previous);
    // The backup is written only from a whole read of the current file; either failure returns
    // before that file is replaced, so it is never overwritten without its copy.
    if (r) r = writeWholeFile(path_ + std::string(kLibraryBackupSuffix), previous);
    if (!r) {
      error_ = r.error;
      return LibraryResult::WriteFailed;
    }
  }
  if (const FileResult r = writeWholeFile(path_, bytes()); !r) {
    error_ = r.error;
    return LibraryResult::WriteFailed;
  }
  return LibraryResult::Done;
}

}  // namespace quill
