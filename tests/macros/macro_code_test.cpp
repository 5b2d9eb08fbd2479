// The macro byte code: step sizes, length walks, steps as text, names and macro codes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "macros/macro_code.hpp"

namespace quill {
namespace {

using Bytes = std::vector<std::uint8_t>;

// opcodeSize gives a step's length including its opcode, or nullopt: 00 ends the code, 81/82 press
// and 01/02 release a key with one key byte, A1 to B0 and 21 to 30 are single button steps, 04
// (move) and FE (delay) take two operand bytes, FD (repeat) one, and FC ends a repeat.
TEST(MacroByteCode, EveryOpcodeHasItsSizeAndOtherBytesNone) {
  struct Case {
    std::uint8_t opcode;
    std::optional<std::size_t> size;
  };
  const Case cases[] = {
      {0x00, 1},
      {0x81, 2},
      {0x01, 2},
      {0x82, 2},
      {0x02, 2},
      {0xA1, 1},
      {0xA2, 1},
      {0xA4, 1},
      {0xA8, 1},
      {0xB0, 1},
      {0x21, 1},
      {0x22, 1},
      {0x24, 1},
      {0x28, 1},
      {0x30, 1},
      {0x04, 3},
      {0xFE, 3},
      {0xFD, 2},
      {0xFC, 1},
      // no opcodes: two button bits at once, the 0x40 bit, bytes the mouse does not know
      {0x23, std::nullopt},
      {0xA3, std::nullopt},
      {0x61, std::nullopt},
      {0x03, std::nullopt},
      {0x20, std::nullopt},
      {0xA0, std::nullopt},
      {0xFF, std::nullopt},
      {0x10, std::nullopt},
  };
  // The opcode is streamed as int so a failure shows its number, not a raw character.
  for (const Case& c : cases) EXPECT_EQ(opcodeSize(c.opcode), c.size) << int(c.opcode);
}

TEST(MacroByteCode, LengthWalksStepByStepToTheTerminator) {
  struct Case {
    const char* what;
    Bytes code;
    std::optional<std::size_t> length;
  };
  // The walk adds opcodeSize up to a 00 step, skipping zeros inside operands: FE 00 00, 04 00 00,
  // 00 is 3 + 3 + 1 = 7; a byte with no size or a step longer than what is left gives nullopt.
  const Case cases[] = {
      {"only the end", {0x00, 0x82}, 1},
      {"press A, release A", {0x82, 0x04, 0x02, 0x04, 0x00}, 5},
      {"zero operands are no end", {0xFE, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00}, 7},
      {"repeat block", {0xFD, 0x03, 0xA1, 0x21, 0xFC, 0x00}, 6},
      {"no terminator", {0x82, 0x04, 0x02, 0x04}, std::nullopt},
      {"a byte that is no opcode", {0x82, 0x04, 0x77, 0x00}, std::nullopt},
      {"a step cut off by the end", {0xA1, 0xFE, 0x00}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(byteCodeLength(c.code), c.length) << c.what;

  // With A1 everywhere the first 00 decides: at index 256 the length would be 257, past the
  // 256-byte limit; at 255 it is exactly 256.
  Bytes longCode(300, 0xA1);
  longCode[256] = 0x00;
  EXPECT_EQ(byteCodeLength(longCode), std::nullopt) << "257 bytes never fit a record";
  longCode[255] = 0x00;
  EXPECT_EQ(byteCodeLength(longCode), 256u);
}

// flashCodeLength stops at the first of three zero bytes and counts that zero: zeros at 20, 21 and
// 22 give 21, an all-zero slot gives 1, and a slot with no such run gives 256.
TEST(MacroByteCode, FlashLengthEndsAtThreeZeroBytesOrTheSlotEnd) {
  Bytes slot(256, 0x00);
  EXPECT_EQ(flashCodeLength(slot), 1u);
  slot = Bytes(256, 0xA1);
  slot[10] = 0x00;  // one zero alone is no end
  slot[20] = slot[21] = slot[22] = 0x00;
  EXPECT_EQ(flashCodeLength(slot), 21u);
  slot = Bytes(256, 0xA1);
  slot[254] = slot[255] = 0x00;  // the slot's end counts as zeros
  // Zeros at 254 and 255 plus the slot end make the run, so the length is 254 + 1 = 255.
  EXPECT_EQ(flashCodeLength(slot), 255u);
  EXPECT_EQ(flashCodeLength(Bytes(256, 0xA1)), 256u);
}

TEST(MacroByteCode, StepsReadAsTheirText) {
  const Bytes code{0x81, 0x01, 0x82, 0x04, 0x02, 0x04, 0x01, 0x01, 0xA1, 0x30,
                   0x04, 0x05, 0xFD, 0xFE, 0x01, 0x2C, 0xFD, 0x03, 0xFC, 0x00};
  const auto steps = decodeSteps(code);
  ASSERT_TRUE(steps);
  std::vector<std::string> text;
  for (const MacroStep& s : *steps) text.push_back(stepText(s));
  EXPECT_THAT(text, ::testing::ElementsAre("press Ctrl", "press A", "release A", "release Ctrl",
                                           "press Left Button", "release Backward Button",
                                           "move 5 -3", "delay 300", "repeat 3", "endrepeat"));
  // Code cut off before its terminator decodes to no steps.
  EXPECT_FALSE(decodeSteps(Bytes{0x82, 0x04}));
}

// A name is 16 bytes: eight UTF-16 units, high byte first, zero-padded; longer names keep their
// first eight units, and "连" is stored as 8F DE.
TEST(MacroNames, StoredAsEightUnitsHighByteFirst) {
  const MacroName reload = encodeMacroName("Reload");
  EXPECT_EQ(reload, (MacroName{0, 'R', 0, 'e', 0, 'l', 0, 'o', 0, 'a', 0, 'd', 0, 0, 0, 0}));
  EXPECT_EQ(decodeMacroName(reload), "Reload");
  EXPECT_EQ(decodeMacroName(encodeMacroName("LongerThan8")), "LongerTh");
  EXPECT_EQ(decodeMacroName(encodeMacroName("连发宏")), "连发宏");
  EXPECT_EQ(encodeMacroName("连")[0], 0x8F);
  EXPECT_EQ(encodeMacroName("连")[1], 0xDE);
}

TEST(MacroNames, APairIsNeverCutAndLoneHalvesShowAsReplacement) {
  // Seven letters and a character outside the first plane: the pair would need units 8 and 9.
  EXPECT_EQ(decodeMacroName(encodeMacroName("abcdefg\xF0\x9F\x98\x80")), "abcdefg");
  // With six letters the pair fits units 7 and 8 and is kept.
  EXPECT_EQ(decodeMacroName(encodeMacroName("abcdef\xF0\x9F\x98\x80")), "abcdef\xF0\x9F\x98\x80");
  // D8 3D: a high surrogate followed by 'x', not by its partner.
  const MacroName lone{0xD8, 0x3D, 0x00, 'x', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // The unpaired unit decodes as U+FFFD, bytes EF BF BD, and the following unit is kept.
  EXPECT_EQ(decodeMacroName(lone), "\xEF\xBF\xBDx");
  // The shown name ends at the first zero unit even when bytes follow it.
  const MacroName gap{0x00, 'a', 0x00, 0x00, 0x00, 'b', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(decodeMacroName(gap), "a");
  // An invalid UTF-8 byte in the input comes back as a replacement character.
  EXPECT_EQ(decodeMacroName(encodeMacroName("a\xFF"
                                            "b")),
            "a\xEF\xBF\xBD"
            "b");
}

// The FF may be either byte of the first unit: U+FF21 stores FF 21 and U+00FF stores 00 FF; an FF
// in a later unit is allowed.
TEST(MacroNames, AnFFByteInTheFirstUnitCannotBeStored) {
  EXPECT_TRUE(macroNameUnstorable(encodeMacroName("\xEF\xBC\xA1")));  // U+FF21 full-width A
  EXPECT_TRUE(macroNameUnstorable(encodeMacroName("\xC3\xBF")));      // U+00FF
  EXPECT_FALSE(macroNameUnstorable(encodeMacroName("a\xEF\xBC\xA1")));
  EXPECT_FALSE(macroNameUnstorable(encodeMacroName("A")));
}

// A macro code is 10, the address high then low, and 00; macroCodeAddress reads an address only
// from that shape, so a last byte of FF or a first byte other than 10 gives nullopt.
TEST(MacroCodes, OnlyTenAddressZeroRunsAMacro) {
  EXPECT_EQ(macroFunctionCode(0x0234), (std::array<std::uint8_t, 4>{0x10, 0x02, 0x34, 0x00}));
  EXPECT_EQ(macroCodeAddress(Bytes{0x10, 0x41, 0x00, 0x00}), 0x4100);
  EXPECT_EQ(macroCodeAddress(Bytes{0x10, 0x02, 0x00, 0xFF}), std::nullopt) << "a fire macro";
  EXPECT_EQ(macroCodeAddress(Bytes{0x01, 0x01, 0x00, 0x00}), std::nullopt);
}

}  // namespace
}  // namespace quill
