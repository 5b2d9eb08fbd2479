// Live writes keep the image's working copy in step with the mouse.
#include "image/live_settings.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/checksum.hpp"

namespace quill {
namespace {

/// Records live writes as "address=values"; memory blocks are accepted.
struct RecordingPort : DevicePort {
  // Each live write lands here as one formatted string in call order, so the tests compare whole
  // sequences.
  std::vector<std::string> writes;
  // The bytes readSettings hands back as the mouse's live user section; a test sets single offsets
  // such as user::kProfile before reading.
  std::array<std::uint8_t, kUserSectionSize> liveUser{};
  // When set, readSettings returns {true, 1} without filling the buffer, which the profile test
  // treats as a user section that did not arrive.
  bool refuseUserRead = false;

  BlockResult readMemory(std::uint16_t, std::span<std::uint8_t>, bool) override {
    return {true, 0};
  }
  BlockResult writeMemory(std::uint16_t address, std::span<const std::uint8_t> data) override {
    writes.push_back("mem " + std::to_string(address) + "+" + std::to_string(data.size()));
    return {true, 0};
  }
  // Only the first value byte and the count are recorded, so "43=3/1" reads as one byte of 3 at
  // address 43.
  bool writeSetting(std::uint8_t a, std::uint8_t b0, std::uint8_t, std::uint8_t,
                    std::uint8_t count) override {
    writes.push_back(std::to_string(a) + "=" + std::to_string(b0) + "/" + std::to_string(count));
    return true;
  }
  // All four bytes are recorded in decimal: {0x07, 0xD0, 0x50, 0x18} becomes "131=7,208,80,24".
  bool writeSetting4(std::uint8_t a, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2,
                     std::uint8_t b3) override {
    writes.push_back(std::to_string(a) + "=" + std::to_string(b0) + "," + std::to_string(b1) + "," +
                     std::to_string(b2) + "," + std::to_string(b3));
    return true;
  }
  // Block writes record only the start and the length, as in "block 0+164".
  bool writeSettingBlock(std::uint8_t a, std::span<const std::uint8_t> data) override {
    writes.push_back("block " + std::to_string(a) + "+" + std::to_string(data.size()));
    return true;
  }
  BlockResult readSettings(std::uint16_t, std::span<std::uint8_t> buffer) override {
    if (refuseUserRead) return {true, 1};
    // Copies the whole kUserSectionSize array, so the buffer must be at least that long.
    std::copy(liveUser.begin(), liveUser.end(), buffer.begin());
    return {true, 0};
  }
  bool writeXData(std::uint16_t a, std::uint8_t value) override {
    writes.push_back("xdata " + std::to_string(a) + "=" + std::to_string(value));
    return true;
  }
};

bool vendorChecksumHolds(const ConfigImage& image) {
  return sectionChecksumValid(image.VendorSection);
}

// The expected strings show where each constant lands: kCpiSteps at 43, kComboKeys + 4 at 131 and
// kCurrentCpi at 166, and the same bytes must appear in the working copy.
TEST(LiveSettings, EveryLiveWriteIsAlsoInTheWorkingCopy) {
  RecordingPort port;
  ConfigImage image;
  LiveSettings live(port, image);
  EXPECT_TRUE(live.writeVendorByte(vendor::kCpiSteps, 3));
  EXPECT_TRUE(live.writeVendorCode(vendor::kComboKeys + 4, {0x07, 0xD0, 0x50, 0x18}));
  EXPECT_TRUE(live.writeUserByte(user::kCurrentCpi, 5));
  EXPECT_EQ(port.writes, (std::vector<std::string>{"43=3/1", "131=7,208,80,24", "166=5/1"}));
  EXPECT_EQ(image.VendorSection[vendor::kCpiSteps], 3);
  EXPECT_EQ(image.VendorSection[vendor::kComboKeys + 4], 0x07);
  EXPECT_EQ(image.VendorSection[vendor::kComboKeys + 7], 0x18);
  EXPECT_TRUE(vendorChecksumHolds(image)) << "a later whole-section write sends a valid section";
  EXPECT_EQ(image.UserSection[user::kCurrentCpi], 5);

  // A whole-section write sends what was written live, not an older value.
  port.writes.clear();
  // writeVendorSection sends the working vendor section as one block from offset 0, 164 bytes
  // long.
  EXPECT_TRUE(live.writeVendorSection());
  EXPECT_EQ(port.writes, (std::vector<std::string>{"block 0+164"}));
}

TEST(LiveSettings, OffsetsOutsideTheSectionsAndTheirChecksumsAreRefused) {
  RecordingPort port;
  ConfigImage image;
  LiveSettings live(port, image);
  EXPECT_FALSE(live.writeVendorByte(vendor::kChecksum, 1));
  // Four bytes starting three below the checksum would cover it, so this write is refused too.
  EXPECT_FALSE(live.writeVendorCode(vendor::kChecksum - 3, {1, 2, 3, 4}));
  EXPECT_FALSE(live.writeUserByte(user::kChecksum, 1));
  EXPECT_TRUE(port.writes.empty());
}

// With the second argument true, the button effect (5), then 15 and 0, then the game offset (24)
// go to 167-170 before the profile byte 0xF1 (241) lands at 164; with false only the profile byte
// goes out.
TEST(LiveSettings, TheProfileSelectionGoesOutInOrder) {
  RecordingPort port;
  ConfigImage image;
  LiveSettings live(port, image);
  ProfileSelection game{.buttonEffect = 5, .gameMode = true, .gameOffset = 24, .profileByte = 0xF1};
  EXPECT_TRUE(live.selectProfile(game, true));
  EXPECT_EQ(port.writes,
            (std::vector<std::string>{"167=5/1", "168=15/1", "169=0/1", "170=24/1", "164=241/1"}));
  port.writes.clear();
  EXPECT_TRUE(live.selectProfile(game, false));
  EXPECT_EQ(port.writes, (std::vector<std::string>{"164=241/1"}));
}

TEST(ProfileStore, ReadsTheLiveUserSectionBackAndReselectsTheActiveProfile) {
  for (StorageKind kind : {StorageKind::I2C, StorageKind::Flash}) {
    RecordingPort port;
    ConfigImage image;
    LiveSettings live(port, image);
    ImageIo io(port, image, live);
    port.liveUser[user::kProfile] = 0x42;
    EXPECT_TRUE(io.saveProfiles(kind, true));
    // Profiles and fire settings go to kind-dependent memory: 147 bytes at 192 and 12 at 484 for
    // I2C, 256 bytes at 4096 and 12 at 24576 for Flash; a write of 15 to 164 then precedes the
    // reselection with the read-back 0x42 (66).
    const std::string profiles = kind == StorageKind::I2C ? "mem 192+147" : "mem 4096+256";
    const std::string fire = kind == StorageKind::I2C ? "mem 484+12" : "mem 24576+12";
    EXPECT_EQ(port.writes, (std::vector<std::string>{profiles, fire, "164=15/1", "164=66/1"}));
    EXPECT_EQ(image.UserSection[user::kProfile], 0x42);

    // A user section that did not arrive leaves the working copy as it was.
    port.writes.clear();
    port.refuseUserRead = true;
    // The working copy holds 0x01 before the refused read, and the final reselection sends that
    // same 1.
    image.UserSection[user::kProfile] = 0x01;
    EXPECT_TRUE(io.saveProfiles(kind, false));
    EXPECT_EQ(port.writes.back(), "164=1/1");
  }
}

}  // namespace
}  // namespace quill
