// Fuzz target for the mouse's macro stores as read from its memory or a device macro file: the
// EEPROM area's unpacking and packing, the Flash name table and slots, and what the macro list
// and the command line read of them (names, lengths, steps).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "macros/macro_stores.hpp"

namespace {

using namespace quill;

void check(bool condition) {
  if (!condition) std::abort();
}

void readRecord(const MacroName& name, std::span<const std::uint8_t> code) {
  (void)decodeMacroName(name);
  if (const auto steps = decodeSteps(code))
    for (const MacroStep& s : *steps) check(!stepText(s).empty());
}

void checkEeprom(const EepromMacroStore& s) {
  check(s.count() <= kEepromMacroRecords);
  check(s.total() <= kEepromMacroAreaSize);
  std::size_t at = kEepromMacroCodeBase;
  for (std::size_t k = 0; k < s.count(); ++k) {
    const MacroRecord& r = s.records()[k];
    check(s.address(k) == at);
    check(r.code.size() <= kMaxMacroCodeSize);
    check(byteCodeLength(r.code) == r.code.size());  // ends with its only terminator
    check(!macroNameUnstorable(r.name));
    readRecord(r.name, r.code);
    at += s.recordLength(k);
  }
  // The packed area reads back as itself.
  const EepromMacroStore again = EepromMacroStore::unpack(s.area());
  check(again.count() == s.count());
  check(again.area() == s.area());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);

  // As an EEPROM area (a short input is what a short read leaves: the rest is zero).
  EepromMacroStore::Area area{};
  std::copy_n(bytes.begin(), std::min(size, area.size()), area.begin());
  EepromMacroStore eeprom = EepromMacroStore::unpack(area);
  checkEeprom(eeprom);
  // What follows the area is a macro to add: refused or added, the store stays sound.
  if (size > area.size()) {
    const auto rest = bytes.subspan(area.size());
    MacroValue m;
    std::copy_n(rest.begin(), std::min(rest.size(), m.name.size()), m.name.begin());
    if (rest.size() > m.name.size()) m.code.assign(rest.begin() + 16, rest.end());
    const std::size_t before = eeprom.count();
    const MacroAddResult r = eeprom.add(m);
    check(eeprom.count() == before + (r == MacroAddResult::Added ? 1 : 0));
    checkEeprom(eeprom);
  }
  if (eeprom.count() > 0) {
    eeprom.remove(0);
    checkEeprom(eeprom);
  }

  // As a Flash device macro file: the name table, then the slots.
  const auto names = bytes.first(std::min(size, kFlashMacroNamesSize));
  const auto contents = bytes.subspan(names.size());
  FlashMacroStore flash(names, contents);
  const std::size_t n = flash.count();
  check(n <= kFlashMacroSlotCount);
  for (std::size_t i = 0; i < n; ++i) {
    const auto slot = flash.slot(i);
    const std::size_t length = flashCodeLength(slot);
    check(length >= 1 && length <= kFlashMacroSlotSize);
    readRecord(flash.name(i), slot.first(length));
  }
  if (n > 0) {
    check(flash.remove(n - 1));
    check(flash.count() == n - 1);
  }
  return 0;
}
