/*
 * Keeps the mouse's two macro stores as the bytes the device holds: an EEPROM area of named
 * records packed back to back, or a Flash name table beside fixed-size slots. EepromMacroStore
 * edits a copy of its record list, packs that copy into a fresh area, and keeps both only when
 * packing succeeds, so a refused change leaves the store as it was. FlashMacroStore edits its two
 * arrays in place and counts used slots from slot 0 up to the first free name. Both stores check
 * the name and the byte code the same way before adding.
 */
#include "macros/macro_stores.hpp"

#include <algorithm>

#include "base/text.hpp"

namespace quill {

namespace {

/// Area offset of the last byte of the first page: a step with operands must not start here.
constexpr std::size_t kPageEdge = 255;

// True for the opcodes that have operands after them. Only these get a page filler in front when
// they would start at offset 255, since their operands would land in the next page.
bool splitsAtPageEdge(std::uint8_t opcode) {
  switch (opcode) {
    case op::kModifierPress:
    case op::kModifierRelease:
    case op::kKeyPress:
    case op::kKeyRelease:
    case op::kDelay:
      return true;
    default:
      return false;
  }
}

/// Whether the first unit of a name reads back as "no record" in the mouse's stores.
bool nameRefused(const MacroName& name) {
  return (name[0] == 0 && name[1] == 0) || macroNameUnstorable(name);
}

/// The byte code of a macro value up to its terminator; nothing without one.
std::optional<std::vector<std::uint8_t>> trimmedCode(const MacroValue& macro) {
  // The length includes the terminator, so the copy keeps the end byte and drops whatever follows
  // it in the value.
  const std::optional<std::size_t> length = byteCodeLength(macro.code);
  if (!length) return std::nullopt;
  return std::vector<std::uint8_t>(macro.code.begin(),
                                   macro.code.begin() + static_cast<std::ptrdiff_t>(*length));
}

}  // namespace

// --- EEPROM --------------------------------------------------------------------------------------

EepromMacroStore EepromMacroStore::unpack(std::span<const std::uint8_t> area) {
  EepromMacroStore store;
  // A longer span is read only up to the area's size, and a shorter one bounds every read, so the
  // code subspan below never reaches past the given data.
  const std::size_t size = std::min(area.size(), kEepromMacroAreaSize);
  std::size_t pos = 0;
  // The strict comparison asks for at least one byte after the name, room for a terminator; a name
  // that ends exactly at the area's end ends the list.
  while (store.records_.size() < kEepromMacroRecords && pos + kMacroNameSize < size) {
    MacroRecord r;
    std::copy_n(area.begin() + static_cast<std::ptrdiff_t>(pos), kMacroNameSize, r.name.begin());
    // A refused name marks the end of the stored records, so nothing after it is read.
    if (nameRefused(r.name)) break;
    const auto code = area.subspan(pos + kMacroNameSize, size - pos - kMacroNameSize);
    const std::optional<std::size_t> length = byteCodeLength(code);
    if (!length) break;
    r.code.assign(code.begin(), code.begin() + static_cast<std::ptrdiff_t>(*length));
    pos += kMacroNameSize + *length;
    store.records_.push_back(std::move(r));
  }
  // Packing may need page fillers the area lacks; what then no longer fits is dropped.
  while (!pack(store.records_, store.area_)) store.records_.pop_back();
  return store;
}

// Adds the lengths of the records before k to the code base. Example: with records of 20 and 30
// bytes in front, record 2's code is at kEepromMacroCodeBase + 50. An index past the end gives the
// address a next record would have.
std::uint16_t EepromMacroStore::address(std::size_t k) const {
  std::size_t at = kEepromMacroCodeBase;
  for (std::size_t i = 0; i < k && i < records_.size(); ++i) at += recordLength(i);
  return static_cast<std::uint16_t>(at);
}

std::size_t EepromMacroStore::recordLength(std::size_t k) const {
  return k < records_.size() ? kMacroNameSize + records_[k].code.size() : 0;
}

std::size_t EepromMacroStore::total() const {
  std::size_t sum = 0;
  for (std::size_t k = 0; k < records_.size(); ++k) sum += recordLength(k);
  return sum;
}

bool EepromMacroStore::pack(std::vector<MacroRecord>& records, Area& area) {
  // Works on a copy and a zeroed area, so a false return leaves both arguments untouched and the
  // bytes after the last record read as zero.
  std::vector<MacroRecord> packed = records;
  Area out{};
  std::size_t pos = 0;
  for (MacroRecord& r : packed) {
    if (pos + kMacroNameSize > out.size()) return false;
    std::copy(r.name.begin(), r.name.end(), out.begin() + static_cast<std::ptrdiff_t>(pos));
    pos += kMacroNameSize;
    // Walks the code step by step, where pos + at is the step's offset in the area. Example: a
    // name ending at offset 250 and a key press at code offset 5 put that press at 255; a
    // repeat-end byte goes in there and the press moves to 256, the first byte of the next page.
    for (std::size_t at = 0; at < r.code.size();) {
      if (pos + at == kPageEdge && splitsAtPageEdge(r.code[at]))
        r.code.insert(r.code.begin() + static_cast<std::ptrdiff_t>(at), op::kRepeatEnd);
      // After an insertion code[at] is the filler, so the walk steps over it and meets the moved
      // step at 256, where nothing more is inserted. A byte of unknown size advances by one.
      at += opcodeSize(r.code[at]).value_or(1);
    }
    // The filler can push a code past the macro limit or the area's end; either one fails the
    // whole pack.
    if (r.code.size() > kMaxMacroCodeSize || pos + r.code.size() > out.size()) return false;
    std::copy(r.code.begin(), r.code.end(), out.begin() + static_cast<std::ptrdiff_t>(pos));
    pos += r.code.size();
  }
  records = std::move(packed);
  area = out;
  return true;
}

MacroAddResult EepromMacroStore::add(const MacroValue& macro) {
  // The checks run in this order, so a duplicate name in a full store reports Exists, not Full.
  if (nameRefused(macro.name)) return MacroAddResult::NameRefused;
  for (const MacroRecord& r : records_)
    if (r.name == macro.name) return MacroAddResult::Exists;
  if (records_.size() >= kEepromMacroRecords) return MacroAddResult::Full;
  std::optional<std::vector<std::uint8_t>> code = trimmedCode(macro);
  if (!code) return MacroAddResult::NoTerminator;
  std::vector<MacroRecord> records = records_;
  records.push_back({macro.name, std::move(*code)});
  // pack gets a copy of the list and the live area; on failure both stay as they were.
  if (!pack(records, area_)) return MacroAddResult::TooLong;
  records_ = std::move(records);
  return MacroAddResult::Added;
}

bool EepromMacroStore::remove(std::size_t index) {
  if (index >= records_.size()) return false;
  std::vector<MacroRecord> records = records_;
  records.erase(records.begin() + static_cast<std::ptrdiff_t>(index));
  // A record moved onto the page edge may need a filler its byte code has no room for; then,
  // as when unpacking, the records from the end are dropped until the rest fits.
  while (!pack(records, area_)) records.pop_back();
  records_ = std::move(records);
  return true;
}

// --- Flash ---------------------------------------------------------------------------------------

FlashMacroStore::FlashMacroStore(std::span<const std::uint8_t> names,
                                 std::span<const std::uint8_t> contents) {
  // Shorter spans fill only the front of each table, and the rest stays zero.
  std::copy_n(names.begin(), std::min(names.size(), names_.size()), names_.begin());
  std::copy_n(contents.begin(), std::min(contents.size(), contents_.size()), contents_.begin());
  // Only the slots before the first free one are listed; a name after that gap would be
  // written over by the next save anyway, so it goes now.
  std::fill(names_.begin() + static_cast<std::ptrdiff_t>(count() * kMacroNameSize), names_.end(),
            std::uint8_t{0});
}

bool FlashMacroStore::nameInUse(std::span<const std::uint8_t> name) {
  // A span of fewer than two bytes counts as free.
  return name.size() >= 2 && !(name[0] == 0 && name[1] == 0) &&
         !(name[0] == 0xFF && name[1] == 0xFF);
}

std::size_t FlashMacroStore::count() const {
  std::size_t n = 0;
  // Stops at the first free name, so used slots after a gap are not counted.
  while (n < kFlashMacroSlotCount &&
         nameInUse(std::span(names_).subspan(n * kMacroNameSize, kMacroNameSize)))
    ++n;
  return n;
}

MacroName FlashMacroStore::name(std::size_t slot) const {
  MacroName n{};
  // A slot past the table gives a zero-filled name rather than reading outside it.
  if (slot < kFlashMacroSlotCount)
    std::copy_n(names_.begin() + static_cast<std::ptrdiff_t>(slot * kMacroNameSize), kMacroNameSize,
                n.begin());
  return n;
}

std::span<const std::uint8_t> FlashMacroStore::slot(std::size_t slot) const {
  if (slot >= kFlashMacroSlotCount) return {};
  return std::span(contents_).subspan(slot * kFlashMacroSlotSize, kFlashMacroSlotSize);
}

MacroAddResult FlashMacroStore::add(const MacroValue& macro) {
  if (nameRefused(macro.name)) return MacroAddResult::NameRefused;
  const std::size_t n = count();
  for (std::size_t i = 0; i < n; ++i)
    if (name(i) == macro.name) return MacroAddResult::Exists;
  if (n >= kFlashMacroSlotCount) return MacroAddResult::Full;
  const std::optional<std::vector<std::uint8_t>> code = trimmedCode(macro);
  if (!code) return MacroAddResult::NoTerminator;
  // The new macro takes slot n, the first free one, so the used slots stay contiguous.
  std::copy(macro.name.begin(), macro.name.end(),
            names_.begin() + static_cast<std::ptrdiff_t>(n * kMacroNameSize));
  auto slotBytes = contents_.begin() + static_cast<std::ptrdiff_t>(n * kFlashMacroSlotSize);
  // The slot is zeroed first so that no bytes of an earlier macro remain after the new terminator.
  std::fill_n(slotBytes, kFlashMacroSlotSize, std::uint8_t{0});
  std::copy(code->begin(), code->end(), slotBytes);
  return MacroAddResult::Added;
}

bool FlashMacroStore::remove(std::size_t index) {
  if (index >= count()) return false;
  // Moves every unit after index one place down and zeroes the last. Example: removing slot 2
  // moves slots 3...31 to 2...30 and clears slot 31. Names and contents shift alike, so each name
  // stays with its code.
  const auto shift = [index](auto& table, std::size_t unit) {
    const auto from = table.begin() + static_cast<std::ptrdiff_t>((index + 1) * unit);
    std::copy(from, table.end(), table.begin() + static_cast<std::ptrdiff_t>(index * unit));
    std::fill(table.end() - static_cast<std::ptrdiff_t>(unit), table.end(), std::uint8_t{0});
  };
  shift(names_, kMacroNameSize);
  shift(contents_, kFlashMacroSlotSize);
  return true;
}

// --- the device macro file -----------------------------------------------------------------------

std::size_t deviceMacroFileSize(StorageKind kind) {
  // The Flash size covers the name table followed by all the slots, the same order
  // exportDeviceMacros writes.
  return kind == StorageKind::I2C ? kEepromMacroAreaSize
                                  : kFlashMacroNamesSize + kFlashMacroContentsSize;
}

std::string deviceMacroFileName(std::string typed) {
  // The check ignores case, so "macros.BIN" is kept as typed.
  if (!endsWithNoCase(typed, ".bin")) typed += ".bin";
  return typed;
}

}  // namespace quill
