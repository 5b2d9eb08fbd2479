/*
 * Names, saves, lists and prunes whole-image files in a data folder. Each name carries the use,
 * the storage kind, a local-time stamp and an optional three-digit sequence. parseName is the one
 * reader of that scheme: freshSavedImagePath uses it to number saves made in the same second, and
 * listSavedImages uses it to pick files and order them by ageKey. saveImage writes the bytes and,
 * for snapshots placed in the data folder, calls pruneSnapshots. pruneSnapshots relies on
 * listSavedImages returning the oldest first.
 */
#include "firmware/saved_images.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base/data_folder.hpp"
#include "base/file_io.hpp"

namespace quill {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefix = "quill4410-";
constexpr std::string_view kSuffix = ".bin";

std::string_view useWord(SavedImageUse use) {
  return use == SavedImageUse::Backup ? "backup" : "snapshot";
}

std::string_view kindWord(StorageKind kind) {
  return kind == StorageKind::I2C ? "eeprom" : "flash";
}

bool allDigits(std::string_view s) {
  return !s.empty() &&
         std::all_of(s.begin(), s.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

/// The parts of a saved image's name: kind, "YYYYMMDD-HHMMSS" and the sequence ("" or "NNN").
struct NameParts {
  StorageKind kind;
  std::string stamp;
  std::string sequence;
};

// Returns nullopt unless the whole name matches. For
// "quill4410-snapshot-flash-20261212-222438-002.bin" with use Snapshot, the middle part
// "flash-20261212-222438-002" yields kind Flash, stamp "20261212-222438" and sequence "002". The
// first size test demands at least one character between head and suffix, so the substr calls
// below stay in range.
std::optional<NameParts> parseName(std::string_view name, SavedImageUse use) {
  const std::string head = std::string(kPrefix) + std::string(useWord(use)) + "-";
  if (name.size() <= head.size() + kSuffix.size() || name.substr(0, head.size()) != head ||
      name.substr(name.size() - kSuffix.size()) != kSuffix)
    return std::nullopt;
  std::string_view rest = name.substr(head.size(), name.size() - head.size() - kSuffix.size());
  NameParts parts{StorageKind::I2C, {}, {}};
  bool kindFound = false;
  // "eeprom-" and "flash-" cannot both be prefixes of the same text, so at most one kind matches
  // and strips its word.
  for (StorageKind k : {StorageKind::I2C, StorageKind::Flash}) {
    const std::string word = std::string(kindWord(k)) + "-";
    if (rest.substr(0, word.size()) == word) {
      parts.kind = k;
      rest.remove_prefix(word.size());
      kindFound = true;
    }
  }
  // The stamp is exactly eight digits, a dash and six digits. Whatever follows must be empty or a
  // dash and exactly three digits, so "-02" or "-0002" rejects the name.
  if (!kindFound || rest.size() < 15 || !allDigits(rest.substr(0, 8)) || rest[8] != '-' ||
      !allDigits(rest.substr(9, 6)))
    return std::nullopt;
  parts.stamp = std::string(rest.substr(0, 15));
  rest.remove_prefix(15);
  if (!rest.empty()) {
    if (rest.size() != 4 || rest[0] != '-' || !allDigits(rest.substr(1))) return std::nullopt;
    parts.sequence = std::string(rest.substr(1));
  }
  return parts;
}

/// Sorts by time, then sequence: a name without one is the first of its second.
std::string ageKey(const NameParts& p) {
  // An unnumbered name is the first save of its second and gets the next one "002", so treating it
  // as "001" puts it ahead. Fixed-width fields make string order match time order.
  return p.stamp + "-" + (p.sequence.empty() ? std::string("001") : p.sequence);
}

}  // namespace

// The stamp is in local time, so two saves within one local second share a stamp whatever their
// kind.
std::string freshSavedImagePath(const std::string& folder, SavedImageUse use, StorageKind kind,
                                std::time_t when) {
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &when);
#else
  localtime_r(&when, &local);
#endif
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = std::string(kPrefix) + std::string(useWord(use)) + "-" +
                           std::string(kindWord(kind)) + "-" + stamp;
  // Numbered across both kinds, so that the names of one second still sort by age.
  int last = 0;
  std::error_code ec;
  // Any directory error ends the scan quietly, leaving last at 0 and the name unnumbered.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::optional<NameParts> parts = parseName(it->path().filename().string(), use);
    // An unnumbered match counts as 1. With "...-222438.bin" and "...-222438-002.bin" present,
    // last is 2 and the new name ends "-003".
    if (parts && parts->stamp == stamp)
      last = std::max(last, parts->sequence.empty() ? 1 : std::stoi(parts->sequence));
  }
  fs::path candidate = fs::path(folder) / (base + std::string(kSuffix));
  if (last > 0) {
    char tail[16];
    // The number is held at 999 once reached. %03d pads, so 7 becomes "-007".
    std::snprintf(tail, sizeof tail, "-%03d", std::min(last + 1, 999));
    candidate = fs::path(folder) / (base + tail + std::string(kSuffix));
  }
  return candidate.string();
}

SavedImage saveImage(SavedImageUse use, StorageKind kind, std::span<const std::uint8_t> image,
                     const std::optional<std::string>& path) {
  SavedImage saved;
  std::string folder;
  // With an explicit path, folder stays empty, so that save never prunes.
  if (path) {
    saved.path = *path;
  } else {
    folder = ensureDataFolder(saved.error);
    // An empty folder ends the save with whatever error ensureDataFolder left in saved.error, and
    // with no path set.
    if (folder.empty()) return saved;
    saved.path = freshSavedImagePath(folder, use, kind, std::time(nullptr));
  }
  FileResult r = writeWholeFile(saved.path, std::vector<std::uint8_t>(image.begin(), image.end()));
  if (!r) {
    saved.error = r.error;
    return saved;
  }
  // Pruning runs only after a successful write, so a failed snapshot never removes older ones.
  if (use == SavedImageUse::Snapshot && !folder.empty()) pruneSnapshots(folder);
  return saved;
}

std::vector<SavedImageEntry> listSavedImages(const std::string& folder, SavedImageUse use) {
  std::vector<std::pair<std::string, SavedImageEntry>> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::optional<NameParts> parts = parseName(name, use);
    std::error_code typeEc;
    // Entries whose type cannot be read count as not regular and are skipped. A size that cannot
    // be read is reported as 0 below.
    if (!parts || !it->is_regular_file(typeEc)) continue;
    SavedImageEntry e;
    e.path = it->path().string();
    e.use = use;
    e.kind = parts->kind;
    std::error_code sizeEc;
    const auto size = it->file_size(sizeEc);
    e.size = sizeEc ? 0 : static_cast<std::size_t>(size);
    const std::string& s = parts->stamp;
    // "20261212-222438" becomes "2026-12-12 22:24:38".
    e.taken = s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2) + " " + s.substr(9, 2) +
              ":" + s.substr(11, 2) + ":" + s.substr(13, 2);
    found.emplace_back(ageKey(*parts), std::move(e));
  }
  // Entries of both kinds are interleaved by time.
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<SavedImageEntry> out;
  for (auto& f : found) out.push_back(std::move(f.second));
  return out;
}

std::size_t pruneSnapshots(const std::string& folder, std::size_t keep) {
  const std::vector<SavedImageEntry> all = listSavedImages(folder, SavedImageUse::Snapshot);
  std::size_t removed = 0;
  // Writing i + keep < size avoids subtracting from an unsigned size. With 23 snapshots and keep
  // 20, entries 0 to 2, the oldest, are removed. With keep at or above the count, nothing is
  // removed.
  for (std::size_t i = 0; i + keep < all.size(); ++i) {
    std::error_code ec;
    // A snapshot that cannot be removed stays; the next save tries again.
    if (fs::remove(all[i].path, ec)) ++removed;
  }
  return removed;
}

}  // namespace quill
