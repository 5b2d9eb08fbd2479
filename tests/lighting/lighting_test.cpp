// The lighting controller against a simulated mouse: what a read shows, and the exact writes of
// each action.
#include "lighting/lighting.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "image/checksum.hpp"
#include "support/editor_fixture.hpp"

namespace quill {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Formats the log line of a one-byte live setting write with count 1, as command 0x05 appears in
// the simulated mouse's log.
std::string setting(int address, int value) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "set 40 05 00 %02X %02X 00 00 01", address, value);
  return buf;
}

/// The preset image with the LED bytes a test is about; both sections keep valid checksums.
struct LedImage {
  // 0x03 is an RGB mode byte with effect code 3; the mask 0x3F turns on the six RGB effects.
  std::uint8_t modeByte = 0x03;
  std::uint8_t mask = 0x3F;
  // A valid strip section: (0x01 + 0x89) XOR 0x5A gives the check byte 0xD0.
  std::array<std::uint8_t, 8> strip{0x01, 0x89, 0, 0, 0, 0, 0, 0xD0};
};

std::vector<std::uint8_t> ledImage(StorageKind kind, const LedImage& led) {
  std::vector<std::uint8_t> img = test::presetMemory(kind);
  // The user section starts at 0x0A4 in I2C images and 0x2000 in Flash ones; the mode byte is its
  // second byte, live address 0xA5.
  const std::size_t userAt = kind == StorageKind::I2C ? 0x0A4 : 0x2000;
  img[userAt + 1] = led.modeByte;
  img[0x2A] = led.mask;
  // Both checksums are recomputed after patching, so the patched image still carries valid
  // sections.
  setSectionChecksum(std::span(img).subspan(0, kVendorSectionSize));
  setSectionChecksum(std::span(img).subspan(userAt, kUserSectionSize));
  // Only I2C images get the strip section, at 0x3F8-0x3FF.
  if (kind == StorageKind::I2C) std::copy(led.strip.begin(), led.strip.end(), img.begin() + 0x3F8);
  return img;
}

struct LightingRig : test::EditorRig {
  explicit LightingRig(const LedImage& led, StorageKind kind = StorageKind::I2C) : EditorRig(kind) {
    mouse.setImage(ledImage(kind, led));
    plugAndPoll();
    // Setting and 0x01 writes made while plugging in and reading are counted, then the log is
    // cleared so each test sees only its own writes.
    readWrites = commands(0x05).size() + commands(0x01).size();
    mouse.clearLog();
  }
  Lighting& lighting() { return editor.lighting; }
  std::vector<std::string> settingWrites() { return commands(0x05); }
  std::uint8_t liveByte(std::size_t address) { return mouse.liveSettings()[address]; }

  std::size_t readWrites = 0;
};

TEST(Lighting, AReadShowsTheTypeItsEffectsAndWritesNothing) {
  struct Case {
    std::uint8_t modeByte, mask;
    const char* type;
    int entry, countIndex;
    std::vector<std::string> list;
    std::array<bool, 7> buttons;
  };
  // Mask bit k enables position k, except for MCULED where position k uses bit k+1: 0x7F leaves
  // Off (bit 7) as "------" and 0x7C hides CPI Breath (bit 1).
  const Case cases[] = {
      {0x93,
       0x37,
       "NT",
       -1,
       1,
       {"Off", "Random", "Blend", "Fixed", "CPI Breath"},
       {1, 1, 1, 0, 1, 1, 0}},
      {0x85,
       0x7F,
       "MCULED",
       4,
       0,  // bit 0 means nothing; bit 7 (Off) is clear
       {"CPI Breath", "Colorful Light", "Rainbow", "Floe Light", "Waltz Light", "4-Seasons",
        "------"},
       {1, 1, 1, 1, 1, 1, 0}},
      {0x84,
       0x7C,
       "MCULED",
       3,
       0,
       {"------", "Colorful Light", "Rainbow", "Floe Light", "Waltz Light", "4-Seasons", "------"},
       {0, 1, 1, 1, 1, 1, 0}},
      {0x87,
       0xFE,
       "MCULED",
       6,
       0,
       {"CPI Breath", "Colorful Light", "Rainbow", "Floe Light", "Waltz Light", "4-Seasons", "Off"},
       {1, 1, 1, 1, 1, 1, 1}},
      {0x80,
       0xFE,
       "MCULED",
       -1,
       0,
       {"CPI Breath", "Colorful Light", "Rainbow", "Floe Light", "Waltz Light", "4-Seasons", "Off"},
       {1, 1, 1, 1, 1, 1, 1}},
      {0xC2,
       0x05,
       "NT",
       2,
       4,
       {"Off", "------", "Blend", "------", "------"},
       {1, 0, 1, 0, 0, 0, 0}},
      {0x42, 0xFF, "Sync", 2, 0, {"Off", "Sync Breath", "Sync No-breath"}, {1, 1, 1, 0, 0, 0, 0}},
      {0x05,
       0x3F,
       "RGB",
       5,
       0,
       {"Off", "Random", "Sequence", "Fixed", "Blend", "CPI Breath"},
       {1, 1, 1, 1, 1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.modeByte));
    LightingRig rig({c.modeByte, c.mask});
    const Lighting& l = rig.lighting();
    EXPECT_EQ(rig.readWrites, 0u) << "showing the image wrote to the mouse";
    EXPECT_EQ(l.ledType(), c.type);
    EXPECT_EQ(l.cb_BreModeIndex, c.entry);
    if (l.type() == LedType::NT) {
      EXPECT_EQ(l.cb_LEDNum, c.countIndex);
    }
    EXPECT_EQ(l.cb_BreMode, c.list);
    EXPECT_EQ(l.ledButtonShown, c.buttons);
    // The strip panel shows only for MCULED and the count box only for NT.
    EXPECT_EQ(l.showStrip, std::string(c.type) == "MCULED");
    EXPECT_EQ(l.showLedCount, std::string(c.type) == "NT");
    // The page's radio images follow the selected effect.
    for (int k = 0; k < 7; ++k)
      EXPECT_EQ(l.ledButtonSelected[static_cast<std::size_t>(k)],
                c.entry >= 0 && k == entryPosition(*l.type(), c.entry))
          << k;
  }
}

TEST(Lighting, AReadShowsBreathingColoursAndTheStrip) {
  // Strip byte 0 (5) is the speed, shown one higher, and byte 1 0x84 sets bit 7 and count nibble
  // 4.
  LightingRig rig({0x85, 0x7E, {0x05, 0x84, 0x11, 0, 0, 0, 0, 0}});
  const Lighting& l = rig.lighting();
  const auto& v = rig.editor.image.VendorSection;
  // Breathing times are big-endian pairs; palette colours are three bytes each from 0x39 and CPI
  // colours from 0x57, so CPI colour 8 is at 108-110.
  EXPECT_EQ(l.breath[0], v[48] * 256 + v[49]);
  EXPECT_EQ(l.breath[3], v[54] * 256 + v[55]);
  EXPECT_EQ(l.edt_StepTime, v[56]);
  EXPECT_EQ(l.stepLevelShown, stepLevel(v[56]));
  EXPECT_EQ(l.palette[1], (Rgb{v[60], v[61], v[62]}));
  EXPECT_EQ(l.cpiColours[7], (Rgb{v[108], v[109], v[110]}));
  EXPECT_EQ(l.cb_MCULEDStep, 5);
  EXPECT_EQ(l.stripSpeedShown, 6);
  EXPECT_EQ(l.cb_MCULEDLight, 1);
  EXPECT_EQ(l.cb_MCULEDNum, 5) << "nibble 4: 9 LEDs, list entry 5";
}

TEST(Lighting, UncheckingTheActiveEffectMovesToTheFirstOneOn) {
  LightingRig rig({0x05, 0x3F});  // RGB, CPI Breath, every effect on
  Lighting& l = rig.lighting();
  // Unchecking Off clears mask bit 0 (0x3F to 0x3E); unchecking the active CPI Breath clears bit 5
  // (0x1E) and then writes Random's code 1 to the mode byte.
  ASSERT_TRUE(l.cb_ModeClick(0, false));  // Off goes away: the active effect stays
  ASSERT_TRUE(l.cb_ModeClick(5, false));  // CPI Breath goes away: Random takes over
  EXPECT_THAT(rig.settingWrites(),
              ElementsAre(setting(0x2A, 0x3E), setting(0x2A, 0x1E), setting(0xA5, 0x01)));
  EXPECT_EQ(l.cb_BreModeIndex, 1);
  EXPECT_EQ(l.cb_BreMode[5], "------");
  EXPECT_FALSE(l.ledButtonShown[5]);
  EXPECT_EQ(rig.liveByte(0xA5), 0x01);
}

TEST(Lighting, UncheckingEveryEffectWritesAnEmptyMaskAndKeepsTheSelection) {
  LightingRig rig({0x42, 0x07});  // Sync, Sync No-breath
  Lighting& l = rig.lighting();
  l.cb_ModeClick(0, false);
  l.cb_ModeClick(1, false);
  rig.mouse.clearLog();
  l.cb_ModeClick(2, false);
  // Only the mask goes out: with no effect left on, the mode byte and the selection stay at entry
  // 2.
  EXPECT_THAT(rig.settingWrites(), ElementsAre(setting(0x2A, 0x00)));
  EXPECT_EQ(l.cb_BreModeIndex, 2);
}

TEST(Lighting, ChoosingAPlaceholderWritesNothing) {
  LightingRig rig({0xC2, 0x05});
  // Entry 1 of this NT list is a placeholder; choosing entry 0 (Off, code 0) keeps the count bits,
  // so 0xC2 becomes 0xC0.
  EXPECT_FALSE(rig.lighting().cb_BreModeChange(1));
  EXPECT_EQ(rig.lighting().cb_BreModeIndex, 2);
  EXPECT_TRUE(rig.lighting().cb_BreModeChange(0));
  EXPECT_THAT(rig.settingWrites(), ElementsAre(setting(0xA5, 0xC0)));
}

TEST(Lighting, EffectButtonsWriteTheirCodeUnderTheStoredType) {
  struct Case {
    LedImage image;
    int button, entry, written;
    bool slider;
  };
  const Case cases[] = {
      {{0xC2, 0x37}, 5, 3, 0xC4, true},   // NT LED5 is Fixed, code 4, entry 3
      {{0xC2, 0x37}, 6, 4, 0xC5, false},  // NT LED6 CPI Breath
      {{0x85, 0x7F}, 7, 6, 0x87, false},  // MCU LED7 Off, code 7
      {{0x03, 0x3F}, 1, 0, 0x00, true},   // RGB Off
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    LightingRig rig(c.image);
    Lighting& l = rig.lighting();
    EXPECT_TRUE(l.RGBMode_OnClick(c.button));
    EXPECT_THAT(rig.settingWrites(), ElementsAre(setting(0xA5, c.written)));
    EXPECT_EQ(l.cb_BreModeIndex, c.entry);
    EXPECT_EQ(l.stepSliderEnabled, c.slider);
    EXPECT_TRUE(l.ledButtonSelected[static_cast<std::size_t>(c.button - 1)]);
    EXPECT_EQ(rig.editor.image.UserSection[1], c.written) << "the working copy keeps the write";
  }
}

TEST(Lighting, ACountChangeSurvivesTheNextEffectClick) {
  LightingRig rig({0xC2, 0x37});  // NT, 5 LEDs, Blend
  Lighting& l = rig.lighting();
  ASSERT_TRUE(l.cb_LEDNumChange(6));
  ASSERT_TRUE(l.RGBMode_OnClick(2));
  // Count index 6 turns 0xC2 into 0xE2, and Random (code 1) then keeps that count: 0xE1.
  EXPECT_THAT(rig.settingWrites(), ElementsAre(setting(0xA5, 0xE2), setting(0xA5, 0xE1)));
}

TEST(Lighting, ACountChangeWithNoEffectSelectedKeepsTheStoredEffect) {
  LightingRig rig({0x93, 0x37});  // NT, 2 LEDs, code 3: nothing selected
  ASSERT_EQ(rig.lighting().cb_BreModeIndex, -1);
  ASSERT_TRUE(rig.lighting().cb_LEDNumChange(3));
  // With no entry selected the stored code 3 stays: count index 3 gives 0xB3, and index 8 is
  // refused without a write.
  EXPECT_THAT(rig.settingWrites(), ElementsAre(setting(0xA5, 0xB3)));
  EXPECT_FALSE(rig.lighting().cb_LEDNumChange(8));
  EXPECT_EQ(rig.settingWrites().size(), 1u);
}

TEST(Lighting, ColourFieldsClampToOneWriteAndKeepTheWorkingCopy) {
  LightingRig rig({});
  Lighting& l = rig.lighting();
  EXPECT_TRUE(l.edt_ColChange(2, 1, 300));
  EXPECT_TRUE(l.edt_CPIColChange(8, 2, 7));
  EXPECT_THAT(rig.settingWrites(),
              ElementsAre(setting(0x39 + 3 + 1, 255), setting(0x57 + 21 + 2, 7)));
  EXPECT_EQ(l.palette[1].g, 255);
  EXPECT_EQ(l.cpiColours[7].b, 7);
  EXPECT_EQ(rig.editor.image.VendorSection[0x3D], 255);
  EXPECT_TRUE(sectionChecksumValid(rig.editor.image.VendorSection));
  EXPECT_FALSE(l.edt_ColChange(11, 0, 1));
  EXPECT_FALSE(l.edt_CPIColChange(1, 3, 1));
  EXPECT_EQ(rig.settingWrites().size(), 2u);
}

TEST(Lighting, ASwatchWritesItsChangedFieldsThenAllThreeBytes) {
  LightingRig rig({});
  Lighting& l = rig.lighting();
  const Rgb before = l.palette[2];  // colour 3 at 0x3F
  const Rgb chosen{before.r, static_cast<std::uint8_t>(before.g ^ 0x0F), 0x12};
  EXPECT_FALSE(l.lbl_ColClick(3, std::nullopt)) << "a cancelled dialog";
  EXPECT_TRUE(l.lbl_ColClick(3, chosen));
  std::vector<std::string> expected;
  // Red is unchanged and skipped, green always differs by the XOR, and blue goes out only if it
  // changed; then all three bytes go to 0x3F with count 3.
  expected.push_back(setting(0x40, chosen.g));
  if (before.b != 0x12) expected.push_back(setting(0x41, 0x12));
  char triple[40];
  std::snprintf(triple, sizeof triple, "set 40 05 00 3F %02X %02X %02X 03", chosen.r, chosen.g,
                chosen.b);
  expected.push_back(triple);
  EXPECT_EQ(rig.settingWrites(), expected);
  EXPECT_EQ(l.palette[2], chosen);
  EXPECT_EQ(rig.liveByte(0x40), chosen.g);
}

TEST(Lighting, BreathingAndStepDelayAreWrittenAndKept) {
  LightingRig rig({});
  Lighting& l = rig.lighting();
  EXPECT_TRUE(l.edt_LowerChange(70000));
  EXPECT_TRUE(l.edt_UpperTimeChange(0x1234));
  EXPECT_TRUE(l.edt_StepTimeChange(46));
  EXPECT_EQ(l.stepLevelShown, 10);
  EXPECT_TRUE(l.FallTime_OnClick(3));
  EXPECT_THAT(rig.settingWrites(),
              ElementsAre("set 40 05 00 30 FF FF 00 02", "set 40 05 00 36 12 34 00 02",
                          setting(0x38, 46), setting(0x38, 15)));
  EXPECT_EQ(l.edt_StepTime, 15);
  EXPECT_EQ(l.stepLevelShown, 3);
  EXPECT_EQ(l.breath[0], 65535);
  // The whole working section, as the combination switches send it, carries the new values.
  const auto& v = rig.editor.image.VendorSection;
  EXPECT_EQ(v[0x30], 0xFF);
  EXPECT_EQ(v[0x31], 0xFF);
  EXPECT_EQ(v[0x36], 0x12);
  EXPECT_EQ(v[0x37], 0x34);
  EXPECT_EQ(v[0x38], 15);
  EXPECT_TRUE(sectionChecksumValid(v));
  // Fall-time levels stop at 10.
  EXPECT_FALSE(l.FallTime_OnClick(11));
}

TEST(Lighting, NothingIsWrittenWhileTheEditorFillsTheControls) {
  LightingRig rig({0xC2, 0x37});
  Lighting& l = rig.lighting();
  // With UpdatingUI set, each handler below, the strip change included, must return before
  // anything is logged on the mouse.
  rig.editor.UpdatingUI = true;
  const std::vector<std::function<void()>> actions = {
      [&] { l.cb_ModeClick(1, false); },    [&] { l.cb_BreModeChange(0); },
      [&] { l.RGBMode_OnClick(2); },        [&] { l.cb_LEDNumChange(2); },
      [&] { l.cb_LEDModeChange(0); },       [&] { l.edt_ColChange(1, 0, 9); },
      [&] { l.lbl_ColClick(1, Rgb{}); },    [&] { l.edt_UpperChange(9); },
      [&] { l.edt_StepTimeChange(9); },     [&] { l.FallTime_OnClick(2); },
      [&] { l.changeStrip({1, 1, true}); },
  };
  for (std::size_t i = 0; i < actions.size(); ++i) {
    actions[i]();
    EXPECT_TRUE(rig.mouse.log().empty()) << "action " << i << " reached the mouse";
  }
}

std::string xdata(int address, int value) {
  char buf[40];
  // Command 0x01 carries an xdata address as high and low byte, then the value.
  std::snprintf(buf, sizeof buf, "set 40 01 %02X %02X %02X 00 00 00", address >> 8, address & 0xFF,
                value);
  return buf;
}

TEST(Lighting, AStripChangeStoresTheSectionThenBothFirmwareCopies) {
  LightingRig rig({0x85, 0x7F, {0x01, 0x89, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xD0}});
  Lighting& l = rig.lighting();
  // Count entry 9 becomes nibble 0 with bit 7 clear, and speed 3 is shown as 4.
  EXPECT_EQ(l.changeStrip({9, 3, false}), StripResult::Written);  // 13 LEDs, speed 3, half light
  // Bytes 2-6 are carried; byte 7 is the sum of 0-6 XOR 0x5A.
  const std::uint8_t sum =
      static_cast<std::uint8_t>(0x03 + 0x00 + 0xA1 + 0xA2 + 0xA3 + 0xA4 + 0xA5);
  const std::uint8_t check = static_cast<std::uint8_t>(sum ^ 0x5A);
  std::vector<std::string> lines;
  for (const std::string& line : test::logLines(rig.mouse))
    if (line.rfind("set", 0) == 0) lines.push_back(line);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "set 40 07 03 F0 00 10 00 00");
  // Of the six set lines, the last two copy the speed and the count byte to xdata 0x07C4 and
  // 0x07C5.
  EXPECT_EQ(lines[4], xdata(0x07C4, 0x03));
  EXPECT_EQ(lines[5], xdata(0x07C5, 0x00));
  const std::vector<std::uint8_t> img = rig.mouse.image();
  EXPECT_THAT(std::vector<std::uint8_t>(img.begin() + 0x3F8, img.begin() + 0x400),
              ElementsAre(0x03, 0x00, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, check));
  EXPECT_EQ(rig.mouse.xdata(0x07C4), 0x03);
  EXPECT_EQ(rig.mouse.xdata(0x07C5), 0x00);
  EXPECT_EQ(l.stripSpeedShown, 4);
  EXPECT_EQ(rig.host.busyDepth(), 0) << "the busy window is hidden again";
}

TEST(Lighting, StripButtonsAndSlider) {
  LightingRig rig({0x85, 0x7F, {0x01, 0x09, 0, 0, 0, 0, 0, 0}});
  Lighting& l = rig.lighting();
  EXPECT_EQ(l.lbl_MCULED3ControlClick(), StripResult::Written);
  // Button 3 sets bit 7 of the count byte, speed button 8 stores 7, and button 6 clears bit 7
  // again, so the check byte is (7 + 9) XOR 0x5A = 0x4A.
  EXPECT_EQ(rig.mouse.xdata(0x07C5), 0x89);
  EXPECT_EQ(l.MCULEDStep_OnClick(8), StripResult::Written);
  EXPECT_EQ(rig.mouse.xdata(0x07C4), 7);
  EXPECT_EQ(l.lbl_MCULED6ControlClick(), StripResult::Written);
  EXPECT_EQ(rig.mouse.xdata(0x07C5), 0x09);
  EXPECT_EQ(rig.mouse.image()[0x3FF], static_cast<std::uint8_t>((7 + 9) ^ 0x5A));
}

TEST(Lighting, AStoredStripValueWithoutAnEntryIsKept) {
  // Speed 11 and nibble 15 have no list entry; an empty choice keeps them, and false clears bit 7,
  // leaving 0x0F.
  LightingRig rig({0x85, 0x7F, {0x0B, 0x8C | 0x03, 0, 0, 0, 0, 0, 0}});  // speed 11, nibble 15
  Lighting& l = rig.lighting();
  ASSERT_EQ(l.cb_MCULEDStep, -1);
  ASSERT_EQ(l.cb_MCULEDNum, -1);
  EXPECT_EQ(l.changeStrip({{}, {}, false}), StripResult::Written);
  EXPECT_EQ(rig.mouse.xdata(0x07C4), 0x0B);
  EXPECT_EQ(rig.mouse.xdata(0x07C5), 0x0F);
}

TEST(Lighting, AFlashMouseStoresNoStrip) {
  LightingRig rig({0x85, 0x7F}, StorageKind::Flash);
  // Flash images carry no strip, so nothing is logged and the busy window is not left open.
  EXPECT_EQ(rig.lighting().changeStrip({0, 0, true}), StripResult::NotStored);
  EXPECT_THAT(test::logLines(rig.mouse), IsEmpty());
  EXPECT_EQ(rig.host.busyDepth(), 0);
}

TEST(Lighting, ATypeChangeWritesItsEffectsThenEveryDefault) {
  LightingRig rig({0x03, 0x3F});  // RGB
  Lighting& l = rig.lighting();
  EXPECT_TRUE(l.cb_LEDModeChange(static_cast<int>(LedType::MCULED)));
  const std::vector<std::string> writes = rig.settingWrites();
  // Box 6 turns on (one mask write), the mask once more, then Waltz Light.
  EXPECT_THAT(writes, ElementsAre(setting(0x2A, 0xFE), setting(0x2A, 0xFE), setting(0xA5, 0x85)));
  // After the live writes the defaults go out as 0x07 commands with one reset, so the stored mode
  // byte is the default 0x81, not the live 0x85.
  EXPECT_FALSE(rig.commands(0x07).empty()) << "the defaults went out whole";
  EXPECT_EQ(rig.mouse.resetCount(), 1);
  const std::vector<std::uint8_t> img = rig.mouse.image();
  EXPECT_EQ(img[0xA5], 0x81) << "the MCU LED default mode byte";
  EXPECT_EQ(img[0x2A], 0x7F);
  EXPECT_EQ(img[40], 0x06) << "package 0 goes with MCU LED";
  EXPECT_EQ(l.ledType(), "MCULED");
  EXPECT_TRUE(l.engineerTabsEnabled);

  LightingRig back({0x85, 0x7F});
  // Switching back stores RGB's defaults: mode byte 0x05 and bytes 40-41 as 0x10, 0xE0.
  EXPECT_TRUE(back.lighting().cb_LEDModeChange(static_cast<int>(LedType::RGB)));
  const std::vector<std::uint8_t> rgb = back.mouse.image();
  EXPECT_EQ(rgb[0xA5], 0x05);
  EXPECT_EQ(rgb[40], 0x10) << "package 1 goes with RGB";
  EXPECT_EQ(rgb[41], 0xE0);
  EXPECT_EQ(back.lighting().ledType(), "RGB");
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

TEST(Lighting, TheCombinationSwitchesSendTheLightingAsChanged) {
  // The switches write the whole working vendor section; every lighting change must be in it.
  LightingRig rig({0x05, 0x3F});
  Lighting& l = rig.lighting();
  // Upper 0x4321 lands at 0x32-0x33, fall level 7 gives 35, clearing effect 2 turns mask 0x3F into
  // 0x3B, CPI colour 1 red lands at 0x57, and button 2 writes Random's code 1 at 0xA5.
  ASSERT_TRUE(l.edt_UpperChange(0x4321));
  ASSERT_TRUE(l.FallTime_OnClick(7));
  ASSERT_TRUE(l.cb_ModeClick(2, false));
  ASSERT_TRUE(l.edt_CPIColChange(1, 0, 0x5A));
  ASSERT_TRUE(l.RGBMode_OnClick(2));
  // A lighting change absent from the working copy would show up here as the old value, since the
  // switch rewrites the whole section.
  rig.editor.buttons.cb_ChangeLEDModeFunChange(1);
  ASSERT_FALSE(rig.commands(0x05).empty());
  const auto live = rig.mouse.liveSettings();
  EXPECT_EQ(live[0x32], 0x43);
  EXPECT_EQ(live[0x33], 0x21);
  EXPECT_EQ(live[0x38], 35);
  EXPECT_EQ(live[0x2A], 0x3B);
  EXPECT_EQ(live[0x57], 0x5A);
  EXPECT_EQ(live[0xA5], 0x01);
}

}  // namespace
}  // namespace quill
