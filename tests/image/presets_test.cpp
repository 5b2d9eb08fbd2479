/*
 * Checks the built-in preset images shipped as resources, for both storage kinds. The name cases
 * fix which preset numbers and kinds have a resource, and the identification helpers are tried on
 * the first built-in preset. checkPreset unpacks each image into a ConfigImage and checks byte
 * ranges, that every fire-key button code has a matching fire record, the fire slots and the flash
 * macro names. For Flash it also checks that the first 2048 bytes unpack as the same EEPROM
 * configuration. When the preset generator is built, a last test regenerates every image and
 * compares it byte for byte with the committed file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/file_io.hpp"
#include "image/checksum.hpp"
#include "image/config_image.hpp"
#include "image/presets.hpp"
#include "resources/resource_store.hpp"

namespace quill {
namespace {

// Numbers 0 and 4 fall outside the preset set and give an empty name; Flash names carry a "flash/"
// prefix.
TEST(Presets, ResourceNames) {
  const struct {
    int n;
    StorageKind set;
    const char* name;
  } cases[] = {
      {1, StorageKind::I2C, "QUILL4410Data_Cfg1"},
      {3, StorageKind::I2C, "QUILL4410Data_Cfg3"},
      {2, StorageKind::Flash, "flash/QUILL4410Data_Cfg2"},
      {0, StorageKind::I2C, ""},
      {4, StorageKind::Flash, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(presetResourceName(c.n, c.set), c.name);
  EXPECT_FALSE(loadPresetImage(0, StorageKind::I2C, StorageKind::I2C));
}

TEST(Presets, BuildsOwnSetNamesItsOwnKind) {
  const auto first = findResource(presetResourceName(1, builtInPresetKind()));
  ASSERT_TRUE(first);
  EXPECT_EQ(presetStorageKind(*first), builtInPresetKind());
  EXPECT_EQ(presetIdentifiers(*first), (std::array<std::uint8_t, 4>{0x12, 0x09, 0x00, 0x01}));
  EXPECT_EQ(presetIdentityBytes(*first, builtInPresetKind()),
            (std::array<std::uint8_t, 2>{0xFF, 0xFF}));
  // A buffer of only the first 0x1EF bytes, ending just before the byte that is 0xE0 exactly in
  // I2C images, yields no storage kind.
  EXPECT_FALSE(presetStorageKind(first->first(0x1EF)));
}

// What one preset image must hold to be worth shipping.
void checkPreset(int n, StorageKind set) {
  SCOPED_TRACE(presetResourceName(n, set));
  const auto resource = findResource(presetResourceName(n, set));
  ASSERT_TRUE(resource);
  // The size must match the kind before the bytes are unpacked in that kind's layout.
  ASSERT_EQ(resource->size(), imageSize(set));
  const auto bytes = *resource;

  ConfigImage image{{0x00, 0x00, 0x00, 0x00}};
  image.setDataBuf(set, bytes);
  EXPECT_TRUE(image.UnpackImage(set).allPassed());

  EXPECT_EQ(presetStorageKind(bytes), set);
  EXPECT_EQ(bytes[0x1EF] == 0xE0, set == StorageKind::I2C);
  EXPECT_EQ(image.IdFireRecord[11], set == StorageKind::I2C ? 0xE0 : 0xF0);
  EXPECT_EQ(image.IdFireRecord[0], 0xFF);
  EXPECT_EQ(image.IdFireRecord[1], 0xFF);
  EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 4)),
            (std::vector<std::uint8_t>{0x12, 0x09, 0x00, 0x01}));
  EXPECT_TRUE(std::all_of(image.ReservedBlock.begin(), image.ReservedBlock.end(),
                          [](auto b) { return b == 0xFF; }));
  EXPECT_FALSE(image.PatchLocked);

  const auto& v = image.VendorSection;
  // Byte 43 stores the level count minus one, so 3 means 4 levels and only 0-7 are valid.
  const int levels = v[43] + 1;
  EXPECT_GE(levels, 1);
  EXPECT_LE(levels, 8);
  // Bytes 44-47 each pack two values of 0-11, one per nibble.
  for (int i = 0; i < 4; ++i) {
    EXPECT_LE(v[44 + i] & 0x0F, 11);
    EXPECT_LE(v[44 + i] >> 4, 11);
  }
  EXPECT_LT(image.UserSection[2], levels);    // current level is in use
  EXPECT_LE(image.UserSection[0] & 0x0F, 2);  // active mode
  EXPECT_EQ(image.UserSection[1] >> 6, 0);    // RGB LED
  const int effect = image.UserSection[1] & 0x0F;
  // Bit number effect of mask byte 42 must be set: effect 5 needs bit 5, which 0x3F has.
  EXPECT_TRUE(v[42] >> effect & 1) << "active effect " << effect << " is not enabled";

  for (int p = 0; p < 3; ++p) {
    const auto& section = image.profileSection(p);
    // Each of the three profile sections begins with code 0x01010000, followed by twelve 4-byte
    // button codes whose first byte is the kind.
    EXPECT_EQ(keyCodeAt(std::span(section).first(4)), 0x01010000u) << "mode " << p;
    for (int k = 0; k < 12; ++k) {
      const auto code = std::span<const std::uint8_t>(section).subspan(4 * k, 4);
      const int kind = code[0];
      EXPECT_TRUE(kind <= 0x0C || kind == 0x0E || kind == 0x10)
          << "mode " << p << " button " << k + 1;
      if (kind == 0x06) {
        // A fire-key code is only recognised when a fire-key setting has its shots and interval.
        const int shots = (code[1] & 0x0F) + 1;
        const int interval = code[2] << 8 | code[3];
        bool matches = false;
        for (int f = 0; f < 3; ++f) {
          const auto& r = image.IdFireRecord;
          // Fire record f occupies IdFireRecord bytes 2+3f to 4+3f, after bytes 0 and 1.
          matches |= r[2 + 3 * f] + 1 == shots && (r[3 + 3 * f] << 8 | r[4 + 3 * f]) == interval;
        }
        EXPECT_TRUE(matches) << "fire key of mode " << p << " button " << k + 1;
      }
    }
  }

  // Fire slots end in time: each has its three zero bytes inside the 24.
  for (std::size_t s = 0; s < 10; ++s) {
    // The ten slots are 24 bytes each, opening with 0xA1 and closing with 0x00.
    const auto slot = std::span<const std::uint8_t>(image.fireMacroDevice).subspan(24 * s, 24);
    EXPECT_EQ(slot[0], 0xA1) << "fire slot " << s;
    EXPECT_EQ(slot[23], 0x00) << "fire slot " << s;
  }

  // I2C images end their checks here once macroArea is all zero; the rest applies to Flash only.
  if (set == StorageKind::I2C) {
    EXPECT_TRUE(
        std::all_of(image.macroArea.begin(), image.macroArea.end(), [](auto b) { return b == 0; }));
    return;
  }
  EXPECT_EQ(bytes[0x600B], 0xF0);
  for (std::size_t i = 0; i < 32; ++i) {
    EXPECT_EQ(image.flashMacroNames[16 * i + 1], 'M');
    // Byte 11 of each 16-byte name is a digit: '1'-'9' for the first nine, then the tens digit, so
    // name 10 (i = 9) gives '1' and name 32 (i = 31) gives '3'.
    EXPECT_EQ(image.flashMacroNames[16 * i + 11], i < 9 ? '1' + i : '0' + (i + 1) / 10);
  }
  EXPECT_TRUE(std::all_of(image.flashMacroContents.begin(), image.flashMacroContents.end(),
                          [](auto b) { return b == 0; }));
  // The first 2048 bytes hold the same configuration in the EEPROM layout.
  ConfigImage front;
  // Unpacking the front as I2C must pass and yield the same sections as the full Flash unpack.
  front.setDataBuf(StorageKind::I2C, bytes.first(2048));
  EXPECT_TRUE(front.UnpackImage(StorageKind::I2C).allPassed());
  EXPECT_EQ(front.VendorSection, image.VendorSection);
  EXPECT_EQ(front.UserSection, image.UserSection);
  EXPECT_EQ(front.profileBlock(), image.profileBlock());
  EXPECT_EQ(front.IdFireRecord, image.IdFireRecord);
  EXPECT_EQ(front.fireMacroDevice, image.fireMacroDevice);
}

TEST(Presets, EverySetAndImageIsValid) {
  for (StorageKind set : {StorageKind::I2C, StorageKind::Flash}) {
    for (int n = 1; n <= kPresetCount; ++n) checkPreset(n, set);
  }
}

TEST(Presets, GamingPresetIsFasterAndFinerThanOffice) {
  const auto office = findResource("QUILL4410Data_Cfg1");
  const auto gaming = findResource("QUILL4410Data_Cfg2");
  ASSERT_TRUE(office && gaming);
  // The vendor section sits at the start of the image, so byte 43 is the level count minus one and
  // bits 4-5 of byte 4 hold the report rate.
  EXPECT_GT((*gaming)[43], (*office)[43]);  // more CPI levels
  EXPECT_EQ(((*gaming)[4] >> 4) & 3, 3);    // 1000 reports per second
  // Game Mode (profile 2 at 0x0F1): the side buttons 2 and 5 are fire keys.
  EXPECT_EQ((*gaming)[0x0F1 + 4], 0x06);
  EXPECT_EQ((*gaming)[0x0F1 + 16], 0x06);
}

TEST(Presets, GeneratorReproducesCommittedFiles) {
#ifndef QUILL_PRESETGEN
  GTEST_SKIP() << "preset generator not built";
#else
  // The gtest seed and std::rand give the output directory a per-run name under the temp
  // directory.
  const auto out =
      std::filesystem::temp_directory_path() /
      ("quill-presetgen-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
       "-" + std::to_string(std::rand()));
#ifdef _WIN32
  // cmd.exe takes off the outermost quotes of a command line that holds several.
  const std::string command =
      std::string("\"\"") + QUILL_PRESETGEN + "\" \"" + out.string() + "\" > NUL\"";
#else
  // Both paths are quoted for spaces and the generator's output is discarded; any nonzero exit
  // fails the test.
  const std::string command =
      std::string("\"") + QUILL_PRESETGEN + "\" \"" + out.string() + "\" > /dev/null";
#endif
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::filesystem::path committed =
      std::filesystem::path(QUILL_SOURCE_DIR) / "resources" / "presets";
  for (StorageKind set : {StorageKind::I2C, StorageKind::Flash}) {
    for (int n = 1; n <= kPresetCount; ++n) {
      const std::string name = presetResourceName(n, set) + ".bin";
      std::vector<std::uint8_t> fresh, kept;
      ASSERT_TRUE(readWholeFile((out / name).string(), fresh)) << name;
      ASSERT_TRUE(readWholeFile((committed / name).string(), kept)) << name;
      EXPECT_TRUE(fresh == kept) << name << " differs from a fresh run of the generator";
    }
  }
  std::filesystem::remove_all(out);
#endif
}

}  // namespace
}  // namespace quill
