#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "image/image_map.hpp"

namespace quill {

/// One fire slot: a short macro of fire opcodes ended by 0x00, zero-filled to 24 bytes.
using FireSlot = std::array<std::uint8_t, kFireMacroSlotSize>;
using FireSlotBlock = std::array<std::uint8_t, kFireMacroBlockSize>;

/// The opcodes a fire slot may hold.
namespace fireop {
inline constexpr std::uint8_t kLeftDown = 0xA1;     ///< 1 byte
inline constexpr std::uint8_t kLeftUp = 0x21;       ///< 1 byte
inline constexpr std::uint8_t kRepeatEnd = 0xFC;    ///< 1 byte
inline constexpr std::uint8_t kRepeatStart = 0xFD;  ///< count
inline constexpr std::uint8_t kMove = 0x04;         ///< x, y (signed)
inline constexpr std::uint8_t kDelay = 0xFE;        ///< milliseconds, high byte first
inline constexpr std::uint8_t kEnd = 0x00;
}  // namespace fireop

/// Slot s (0..9) of a block.
FireSlot slotOf(const FireSlotBlock& block, int s);
void setSlot(FireSlotBlock& block, int s, const FireSlot& slot);

/// The slot's length with its terminator: the first offset whose byte and the two after it are
/// zero (bytes past the slot count as zero), plus one; at most 24.
std::size_t fireSlotLength(std::span<const std::uint8_t> slot);

/// What the page shows of one slot, and where each value lives in it. A value the slot does not
/// have keeps no position, so editing it writes nothing.
struct SlotFields {
  int count = 0;
  int x = 0, y = 0;
  int delay = 0;
  std::optional<std::size_t> countAt;  ///< the repeat count's byte
  std::optional<std::size_t> moveAt;   ///< the X byte; Y follows it
  std::optional<std::size_t> delayAt;  ///< the delay's high byte; the low byte follows it
};

/// Walks the slot up to its terminator: the repeat count, the last move, and the last delay that
/// follows a move (the short pauses around the press and release are not shown). The walk ends
/// at a byte that is no fire opcode, or at a step that would run past the slot.
SlotFields parseFireSlot(std::span<const std::uint8_t> slot);

// --- the values the page's fields take
// ------------------------------------------------------------
/// A number typed into a field: empty gives 0; a lone "-" is nothing yet; digits with one
/// leading "-" read as far as they go (a huge value saturates). Nothing for other text.
std::optional<long long> fieldNumber(std::string_view text);
/// Repeat count: below 0 gives 0, 256 and above gives 255.
int clampFireCount(long long v);
/// Delay in ms: below 0 gives 0, above 65535 gives 65535.
int clampFireDelay(long long v);
/// A move or an offset against the other: first into -128..127, then the sum of both must stay
/// inside -128..127 as well (the value gives way).
int clampAxis(long long v, int other);

// --- presets
// ----------------------------------------------------------------------------------------
inline constexpr int kGunPresetCount = 7;
/// The slots preset k (1..7) shows: {0} ... {4}, {5, 6}, {7, 8, 9}.
std::vector<int> presetSlots(int preset);
/// "Str600" ... "Str606".
std::string presetNameKey(int preset);
/// Slots a code of preset k names: 1, or Gun6_Num (1..2) for preset 6, Gun7_Num (1..3) for 7.
int presetSlotCount(int preset, int gun6Num, int gun7Num);
/// The gun code of preset k: 0B, 0x10 (keep the left button held) + first slot, the slot
/// count, and `lastByte`.
std::array<std::uint8_t, 4> gunCode(int preset, bool keepLeft, int gun6Num, int gun7Num,
                                    std::uint8_t lastByte);

// --- custom gun codes
// -----------------------------------------------------------------------------
inline constexpr std::size_t kCustomGunCodeCount = 10;
inline constexpr std::size_t kCustomGunFileSize = 4 * kCustomGunCodeCount;  // 40
inline constexpr std::string_view kCustomGunFileName = "Fire Macro.bin";
using GunCodes = std::array<std::array<std::uint8_t, 4>, kCustomGunCodeCount>;

/// The choices of the engineer tab's gun-code fields.
struct CustomGunChoice {
  bool colourType = false;  ///< `cb_SOSType`: "Disable" (slots) or "Enable" (colour)
  int colour = 0;           ///< `cb_SOSColor` index 0..10 ("User Color" is 10)
  bool keepLeft = false;    ///< `cb_SOSLB` "Enable"
  int number = 0;           ///< `cb_SOSNumber` index: slot count - 1
  int start = 0;            ///< `cb_SOSStartIndex` index: first slot 0..9
  friend bool operator==(const CustomGunChoice&, const CustomGunChoice&) = default;
};
inline constexpr int kSosColourChoices = 11;
inline constexpr int kSosNumberChoices = 10;

std::array<std::uint8_t, 4> customGunCode(const CustomGunChoice& c);
/// The choices a code's second and third bytes give back.
CustomGunChoice customGunChoice(const std::array<std::uint8_t, 4>& code);
/// The file's codes; a short file reads as padded with zeros, a longer one by its first 40 bytes.
GunCodes gunCodesFromFile(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> gunCodesFile(const GunCodes& codes);
bool isEmptyCode(const std::array<std::uint8_t, 4>& code);

}  // namespace quill
