/*
 * Checks the tracking page against a simulated mouse: each test builds an editor that has found
 * and read the preset image, edited first if the test asks, then drives the page's click and
 * change handlers. Expectations compare the one-byte settings writes (command 0x05) sent to the
 * mouse, the values and pictures the page shows, and whether the editor's working image agrees
 * with the mouse's live settings. Write addresses are vendor-section offsets, except 0xA6, which
 * is kUser + 2, the user byte holding the current level.
 */
#include "tracking/tracking.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "buttons/button_rig.hpp"
#include "image/checksum.hpp"

namespace quill {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Preset 1 (EEPROM) as the simulated mouse starts with it: four levels in use (byte 43 = 3),
// positions 3, 5, 6, 8 (800, 1200, 1600, 2400) in bytes 44-45, level 2 current (user byte 2),
// profile 1 active, byte 4 = 0xAF (500 Hz), no AIM key in any profile.
constexpr std::size_t kUser = 0xA4;

// Expected text of a one-byte settings write; the last byte is the byte count, as the three-byte
// colour write ends in 03. For example setting(0x2D, 0x36) gives "set 40 05 00 2D 36 00 00 01".
std::string setting(int address, int value) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "set 40 05 00 %02X %02X 00 00 01", address, value);
  return buf;
}

/// An English editor over a simulated mouse it has found and read. `edit` changes the mouse's
/// image (checksums are fixed after) before the editor sees it; the log starts empty.
struct TrackingRig : test::EditorRig {
  explicit TrackingRig(std::function<void(std::vector<std::uint8_t>&)> edit = {},
                       StorageKind kind = StorageKind::I2C)
      : EditorRig(kind, std::nullopt, test::englishConfig()) {
    // The edit is made on a copy and loaded before plugAndPoll, so the editor only ever reads the
    // edited image; both section checksums are recomputed so the edit does not make the image fail
    // its check.
    if (edit) {
      std::vector<std::uint8_t> img = mouse.image();
      edit(img);
      // The user section is at kUser on an I2C image and at 0x2000 otherwise.
      const std::size_t user = kind == StorageKind::I2C ? kUser : 0x2000;
      setSectionChecksum(std::span(img).subspan(0, kVendorSectionSize));
      setSectionChecksum(std::span(img).subspan(user, kUserSectionSize));
      mouse.setImage(img);
    }
    plugAndPoll();
    // Clearing here leaves writes() holding only what the test itself caused.
    mouse.clearLog();
  }
  Tracking& t() { return editor.tracking; }
  std::vector<std::string> writes() { return commands(0x05); }
  /// Puts an AIM key with value byte `v` at button k of profile p (1..3) of an EEPROM image.
  static void aimKey(std::vector<std::uint8_t>& img, int p, int k, std::uint8_t v) {
    // Each profile is 49 bytes from 0xC0, four bytes per button, with its checksum in byte 48:
    // profile 1 button 10 is at 0xC0 + 36 and profile 3 button 11 at 0x122 + 40, the offsets the
    // Aim tests read back.
    const std::size_t at = 0xC0 + 49 * static_cast<std::size_t>(p - 1) + 4 * (k - 1);
    img[at] = 0x05;
    img[at + 1] = v;
    img[at + 2] = img[at + 3] = 0;
    std::span<std::uint8_t> section(img.data() + 0xC0 + 49 * (p - 1), 49);
    section[48] = sectionChecksum(section.first(48));
  }
};

TEST(TrackingView, ShowsThePresetAsTheMouseHoldsIt) {
  TrackingRig rig;
  Tracking& t = rig.t();
  EXPECT_EQ(t.cpiLevelCount, 4);
  // currentCpiLevel is a 0-based index, so 1 here is level 2.
  EXPECT_EQ(t.currentCpiLevel, 1);
  EXPECT_EQ(t.reportRate, 500);
  EXPECT_EQ(t.reportRateChoice(), 2);
  EXPECT_EQ(t.reportRatePicture(2), "RdS_E");
  EXPECT_EQ(t.reportRatePicture(3), "RdS_D");
  const int want[8] = {800, 1200, 1600, 2400, 3200, 4800, 6400, 6400};
  // Levels past the four in use still show their stored values, but they are not in use.
  for (int n = 1; n <= 8; ++n) {
    EXPECT_EQ(t.levelValueText(n), std::to_string(want[n - 1])) << "level " << n;
    EXPECT_EQ(t.levelInUse(n), n <= 4) << "level " << n;
    EXPECT_EQ(t.levelPicture(n), n == 2 ? "CbS_E" : "CbS_D") << "level " << n;
  }
  EXPECT_EQ(t.levelColour[0], (CpiColour{0x00, 0xFF, 0x00}));
  EXPECT_EQ(t.levelColour[7], (CpiColour{0x00, 0x00, 0xFF}));
  EXPECT_THAT(t.currentLevelChoices(), ElementsAre("CPI1", "CPI2", "CPI3", "CPI4"));
  EXPECT_EQ(t.aimValueText(), "200") << "no AIM key: the bar shows the first segment";
  EXPECT_EQ(t.aimBarPosition, 1);
}

TEST(TrackingView, BarsFollowTheLayoutRule) {
  TrackingRig rig;
  Tracking& t = rig.t();  // level 3 is at 1600, position 6 (segment 7)
  // With DPILED_Status set, only the segment at position + 1 lights; otherwise every segment up to
  // it lights.
  for (bool onlyChosen : {true, false}) {
    t.DPILED_Status = onlyChosen;
    for (int k = 1; k <= 12; ++k)
      EXPECT_EQ(t.levelSegmentLit(3, k), onlyChosen ? k == 7 : k <= 7)
          << "rule " << onlyChosen << " segment " << k;
    EXPECT_EQ(t.aimSegmentLit(1), true);
    EXPECT_EQ(t.aimSegmentLit(2), false);
  }
}

// position is a 0-based list index: the bar click gets position + 1, while the engineer selector
// gets the index itself.
struct ValueCase {
  const char* what;
  int level, position;
  int current;  // on-screen current level index before the change
  std::vector<std::string> writes;
};

TEST(LevelValue, WritesThePairByteThenTheCurrentLevelTwiceFromEitherPage) {
  // The pair byte 0x2C + (level - 1) / 2 holds the odd level in its low nibble and the even level
  // in its high one: level 4 to position 3 beside level 3 at 6 gives 0x36. The current level then
  // goes out twice, first a neighbour (the level before it, or index 1 when index 0 is current)
  // and then itself.
  const ValueCase cases[] = {
      {"level 4 to 800, level 2 current",
       4,
       3,
       1,
       {setting(0x2D, 0x36), setting(0xA6, 0x00), setting(0xA6, 0x01)}},
      {"level 3 to 1600 beside level 4 at 2400",
       3,
       6,
       1,
       {setting(0x2D, 0x86), setting(0xA6, 0x00), setting(0xA6, 0x01)}},
      {"level 1 to 200 with level 1 current",
       1,
       0,
       0,
       {setting(0x2C, 0x50), setting(0xA6, 0x01), setting(0xA6, 0x00)}},
      {"level 2 to 6400 with level 4 current",
       2,
       11,
       3,
       {setting(0x2C, 0xB3), setting(0xA6, 0x02), setting(0xA6, 0x03)}},
  };
  for (const ValueCase& c : cases) {
    for (int page = 0; page < 2; ++page) {
      TrackingRig rig;
      Tracking& t = rig.t();
      // The preset's current index is 1; the other cases set theirs first and clear the log.
      if (c.current != 1) {
        t.CurrentDPI_OnClick(c.current + 1);
        rig.mouse.clearLog();
      }
      if (page == 0)
        t.DPInVlaue_OnClick(c.level, c.position + 1);
      else
        t.cb_CPInChange(c.level, c.position);
      EXPECT_THAT(rig.writes(), ElementsAreArray(c.writes)) << c.what << ", page " << page;
      EXPECT_EQ(t.levelPosition(c.level), c.position) << c.what;
      const std::size_t pair = 44 + static_cast<std::size_t>(c.level - 1) / 2;
      EXPECT_EQ(rig.editor.image.VendorSection[pair], rig.mouse.liveSettings()[pair]) << c.what;
    }
  }
}

TEST(LevelValue, OnePositionPerLevelWhicheverPageChangedIt) {
  TrackingRig rig;
  Tracking& t = rig.t();
  t.cb_CPInChange(2, 9);  // the engineer selector: level 2 to 3200
  rig.mouse.clearLog();
  t.DPInVlaue_OnClick(1, 1);  // then a bar click on the other level of the byte
  // Position 0 for level 1 beside level 2's 9 gives 0x90, so the selector's choice survives the
  // bar click.
  EXPECT_EQ(rig.writes().front(), setting(0x2C, 0x90)) << "level 2 keeps the value just chosen";
  EXPECT_EQ(t.levelValueText(2), "3200");
}

TEST(LevelValue, AStoredPositionPastTheListShowsNoValueAndIsKept) {
  // 0xE3 puts 14 in level 2's high nibble, past the list, and 3 in level 1's low nibble.
  TrackingRig rig([](std::vector<std::uint8_t>& img) { img[44] = 0xE3; });  // level 2: 14
  Tracking& t = rig.t();
  EXPECT_EQ(t.levelPosition(2), -1);
  EXPECT_EQ(t.levelValueText(2), "");
  for (int k = 1; k <= 12; ++k) EXPECT_FALSE(t.levelSegmentLit(2, k)) << k;
  t.DPInVlaue_OnClick(1, 5);
  // Segment 5 is position 4, so the low nibble becomes 4 beside the kept E.
  EXPECT_EQ(rig.writes().front(), setting(0x2C, 0xE4)) << "the other level's nibble is kept";
}

TEST(LevelValue, LevelsNotInUseAndNoCurrentLevel) {
  // User byte 2 set to 6 names level 7 while only four levels are in use.
  TrackingRig rig([](std::vector<std::uint8_t>& img) { img[kUser + 2] = 6; });  // past 4 levels
  Tracking& t = rig.t();
  EXPECT_EQ(t.currentCpiLevel, -1) << "a current level past the levels in use shows none";
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(t.levelPicture(n), "CbS_D");
  t.DPInVlaue_OnClick(6, 3);
  EXPECT_THAT(rig.writes(), IsEmpty()) << "level 6 is not in use: its bar is disabled";
  EXPECT_FALSE(t.setLevelValue(6, 2).ok);
  t.DPInVlaue_OnClick(2, 3);
  // Segment 3 is position 2, beside level 1 at 3, giving 0x23; there are no current-level writes
  // because no level is current.
  EXPECT_THAT(rig.writes(), ElementsAre(setting(0x2C, 0x23))) << "nothing to re-apply";
}

TEST(LevelCount, AByteBeyondEightLevelsShowsEight) {
  // Byte 43 holds the count minus one; 0x2A would be 43 levels, which is clamped to 8.
  TrackingRig rig([](std::vector<std::uint8_t>& img) { img[43] = 0x2A; });
  EXPECT_EQ(rig.t().cpiLevelCount, 8);
}

struct LabelCase {
  const char* what;
  int count;       // levels in use before
  int mouseLevel;  // user byte 2 before
  int click;       // the label clicked
  int countAfter;
  std::vector<std::string> writes;
};

TEST(LevelCount, LabelClicksJoinOrRemoveTheLastLevel) {
  const LabelCase cases[] = {
      {"a level beyond the next rewrites the count",
       4,
       1,
       6,
       4,
       {setting(0x2B, 3), setting(0x2B, 3)}},
      {"a level in the middle rewrites the count",
       4,
       1,
       2,
       4,
       {setting(0x2B, 3), setting(0x2B, 3)}},
      {"the next level joins", 4, 1, 5, 5, {setting(0x2B, 4), setting(0x2B, 4)}},
      {"the last level leaves; the mouse's level 2 stays",
       4,
       1,
       4,
       3,
       {setting(0x2B, 2), setting(0x2B, 2)}},
      {"the mouse's current level leaves: it moves to the last left",
       4,
       3,
       4,
       3,
       {setting(0x2B, 2), setting(0x2B, 2), setting(0xA6, 2)}},
      {"level 8 leaves", 8, 0, 8, 7, {setting(0x2B, 6), setting(0x2B, 6)}},
      {"the only level stays and nothing is written", 1, 0, 1, 1, {}},
  };
  for (const LabelCase& c : cases) {
    TrackingRig rig([&c](std::vector<std::uint8_t>& img) {
      // Byte 43 holds the number of levels in use minus one, and 0x2B is its address, so each
      // count write carries count - 1.
      img[43] = static_cast<std::uint8_t>(c.count - 1);
      img[kUser + 2] = static_cast<std::uint8_t>(c.mouseLevel);
    });
    Tracking& t = rig.t();
    ASSERT_EQ(t.cpiLevelCount, c.count) << c.what;
    t.DPILevel_OnClick(c.click);
    EXPECT_THAT(rig.writes(), ElementsAreArray(c.writes)) << c.what;
    EXPECT_EQ(t.cpiLevelCount, c.countAfter) << c.what;
    // After any write, the page shows the last level in use as current, whichever level the mouse
    // keeps.
    if (!c.writes.empty()) {
      EXPECT_EQ(t.currentCpiLevel, c.countAfter - 1) << c.what << ": the last level shows current";
    }
    EXPECT_EQ(rig.editor.image.VendorSection[43], rig.mouse.liveSettings()[43]) << c.what;
  }
}

TEST(LevelCount, TheEngineerSelectorWritesOnceAndClosesThePicker) {
  TrackingRig rig([](std::vector<std::uint8_t>& img) { img[kUser + 2] = 3; });
  // Opening the picker on button 2 lets the test see that the selector closes it.
  rig.editor.buttons.ShowPnlMain_OnClick(2, Rect{});
  ASSERT_TRUE(rig.editor.buttons.picker.isOpen());
  // Choice index 1 means two levels, so the count byte becomes 1; the current index 3 (level 4)
  // lies past them, so 0xA6 is rewritten to 1.
  rig.t().cb_CPIStepsChange(1);  // two levels
  EXPECT_FALSE(rig.editor.buttons.picker.isOpen());
  EXPECT_THAT(rig.writes(), ElementsAre(setting(0x2B, 1), setting(0xA6, 1)));
  EXPECT_THAT(rig.t().currentLevelChoices(), ElementsAre("CPI1", "CPI2"));
  EXPECT_EQ(rig.t().currentCpiLevel, 1);
}

TEST(CurrentLevel, APictureClickWritesTheLevelAndMovesBothPages) {
  TrackingRig rig;
  Tracking& t = rig.t();
  // A picture click takes a 1-based level and writes the 0-based index, so level 3 writes 2.
  t.CurrentDPI_OnClick(3);
  t.cb_CurrentCPIChange(0);
  EXPECT_THAT(rig.writes(), ElementsAre(setting(0xA6, 2), setting(0xA6, 0)));
  EXPECT_EQ(t.currentCpiLevel, 0);
  EXPECT_EQ(t.levelPicture(1), "CbS_E");
  rig.mouse.clearLog();
  t.CurrentDPI_OnClick(5);  // not in use: its picture is disabled
  EXPECT_THAT(rig.writes(), IsEmpty());
  EXPECT_EQ(t.currentCpiLevel, 0);
}

TEST(CurrentLevel, TheMousesOwnButtonsMoveIt) {
  TrackingRig rig;
  rig.mouse.press(MouseButton::CpiUp);
  rig.mouse.release();
  std::array<std::uint8_t, 4> r{};
  // A no-op pause lets the status handler run without waiting; the loop drains every queued status
  // report before events are pumped.
  rig.editor.statusListener().pause = [](int) {};
  while (rig.editor.link().readStatus(r, 0) == ReadResult::Data)
    rig.editor.statusListener().handleReport(r);
  rig.host.pumpEvents();
  Tracking& t = rig.t();
  EXPECT_EQ(t.currentCpiLevel, 2) << "CPI+ from level 2";
  EXPECT_EQ(t.levelPicture(3), "CbS_E");
  EXPECT_EQ(rig.editor.image.UserSection[2], 2);
  EXPECT_THAT(rig.writes(), IsEmpty()) << "following the mouse writes nothing";
  // A value change re-applies the level the mouse now runs.
  t.DPInVlaue_OnClick(1, 1);
  // Level 1 to position 0 beside level 2 at 5 gives 0x50; then current index 2 is re-applied after
  // its neighbour 1.
  EXPECT_THAT(rig.writes(), ElementsAre(setting(0x2C, 0x50), setting(0xA6, 1), setting(0xA6, 2)));
}

TEST(LevelColour, TheDialogWritesTheThreeBytesInOneCommand) {
  TrackingRig rig;
  Tracking& t = rig.t();
  t.lbl_DPInColClick(2, std::nullopt);
  EXPECT_THAT(rig.writes(), IsEmpty()) << "a cancelled dialog";
  t.lbl_DPInColClick(2, CpiColour{0x12, 0x34, 0x56});
  // Level 2's colour starts at 0x5A and level 4's at 0x60, three bytes per level; the trailing 03
  // is the byte count.
  EXPECT_THAT(rig.writes(), ElementsAre("set 40 05 00 5A 12 34 56 03"));
  EXPECT_EQ(t.levelColour[1], (CpiColour{0x12, 0x34, 0x56}));
  EXPECT_EQ(rig.editor.image.VendorSection[0x5B], 0x34);
}

TEST(LevelColour, EditsClampAndWriteTheirByte) {
  TrackingRig rig;
  Tracking& t = rig.t();
  // Values above 255 are clamped to 255, and the clamped value is returned.
  EXPECT_EQ(t.edt_CPInRChange(4, 300), 255);
  EXPECT_EQ(t.edt_CPInGChange(4, 7), 7);
  EXPECT_EQ(t.edt_CPInBChange(4, 9), 9);
  EXPECT_THAT(rig.writes(), ElementsAre(setting(0x60, 0xFF), setting(0x61, 7), setting(0x62, 9)));
  rig.mouse.clearLog();
  // With UpdatingUI set, nothing is sent, but the image still changes and keeps a valid checksum.
  rig.editor.UpdatingUI = true;
  t.edt_CPInBChange(4, 10);
  EXPECT_THAT(rig.writes(), IsEmpty());
  EXPECT_EQ(rig.editor.image.VendorSection[0x62], 10) << "the image follows either way";
  EXPECT_TRUE(sectionChecksumValid(rig.editor.image.VendorSection));
}

TEST(LiveWrites, TheWorkingVendorSectionHoldsEveryLiveWrite) {
  TrackingRig rig;
  Tracking& t = rig.t();
  t.DPILevel_OnClick(5);
  t.DPInVlaue_OnClick(5, 12);
  t.lbl_DPInColClick(5, CpiColour{1, 2, 3});
  t.CurrentDPI_OnClick(5);
  t.ReportRate_OnClick(2);  // the same rate: no restart
  const auto live = rig.mouse.liveSettings();
  for (std::size_t i = 0; i < kVendorSectionSize; ++i)
    EXPECT_EQ(rig.editor.image.VendorSection[i], live[i]) << "vendor byte " << i;
  EXPECT_EQ(rig.editor.image.UserSection[2], live[kUser + 2]);
  // So the combination switches' whole-section write changes none of them.
  rig.mouse.clearLog();
  rig.editor.buttons.cb_ChangeLEDModeFunChange(1);
  ASSERT_FALSE(rig.commands(0x05).empty());
  const auto after = rig.mouse.liveSettings();
  // These are bytes the earlier clicks changed: 43 is the count, 46 = 44 + (5 - 1) / 2 is level
  // 5's pair byte, and 99 and 100 (0x63 and 0x64) lie three past level 4's colour at 0x60. The
  // whole-section write must carry them unchanged.
  for (std::size_t i : {std::size_t{43}, std::size_t{46}, std::size_t{99}, std::size_t{100}})
    EXPECT_EQ(after[i], live[i]) << "vendor byte " << i;
}

TEST(Aim, TheBarGivesEveryAimKeyTheValueAndStoresTheProfiles) {
  TrackingRig rig([](std::vector<std::uint8_t>& img) {
    TrackingRig::aimKey(img, 1, 10, 2);
    TrackingRig::aimKey(img, 3, 11, 4);
  });
  Tracking& t = rig.t();
  EXPECT_EQ(t.aimValueText(), "600") << "profile 1's AIM key";
  EXPECT_EQ(t.cb_AIM, 2) << "the engineer selector: profile 3, then profile 1 again";
  // Segment 8 stores value byte 7 in the AIM keys of every profile, with a single store command
  // 0x07 for all of them.
  t.AIMDPIVlaue_OnClick(8);
  EXPECT_EQ(rig.commands(0x07).size(), 1u) << "the profiles are stored once";
  const auto img = rig.mouse.image();
  EXPECT_EQ(img[0xC0 + 36 + 1], 7);
  EXPECT_EQ(img[0x122 + 40 + 1], 7);
  EXPECT_EQ(t.aimValueText(), "2000");
  EXPECT_EQ(t.cb_AIM, 7);
  EXPECT_EQ(t.aimPosition(), 8);
  EXPECT_TRUE(rig.host.messages().empty());
}

TEST(Aim, WithoutAnAimKeyTheBarFallsBackAndSaysSo) {
  TrackingRig rig;
  Tracking& t = rig.t();
  t.AIMDPIVlaue_OnClick(8);
  EXPECT_TRUE(rig.commands(0x07).empty());
  EXPECT_EQ(t.aimValueText(), "200");
  EXPECT_EQ(t.aimBarPosition, 1);
  EXPECT_EQ(t.cb_AIM, 0);
  ASSERT_EQ(rig.host.messages().size(), 1u);
  EXPECT_EQ(rig.host.messages()[0], "Please select a AIM Key");
}

TEST(Aim, TheEngineerSelectorRefusesWithoutAnAimKey) {
  TrackingRig rig;
  Tracking& t = rig.t();
  t.cb_AIMChange(9);
  EXPECT_TRUE(rig.commands(0x07).empty());
  EXPECT_EQ(t.cb_AIM, 2) << "back to what the stored keys last gave (none: 600)";
  ASSERT_EQ(rig.host.messages().size(), 1u);
  EXPECT_EQ(rig.host.messages()[0], "Please select a AIM Key in Profile1 to Profile3!");
}

TEST(Aim, TheShownProfilesKeysDecideWhatItShows) {
  TrackingRig rig([](std::vector<std::uint8_t>& img) {
    TrackingRig::aimKey(img, 2, 3, 4);
    TrackingRig::aimKey(img, 2, 5, 0xFF);
    // 0x47 names no profile, so profile 1 is shown.
    img[kUser] = 0x47;  // a profile byte naming no profile
  });
  Tracking& t = rig.t();
  EXPECT_EQ(t.aimValueText(), "200") << "profile 1 shown, no AIM key there";
  rig.editor.pages.pageButtonClick(PageButton::Switch);
  // The key at button 5 holds 0xFF, which has no value, so the text is empty while the bar keeps
  // position 5 from button 3's value 4.
  EXPECT_EQ(t.aimValueText(), "") << "the last key found has no value";
  EXPECT_EQ(t.aimBarPosition, 5) << "the bar keeps the key before it";
  EXPECT_EQ(t.aimPosition(), 5);
}

TEST(Aim, ThePickersAimKeyTakesTheShownProfilesPosition) {
  TrackingRig rig;
  ButtonMap& map = rig.editor.buttons;
  ASSERT_TRUE(map.assign(1, 10, KeyCode{0x05, 0x05, 0x00, 0x00}).ok);
  map.ShowPnlMain_OnClick(11, Rect{});
  ASSERT_TRUE(map.KeyStatusOnClick(item::Aim));
  EXPECT_EQ(map.codeText(10), "05050000");
}

TEST(ReportRate, ANewRateRestartsTheMouseTheSameRateOnlyWrites) {
  TrackingRig rig;
  Tracking& t = rig.t();
  const TrackingResult r = t.setReportRate(3);
  EXPECT_TRUE(r.ok && r.restarted);
  // The rate choice sits in bits 4 and 5 of byte 4: choice 3 turns 0xAF into 0xBF, and choice 0
  // gives 0x8F, with the other bits kept.
  EXPECT_THAT(rig.writes(), ElementsAre(setting(0x04, 0xBF))) << "the other bits are kept";
  // Only a changed rate sends the reset 0x0E; the editor then finds and reads the mouse again.
  EXPECT_EQ(rig.commands(0x0E).size(), 1u) << "the reset command";
  EXPECT_EQ(rig.editor.state(), EditorState::Ready) << "found and read again";
  EXPECT_EQ(t.reportRate, 1000);
  rig.mouse.clearLog();
  t.ReportRate_OnClick(3);
  EXPECT_THAT(rig.writes(), ElementsAre(setting(0x04, 0xBF)));
  EXPECT_TRUE(rig.commands(0x0E).empty());
  t.cb_RepRateChange(0);
  EXPECT_THAT(rig.writes(), ElementsAre(setting(0x04, 0xBF), setting(0x04, 0x8F)));
  EXPECT_EQ(rig.commands(0x0E).size(), 1u);
  EXPECT_EQ(t.reportRate, 125);
}

TEST(UpdatingUI, NoActionWrites) {
  TrackingRig rig([](std::vector<std::uint8_t>& img) { TrackingRig::aimKey(img, 1, 10, 2); });
  Tracking& t = rig.t();
  // Every handler below runs with UpdatingUI set; none may send a report, though the view state
  // still changes.
  rig.editor.UpdatingUI = true;
  t.cb_CPIStepsChange(6);
  t.DPILevel_OnClick(8);
  t.CurrentDPI_OnClick(2);
  t.DPInVlaue_OnClick(1, 4);
  t.lbl_DPInColClick(1, CpiColour{1, 1, 1});
  t.AIMDPIVlaue_OnClick(3);
  t.cb_AIMChange(5);
  t.ReportRate_OnClick(0);
  EXPECT_THAT(rig.mouse.log(), IsEmpty());
  // cb_CPIStepsChange(6) set seven levels.
  EXPECT_EQ(t.cpiLevelCount, 7) << "the view still follows";
  EXPECT_EQ(t.reportRate, 125);
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

TEST(FlashMouse, LiveWritesUseTheSameAddressesAndTheRateKeepsTheOtherBits) {
  TrackingRig rig({}, StorageKind::Flash);
  Tracking& t = rig.t();
  ASSERT_EQ(t.cpiLevelCount, 4);
  // Level 4 to segment 4 (position 3) gives 0x36 at 0x2D and then the writes to 0xA6, as on an I2C
  // mouse, even though the Flash image's user section sits at 0x2000.
  t.DPInVlaue_OnClick(4, 4);
  t.ReportRate_OnClick(0);
  EXPECT_THAT(rig.writes(), ElementsAre(setting(0x2D, 0x36), setting(0xA6, 0x00),
                                        setting(0xA6, 0x01), setting(0x04, 0xCF)));
  EXPECT_EQ(rig.commands(0x0E).size(), 1u);
  EXPECT_EQ(rig.editor.state(), EditorState::Ready);
  EXPECT_EQ(t.reportRate, 125);
  EXPECT_EQ(t.levelValueText(4), "800") << "read again after the restart";
}

}  // namespace
}  // namespace quill
