/*
 * Checks the fire-key rules first as pure functions: text to a count and an interval with their
 * limits, a setting to its four-byte code, and a code back to the first matching fire key. The
 * rest drives FireKeys through an editor on the simulated mouse, with FireRig placing fire keys on
 * buttons of two profiles, and compares the mouse's codes, the fire record in its persistent image
 * and the command reports sent. A change to one fire key must rewrite the record and every button
 * carrying that key in a single profile store, leave the user and engineer pages agreeing, and
 * send nothing while UpdatingUI is set.
 */
#include "fire/fire_keys.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buttons/button_rig.hpp"

namespace quill {
namespace {

using test::ButtonRig;
using ::testing::ElementsAre;

// --- the rules as pure functions -------------------------------------------------------------

TEST(FireKeyRules, CountsAndIntervalsTakeThePagesLimits) {
  struct Case {
    const char* text;
    int count;
    int interval;
  };
  // Counts fall back to 2 for empty, zero or non-numeric text and are capped at 15; intervals fall
  // back to 1 and are capped at 4094; a number too long for any integer still gives the caps.
  const Case cases[] = {
      {"", 2, 1},         {"0", 2, 1},        {"1", 1, 1},    {"3", 3, 3},
      {"15", 15, 15},     {"16", 15, 16},     {"20", 15, 20}, {"4094", 15, 4094},
      {"4095", 15, 4094}, {"5000", 15, 4094}, {"abc", 2, 1},  {"99999999999999999999", 15, 4094},
      {"007", 7, 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(userFireCount(c.text), c.count) << "count \"" << c.text << "\"";
    EXPECT_EQ(fireInterval(c.text), c.interval) << "interval \"" << c.text << "\"";
  }
}

TEST(FireKeyRules, CodesCarryCountIntervalAndContinuousMode) {
  struct Case {
    FireKeySetting setting;
    std::string code;
  };
  // Byte 1 is 0x10 plus count minus one, with 0x80 for continuous, and bytes 2-3 the interval high
  // byte first: {3, 100, true} gives 0x80 | 0x10 | 2 = 0x92, then 00 64.
  const Case cases[] = {
      {{3, 100, true}, "06920064"},      {{3, 100, false}, "06120064"},
      {{1, 1, false}, "06100001"},       {{15, 4094, true}, "069E0FFE"},
      {{256, 65535, false}, "061E0FFE"},  // a blank record's values, limited
  };
  for (const Case& c : cases) EXPECT_EQ(keyCodeText(fireKeyCode(c.setting)), c.code);
}

TEST(FireKeyRules, EqualSettingsAreFireKeyOne) {
  // Results are 1-based, 0 when no key matches.
  const std::array<FireKeySetting, 3> s{{{2, 60, false}, {2, 60, true}, {8, 200, false}}};
  // 0x91 is continuous with count 2 and interval 60; key 1 has those count and interval without
  // continuous and still wins, so matching compares count and interval and takes the first.
  EXPECT_EQ(fireKeyOfCode({0x06, 0x91, 0x00, 0x3C}, s), 1);
  EXPECT_EQ(fireKeyOfCode({0x06, 0x17, 0x00, 0xC8}, s), 3);
  EXPECT_EQ(fireKeyOfCode({0x06, 0x17, 0x00, 0xC9}, s), 0);
  EXPECT_EQ(fireKeyOfCode({0x01, 0x11, 0x00, 0x3C}, s), 0) << "not a fire-key code";
}

// --- through the editor on the simulated mouse -----------------------------------------------

/// Command reports since the log was cleared: their first six bytes ("set 40 07 00 C0 00 93").
std::vector<std::string> commandHeads(ButtonRig& rig) {
  // 21 characters are exactly six bytes as formatted.
  std::vector<std::string> out;
  for (const LoggedReport& r : rig.mouse.log())
    if (r.direction == LoggedReport::Direction::Set && r.bytes[0] == kCommandReportId)
      out.push_back(formatLoggedReport(r).substr(0, 21));
  return out;
}

/// Profile stores since the log was cleared: one per user action.
int profileSaves(ButtonRig& rig) {
  // The profile store's head differs by storage: 00C0 on EEPROM, 1000 on Flash.
  const std::string head =
      rig.mouse.kind() == StorageKind::I2C ? "set 40 07 00 C0" : "set 40 07 10 00";
  int n = 0;
  for (const std::string& h : commandHeads(rig))
    if (h.rfind(head, 0) == 0) ++n;
  return n;
}

/// The fire record as the mouse's persistent image holds it, bytes 2..10.
std::string mouseRecord(ButtonRig& rig) {
  const std::vector<std::uint8_t> img = rig.mouse.image();
  // The record sits at 0x1E4 on EEPROM and 0x6000 on Flash; each three-byte group is count minus
  // one and the interval, printed through keyCodeText with a zero fourth byte and cut to six
  // digits.
  const std::size_t at = rig.mouse.kind() == StorageKind::I2C ? 0x1E4 : 0x6000;
  return keyCodeText({img[at + 2], img[at + 3], img[at + 4], 0}).substr(0, 6) + " " +
         keyCodeText({img[at + 5], img[at + 6], img[at + 7], 0}).substr(0, 6) + " " +
         keyCodeText({img[at + 8], img[at + 9], img[at + 10], 0}).substr(0, 6);
}

/// A rig whose buttons 10-12 of profile 1 and 11 of profile 3 run fire keys 1, 2, 1 and 1.
struct FireRig : ButtonRig {
  // Fire key 1's preset {2, 60, false} is code 0611003C, the value later tests start from.
  explicit FireRig(StorageKind kind = StorageKind::I2C) : ButtonRig(kind) {
    FireKeys& f = editor.fire;
    EXPECT_EQ(f.fireKey(1), (FireKeySetting{2, 60, false})) << "the preset's record";
    place(1, 10, 1);
    place(1, 11, 2);
    place(1, 12, 1);
    place(3, 11, 1);
    mouse.clearLog();
  }
  // Assigns fire key n's current code to profile p, button k, stopping the test if the map refuses
  // it.
  void place(int p, int k, int n) { ASSERT_TRUE(map().assign(p, k, editor.fire.code(n)).ok); }
  FireKeys& fire() { return editor.fire; }
};

TEST(FireKeys, OneSettingRewritesRecordAndEveryButtonOfThatKeyInOneSave) {
  for (StorageKind kind : {StorageKind::I2C, StorageKind::Flash}) {
    SCOPED_TRACE(kind == StorageKind::I2C ? "EEPROM" : "Flash");
    FireRig rig(kind);
    ASSERT_TRUE(rig.fire().setFireKey(1, "3", "100", true));
    for (auto [p, k] : {std::pair{1, 10}, {1, 12}, {3, 11}}) {
      // Every button of fire key 1, across profiles 1 and 3, gets the new code.
      EXPECT_EQ(rig.map().imageCode(p, k), "06920064") << p << "/" << k;
      EXPECT_EQ(rig.mouseCode(p, k), "06920064") << p << "/" << k;
    }
    EXPECT_EQ(rig.mouseCode(1, 11), "06130078") << "fire key 2 is left alone";
    // Key 1 now reads 02 and 0064 though set continuous; keys 2 and 3 keep count 4, interval 120
    // and count 8, interval 200.
    EXPECT_EQ(mouseRecord(rig), "020064 030078 0700C8");
    EXPECT_EQ(rig.map().KeyCodeToName("06920064"), "Fire Key1");
    const bool eeprom = kind == StorageKind::I2C;
    // Profiles, then the record, then the live user section read back and its byte 0 rewritten.
    EXPECT_THAT(commandHeads(rig),
                ElementsAre(eeprom ? "set 40 07 00 C0 00 93" : "set 40 07 10 00 01 00",
                            eeprom ? "set 40 07 01 E4 00 0C" : "set 40 07 60 00 00 0C",
                            "set 40 06 00 A4 00 1C", "set 40 05 00 A4 0F 00",
                            ::testing::StartsWith("set 40 05 00 A4")));
  }
}

TEST(FireKeys, EachUserActionSavesOnceAndTheOtherPageFollows) {
  struct Case {
    const char* what;
    std::function<void(FireKeys&)> act;
    std::string count, interval;  // user page afterwards
    int choice;                   // engineer count choice afterwards
    std::string time;             // engineer interval afterwards
    std::string code;             // fire key 1's buttons afterwards
  };
  // "count 20" is capped to 15, so the engineer choice is 14 (count minus one) and byte 1 is 0x1E.
  const Case cases[] = {
      {"count 20", [](FireKeys& f) { f.Edt_RepeatChange(1, "20"); }, "15", "60", 14, "60",
       "061E003C"},
      {"count empty", [](FireKeys& f) { f.Edt_RepeatChange(1, ""); }, "2", "60", 1, "60",
       "0611003C"},
      {"count 0", [](FireKeys& f) { f.Edt_RepeatChange(1, "0"); }, "2", "60", 1, "60", "0611003C"},
      {"interval 5000", [](FireKeys& f) { f.Edt_DelayTimeChange(1, "5000"); }, "2", "4094", 1,
       "4094", "06110FFE"},
      {"interval empty", [](FireKeys& f) { f.Edt_DelayTimeChange(1, ""); }, "2", "1", 1, "1",
       "06110001"},
      {"continuous", [](FireKeys& f) { f.lbl_FireContinueClick(1); }, "2", "60", 1, "60",
       "0691003C"},
      {"engineer count", [](FireKeys& f) { f.cb_FireCountChange(1, 4); }, "5", "60", 4, "60",
       "0614003C"},
      {"engineer interval 5000", [](FireKeys& f) { f.edt_FireTimeChange(1, "5000"); }, "2", "4094",
       1, "4094", "06110FFE"},
      {"engineer interval empty", [](FireKeys& f) { f.edt_FireTimeChange(1, ""); }, "2", "1", 1,
       "1", "06110001"},
      {"engineer interval 0", [](FireKeys& f) { f.edt_FireTimeChange(1, "0"); }, "2", "1", 1, "1",
       "06110001"},
      {"engineer continuous", [](FireKeys& f) { f.cb_FireContinueClick(1, true); }, "2", "60", 1,
       "60", "0691003C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FireRig rig;
    c.act(rig.fire());
    // One profile store per action, whichever page it came from.
    EXPECT_EQ(profileSaves(rig), 1);
    EXPECT_EQ(rig.fire().Edt_Repeat[0], c.count);
    EXPECT_EQ(rig.fire().Edt_DelayTime[0], c.interval);
    EXPECT_EQ(rig.fire().cb_FireCount[0], c.choice);
    EXPECT_EQ(rig.fire().edt_FireTime[0], c.time);
    EXPECT_EQ(rig.mouseCode(1, 10), c.code);
    EXPECT_EQ(rig.mouseCode(3, 11), c.code);
    // Fire key 2's button is never touched.
    EXPECT_EQ(rig.mouseCode(1, 11), "06130078");
  }
}

TEST(FireKeys, LeavingTheCountEditWithOneMakesItTwo) {
  FireRig rig;
  // While the edit is open a count of 1 is kept and written as byte 0x10.
  rig.fire().Edt_RepeatChange(1, "1");
  EXPECT_EQ(rig.mouseCode(1, 10), "0610003C");
  rig.mouse.clearLog();
  // Leaving the edit raises 1 to 2 and stores once; leaving again with 2 stores nothing.
  rig.fire().Edt_RepeatExit(1);
  EXPECT_EQ(rig.fire().Edt_Repeat[0], "2");
  EXPECT_EQ(rig.mouseCode(1, 10), "0611003C");
  EXPECT_EQ(profileSaves(rig), 1);
  rig.mouse.clearLog();
  rig.fire().Edt_RepeatExit(1);
  EXPECT_EQ(profileSaves(rig), 0) << "leaving with another count changes nothing";
}

TEST(FireKeys, NothingIsWrittenWhileTheProgramFillsThePages) {
  FireRig rig;
  rig.editor.UpdatingUI = true;
  // Each kind of change is tried: no report is logged, the image code stays 0611003C and the
  // continuous flag is not toggled.
  rig.fire().Edt_RepeatChange(1, "9");
  rig.fire().edt_FireTimeChange(2, "9");
  rig.fire().lbl_FireContinueClick(3);
  EXPECT_TRUE(rig.mouse.log().empty());
  EXPECT_EQ(rig.map().imageCode(1, 10), "0611003C");
  EXPECT_FALSE(rig.fire().continuous[2]);
}

TEST(FireKeys, SwitchingContinuousOffRewritesByteOne) {
  FireRig rig;
  // Each click toggles bit 0x80 of byte 1, 0x13 to 0x93 and back, and the picture name follows it.
  rig.fire().lbl_FireContinueClick(2);
  EXPECT_EQ(rig.mouseCode(1, 11), "06930078");
  EXPECT_EQ(rig.fire().continuousPicture(2), "CbS_E");
  rig.fire().lbl_FireContinueClick(2);
  EXPECT_EQ(rig.mouseCode(1, 11), "06130078");
  EXPECT_EQ(rig.fire().continuousPicture(2), "CbS_D");
}

TEST(FireKeys, KeysWithEqualSettingsAreNamedFireKeyOne) {
  FireRig rig;
  // Fire key 2 takes fire key 1's settings: its button is now named Fire Key1 ...
  ASSERT_TRUE(rig.fire().setFireKey(2, "2", "60", std::nullopt));
  EXPECT_EQ(rig.mouseCode(1, 11), "0611003C");
  EXPECT_EQ(rig.map().KeyCodeToName(rig.map().imageCode(1, 11)), "Fire Key1");
  // Its button now matches key 1 first, so key 2 owns no buttons.
  EXPECT_THAT(rig.fire().buttonsOf(2), ::testing::IsEmpty());
  // ... so the next change of fire key 2 no longer reaches it, and one of fire key 1 does.
  ASSERT_TRUE(rig.fire().setFireKey(2, "4", "120", std::nullopt));
  EXPECT_EQ(rig.mouseCode(1, 11), "0611003C");
  // The change to key 1 reaches (1, 11) too, listed among key 1's four buttons by profile, then
  // button.
  ASSERT_TRUE(rig.fire().setFireKey(1, "5", "50", std::nullopt));
  EXPECT_EQ(rig.mouseCode(1, 11), "06140032");
  EXPECT_THAT(rig.fire().buttonsOf(1), ElementsAre(ProfileButton{1, 10}, ProfileButton{1, 11},
                                                   ProfileButton{1, 12}, ProfileButton{3, 11}));
}

TEST(FireKeys, ABlankRecordShowsThePagesLimitsAndItsCodesHaveNames) {
  ButtonRig rig;
  auto& record = rig.editor.image.IdFireRecord;
  // Bytes 0xFF read as count 256 and interval 65535, which the page limits to 15 and 4094 (choice
  // 14).
  for (std::size_t i = 2; i <= 10; ++i) record[i] = 0xFF;
  rig.editor.fire.refreshFromImage();
  EXPECT_EQ(rig.editor.fire.Edt_Repeat[0], "15");
  EXPECT_EQ(rig.editor.fire.Edt_DelayTime[0], "4094");
  EXPECT_EQ(rig.editor.fire.cb_FireCount[0], 14);
  // The picker's Fire1 code is built from those limited values.
  const std::string code = rig.map().ItemToKeyCode(item::Fire1);
  EXPECT_EQ(code, "061E0FFE");
  EXPECT_EQ(rig.map().KeyCodeToName(code), "Fire Key1");
}

TEST(FireKeys, TheKeyPickerTakesItsCodesFromTheFireKeys) {
  FireRig rig;
  // Count 4, interval 250 and continuous give byte 1 0x93 and interval 00FA.
  rig.fire().setFireKey(3, "4", "250", true);
  EXPECT_EQ(rig.map().ItemToKeyCode(item::Fire3), "069300FA");
  EXPECT_EQ(rig.map().ItemToKeyCode(item::Fire3), keyCodeText(rig.fire().code(3)));
  ASSERT_TRUE(rig.pick(4, item::Fire3));
  EXPECT_EQ(rig.mouseCode(1, 4), "069300FA");
  // Key is indexed from zero, so Key[3] is button 4.
  EXPECT_EQ(rig.map().Key[3], "Fire Key3");
}

TEST(FireKeys, AReadShowsTheRecordAndTheShownProfilesContinuousChoice) {
  FireRig rig;
  ASSERT_TRUE(rig.fire().setFireKey(1, "6", "300", true));
  ASSERT_TRUE(rig.fire().setFireKey(2, "7", "20", false));
  // The window forgets what it showed; the mouse's image brings it back.
  rig.fire().Edt_Repeat = {"2", "2", "2"};
  rig.fire().continuous = {false, false, false};
  rig.fire().cb_FireCount = {0, 0, 0};
  ASSERT_TRUE(rig.editor.Btn_Read());
  EXPECT_EQ(rig.fire().Edt_Repeat[0], "6");
  EXPECT_EQ(rig.fire().Edt_DelayTime[0], "300");
  EXPECT_EQ(rig.fire().Edt_Repeat[1], "7");
  // Count 7 shows as choice 6.
  EXPECT_EQ(rig.fire().cb_FireCount[1], 6);
  EXPECT_EQ(rig.fire().edt_FireTime[1], "20");
  EXPECT_TRUE(rig.fire().continuous[0]);
  EXPECT_FALSE(rig.fire().continuous[1]);
  // Key[9] is button 10 of profile 1, which holds fire key 1's code.
  EXPECT_EQ(rig.map().Key[9], "Fire Key1");
}

}  // namespace
}  // namespace quill
