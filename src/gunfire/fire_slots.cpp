/*
 * Reads and edits the fire-slot block and the values built from it. Slots are cut from the block
 * and stored into it by index. A slot's length and its editable fields come from walking its
 * opcodes. Text typed into a field is parsed and clamped, and preset numbers map to slot lists,
 * name keys and gun codes. Custom gun codes convert to and from the engineer-tab choices and the
 * 40-byte file. Everything here is stateless. The positions that parseFireSlot records let a
 * caller write an edited value back into the same bytes.
 */
#include "gunfire/fire_slots.hpp"

#include <algorithm>
#include <limits>

namespace quill {

FireSlot slotOf(const FireSlotBlock& block, int s) {
  FireSlot slot{};
  // An index outside 0..9 gives an all-zero slot. Otherwise slot s starts at byte s * 24, so slot
  // 3 starts at byte 72.
  if (s < 0 || s >= static_cast<int>(kFireMacroSlotCount)) return slot;
  std::copy_n(block.begin() + static_cast<std::ptrdiff_t>(s) * kFireMacroSlotSize,
              kFireMacroSlotSize, slot.begin());
  return slot;
}

void setSlot(FireSlotBlock& block, int s, const FireSlot& slot) {
  // An index outside 0..9 leaves the block unchanged.
  if (s < 0 || s >= static_cast<int>(kFireMacroSlotCount)) return;
  std::copy(slot.begin(), slot.end(),
            block.begin() + static_cast<std::ptrdiff_t>(s) * kFireMacroSlotSize);
}

std::size_t fireSlotLength(std::span<const std::uint8_t> slot) {
  const auto at = [&](std::size_t i) -> std::uint8_t { return i < slot.size() ? slot[i] : 0; };
  for (std::size_t j = 0; j < slot.size(); ++j)
    if (at(j) == 0 && at(j + 1) == 0 && at(j + 2) == 0) return j + 1;
  return slot.size();
}

SlotFields parseFireSlot(std::span<const std::uint8_t> slot) {
  SlotFields f;
  const std::size_t length = fireSlotLength(slot);
  bool moveSeen = false;
  std::size_t j = 0;
  // The terminator is not walked.
  while (j + 1 < length) {
    std::size_t step = 0;
    switch (slot[j]) {
      case fireop::kLeftDown:
      case fireop::kLeftUp:
      case fireop::kRepeatEnd:
        step = 1;
        break;
      case fireop::kRepeatStart:
        step = 2;
        break;
      case fireop::kMove:
      case fireop::kDelay:
        step = 3;
        break;
      default:
        return f;  // no fire opcode: nothing after it can be read safely
    }
    if (j + step > slot.size()) return f;
    if (slot[j] == fireop::kRepeatStart) {
      f.count = slot[j + 1];
      f.countAt = j + 1;
    } else if (slot[j] == fireop::kMove) {
      f.x = static_cast<std::int8_t>(slot[j + 1]);
      f.y = static_cast<std::int8_t>(slot[j + 2]);
      f.moveAt = j + 1;
      moveSeen = true;
    } else if (slot[j] == fireop::kDelay && moveSeen) {
      f.delay = slot[j + 1] * 256 + slot[j + 2];
      f.delayAt = j + 1;
      moveSeen = false;
    }
    j += step;
  }
  return f;
}

std::optional<long long> fieldNumber(std::string_view text) {
  if (text.empty()) return 0;
  bool negative = false;
  if (text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
  }
  long long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // Capping after every digit keeps the value from overflowing: "99999999999" reads as
    // 2147483647.
    v = std::min<long long>(v * 10 + (c - '0'), std::numeric_limits<int>::max());
  }
  return negative ? -v : v;
}

int clampFireCount(long long v) {
  return static_cast<int>(std::clamp<long long>(v, 0, 255));
}

int clampFireDelay(long long v) {
  return static_cast<int>(std::clamp<long long>(v, 0, 65535));
}

int clampAxis(long long v, int other) {
  int value = static_cast<int>(std::clamp<long long>(v, -128, 127));
  // The value gives way so that the sum stays in range. Example: v 100 with other 50 sums to 150,
  // so the value becomes 77. v -100 with other -50 sums to -150, so the value becomes -78.
  if (value + other >= 128) value = 127 - other;
  if (value + other < -128) value = -other - 128;
  return value;
}

std::vector<int> presetSlots(int preset) {
  // Presets outside 1..7 get no slots.
  if (preset >= 1 && preset <= 5) return {preset - 1};
  if (preset == 6) return {5, 6};
  if (preset == 7) return {7, 8, 9};
  return {};
}

std::string presetNameKey(int preset) {
  return "Str60" + std::to_string(std::clamp(preset, 1, kGunPresetCount) - 1);
}

int presetSlotCount(int preset, int gun6Num, int gun7Num) {
  if (preset == 6) return std::clamp(gun6Num, 1, 2);
  if (preset == 7) return std::clamp(gun7Num, 1, 3);
  return 1;
}

std::array<std::uint8_t, 4> gunCode(int preset, bool keepLeft, int gun6Num, int gun7Num,
                                    std::uint8_t lastByte) {
  const std::vector<int> slots = presetSlots(preset);
  // A preset without slots names slot 0. Example: preset 7 with keep-left on and Gun7_Num 3 gives
  // 0B 17 03 lastByte.
  const int first = slots.empty() ? 0 : slots.front();
  return {0x0B, static_cast<std::uint8_t>((keepLeft ? 0x10 : 0x00) + first),
          static_cast<std::uint8_t>(presetSlotCount(preset, gun6Num, gun7Num)), lastByte};
}

std::array<std::uint8_t, 4> customGunCode(const CustomGunChoice& c) {
  if (c.colourType) {
    const int colour = std::clamp(c.colour, 0, kSosColourChoices - 1);
    // The last colour choice, index 10, uses selector 15, so it encodes as 0B 8F 00 00.
    const int selector = colour == kSosColourChoices - 1 ? 15 : colour;
    return {0x0B, static_cast<std::uint8_t>(0x80 + selector), 0x00, 0x00};
  }
  const int start = std::clamp(c.start, 0, static_cast<int>(kFireMacroSlotCount) - 1);
  const int number = std::clamp(c.number, 0, kSosNumberChoices - 1);
  // The third byte is the slot count, which is the number index plus one.
  return {0x0B, static_cast<std::uint8_t>((c.keepLeft ? 0x10 : 0x00) + start),
          static_cast<std::uint8_t>(number + 1), 0x00};
}

CustomGunChoice customGunChoice(const std::array<std::uint8_t, 4>& code) {
  CustomGunChoice c;
  // Bit 0x80 marks a colour code. Selectors 10 to 14 fall back to choice 9, and selector 15 maps
  // to choice 10.
  if (code[1] & 0x80) {
    c.colourType = true;
    const int selector = code[1] & 0x0F;
    c.colour = selector == 15 ? kSosColourChoices - 1 : std::min(selector, kSosColourChoices - 2);
    return c;
  }
  c.keepLeft = (code[1] & 0x10) != 0;
  c.start = std::min<int>(code[1] & 0x0F, static_cast<int>(kFireMacroSlotCount) - 1);
  // A count byte of 0 reads as choice 0, the same as a count of 1.
  c.number = std::clamp(code[2] - 1, 0, kSosNumberChoices - 1);
  return c;
}

GunCodes gunCodesFromFile(std::span<const std::uint8_t> bytes) {
  GunCodes codes{};
  // Byte i goes to code i / 4, position i % 4. A short file leaves the remaining codes zero.
  for (std::size_t i = 0; i < std::min(bytes.size(), kCustomGunFileSize); ++i)
    codes[i / 4][i % 4] = bytes[i];
  return codes;
}

std::vector<std::uint8_t> gunCodesFile(const GunCodes& codes) {
  std::vector<std::uint8_t> out;
  out.reserve(kCustomGunFileSize);
  // GunCodes has a fixed size, so the output is always 40 bytes.
  for (const auto& c : codes) out.insert(out.end(), c.begin(), c.end());
  return out;
}

bool isEmptyCode(const std::array<std::uint8_t, 4>& code) {
  return std::all_of(code.begin(), code.end(), [](std::uint8_t b) { return b == 0; });
}

}  // namespace quill
