/*
 * Checks the checksum helpers and the bit helpers against answers worked out by hand. A section
 * checksum is the byte sum of everything but the last byte, cut to eight bits and XORed with 0x5A.
 * The patch checksum is the 16-bit sum of the code bytes XORed with 0x015A, taken over a length
 * that depends on the storage kind. Each section case also checks two more things: writing the
 * checksum slot makes the section valid, and a one-bit change to a summed byte makes it invalid
 * again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/bits.hpp"
#include "image/checksum.hpp"
#include "image/config_image.hpp"

namespace quill {
namespace {

struct SectionSumCase {
  const char* what;
  std::vector<std::uint8_t> section;  // the last byte is the checksum slot
  std::uint8_t expected;
};

TEST(SectionChecksum, KnownAnswers) {
  const std::vector<SectionSumCase> cases = {
      {"28-byte user section of zeros", std::vector<std::uint8_t>(28, 0x00), 0x5A},
      {"28-byte user section of 0xFF: 27*0xFF = 0x1AE5", std::vector<std::uint8_t>(28, 0xFF), 0xBF},
      {"the checksum slot itself is not summed", {0x01, 0x02, 0x77}, (0x03 ^ 0x5A)},
      {"sum wraps modulo 256", {0x80, 0x80, 0x01, 0x00}, (0x01 ^ 0x5A)},
      // The MCU LED section 01 89 00 00 00 00 00 + checksum.
      {"LED strip section", {0x01, 0x89, 0, 0, 0, 0, 0, 0}, 0xD0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sectionChecksum(c.section), c.expected) << c.what;
    auto fixed = c.section;
    setSectionChecksum(fixed);
    EXPECT_TRUE(sectionChecksumValid(fixed)) << c.what;
    // Toggling bit 0 of the first summed byte moves the sum by one, so the slot written just
    // before no longer matches.
    fixed.front() ^= 0x01;
    EXPECT_FALSE(sectionChecksumValid(fixed)) << c.what;
  }
}

TEST(PatchChecksum, KnownAnswersAndText) {
  // 784 code bytes summing to 0x7169 = 113 * 0xFF + 0xDA.
  std::vector<std::uint8_t> code(784, 0);
  for (int i = 0; i < 113; ++i) code[static_cast<std::size_t>(i)] = 0xFF;
  code[113] = 0xDA;
  // 0x7169 XOR 0x015A works byte by byte: 0x71^0x01 = 0x70 and 0x69^0x5A = 0x33, giving 0x7033.
  EXPECT_EQ(patchCodeChecksum(code), 0x7033);

  // Sums beyond 16 bits wrap: 1024 * 0xFF = 0x3FC00 -> 0xFC00 ^ 0x015A.
  EXPECT_EQ(patchCodeChecksum(std::vector<std::uint8_t>(1024, 0xFF)), 0xFC00 ^ 0x015A);

  ConfigImage image;
  // The I2C text comes from PatchHeader bytes 6-7 and the Flash text from FlashHeader bytes 14-15,
  // high byte first.
  image.PatchHeader[6] = 0x0D;
  image.PatchHeader[7] = 0xAA;
  image.FlashHeader[14] = 0x70;
  image.FlashHeader[15] = 0x3b;
  EXPECT_EQ(image.PatCodeCkText(StorageKind::I2C), "0DAA");    // four digits, leading zero kept
  EXPECT_EQ(image.PatCodeCkText(StorageKind::Flash), "703B");  // upper case
}

TEST(PatchChecksum, UsesOnlyTheKindsLength) {
  ConfigImage image;
  image.PatchCode.fill(0);
  image.PatchCode[800] = 0x10;  // beyond the 784 EEPROM bytes
  EXPECT_EQ(image.patchCode(StorageKind::I2C).size(), 784u);
  EXPECT_EQ(image.patchCode(StorageKind::Flash).size(), 1024u);
  // Byte 800 lies outside the 784-byte I2C view, so the sum is zero and only the 0x015A mask
  // remains.
  EXPECT_EQ(patchCodeChecksum(image.patchCode(StorageKind::I2C)), 0x015A);
  EXPECT_EQ(patchCodeChecksum(image.patchCode(StorageKind::Flash)), 0x10 ^ 0x015A);
}

TEST(BitHelpers, SetClearAndTest) {
  struct Case {
    std::uint32_t value;
    int bit;
    bool isSet;
    std::uint32_t set, cleared;
  };
  const Case cases[] = {
      {0x00, 7, false, 0x80, 0x00},
      {0xFF, 0, true, 0xFF, 0xFE},
      {0x30, 4, true, 0x30, 0x20},
      {0x00000000, 31, false, 0x80000000u, 0x00000000},
      {0x80000001u, 31, true, 0x80000001u, 0x00000001},
      // Numbers outside 0..31 name no bit.
      {0x12, 32, false, 0x12, 0x12},
      {0x12, -1, false, 0x12, 0x12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "value " << c.value << " bit " << c.bit);
    EXPECT_EQ(BitIsSet(c.value, c.bit), c.isSet);
    EXPECT_EQ(SetBit(c.value, c.bit), c.set);
    EXPECT_EQ(ClearBit(c.value, c.bit), c.cleared);
  }
  // Report-rate field, bits 5-4 of VendorSection byte 4.
  EXPECT_EQ(bitField(0xBF, 4, 2), 3u);
  // In 0xBF, bits 5-4 are 11. Writing 2 (binary 10) clears bit 4 and leaves 0xAF.
  EXPECT_EQ(withBitField(0xBF, 4, 2, 2), 0xAFu);
  // 0xFF is masked to the two-bit width, giving 3, which lands at bit 4 as 0x30.
  EXPECT_EQ(withBitField(0x00, 4, 2, 0xFF), 0x30u);  // only the field's bits change
}

}  // namespace
}  // namespace quill
