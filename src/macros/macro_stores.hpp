#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "image/image_map.hpp"
#include "image/storage_kind.hpp"
#include "macros/macro_code.hpp"

namespace quill {

/// What an addition to the mouse's macro store did.
enum class MacroAddResult {
  Added,
  Exists,        ///< a macro of that name is stored already
  Full,          ///< every record or slot is in use
  TooLong,       ///< the store or the macro's byte code would pass its size
  NoTerminator,  ///< the byte code has no end or holds a byte that is no opcode
  NameRefused,   ///< an empty name, or one the store reads back as no macro
};

// --- EEPROM: up to 15 records packed in 512 bytes ------------------------------------------------

inline constexpr std::size_t kEepromMacroRecords = 15;
/// Device address of record 0's byte code: the area's start plus one name.
inline constexpr std::uint16_t kEepromMacroCodeBase =
    static_cast<std::uint16_t>(eeprom::kMacroArea + kMacroNameSize);

/// A stored macro: its name and its byte code, terminator (and any page filler) included.
struct MacroRecord {
  MacroName name{};
  std::vector<std::uint8_t> code;
};

/// The EEPROM macro area: named records back to back from its start. The mouse fetches a
/// record's steps in 256-byte pages and cannot read a step's operands across the page edge at
/// area offset 256, so packing puts a repeat-end byte at offset 255 in front of such a step;
/// the record keeps that byte from then on.
class EepromMacroStore {
 public:
  using Area = std::array<std::uint8_t, kEepromMacroAreaSize>;

  /// Rebuilds the records from an area as the mouse holds it, then packs them again. Every
  /// read stays inside the area; a record that does not fit, that holds a byte that is no
  /// opcode, or that starts with a zero unit or an FF byte ends the list.
  static EepromMacroStore unpack(std::span<const std::uint8_t> area);

  const std::vector<MacroRecord>& records() const { return records_; }
  std::size_t count() const { return records_.size(); }
  /// Device address of record k's byte code.
  std::uint16_t address(std::size_t k) const;
  /// Name bytes plus byte code.
  std::size_t recordLength(std::size_t k) const;
  /// Bytes of the area in use.
  std::size_t total() const;
  /// The packed area.
  const Area& area() const { return area_; }

  /// Appends a macro. Refused ones leave the store as it was.
  MacroAddResult add(const MacroValue& macro);
  /// Removes record `index`; the later records move down. False for no such record.
  bool remove(std::size_t index);

 private:
  /// Packs `records` into `area`; false (both unchanged) when the area or a byte code would
  /// pass its size once the page fillers are in.
  static bool pack(std::vector<MacroRecord>& records, Area& area);

  std::vector<MacroRecord> records_;
  Area area_{};
};

// --- Flash: 32 fixed slots ----------------------------------------------------------------------

inline constexpr std::uint16_t kFlashMacroCodeBase =
    static_cast<std::uint16_t>(flash::kMacroContents);

/// The Flash macro store: a name table of 32 names and 32 slots of 256 bytes. The slots in use
/// are always the first ones.
class FlashMacroStore {
 public:
  using Names = std::array<std::uint8_t, kFlashMacroNamesSize>;
  using Contents = std::array<std::uint8_t, kFlashMacroContentsSize>;

  FlashMacroStore() = default;
  FlashMacroStore(std::span<const std::uint8_t> names, std::span<const std::uint8_t> contents);

  /// Whether a stored name marks its slot in use: its first unit is neither 0000 nor FFFF.
  static bool nameInUse(std::span<const std::uint8_t> name);

  /// Slots in use, counted from slot 0 up to the first free one.
  std::size_t count() const;
  MacroName name(std::size_t slot) const;
  std::span<const std::uint8_t> slot(std::size_t slot) const;
  static std::uint16_t address(std::size_t slot) {
    return static_cast<std::uint16_t>(kFlashMacroCodeBase + kFlashMacroSlotSize * slot);
  }
  const Names& names() const { return names_; }
  const Contents& contents() const { return contents_; }

  MacroAddResult add(const MacroValue& macro);
  /// Removes slot `index`; later slots move down, the last becomes free.
  bool remove(std::size_t index);

 private:
  Names names_{};
  Contents contents_{};
};

// --- the device macro file ----------------------------------------------------------------------

/// Bytes of the device macro file: the EEPROM area, or the Flash name table and all slots.
std::size_t deviceMacroFileSize(StorageKind kind);
/// The file name a save dialog's answer becomes: ".bin" is added unless it is already there.
std::string deviceMacroFileName(std::string typed);

}  // namespace quill
