/*
 * Checks that ConfigImage unpacks a raw device image into its sections and blocks and packs them
 * back to the same addresses. It also checks that any checked section whose checksum fails is
 * rebuilt from built-in defaults. The block tables give each kind's address map. saneImage makes
 * fixed noise with valid checksums for the vendor, user and three profile sections, so unpacking
 * passes unless a test spoils a section. Most tests run once per storage kind through ImageTest,
 * whose defaults supply the identifiers and LED type used in rebuilding. Separate tests cover
 * preset loading across forms, the patch lock flag, short files and the Flash profile page layout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "image/checksum.hpp"
#include "image/config_image.hpp"
#include "image/presets.hpp"
#include "resources/resource_store.hpp"

namespace quill {
namespace {

struct Block {
  const char* name;
  std::size_t address, length;
};

// Every block each kind's image holds, at its device address.
const std::vector<Block> kEepromBlocks = {
    {"VendorSection", 0x000, 164}, {"UserSection", 0x0A4, 28},  {"profiles", 0x0C0, 147},
    {"ReservedBlock", 0x153, 41},  {"IdFireRecord", 0x1E4, 12}, {"macro area", 0x1F0, 512},
    {"PatchHeader", 0x3F0, 16},    {"PatchCode", 0x400, 784},   {"fire-macro block", 0x710, 240},
};
// The Flash blocks are spread over separate pages with gaps between them, and the pack test
// requires every gap byte to stay zero.
const std::vector<Block> kFlashBlocks = {
    {"VendorSection", 0x0000, 164},    {"FlashHeader", 0x1000, 24},
    {"profiles", 0x1018, 147},         {"ReservedBlock", 0x10AB, 41},
    {"UserSection", 0x2000, 28},       {"macro names", 0x3000, 512},
    {"macro contents", 0x4000, 8192},  {"IdFireRecord", 0x6000, 12},
    {"fire-macro block", 0x7000, 240}, {"PatchCode", 0xC000, 1024},
};

const std::vector<Block>& blocksOf(StorageKind kind) {
  return kind == StorageKind::I2C ? kEepromBlocks : kFlashBlocks;
}

// Returns the three profile addresses, 49 bytes apart (0xC0, 0xF1, 0x122 for I2C). The vendor and
// user section addresses come back through the out parameters.
std::vector<std::size_t> checkedAddresses(StorageKind kind, std::size_t& vendor,
                                          std::size_t& user) {
  vendor = 0;
  user = kind == StorageKind::I2C ? 0x0A4 : 0x2000;
  return kind == StorageKind::I2C ? std::vector<std::size_t>{0x0C0, 0x0F1, 0x122}
                                  : std::vector<std::size_t>{0x1018, 0x1049, 0x107A};
}

std::span<std::uint8_t> at(std::span<std::uint8_t> buf, std::size_t address, std::size_t n) {
  return buf.subspan(address, n);
}

// A whole image of noise whose checked sections carry valid checksums.
std::vector<std::uint8_t> saneImage(StorageKind kind, std::uint32_t seed = 12345) {
  std::vector<std::uint8_t> image(imageSize(kind));
  for (auto& b : image) {
    // Each step of the linear congruential generator yields one byte, taken from bits 16-23 of the
    // state, so a given seed always gives the same image.
    seed = seed * 1103515245u + 12345u;
    b = static_cast<std::uint8_t>(seed >> 16);
  }
  std::size_t vendor, user;
  const auto profiles = checkedAddresses(kind, vendor, user);
  // The vendor section is 164 bytes, the user section 28 and each profile 49, and each keeps its
  // checksum in its last byte.
  setSectionChecksum(at(image, vendor, 164));
  setSectionChecksum(at(image, user, 28));
  for (auto p : profiles) setSectionChecksum(at(image, p, 49));
  return image;
}

class ImageTest : public testing::TestWithParam<StorageKind> {
 protected:
  // The identifiers 12 09 00 01 are what a rebuilt vendor section carries, as the vendor and
  // restore tests check.
  ConfigImage image{{0x12, 0x09, 0x00, 0x01}};
  StorageKind kind() const { return GetParam(); }
  // The defaults must name the kind and LED type before unpacking, since rebuilt sections take
  // their contents from them.
  void SetUp() override {
    image.defaults.storageKind = kind();
    image.defaults.ledType = "RGB";
  }
  std::span<std::uint8_t> buf() { return image.DataBuf(kind()); }
};

TEST_P(ImageTest, UnpackThenPackGivesBackEveryBlockByteForByte) {
  const auto original = saneImage(kind());
  image.setDataBuf(kind(), original);
  const SectionChecks checks = image.UnpackImage(kind());
  EXPECT_TRUE(checks.allPassed());
  EXPECT_TRUE(checks.rebuilt().empty());

  // Zeroing the buffer first makes any byte that pack does not write show up as zero.
  std::fill(buf().begin(), buf().end(), 0x00);
  image.PackImage(kind());
  std::vector<bool> mapped(original.size(), false);
  for (const auto& block : blocksOf(kind())) {
    for (std::size_t i = block.address; i < block.address + block.length; ++i) {
      ASSERT_EQ(buf()[i], original[i]) << block.name << " at 0x" << std::hex << i;
      mapped[i] = true;
    }
  }
  // Pack writes nothing outside the blocks.
  for (std::size_t i = 0; i < mapped.size(); ++i) {
    if (!mapped[i]) {
      ASSERT_EQ(buf()[i], 0x00) << "unmapped byte 0x" << std::hex << i;
    }
  }
}

TEST_P(ImageTest, DamagedSectionsAreRebuiltButRawBlocksSurvive) {
  auto original = saneImage(kind(), 777);
  std::size_t vendor, user;
  const auto profiles = checkedAddresses(kind(), vendor, user);
  // Byte 5 is a data byte, so the stored checksum no longer matches. profiles[1] + 48 is profile
  // 2's own checksum slot.
  original[user + 5] ^= 0x40;          // user checksum now wrong
  original[profiles[1] + 48] ^= 0x01;  // profile 2 checksum byte wrong
  image.setDataBuf(kind(), original);
  const SectionChecks checks = image.UnpackImage(kind());
  EXPECT_TRUE(checks.passedCheck(CheckedSection::Vendor));
  EXPECT_TRUE(checks.passedCheck(CheckedSection::Profile1));
  EXPECT_TRUE(checks.passedCheck(CheckedSection::Profile3));
  // Rebuilt names come in unpack order, the user section before the profiles.
  EXPECT_EQ(checks.rebuilt(), (std::vector<std::string_view>{"UserSection", "Profile2Section"}));
  EXPECT_TRUE(sectionChecksumValid(image.UserSection));
  EXPECT_TRUE(sectionChecksumValid(image.Profile2Section));
  // Default profile buttons take four bytes each, so button 3 begins at offset 8.
  EXPECT_EQ(image.Profile2Section[8], 0x06);  // default button 3: 06 12 00 10

  image.PackImage(kind());
  for (const auto& block : blocksOf(kind())) {
    const std::string name = block.name;
    // Skips the two rebuilt areas. Every other block, including the intact vendor section and the
    // raw blocks, must pack back exactly as read.
    if (name == "UserSection" || name == "profiles") continue;
    EXPECT_TRUE(std::equal(buf().begin() + block.address,
                           buf().begin() + block.address + block.length,
                           original.begin() + block.address))
        << name;
  }
}

TEST_P(ImageTest, WrongVendorChecksumReplacesTheWholeSectionWithIdentifiers) {
  auto original = saneImage(kind(), 99);
  original[0] = 0xAB;  // identifiers of some other mouse, checksum made valid, then spoiled
  original[1] = 0xCD;
  setSectionChecksum(at(original, 0, 164));
  // Spoiling the slot after making it valid means the section fails only on its checksum, yet the
  // AB CD identifiers are dropped along with everything else.
  original[163] ^= 0xFF;
  image.defaults.ledType = "NT";
  image.setDataBuf(kind(), original);
  const SectionChecks checks = image.UnpackImage(kind());
  EXPECT_EQ(checks.rebuilt(), (std::vector<std::string_view>{"VendorSection"}));

  ConfigImage::VendorBytes want{};
  buildDefaultVendorSection(want, image.defaults);
  setSectionChecksum(want);
  // The whole section equals a fresh default build with its checksum set, so none of the bytes
  // read from the image survive.
  EXPECT_EQ(image.VendorSection, want);
  EXPECT_EQ(image.VendorSection[0], 0x12);
  EXPECT_EQ(image.VendorSection[1], 0x09);
  EXPECT_EQ(image.VendorSection[42], 0x37);  // NT effect mask: the LED type as it stood
  // Byte 4 depends on the kind: 0xBF for I2C and 0xFF for Flash.
  EXPECT_EQ(image.VendorSection[4], kind() == StorageKind::I2C ? 0xBF : 0xFF);
}

TEST_P(ImageTest, UserSectionOfAllFfIsRebuilt) {
  auto original = saneImage(kind(), 5);
  std::size_t vendor, user;
  checkedAddresses(kind(), vendor, user);
  // The 27 data bytes of 0xFF sum to 0x1AE5, giving checksum 0xBF, which differs from the stored
  // 0xFF.
  std::fill_n(original.begin() + static_cast<std::ptrdiff_t>(user), 28, 0xFF);
  image.setDataBuf(kind(), original);
  const SectionChecks checks = image.UnpackImage(kind());
  EXPECT_EQ(checks.rebuilt(), (std::vector<std::string_view>{"UserSection"}));
  std::vector<std::uint8_t> want = {0x00, 0x05, 0x01, 0x01};
  want.resize(27, 0x00);
  // sectionChecksum skips the last byte, so the four-byte prefix 00 05 01 01 gives the same sum as
  // 27 data bytes whose remaining bytes are zero.
  want.push_back(sectionChecksum(std::vector<std::uint8_t>{0x00, 0x05, 0x01, 0x01, 0x00}));
  EXPECT_EQ(std::vector<std::uint8_t>(image.UserSection.begin(), image.UserSection.end()), want);
}

TEST_P(ImageTest, RestoreDefaultsRebuildsSectionsAndEmptiesMacros) {
  image.setDataBuf(kind(), saneImage(kind(), 4242));
  image.UnpackImage(kind());
  const auto before = std::vector<std::uint8_t>(buf().begin(), buf().end());
  // Copy of the device-side fire-macro bytes, taken before restoring.
  const auto fireDevice = image.fireMacroDevice;

  image.RestoreDefaults(kind());

  std::size_t vendor, user;
  const auto profiles = checkedAddresses(kind(), vendor, user);
  EXPECT_TRUE(sectionChecksumValid(at(buf(), vendor, 164)));
  EXPECT_TRUE(sectionChecksumValid(at(buf(), user, 28)));
  for (auto p : profiles) {
    EXPECT_TRUE(sectionChecksumValid(at(buf(), p, 49)));
    // Every profile is rebuilt from the same defaults, so each starts 01 01.
    EXPECT_EQ(buf()[p], 0x01);
    EXPECT_EQ(buf()[p + 1], 0x01);  // button 1 = Left Key
  }
  // Bytes 0 and 3 come from the identifiers 12 09 00 01 given at construction.
  EXPECT_EQ(buf()[0], 0x12);
  EXPECT_EQ(buf()[3], 0x01);
  const std::size_t fire = kind() == StorageKind::I2C ? 0x1E4 : 0x6000;
  EXPECT_EQ(buf()[fire], 0xFF);
  // The last record byte is the kind byte: 0xE0 for I2C and 0xF0 for Flash.
  EXPECT_EQ(buf()[fire + 11], kind() == StorageKind::I2C ? 0xE0 : 0xF0);

  // The working fire slots are cleared; the block in the image is the device copy, unchanged.
  EXPECT_TRUE(std::all_of(image.fireMacroSlots.begin(), image.fireMacroSlots.end(),
                          [](auto b) { return b == 0; }));
  const std::size_t fireBlock = kind() == StorageKind::I2C ? 0x710 : 0x7000;
  EXPECT_TRUE(std::equal(fireDevice.begin(), fireDevice.end(), buf().begin() + fireBlock));

  auto unchanged = [&](std::size_t address, std::size_t n, const char* what) {
    EXPECT_TRUE(
        std::equal(before.begin() + address, before.begin() + address + n, buf().begin() + address))
        << what;
  };
  auto zero = [&](std::size_t address, std::size_t n, const char* what) {
    EXPECT_TRUE(std::all_of(buf().begin() + address, buf().begin() + address + n, [](auto b) {
      return b == 0;
    })) << what;
  };
  if (kind() == StorageKind::I2C) {
    zero(0x1F0, 512, "macro area");
    unchanged(0x153, 41, "ReservedBlock");
    unchanged(0x3F0, 16, "PatchHeader");
    unchanged(0x400, 784, "PatchCode");
  } else {
    // Each Flash macro-name slot is 16 bytes holding eight big-endian UTF-16 characters. Each
    // character is a zero high byte followed by the ASCII letter, and the slot is zero-padded
    // after the name.
    for (std::size_t i = 0; i < 32; ++i) {
      const std::string name = "Macro" + std::to_string(i + 1);
      for (std::size_t c = 0; c < 8; ++c) {
        const std::uint8_t want = c < name.size() ? static_cast<std::uint8_t>(name[c]) : 0;
        ASSERT_EQ(buf()[0x3000 + 16 * i + 2 * c], 0x00) << name;
        ASSERT_EQ(buf()[0x3000 + 16 * i + 2 * c + 1], want) << name;
      }
    }
    zero(0x4000, 8192, "macro contents");
    unchanged(0x10AB, 41, "ReservedBlock");
    unchanged(0x1000, 24, "FlashHeader");
    unchanged(0xC000, 1024, "PatchCode");
  }
}

INSTANTIATE_TEST_SUITE_P(BothKinds, ImageTest,
                         testing::Values(StorageKind::I2C, StorageKind::Flash),
                         [](const auto& info) { return std::string(storageKindText(info.param)); });

TEST(ConfigImage, FlashFormOfEepromPresetsRebuildsSectionsBeyondTheFirst2048Bytes) {
  ConfigImage image{{0x12, 0x09, 0x00, 0x01}};
  image.defaults.storageKind = StorageKind::Flash;
  image.defaults.ledType = "RGB";
  // Loads EEPROM-form presets into a Flash-sized buffer: the 2048 resource bytes come first and
  // zeros fill the rest.
  ASSERT_TRUE(image.LoadPresetImages(StorageKind::Flash, StorageKind::I2C));
  const auto resource = findResource("QUILL4410Data_Cfg1");
  ASSERT_TRUE(resource);
  const auto preset = image.presetImage(1);
  ASSERT_EQ(preset.size(), 65536u);
  EXPECT_TRUE(std::equal(resource->begin(), resource->end(), preset.begin()));
  EXPECT_TRUE(std::all_of(preset.begin() + 2048, preset.end(), [](auto b) { return b == 0; }));

  image.setDataBuf(StorageKind::Flash, preset);
  const SectionChecks checks = image.UnpackImage(StorageKind::Flash);
  // The vendor section at 0 lies inside the copied 2048 bytes and passes. The user section at
  // 0x2000 and the profiles at 0x1018 fall in the zero fill, where the slot holds 0 instead of the
  // 0x5A a zero sum needs, so all four are rebuilt.
  EXPECT_EQ(checks.rebuilt(),
            (std::vector<std::string_view>{"UserSection", "Profile1Section", "Profile2Section",
                                           "Profile3Section"}));
  EXPECT_TRUE(
      std::equal(image.VendorSection.begin(), image.VendorSection.end(), resource->begin()));
  EXPECT_EQ(image.UserSection[1], 0x05);  // RGB default LED mode
  // FlashHeader byte 0, at 0x1000, is zero here, and only 0x80 sets the lock.
  EXPECT_FALSE(image.PatchLocked);

  // The other way: the first 2048 bytes of a Flash preset in EEPROM form.
  ASSERT_TRUE(image.LoadPresetImages(StorageKind::I2C, StorageKind::Flash));
  EXPECT_EQ(image.presetImage(3).size(), 2048u);
  EXPECT_EQ(image.presetForm(), StorageKind::I2C);
  // Presets are numbered 1 to 3, and an index outside that range gives an empty image.
  EXPECT_TRUE(image.presetImage(0).empty());
  EXPECT_TRUE(image.presetImage(4).empty());
}

TEST(ConfigImage, PatchLockedFollowsFlashHeaderByte0) {
  for (auto [byte0, locked] :
       {std::pair{0x80, true}, {0x00, false}, {0xFF, false}, {0x81, false}}) {
    ConfigImage image;
    auto original = saneImage(StorageKind::Flash);
    original[0x1000] = static_cast<std::uint8_t>(byte0);
    image.setDataBuf(StorageKind::Flash, original);
    image.UnpackImage(StorageKind::Flash);
    EXPECT_EQ(image.PatchLocked, locked) << "byte 0 = " << byte0;
  }
}

TEST(ConfigImage, ShortFileFillsDataBufOnlyAsFarAsItGoes) {
  ConfigImage image;
  // buf views the image's own storage, so later writes by setDataBuf show through it.
  auto buf = image.DataBuf(StorageKind::I2C);
  std::fill(buf.begin(), buf.end(), 0x77);
  const std::vector<std::uint8_t> file(1024, 0x11);
  // setDataBuf copies min(file size, image size) bytes and returns that count, leaving the rest of
  // the buffer as it was.
  EXPECT_EQ(image.setDataBuf(StorageKind::I2C, file), 1024u);
  EXPECT_EQ(buf[1023], 0x11);
  EXPECT_EQ(buf[1024], 0x77);
  // Too long: cut at the image size.
  EXPECT_EQ(image.setDataBuf(StorageKind::I2C, std::vector<std::uint8_t>(5000, 1)), 2048u);
}

TEST(ConfigImage, FlashProfilePageLayout) {
  ConfigImage image;
  image.FlashHeader.fill(0xAA);
  image.Profile1Section.fill(0x01);
  image.Profile2Section.fill(0x02);
  image.Profile3Section.fill(0x03);
  image.ReservedBlock.fill(0xEE);
  // Page layout: 24 header bytes, three 49-byte profiles at offsets 24, 73 and 122, the 41-byte
  // reserved block at 171, and zeros from 212 on.
  const auto page = image.flashProfilePage();
  EXPECT_EQ(page[0], 0xAA);
  EXPECT_EQ(page[23], 0xAA);
  EXPECT_EQ(page[24], 0x01);
  EXPECT_EQ(page[24 + 49], 0x02);
  EXPECT_EQ(page[24 + 98], 0x03);
  EXPECT_EQ(page[170], 0x03);
  EXPECT_EQ(page[171], 0xEE);
  EXPECT_EQ(page[211], 0xEE);
  EXPECT_TRUE(std::all_of(page.begin() + 212, page.end(), [](auto b) { return b == 0; }));
}

}  // namespace
}  // namespace quill
