/*
 * Checks the built-in default builders byte by byte against expectations written out by hand. Each
 * section is prefilled with 0xA5 before building. Bytes a builder leaves alone therefore show up
 * as 0xA5, including the checksum slot and, when the kind is unknown, the kind-dependent bytes.
 * The vendor expectation is assembled in address order, and the pieces that vary by storage kind,
 * LED type and package are taken from each case.
 */
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "image/config_image.hpp"
#include "image/section_defaults.hpp"

namespace quill {
namespace {

// "FF 7F 7F" -> bytes.
std::vector<std::uint8_t> hex(const std::string& text) {
  std::vector<std::uint8_t> out;
  std::istringstream in(text);
  std::string pair;
  while (in >> pair) out.push_back(static_cast<std::uint8_t>(std::stoul(pair, nullptr, 16)));
  return out;
}

std::vector<std::uint8_t> repeat(std::uint8_t b, std::size_t n) {
  return std::vector<std::uint8_t>(n, b);
}

constexpr std::uint8_t kPrefill = 0xA5;  // what "left unchanged" must leave behind

// The vendor defaults as the defaults table writes them, fragment by fragment.
struct VendorCase {
  std::optional<StorageKind> kind;
  std::string led;
  int package;
  std::string byte4;  // "" = left unchanged
  // bytes5to7 and byte42 follow the LED type, while bytes40to41 follows the package.
  std::string bytes5to7, byte42, bytes48to56;
  bool coloursUnchanged;
  std::string bytes40to41;
};

std::vector<std::uint8_t> expectedVendor(const VendorCase& c) {
  std::vector<std::uint8_t> v = hex("12 34 56 78");
  v.push_back(c.byte4.empty() ? kPrefill : hex(c.byte4)[0]);
  for (auto b : hex(c.bytes5to7)) v.push_back(b);
  // These 32 fixed bytes fill offsets 8-39.
  for (auto b : hex("AF 20 35 29 10 30 1A 00 00 45 02 EF 10 EF 10 EF 10 FF 10 50 03 01 02 48 96 "
                    "FA 20 1E 02 01 20 00")) {
    v.push_back(b);
  }
  for (auto b : hex(c.bytes40to41)) v.push_back(b);
  for (auto b : hex(c.byte42)) v.push_back(b);
  // These fill offsets 43-47, and the case's own fragment then fills 48-56.
  for (auto b : hex("03 64 98 00 00")) v.push_back(b);
  for (auto b : hex(c.bytes48to56)) v.push_back(b);
  // Ten three-byte colours fill 57-86, then eight CPI colours fill 87-110.
  const auto colours = c.coloursUnchanged
                           ? repeat(kPrefill, 30)
                           : hex("FF 00 00 FF 80 00 FF FF 00 00 FF 00 00 00 FF 00 FF 80 00 FF FF "
                                 "80 00 FF FF 00 FF FF FF FF");
  v.insert(v.end(), colours.begin(), colours.end());
  const auto cpiColours = c.coloursUnchanged
                              ? repeat(kPrefill, 24)
                              : hex("00 FF 00 FF FF 00 FF 80 00 FF 00 00 FF 00 80 FF 00 FF 80 00 "
                                    "FF 00 00 FF");
  v.insert(v.end(), cpiColours.begin(), cpiColours.end());
  // The 16-character text fills 111-126 and nine four-byte combo keys fill 127-162. Byte 163 is
  // the checksum slot, for 164 bytes in all.
  const std::string text = "HID Gaming mouse";
  v.insert(v.end(), text.begin(), text.end());
  auto combos = repeat(0, 36);
  combos[8] = 0x08;  // combo key 3 = 08 01 00 00
  combos[9] = 0x01;
  v.insert(v.end(), combos.begin(), combos.end());
  v.push_back(kPrefill);  // the checksum byte is not the builder's business
  return v;
}

TEST(BuiltInDefaults, VendorSectionByKindLedTypeAndPackage) {
  const std::string rgbBreath = "01 00 80 00 00 64 00 64 08";
  const std::string syncBreath = "00 00 00 FF 00 64 6D 60 08";
  const std::string ntBreath = "00 00 00 FF 00 64 00 64 08";
  const std::vector<VendorCase> cases = {
      {StorageKind::I2C, "RGB", 0, "BF", "FF 7F 7F", "3F", rgbBreath, false, "06 87"},
      {StorageKind::Flash, "Sync", 1, "FF", "3F 7F BF", "05", syncBreath, true, "10 E0"},
      {std::nullopt, "NT", 0, "", "3F 7F CF", "37", ntBreath, false, "06 87"},
      {StorageKind::I2C, "MCULED", 1, "BF", "3F 7F CF", "7F", ntBreath, false, "10 E0"},
      {StorageKind::Flash, "", 0, "FF", "FF 7F 7F", "3F", rgbBreath, false, "06 87"},
      {std::nullopt, "Laser", 1, "", "FF 7F 7F", "3F", rgbBreath, false, "10 E0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("LED type '" + c.led + "', package " + std::to_string(c.package) + ", kind " +
                 (c.kind ? std::string(storageKindText(*c.kind)) : "unknown"));
    ConfigImage::VendorBytes section;
    section.fill(kPrefill);
    DefaultsInputs in{c.kind, c.led, c.package, {0x12, 0x34, 0x56, 0x78}};
    buildDefaultVendorSection(section, in);
    const auto want = expectedVendor(c);
    ASSERT_EQ(want.size(), section.size());
    for (std::size_t i = 0; i < section.size(); ++i) {
      EXPECT_EQ(section[i], want[i]) << "byte " << i;
    }
  }
}

TEST(BuiltInDefaults, UserSectionByLedType) {
  const std::vector<std::pair<std::string, std::uint8_t>> cases = {
      {"Sync", 0x42}, {"NT", 0xF5}, {"MCULED", 0x81}, {"RGB", 0x05}, {"", 0x05}, {"rgb", 0x05}};
  for (const auto& [led, modeByte] : cases) {
    SCOPED_TRACE("LED type '" + led + "'");
    ConfigImage::UserBytes section;
    section.fill(kPrefill);
    buildDefaultUserSection(section, DefaultsInputs{StorageKind::I2C, led, 0, {}});
    std::vector<std::uint8_t> want = {0x00, modeByte, 0x01, 0x01};
    want.resize(27, 0x00);
    want.push_back(kPrefill);
    EXPECT_EQ(std::vector<std::uint8_t>(section.begin(), section.end()), want);
  }
}

TEST(BuiltInDefaults, ProfileAndIdFireRecord) {
  ConfigImage::ProfileBytes profile;
  profile.fill(kPrefill);
  buildDefaultProfileSection(profile);
  // These are the 48 data bytes. Buttons take four bytes each, so button 3 (06 12 00 10) starts at
  // offset 8.
  auto want =
      hex("01 01 00 00 01 08 00 00 06 12 00 10 01 02 00 00 01 10 00 00 02 08 07 00 01 04 00 00 "
          "09 00 00 00 08 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
  want.push_back(kPrefill);
  EXPECT_EQ(std::vector<std::uint8_t>(profile.begin(), profile.end()), want);

  const std::vector<std::pair<std::optional<StorageKind>, std::uint8_t>> kinds = {
      {StorageKind::I2C, 0xE0}, {StorageKind::Flash, 0xF0}, {std::nullopt, kPrefill}};
  for (const auto& [kind, last] : kinds) {
    ConfigImage::IdFireBytes record;
    record.fill(kPrefill);
    buildDefaultIdFireRecord(record, kind);
    auto wantRecord = hex("FF FF 01 00 3C 03 00 78 07 00 C8");
    wantRecord.push_back(last);
    EXPECT_EQ(std::vector<std::uint8_t>(record.begin(), record.end()), wantRecord);
  }
}

TEST(BuiltInDefaults, FlashMacroSlotNames) {
  // Slot numbers start at zero: slot 0 is named Macro1 and slot 31 Macro32. Each character is
  // written as a zero byte followed by its ASCII code.
  const auto first = defaultFlashMacroName(0);
  EXPECT_EQ(std::vector<std::uint8_t>(first.begin(), first.end()),
            hex("00 4D 00 61 00 63 00 72 00 6F 00 31 00 00 00 00"));  // "Macro1"
  const auto last = defaultFlashMacroName(31);
  EXPECT_EQ(std::vector<std::uint8_t>(last.begin(), last.end()),
            hex("00 4D 00 61 00 63 00 72 00 6F 00 33 00 32 00 00"));  // "Macro32"
}

}  // namespace
}  // namespace quill
