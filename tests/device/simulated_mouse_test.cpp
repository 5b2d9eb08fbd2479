#include "device/simulated_mouse.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "image/checksum.hpp"
#include "support/sim_fixture.hpp"

namespace quill {
namespace {

using test::SimRig;

std::span<const std::uint8_t> section(const std::vector<std::uint8_t>& img, std::size_t at,
                                      std::size_t n) {
  return std::span(img).subspan(at, n);
}

TEST(SimulatedMouse, LiveSettingsTakeEffectAndSurviveAResetInBothKinds) {
  for (StorageKind kind : {StorageKind::I2C, StorageKind::Flash}) {
    SimRig rig(kind);
    ASSERT_TRUE(rig.open());
    ASSERT_TRUE(rig.link.WriteSetting(0xA4 + 3, 0x07, 0, 0, 1));  // user byte 3
    ASSERT_TRUE(rig.link.WriteSetting(0x04, 0x9F, 0, 0, 1));      // vendor byte 4
    std::vector<std::uint8_t> img = rig.mouse.image();
    const std::size_t user = userSectionAddress(kind);
    EXPECT_EQ(img[user + 3], 0x07);
    EXPECT_EQ(img[4], 0x9F);
    EXPECT_TRUE(sectionChecksumValid(section(img, 0, kVendorSectionSize)));
    EXPECT_TRUE(sectionChecksumValid(section(img, user, kUserSectionSize)));

    ASSERT_TRUE(rig.link.SendReset());
    EXPECT_FALSE(rig.mouse.present());
    EXPECT_EQ(rig.link.CountHidInterfaces(), 0);
    rig.host.sleepMs(5100);
    EXPECT_TRUE(rig.mouse.present());
    std::vector<std::uint8_t> before(1);
    EXPECT_FALSE(rig.link.ReadMemory(0, before, false)) << "handles from before the reset are dead";
    ASSERT_TRUE(rig.link.OpenMouse(0x1209, 0x0001));
    std::vector<std::uint8_t> live(28);
    ASSERT_TRUE(rig.link.ReadSettings(0xA4, live));
    EXPECT_EQ(live[3], 0x07);
    EXPECT_EQ(rig.mouse.resetCount(), 1);
  }
}

TEST(SimulatedMouse, IdentifiesItsStorageKind) {
  for (auto [kind, byte] :
       {std::pair{StorageKind::I2C, 0xC0}, std::pair{StorageKind::Flash, 0x80}}) {
    SimRig rig(kind);
    ASSERT_TRUE(rig.open());
    ASSERT_TRUE(rig.link.Identify());
    Reply r = rig.link.reply();
    EXPECT_GE(r[0], 0x40);
    EXPECT_EQ(r[1], 0x3A);
    EXPECT_EQ(r[2], byte);
  }
  SimRig rig;
  ASSERT_TRUE(rig.open());
  rig.mouse.setWrongIdentifyReply(true);
  ASSERT_TRUE(rig.link.Identify());
  EXPECT_NE(rig.link.reply()[1], 0x3A);
}

TEST(SimulatedMouse, ButtonsSendStatusReportsAndKeepTheUserSectionCurrent) {
  SimRig rig(StorageKind::Flash);
  std::vector<std::uint8_t> img = rig.mouse.image();
  img[43] = 3;         // four CPI levels
  img[0x2000] = 0x52;  // colour 5, profile 2
  img[0x2002] = 3;     // top level
  rig.mouse.setImage(img);
  ASSERT_TRUE(rig.open());

  rig.mouse.press(MouseButton::CpiUp);  // stays at the top
  rig.mouse.release();
  rig.mouse.press(MouseButton::Cpi);  // wraps to the first level
  rig.mouse.press(MouseButton::Profile);
  rig.mouse.release();

  std::array<std::uint8_t, 4> r{};
  std::vector<int> codes;
  while (rig.link.readStatus(r, 0) == ReadResult::Data) {
    EXPECT_EQ(r[0], 0x42);
    codes.push_back(r[3]);
  }
  EXPECT_EQ(codes, (std::vector<int>{2, 0, 1, 8, 0}));
  img = rig.mouse.image();
  EXPECT_EQ(img[0x2002], 0);
  EXPECT_EQ(img[0x2000], 0x50) << "profile 2 wraps to 0, colour kept";
  EXPECT_TRUE(sectionChecksumValid(section(img, 0x2000, kUserSectionSize)));
  std::vector<std::uint8_t> one(1);
  ASSERT_TRUE(rig.link.ReadMemory(0x2002, one, false));
  EXPECT_EQ(one[0], 0);
}

TEST(SimulatedMouse, XDataIsWrittenAndReadOneByteAtATime) {
  SimRig rig;
  ASSERT_TRUE(rig.open());
  ASSERT_TRUE(rig.link.WriteXData(0xFE12, 0xA5));
  std::uint8_t v = 0;
  ASSERT_TRUE(rig.link.ReadXData(0xFE12, v));
  EXPECT_EQ(v, 0xA5);
  EXPECT_EQ(rig.mouse.xdata(0xFE12), 0xA5);
}

TEST(SimulatedMouse, ImageFilesRoundTripAndWrongSizesAreRefused) {
  const auto dir = std::filesystem::temp_directory_path() / "quill_sim_test";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "state.bin").string();
  SimRig rig(StorageKind::Flash);
  ASSERT_TRUE(rig.mouse.save(path));
  std::string error;
  auto loaded = SimulatedMouse::loadImageFile(path, StorageKind::Flash, &error);
  ASSERT_TRUE(loaded.has_value()) << error;
  EXPECT_EQ(*loaded, rig.mouse.image());
  EXPECT_FALSE(SimulatedMouse::loadImageFile(path, StorageKind::I2C, &error).has_value());
  EXPECT_NE(error.find("65536"), std::string::npos) << error;
  EXPECT_FALSE(
      SimulatedMouse::loadImageFile((dir / "missing.bin").string(), StorageKind::I2C, &error)
          .has_value());
  std::filesystem::remove_all(dir);
}

TEST(SimulatedMouse, LogLinesUseUpperCaseHex) {
  LoggedReport r{LoggedReport::Direction::Set, {0x40, 0x05, 0x00, 0xA4, 0x0F, 0x00, 0x00, 0x01}};
  EXPECT_EQ(formatLoggedReport(r), "set 40 05 00 A4 0F 00 00 01");
  r.direction = LoggedReport::Direction::Input;
  r.bytes = {0x42, 0, 0, 8};
  EXPECT_EQ(formatLoggedReport(r), "input 42 00 00 08");
}

}  // namespace
}  // namespace quill
