/*
 * Checks that decodeImage turns an image's bytes into named field values. The fixture fills an I2C
 * image with built-in defaults for an RGB mouse with identifiers 12 09 00 0A. Tests then overwrite
 * a few bytes whose decoding is easy to get wrong. decode flattens the result into a map keyed by
 * section and field, and the expected values are read off the defaults tables and the overwritten
 * bytes.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "image/checksum.hpp"
#include "image/config_image.hpp"
#include "image/image_decoder.hpp"

namespace quill {
namespace {

using Rows = std::map<std::string, std::string>;  // "Section.Field" -> value

Rows decode(const ConfigImage& image, StorageKind kind) {
  Rows rows;
  for (const auto& f : decodeImage(image, kind)) {
    // A key already present makes emplace return false, so a field decoded twice fails the test.
    const bool fresh = rows.emplace(f.section + "." + f.field, f.value).second;
    EXPECT_TRUE(fresh) << "field listed twice: " << f.section << "." << f.field;
  }
  return rows;
}

// The built-in defaults, with a few fields set to values whose decoding is easy to get wrong.
class DecoderTest : public testing::Test {
 protected:
  void SetUp() override {
    image.defaults = {StorageKind::I2C, "RGB", 0, {0x12, 0x09, 0x00, 0x0A}};
    image.RestoreDefaults(StorageKind::I2C);
  }
  ConfigImage image;
};

TEST_F(DecoderTest, DefaultsDecodeToTheirMeaning) {
  // Low nibble 2 selects Third Mode, and high nibble 9 selects the tenth colour.
  image.UserSection[0] = 0x92;     // colour 9 -> Col10, Third Mode
  image.UserSection[7] = 0x80;     // X offset 1 = -128
  image.UserSection[26] = 0x7F;    // Y offset 10 = 127
  // In 0xBC, low nibble 0xC goes to level 7 and high nibble 0xB to level 8.
  image.VendorSection[47] = 0xBC;  // level 7 position 12 (not in the list), level 8 6400
  image.PatchHeader[6] = 0x0D;
  image.PatchHeader[7] = 0xAA;
  const Rows rows = decode(image, StorageKind::I2C);
  // The default vendor bytes 4-7 are BF FF 7F 7F. CPI positions are packed two per byte from
  // offset 44, low nibble first, and the breath limits at 48-51 read high byte first.
  const std::map<std::string, std::string> want = {
      {"VendorSection.VID", "1209"},
      {"VendorSection.PID", "000A"},
      {"VendorSection.ICType", "2"},         // 0xBF bits 7-6
      {"VendorSection.ReportRate", "1000"},  // 0xBF bits 5-4 = 3
      {"VendorSection.SensorEnhance", "1"},
      {"VendorSection.Package", "1"},   // 0xFF bit 7
      {"VendorSection.LEDCtrl0", "0"},  // 0x7F bit 7
      {"VendorSection.LEDModeFuse", "3"},
      {"VendorSection.Avg_lb_lq", "20"},      // byte 9
      {"VendorSection.Misc_G8CorBit", "00"},  // byte 39
      {"VendorSection.LEDInit0", "06"},
      {"VendorSection.LEDEffectMask", "3F"},
      {"VendorSection.CPILevels", "4"},
      {"VendorSection.CPI1", "1000"},  // 0x64: level 1 low nibble 4
      {"VendorSection.CPI2", "1600"},  // high nibble 6
      {"VendorSection.CPI3", "2400"},  // 0x98: 8
      {"VendorSection.CPI4", "3200"},  // 9
      {"VendorSection.CPI7", "invalid position 12"},
      {"VendorSection.CPI8", "6400"},
      {"VendorSection.Lower", "256"},    // 01 00
      {"VendorSection.Upper", "32768"},  // 80 00
      {"VendorSection.UpperTime", "100"},
      {"VendorSection.StepTime", "8"},
      {"VendorSection.Col2", "FF8000"},
      {"VendorSection.Col10", "FFFFFF"},
      {"VendorSection.CPI5Color", "FF0080"},
      {"VendorSection.USBDesc", "HID Gaming mouse"},
      {"VendorSection.Combo3", "08010000"},
      {"VendorSection.Combo9", "00000000"},
      {"UserSection.Profile", "Third Mode"},
      {"UserSection.ProfileColor", "Col10"},
      {"UserSection.LEDType", "RGB"},
      {"UserSection.LEDEffect", "5"},
      {"UserSection.CurrentCPI", "CPI2"},
      {"UserSection.XOffset1", "-128"},
      {"UserSection.YOffset10", "127"},
      {"Profile2Section.Button3", "06120010"},
      {"Profile3Section.Button6", "02080700"},
      {"IdFireRecord.VendorID", "255"},
      {"IdFireRecord.Fire1Count", "2"},
      {"IdFireRecord.Fire2Time", "120"},
      {"IdFireRecord.Fire3Count", "8"},
      {"IdFireRecord.StorageKind", "E0 (I2C)"},
      {"Patch.PatCodeCk", "0DAA"},
  };
  // Only the listed fields are checked; other rows may hold any value.
  for (const auto& [key, value] : want) {
    const auto it = rows.find(key);
    ASSERT_NE(it, rows.end()) << key;
    EXPECT_EQ(it->second, value) << key;
  }
  EXPECT_EQ(rows.count("Patch.PatchLocked"), 0u);  // a Flash-only field
  // The checksum prints as two hex digits whatever its value.
  EXPECT_EQ(rows.at("VendorSection.Checksum").size(), 2u);
}

TEST_F(DecoderTest, LedModeByteAndOddTexts) {
  struct Case {
    std::uint8_t mode;
    const char* type;
    const char* count;  // "" = no count row
    const char* effect;
  } cases[] = {
      {0x93, "NT", "2", "3"},  {0xC2, "NT", "5", "2"}, {0x85, "MCULED", "", "5"},
      {0x42, "Sync", "", "2"}, {0x05, "RGB", "", "5"},
  };
  for (const auto& c : cases) {
    // In every case the low nibble of the mode byte gives the effect, the high bits pick the LED
    // type, and only NT rows carry a count.
    image.UserSection[1] = c.mode;
    // Decoded as Flash, so a PatchLocked row can appear below.
    const Rows rows = decode(image, StorageKind::Flash);
    EXPECT_EQ(rows.at("UserSection.LEDType"), c.type) << int(c.mode);
    EXPECT_EQ(rows.count("UserSection.LEDCount") ? rows.at("UserSection.LEDCount") : "", c.count);
    EXPECT_EQ(rows.at("UserSection.LEDEffect"), c.effect);
  }
  // Bytes that are not printable are shown escaped; the text ends at the first zero.
  const std::uint8_t text[] = {'A', 0x07, 'B', 0x00, 'C'};
  // Offset 111 is where the USB description text starts.
  std::copy(std::begin(text), std::end(text), image.VendorSection.begin() + 111);
  // 0xC5 gives profile 5 and colour 12, both out of range.
  image.UserSection[0] = 0xC5;
  image.IdFireRecord[11] = 0x12;
  // The PatchLocked row exists only for Flash and reads "yes" when the flag is set.
  image.PatchLocked = true;
  const Rows rows = decode(image, StorageKind::Flash);
  EXPECT_EQ(rows.at("VendorSection.USBDesc"), "A\\x07B");
  EXPECT_EQ(rows.at("UserSection.Profile"), "invalid (5)");
  EXPECT_EQ(rows.at("UserSection.ProfileColor"), "invalid (12)");
  EXPECT_EQ(rows.at("IdFireRecord.StorageKind"), "12 (unknown)");
  EXPECT_EQ(rows.at("Patch.PatchLocked"), "yes");
}

}  // namespace
}  // namespace quill
