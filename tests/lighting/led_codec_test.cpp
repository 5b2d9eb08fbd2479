// The LED mode byte, the effect tables, the step level and the strip section, by known answers.
#include "lighting/led_codec.hpp"

#include <gtest/gtest.h>

#include <array>

#include "image/led_type.hpp"
#include "resources/engineer_terms.hpp"

namespace quill {
namespace {

// One decoded mode byte: countIndex is checked only for NT, and entry -1 means the effect code has
// no list entry for that type.
struct ModeCase {
  std::uint8_t byte;
  LedType type;
  int countIndex;  // NT only
  int entry;       // -1: no effect-list entry
};

TEST(LedCodec, ModeBytesDecodeToTypeCountAndEffectEntry) {
  // In these cases bit 7 with nonzero bits 4-6 reads as NT with bits 4-6 as the count index (0xC2
  // gives 4, 0xF5 gives 7), bit 7 with a zero count reads as MCULED, and the low nibble is the
  // effect code.
  const ModeCase cases[] = {
      {0x93, LedType::NT, 1, -1},      // 2 LEDs, code 3: NT has no code 3
      {0x85, LedType::MCULED, 0, 4},   // Waltz Light
      {0x87, LedType::MCULED, 0, 6},   // Off
      {0x80, LedType::MCULED, 0, -1},  // code 0 has no MCU entry
      {0xC2, LedType::NT, 4, 2},       // 5 LEDs, Blend
      {0xF5, LedType::NT, 7, 4},       // 8 LEDs, CPI Breath
      {0xB4, LedType::NT, 3, 3},       // 4 LEDs, Fixed: code 4 is entry 3
      {0x05, LedType::RGB, 0, 5},      // CPI Breath
      {0x0F, LedType::RGB, 0, -1},     // beyond the list
      {0x42, LedType::Sync, 0, 2},     // Sync No-breath
      {0x43, LedType::Sync, 0, -1},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    EXPECT_EQ(decodeLedType(c.byte), c.type);
    if (c.type == LedType::NT) {
      EXPECT_EQ(ntCountIndex(c.byte), c.countIndex);
    }
    EXPECT_EQ(entryOfCode(c.type, effectCode(c.byte)), c.entry);
  }
}

TEST(LedCodec, TheImageAndTheLightingReadTheTypeAlike) {
  // Both decoders must agree on all 256 byte values.
  for (int b = 0; b < 256; ++b)
    EXPECT_EQ(ledTypeFromModeByte(static_cast<std::uint8_t>(b)),
              ledTypeId(decodeLedType(static_cast<std::uint8_t>(b))))
        << b;
}

TEST(LedCodec, EncodingReadsBackExceptAOneLedNtMouse) {
  for (int t = 0; t < kLedTypeCount; ++t) {
    const auto type = static_cast<LedType>(t);
    for (int e = 0; e < effectEntryCount(type); ++e) {
      // NT counts run from 1 because count index 0 encodes a byte that decodes as MCULED; other
      // types have only n = 0.
      for (int n = (type == LedType::NT ? 1 : 0); n < (type == LedType::NT ? 8 : 1); ++n) {
        const std::uint8_t b = encodeLedMode(type, entryCode(type, e), n);
        EXPECT_EQ(decodeLedType(b), type) << t << "/" << e << "/" << n;
        EXPECT_EQ(entryOfCode(type, effectCode(b)), e);
        if (type == LedType::NT) {
          EXPECT_EQ(ntCountIndex(b), n);
        }
      }
    }
  }
  EXPECT_EQ(encodeLedMode(LedType::NT, 4, 0), 0x84);
  EXPECT_EQ(decodeLedType(0x84), LedType::MCULED) << "one NT LED cannot be told from MCU LED";
  EXPECT_EQ(encodeLedMode(LedType::Sync, 2), 0x42);
  EXPECT_EQ(encodeLedMode(LedType::MCULED, 5), 0x85);
  // 0x80 | 4 << 4 | 2 gives 0xC2, the count index in bits 4-6 over the effect code.
  EXPECT_EQ(encodeLedMode(LedType::NT, 2, 4), 0xC2);
}

TEST(LedCodec, EffectTablesOfEachType) {
  struct TypeCase {
    LedType type;
    std::array<bool, 7> has;
    std::array<int, 7> code;  // of each position
    int defaultEntry, defaultCode;
  };
  // Entries number only the present positions: NT skips position 3, so position 4 (code 4) is
  // entry 3, its default; MCULED codes run one above their positions.
  const TypeCase cases[] = {
      {LedType::RGB, {1, 1, 1, 1, 1, 1, 0}, {0, 1, 2, 3, 4, 5, 6}, 5, 5},
      {LedType::Sync, {1, 1, 1, 0, 0, 0, 0}, {0, 1, 2, 3, 4, 5, 6}, 2, 2},
      {LedType::NT, {1, 1, 1, 0, 1, 1, 0}, {0, 1, 2, 3, 4, 5, 6}, 3, 4},
      {LedType::MCULED, {1, 1, 1, 1, 1, 1, 1}, {1, 2, 3, 4, 5, 6, 7}, 4, 5},
  };
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(ledTypeId(c.type));
    int entry = 0;
    for (int k = 0; k < 7; ++k) {
      EXPECT_EQ(hasPosition(c.type, k), c.has[static_cast<std::size_t>(k)]) << k;
      EXPECT_EQ(positionCode(c.type, k), c.code[static_cast<std::size_t>(k)]) << k;
      if (!c.has[static_cast<std::size_t>(k)]) {
        EXPECT_EQ(positionEntry(c.type, k), -1) << k;
        continue;
      }
      EXPECT_EQ(positionEntry(c.type, k), entry) << k;
      EXPECT_EQ(entryPosition(c.type, entry), k);
      ++entry;
    }
    EXPECT_EQ(effectEntryCount(c.type), entry);
    EXPECT_EQ(entryPosition(c.type, entry), -1);
    EXPECT_EQ(defaultEntry(c.type), c.defaultEntry);
    EXPECT_EQ(entryCode(c.type, c.defaultEntry), c.defaultCode);
  }
}

TEST(LedCodec, EffectNamesComeFromTheEngineerTerms) {
  auto name = [](LedType t, int k) {
    return std::string(Term(effectTerm(t, k), EngineerLanguage::English));
  };
  EXPECT_EQ(name(LedType::RGB, 5), "CPI Breath");
  EXPECT_EQ(name(LedType::Sync, 1), "Sync Breath");
  EXPECT_EQ(name(LedType::NT, 4), "Fixed");
  EXPECT_EQ(name(LedType::MCULED, 0), "CPI Breath");
  EXPECT_EQ(name(LedType::MCULED, 4), "Waltz Light");
  EXPECT_EQ(name(LedType::MCULED, 6), "Off");
  // Position 3 of NT, absent from its table, has no term.
  EXPECT_EQ(effectTerm(LedType::NT, 3), -1);
}

TEST(LedCodec, StepDelayLevels) {
  // The cases rise one level per five steps, starting at 1 for 0-5 and capping at 10 from 46, so
  // 255 is still level 10.
  const std::pair<int, int> cases[] = {{0, 1},  {5, 1},  {6, 2},   {10, 2},  {11, 3},
                                       {15, 3}, {45, 9}, {46, 10}, {50, 10}, {255, 10}};
  for (auto [s, level] : cases) EXPECT_EQ(stepLevel(s), level) << s;
  // Level 4 in the filled style lights 1-4; the one-knob style lights 4 alone.
  for (int p = 1; p <= 10; ++p) {
    EXPECT_EQ(sliderPositionLit(p, 4, false), p <= 4) << p;
    EXPECT_EQ(sliderPositionLit(p, 4, true), p == 4) << p;
  }
}

TEST(LedCodec, StripCountSpeedAndChecksum) {
  // Count nibble 9 is entry 0 and nibble 0 the last entry 9; nibbles 10-15 have none.
  EXPECT_EQ(stripCountEntry(0x89), 0) << "nibble 9 is count 4";
  EXPECT_EQ(stripCountEntry(0x00), 9) << "nibble 0 is count 13";
  for (int nibble = 10; nibble <= 15; ++nibble)
    EXPECT_EQ(stripCountEntry(static_cast<std::uint8_t>(0x80 | nibble)), -1) << nibble;
  EXPECT_EQ(stripSpeedEntry(7), 7);
  EXPECT_EQ(stripSpeedEntry(8), -1);
  const std::uint8_t section[8] = {0x01, 0x89, 0, 0, 0, 0, 0, 0xEE};
  // Byte 7 is left out of the sum: 0x01 + 0x89 = 0x8A, and 0x8A XOR 0x5A = 0xD0.
  EXPECT_EQ(stripChecksum(section), 0xD0);
}

TEST(LedCodec, ColourText) {
  EXPECT_EQ(parseRgb("ff8000"), (Rgb{0xFF, 0x80, 0x00}));
  EXPECT_EQ(parseRgb("#00FF80"), (Rgb{0x00, 0xFF, 0x80}));
  // Exactly six hex digits, with an optional leading '#', are accepted; five, seven, non-hex
  // characters or a space are refused.
  for (const char* bad : {"", "FF800", "FF80000", "GG0000", "#12345", "12 456"})
    EXPECT_FALSE(parseRgb(bad)) << bad;
  EXPECT_EQ(rgbText({0x0A, 0xB0, 0x01}), "0AB001");
  // Red is the low byte and blue the high one: 1 + 512 + 196608 = 197121.
  EXPECT_EQ((Rgb{1, 2, 3}).composed(), 1u + 2u * 256u + 3u * 65536u);
}

}  // namespace
}  // namespace quill
