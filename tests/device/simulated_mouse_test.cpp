/*
 * Tests for the simulated mouse, run through a SimRig whose link stands for the host-side API,
 * whose mouse is the device and whose host owns a fake clock. Each test opens the rig before using
 * the link, then checks results from both sides: replies and status reports through the link, and
 * the stored image, live settings and presence through the mouse. Several tests repeat their steps
 * for both storage kinds, whose user sections sit at different addresses. The later tests swap in
 * a mouse of the other kind and check which state carries over and what the link can still reach.
 */
#include "device/simulated_mouse.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "image/checksum.hpp"
#include "support/sim_fixture.hpp"

namespace quill {
namespace {

using test::SimRig;

// Returns a view into img without copying, so it is valid only while img lives and is not resized.
std::span<const std::uint8_t> section(const std::vector<std::uint8_t>& img, std::size_t at,
                                      std::size_t n) {
  return std::span(img).subspan(at, n);
}

TEST(SimulatedMouse, LiveSettingsTakeEffectAndSurviveAResetInBothKinds) {
  // The same checks run for each kind because userSectionAddress differs between them.
  for (StorageKind kind : {StorageKind::I2C, StorageKind::Flash}) {
    SimRig rig(kind);
    ASSERT_TRUE(rig.open());
    // Addresses from 0xA4 reach the user section and lower ones the vendor section, as the image
    // checks below show.
    ASSERT_TRUE(rig.link.WriteSetting(0xA4 + 3, 0x07, 0, 0, 1));  // user byte 3
    ASSERT_TRUE(rig.link.WriteSetting(0x04, 0x9F, 0, 0, 1));      // vendor byte 4
    std::vector<std::uint8_t> img = rig.mouse.image();
    const std::size_t user = userSectionAddress(kind);
    EXPECT_EQ(img[user + 3], 0x07);
    EXPECT_EQ(img[4], 0x9F);
    // Each write must also refresh the checksum of the section it landed in.
    EXPECT_TRUE(sectionChecksumValid(section(img, 0, kVendorSectionSize)));
    EXPECT_TRUE(sectionChecksumValid(section(img, user, kUserSectionSize)));

    ASSERT_TRUE(rig.link.SendReset());
    EXPECT_FALSE(rig.mouse.present());
    EXPECT_EQ(rig.link.CountHidInterfaces(), 0);
    // The fake clock must pass the reset's absence before the mouse reappears.
    rig.host.sleepMs(5100);
    EXPECT_TRUE(rig.mouse.present());
    std::vector<std::uint8_t> before(1);
    // A handle opened before the reset must refuse even to send.
    EXPECT_FALSE(rig.link.ReadMemory(0, before, false).sent)
        << "handles from before the reset are dead";
    ASSERT_TRUE(rig.link.OpenMouse(0x1209, 0x0001));
    std::vector<std::uint8_t> live(28);
    ASSERT_TRUE(rig.link.ReadSettings(0xA4, live).complete());
    EXPECT_EQ(live[3], 0x07);
    EXPECT_EQ(rig.mouse.resetCount(), 1);
  }
}

TEST(SimulatedMouse, IdentifiesItsStorageKind) {
  for (auto [kind, byte] :
       {std::pair{StorageKind::I2C, 0xC0}, std::pair{StorageKind::Flash, 0x80}}) {
    SimRig rig(kind);
    ASSERT_TRUE(rig.open());
    const std::optional<Reply> reply = rig.link.Identify();
    ASSERT_TRUE(reply);
    const Reply& r = *reply;
    // Byte 1 is fixed, byte 0 has a floor, and byte 2 alone tells the two kinds apart.
    EXPECT_GE(r[0], 0x40);
    EXPECT_EQ(r[1], 0x3A);
    EXPECT_EQ(r[2], byte);
  }
  SimRig rig;
  ASSERT_TRUE(rig.open());
  // This makes byte 1 of the reply wrong, so callers can be tested against a mouse that answers
  // with something else.
  rig.mouse.setWrongIdentifyReply(true);
  const std::optional<Reply> wrong = rig.link.Identify();
  ASSERT_TRUE(wrong);
  EXPECT_NE((*wrong)[1], 0x3A);
}

TEST(SimulatedMouse, ButtonsSendStatusReportsAndKeepTheUserSectionCurrent) {
  SimRig rig(StorageKind::Flash);
  std::vector<std::uint8_t> img = rig.mouse.image();
  // With four CPI levels, level 3 is the top, so CpiUp cannot raise it and Cpi wraps to level 0.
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
  // Drains the queued reports until the timeout-zero read stops returning Data; each one starts
  // with 0x42.
  while (rig.link.readStatus(r, 0) == ReadResult::Data) {
    EXPECT_EQ(r[0], 0x42);
    codes.push_back(r[3]);
  }
  // One code for each of the five presses and releases in order; both releases report 0.
  EXPECT_EQ(codes, (std::vector<int>{2, 0, 1, 8, 0}));
  img = rig.mouse.image();
  EXPECT_EQ(img[0x2002], 0);
  EXPECT_EQ(img[0x2000], 0x50) << "profile 2 wraps to 0, colour kept";
  // Button changes are written to the image with a valid checksum and are readable through the
  // link.
  EXPECT_TRUE(sectionChecksumValid(section(img, 0x2000, kUserSectionSize)));
  std::vector<std::uint8_t> one(1);
  ASSERT_TRUE(rig.link.ReadMemory(0x2002, one, false).complete());
  EXPECT_EQ(one[0], 0);
}

TEST(SimulatedMouse, XDataIsWrittenAndReadOneByteAtATime) {
  SimRig rig;
  ASSERT_TRUE(rig.open());
  ASSERT_TRUE(rig.link.WriteXData(0xFE12, 0xA5));
  EXPECT_EQ(rig.link.ReadXData(0xFE12), std::optional<std::uint8_t>(0xA5));
  EXPECT_EQ(rig.mouse.xdata(0xFE12), 0xA5);
}

// The Flash image must not load as I2C, and the error text has to name 65536.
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
  // Hex bytes are upper case and separated by single spaces after the direction word.
  LoggedReport r{LoggedReport::Direction::Set, {0x40, 0x05, 0x00, 0xA4, 0x0F, 0x00, 0x00, 0x01}};
  EXPECT_EQ(formatLoggedReport(r), "set 40 05 00 A4 0F 00 00 01");
  r.direction = LoggedReport::Direction::Input;
  r.bytes = {0x42, 0, 0, 8};
  EXPECT_EQ(formatLoggedReport(r), "input 42 00 00 08");
}

// --- swapping the mouse for one of another storage kind ---------------------------------------

TEST(SimulatedMouse, ReplacedMouseIsANewMouseOfTheOtherKind) {
  SimRig rig(StorageKind::I2C);
  ASSERT_TRUE(rig.open());
  ASSERT_TRUE(rig.link.WriteXData(0x0100, 0x5A));
  rig.mouse.press(MouseButton::Profile);  // a status report still queued
  // Kept to compare with what replaceMouse returns, which is the outgoing mouse's image.
  const std::vector<std::uint8_t> eeprom = rig.mouse.image();
  // An exchange begun on the old mouse: its reply must not come from the new one.
  ASSERT_TRUE(rig.link.SendCommand(0x09, 0x00, 0x00, 0x00, 0x07));

  std::vector<std::uint8_t> flash = test::patternImage(StorageKind::Flash);
  // The image is cut short so the padding of the rest can be checked below.
  flash.resize(0x3000);  // short: the rest reads as erased memory
  flash[0x2000] = 0x01;  // user section: profile 1
  flash[0x2002] = 0x02;  //               CPI level 2
  const std::vector<std::uint8_t> returned = rig.mouse.replaceMouse(StorageKind::Flash, flash);

  EXPECT_EQ(returned, eeprom);
  EXPECT_EQ(rig.mouse.kind(), StorageKind::Flash);
  // Neither the pending reply nor the queued status report survives the swap.
  EXPECT_EQ(rig.link.ReadReply(), std::nullopt) << "the old mouse's handles are dead";
  std::array<std::uint8_t, 4> status{};
  EXPECT_EQ(rig.link.readStatus(status, 0), ReadResult::Error);

  ASSERT_TRUE(rig.mouse.present()) << "a plugged mouse is swapped at once without an absence";
  ASSERT_TRUE(rig.open());
  // Reopening succeeds, but nothing queued on the old mouse is delivered.
  EXPECT_EQ(rig.link.readStatus(status, 0), ReadResult::Timeout) << "old reports are gone";
  const std::optional<Reply> reply = rig.link.Identify();
  ASSERT_TRUE(reply);
  EXPECT_EQ((*reply)[2], 0x80);
  // The XDATA write made on the I2C mouse reads back as 0 on the new one.
  EXPECT_EQ(rig.link.ReadXData(0x0100), std::optional<std::uint8_t>(0x00))
      << "XDATA belongs to the controller that left";

  const std::vector<std::uint8_t> img = rig.mouse.image();
  ASSERT_EQ(img.size(), kFlashImageSize);
  EXPECT_TRUE(std::equal(flash.begin(), flash.end(), img.begin()));
  // Bytes past the supplied 0x3000 read as 0xFF up to the full Flash size.
  EXPECT_TRUE(std::all_of(img.begin() + 0x3000, img.end(), [](auto b) { return b == 0xFF; }));
  const auto live = rig.mouse.liveSettings();
  EXPECT_EQ(live[kLiveUserBase], 0x01) << "live settings come from the new user section";
  EXPECT_EQ(live[kLiveUserBase + 2], 0x02);

  // Its buttons keep the Flash user section current.
  rig.mouse.press(MouseButton::Profile);
  EXPECT_EQ(rig.mouse.image()[0x2000], 0x02);
  // The byte at the I2C user address keeps its pattern value, so the press wrote only the Flash
  // user section.
  EXPECT_EQ(rig.mouse.image()[userSectionAddress(StorageKind::I2C)], flash[0x0A4]);
}

TEST(SimulatedMouse, ReplacedMouseArrivesAfterTheAbsenceOnlyWhenTheOldOneWasPlugged) {
  struct Case {
    const char* name;
    bool plugged;
    bool inReset;
    std::uint64_t absenceUs;
    bool presentAtOnce, presentAfterAbsence;
  };
  // An unplugged mouse stays absent even after the absence; a plugged one reappears once it has
  // passed.
  const Case cases[] = {
      {"plugged, no absence", true, false, 0, true, true},
      {"plugged, absence", true, false, 4'000'000, false, true},
      {"inside a reset, no absence", true, true, 0, true, true},
      {"unplugged", false, false, 4'000'000, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimRig rig(StorageKind::Flash);
    // Moving the clock well past zero means an absence measured from the clock's start would
    // already be over.
    rig.host.advanceUs(60'000'000);  // the absence counts from now, not from the clock's start
    rig.mouse.addOtherInterface();
    ASSERT_TRUE(rig.open());
    if (!c.plugged) rig.mouse.unplug();
    if (c.inReset) {
      ASSERT_TRUE(rig.link.SendReset());
    }
    rig.mouse.replaceMouse(StorageKind::I2C, test::patternImage(StorageKind::I2C), c.absenceUs);
    EXPECT_EQ(rig.mouse.present(), c.presentAtOnce);
    // With the mouse present there are 3 HID interfaces, 1 from addOtherInterface and 2 from the
    // mouse; without it, only the other one.
    EXPECT_EQ(rig.link.CountHidInterfaces(), c.presentAtOnce ? 3 : 1);
    rig.host.advanceUs(c.absenceUs);
    EXPECT_EQ(rig.mouse.present(), c.presentAfterAbsence);
    EXPECT_EQ(rig.mouse.plugged(), c.plugged);
    EXPECT_EQ(rig.mouse.otherInterfaceCount(), 1) << "other devices stay on the bus";
    rig.mouse.plug();
    // plug skips any absence still pending, and Identify then reports the I2C kind.
    EXPECT_TRUE(rig.mouse.present()) << "plugging in brings the new mouse at once";
    ASSERT_TRUE(rig.open());
    const std::optional<Reply> reply = rig.link.Identify();
    ASSERT_TRUE(reply);
    EXPECT_EQ((*reply)[2], 0xC0);
  }
}

}  // namespace
}  // namespace quill
