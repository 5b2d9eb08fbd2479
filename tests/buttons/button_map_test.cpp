/*
 * Tests ButtonMap through ButtonRig, an editor wired to a simulated mouse. Tests act on the map's
 * handlers, the picker and the page buttons, then read back the device log (commands and setting
 * writes), the code stored per profile and button, and the labels the map shows. The cases cover
 * the rule that keeps one Left Key in Office Mode, the writes made on a profile switch, the
 * profile colours, the combo slots and game-mode methods, the key-combination dialog, macro
 * buttons, label hover, picker placement, and where the fire, gun and aim codes come from.
 */
#include "buttons/button_map.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <functional>

#include <algorithm>

#include "app/editor.hpp"
#include "buttons/button_rig.hpp"

namespace quill {
namespace {

using test::ButtonRig;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Builds the expected text of a one-byte setting write, with the address and value as two-digit
// uppercase hex; for example setting(0xA4, 0x0F) gives "set 40 05 00 A4 0F 00 00 01".
std::string setting(int address, int value) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "set 40 05 00 %02X %02X 00 00 01", address, value);
  return buf;
}

// Counts the labels that equal the text exactly; used for the last-Left-Key rule.
int countOf(const std::array<std::string, 12>& labels, const std::string& text) {
  return static_cast<int>(std::count(labels.begin(), labels.end(), text));
}

TEST(ButtonLabels, ShowTheReadProfileAndTheNoDeviceState) {
  ButtonRig rig;
  EXPECT_THAT(rig.map().Key, ElementsAre("Left Key", "Backward", "Ctrl+C", "Right Key", "Forward",
                                         "Ctrl+V", "Middle Key", "CPI Loop", "KB Switch Loop",
                                         "Key Off", "Key Off", "Key Off"));
  // btn_Key is indexed by profile and then button, both from zero, so [1][2] is button 3 of
  // profile 2.
  EXPECT_EQ(rig.map().btn_Key[1][2], "CPI +");
  EXPECT_EQ(rig.map().btn_ComboKey[2], "Button Effect Switch");
  EXPECT_EQ(rig.map().cb_ProfileColor, 4);  // user byte 0 of the preset: 0x40
}

TEST(ButtonLabels, ALanguageChangeRenamesKnownFunctionsAndKeepsOtherCaptions) {
  ButtonRig rig;
  ButtonMap& map = rig.map();
  map.Key[1] = "MyMacro";  // a device macro's name is in no language
  const LanguageTexts texts = LanguageTexts::fromResourceStore();
  // The second call turns an already translated label back to "Left Key", so the renaming goes by
  // the label's function and not by its current text.
  map.relabelKeys(texts, 1);
  EXPECT_EQ(map.Key[0], texts.LanguageText(1, "Str210"));
  EXPECT_NE(map.Key[0], "Left Key");
  // A macro name matches no known function, so it is kept as it is.
  EXPECT_EQ(map.Key[1], "MyMacro");
  map.relabelKeys(texts, 3);
  EXPECT_EQ(map.Key[0], "Left Key");
}

TEST(LastLeftKey, OfficeModeKeepsOneLeftKeyOtherModesDoNot) {
  ButtonRig rig;
  ButtonMap& map = rig.map();
  ASSERT_EQ(countOf(map.Key, "Left Key"), 1);
  // In Office Mode button 1 holds the only Left Key, so changing it is refused, and both the label
  // and the stored code stay.
  EXPECT_FALSE(rig.pick(1, item::Right));
  EXPECT_EQ(map.Key[0], "Left Key");
  EXPECT_EQ(map.btn_Key[0][0], "Left Key");
  EXPECT_EQ(rig.map().codeText(0), "01010000");
  EXPECT_EQ(rig.mouseCode(1, 1), "01010000");

  // Once button 5 is also a Left Key, button 1 may change; after that button 5 is the last one and
  // is refused.
  EXPECT_TRUE(rig.pick(5, item::Left));
  EXPECT_TRUE(rig.pick(1, item::Right));
  EXPECT_EQ(map.Key[0], "Right Key");
  EXPECT_EQ(rig.mouseCode(1, 1), "01020000");
  EXPECT_EQ(rig.mouseCode(1, 5), "01010000");
  EXPECT_FALSE(rig.pick(5, item::WwwHome)) << "button 5 is the last Left Key now";

  ASSERT_TRUE(rig.editor.pages.pageButtonClick(PageButton::Switch));
  // In profile 2 the rule does not hold, so no Left Key needs to remain.
  EXPECT_TRUE(rig.pick(1, item::Right));
  EXPECT_EQ(countOf(map.Key, "Left Key"), 0);
  EXPECT_EQ(rig.mouseCode(2, 1), "01020000");
}

TEST(LastLeftKey, ARefusedAssignmentWritesNothingByAnyPath) {
  ButtonRig rig;
  ButtonMap& map = rig.map();
  ASSERT_EQ(rig.map().codeText(0), "01010000");
  // The four ways to change button 1: a picker item, a typed code after opening the picker, the
  // key-combination dialog (refused by not opening), and the assign API.
  const std::vector<std::function<bool()>> paths{
      [&] { return rig.pick(1, item::Right); },
      [&] {
        map.ShowPnlMain_OnClick(1, Rect{});
        return map.assignCode("02000400");
      },
      [&] {
        map.ShowPnlMain_OnClick(1, Rect{});
        map.Key_AssemblyClick();
        return map.assembly.open();
      },
      [&] {
        return map.assign(1, 1, KeyCode{0x02, 0x01, 0x04, 0x00}).ok;
      },
  };
  for (std::size_t i = 0; i < paths.size(); ++i) {
    // The log is cleared before each path so every check sees only that path's traffic.
    rig.mouse.clearLog();
    EXPECT_FALSE(paths[i]()) << "path " << i;
    EXPECT_TRUE(rig.commands(0x07).empty()) << "path " << i << " stored the profiles";
    EXPECT_TRUE(rig.settingWrites().empty()) << "path " << i << " wrote a setting";
    EXPECT_EQ(rig.mouseCode(1, 1), "01010000");
    EXPECT_EQ(map.Key[0], "Left Key");
  }
  const AssignResult r = map.assign(1, 1, KeyCode{0x02, 0x01, 0x04, 0x00});
  EXPECT_NE(r.message.find("keeps a \"Left Key\""), std::string::npos) << r.message;
  // A refusal gives a message that names the rule, with empty name and code fields.
  EXPECT_TRUE(r.name.empty() && r.code.empty()) << "nothing false is reported";
}

TEST(Assigning, TheApiStoresAnyProfileWithoutThePicker) {
  ButtonRig rig;
  ButtonMap& map = rig.map();
  // assign takes a profile and a button, both from 1; here the code goes to button 4 of profile 3
  // while profile 1 stays the one shown.
  const AssignResult r = map.assign(3, 4, KeyCode{0x03, 0x00, 0xE9, 0x00});
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.name, "Volume +");
  EXPECT_EQ(r.code, "0300E900");
  EXPECT_EQ(rig.mouseCode(3, 4), "0300E900");
  EXPECT_EQ(map.btn_Key[2][3], "Volume +");
  EXPECT_NE(map.Key[3], "Volume +") << "Office Mode stays shown with its own label";
  EXPECT_FALSE(map.picker.panel(PickerPanel::Main).visible);
  // Profile 4 and button 13 lie outside the three profiles and twelve buttons, so both calls fail.
  EXPECT_FALSE(map.assign(4, 1, KeyCode{}).ok);
  EXPECT_FALSE(map.assign(1, 13, KeyCode{}).ok);
}

TEST(Assigning, AnItemStoresTheProfilesAndReselectsTheActiveOne) {
  ButtonRig rig;
  ASSERT_TRUE(rig.pick(3, item::VolumeUp));
  EXPECT_EQ(rig.map().Key[2], "Volume +");
  EXPECT_EQ(rig.map().codeText(2), "0300E900");
  EXPECT_THAT(rig.commands(0x07), ElementsAre("set 40 07 00 C0 00 93 00 00"));  // 147 bytes
  // After the profile store, A4 is written with 0x0F and then with 0x40, the value Office Mode
  // writes in the switch cases below, which selects the active profile again.
  EXPECT_THAT(rig.settingWrites(), ElementsAre(setting(0xA4, 0x0F), setting(0xA4, 0x40)));
  EXPECT_EQ(rig.mouseCode(1, 3), "0300E900");
}

// One profile switch: the page button, the two layout options, the colour choice, the expected
// values for A7, A8, A9, AA and A4 in write order, and user byte 0 after the switch.
struct SwitchCase {
  PageButton button;
  bool buttonEffect, gunDisplay;
  int colour;
  std::vector<int> values;  // A7, A8, A9, AA, A4
  std::uint8_t working;
};

TEST(ProfileSwitch, WritesTheUserBytesInOrderThenShowsTheProfile) {
  // For example, Switch with colour 4 and no options writes 0x0F to A8, 0x18 to AA and 0x41 to A4;
  // turning on gun display changes A4 to 0xF1 and A7 to 0x04, and adding button effect makes A7
  // 0x05.
  const SwitchCase cases[] = {
      {PageButton::Main, false, false, 4, {0x00, 0x00, 0x00, 0x00, 0x40}, 0x00},
      {PageButton::Switch, false, false, 4, {0x00, 0x0F, 0x00, 0x18, 0x41}, 0xF1},
      {PageButton::Fixed, false, false, 4, {0x00, 0x00, 0x00, 0x00, 0x42}, 0x02},
      {PageButton::Main, true, false, 4, {0x01, 0x00, 0x00, 0x00, 0x40}, 0x00},
      {PageButton::Switch, true, true, 4, {0x05, 0x0F, 0x00, 0x18, 0xF1}, 0xF1},
      {PageButton::Switch, false, true, 2, {0x04, 0x0F, 0x00, 0x18, 0xF1}, 0xF1},
      {PageButton::Fixed, false, false, 10, {0x00, 0x00, 0x00, 0x00, 0xF2}, 0x02},
  };
  for (const SwitchCase& c : cases) {
    ButtonRig rig;
    LayoutOptions options;
    options.BE_Enable = c.buttonEffect;
    options.GD_Enable = c.gunDisplay;
    rig.map().setLayoutOptions(options);
    rig.map().cb_ProfileColor = c.colour;
    int shown = 0;
    // Counts only the redraws of the buttons view.
    rig.editor.onViewChanged = [&](ViewPart part) { shown += part == ViewPart::Buttons; };
    ASSERT_TRUE(rig.editor.pages.pageButtonClick(c.button));
    // The page buttons map to modes 1, 2 and 3, and cb_Profile holds the mode less one.
    const int mode = c.button == PageButton::Main ? 1 : c.button == PageButton::Switch ? 2 : 3;
    EXPECT_THAT(rig.settingWrites(),
                ElementsAre(setting(0xA7, c.values[0]), setting(0xA8, c.values[1]),
                            setting(0xA9, c.values[2]), setting(0xAA, c.values[3]),
                            setting(0xA4, c.values[4])))
        << "mode " << mode;
    EXPECT_EQ(rig.editor.image.UserSection[0], c.working);
    EXPECT_EQ(rig.editor.mode, mode);
    EXPECT_EQ(rig.map().cb_Profile, mode - 1);
    EXPECT_GE(shown, 1) << "page 1 is told to redraw its labels";
    // The simulated device's live setting at A4 ends with the last value written there.
    EXPECT_EQ(rig.mouse.liveSettings()[0xA4], c.values[4]);
  }
}

TEST(ProfileSwitch, ShowsTheProfilesLabelsAndPickerRows) {
  ButtonRig rig;
  LayoutOptions options;
  options.GD_Enable = true;
  rig.map().setLayoutOptions(options);
  LayoutStoredValues values;
  values.ComboKey8_Enable = true;
  rig.map().setLayoutValues(values);
  // The ComboKey8 switch is hidden in mode 1 even though its stored value is enabled.
  EXPECT_FALSE(rig.map().comboSwitchVisible(8));
  ASSERT_TRUE(rig.editor.pages.pageButtonClick(PageButton::Switch));
  EXPECT_EQ(rig.map().Key[2], "CPI +");
  // With gun display on, profile 2's picker panels are 194 and 290 high, and profile 3's main
  // panel is 170 high.
  EXPECT_EQ(rig.map().picker.panel(PickerPanel::Main).rect.height, 194);
  EXPECT_EQ(rig.map().picker.panel(PickerPanel::Special).rect.height, 290);
  EXPECT_TRUE(rig.map().comboSwitchVisible(8));
  ASSERT_TRUE(rig.editor.pages.pageButtonClick(PageButton::Fixed));
  EXPECT_EQ(rig.map().Key[1], "WWW Back");
  EXPECT_EQ(rig.map().picker.panel(PickerPanel::Main).rect.height, 170);
  EXPECT_FALSE(rig.map().comboSwitchVisible(8));
}

TEST(ProfileSwitch, WithoutAMouseSaysSoAndWritesNothing) {
  // This rig has no mouse: the page click fails with one message, sends nothing, and leaves the
  // labels of mode 1.
  test::EditorRig rig(StorageKind::I2C, std::nullopt, test::englishConfig());
  rig.host.clearMessages();
  EXPECT_FALSE(rig.editor.pages.pageButtonClick(PageButton::Switch));
  EXPECT_THAT(rig.host.messages(), ElementsAre("Not find the specified device"));
  EXPECT_TRUE(rig.mouse.log().empty());
  EXPECT_EQ(rig.editor.mode, 1);
  EXPECT_EQ(rig.editor.buttons.Key[0], "Left Key") << "the no-device state shows mode 1";
}

TEST(ProfileSwitch, WhileTheImageIsShownOnlyTheViewChanges) {
  ButtonRig rig;
  // While UpdatingUI is set, modeSelected only changes the labels; nothing is written and user
  // byte 0 keeps 0x40.
  rig.editor.UpdatingUI = true;
  rig.map().modeSelected(2);
  EXPECT_TRUE(rig.settingWrites().empty());
  EXPECT_EQ(rig.map().Key[2], "CPI +");
  EXPECT_EQ(rig.editor.image.UserSection[0], 0x40);
}

TEST(ProfileSwitch, EngineerSelectorsWriteTheSameBytes) {
  ButtonRig rig;
  // The offset replaces the 0x18 that AA gets from a switch, so AA is written as 0x20.
  rig.map().profileSwitch.offset = 0x20;
  rig.map().cb_ProfileChange(1);
  EXPECT_THAT(rig.settingWrites(),
              ElementsAre(setting(0xA7, 0x00), setting(0xA8, 0x0F), setting(0xA9, 0x00),
                          setting(0xAA, 0x20), setting(0xA4, 0x41)));
  rig.mouse.clearLog();
  // The colour and button-effect selectors each write only their own byte.
  rig.map().cb_ProfileColorChange(10);
  EXPECT_THAT(rig.settingWrites(), ElementsAre(setting(0xA4, 0xF1)));
  rig.mouse.clearLog();
  rig.map().cb_BtnEFTChange(0);
  EXPECT_THAT(rig.settingWrites(), ElementsAre(setting(0xA7, 0x00)));
}

TEST(ProfileColours, AColourChangeRewritesThatProfilesSwitchKeysInAllThreeProfiles) {
  ButtonRig rig;
  ButtonMap& map = rig.map();
  // pickEngineer takes a profile in the hundreds and a button below that, so 311 is button 11 of
  // profile 3.
  ASSERT_TRUE(rig.pickEngineer(110, item::Profile2));
  ASSERT_TRUE(rig.pickEngineer(210, item::Profile2));
  ASSERT_TRUE(rig.pickEngineer(311, item::Profile2));
  ASSERT_TRUE(rig.pickEngineer(111, item::Profile1));
  ASSERT_EQ(rig.mouseCode(3, 11), "07810000");
  ASSERT_EQ(map.btn_Key[2][10], "Game Mode");

  // Every Profile2 switch key in the three profiles is rewritten to 07D13018, while the Profile1
  // key keeps 07800000.
  map.cb_ProfileNColorChange(2, 3);
  EXPECT_EQ(rig.mouseCode(1, 10), "07D13018");
  EXPECT_EQ(rig.mouseCode(2, 10), "07D13018");
  EXPECT_EQ(rig.mouseCode(3, 11), "07D13018");
  EXPECT_EQ(rig.mouseCode(1, 11), "07800000") << "Office Mode keys keep their code";

  // The RTZ box rewrites the keys of every profile, each in its own colour, and the offset then
  // sets the last byte to 0x7F.
  map.cb_RTZChange(false);
  EXPECT_EQ(rig.mouseCode(2, 10), "07913018");
  EXPECT_EQ(rig.mouseCode(1, 11), "07900018") << "every profile's keys, each in its colour";
  map.edt_OffSetChange(0x7F);
  EXPECT_EQ(rig.mouseCode(3, 11), "0791307F");

  // While UpdatingUI is set nothing is sent: the CC box leaves the image unchanged, and a colour
  // change updates only the image.
  rig.editor.UpdatingUI = true;
  rig.mouse.clearLog();
  map.cb_CCChange(false);
  EXPECT_TRUE(rig.mouse.log().empty());
  EXPECT_EQ(rig.editor.image.Profile3Section[41], 0x91) << "nothing happens while showing";
  map.cb_ProfileNColorChange(2, 10);
  EXPECT_TRUE(rig.mouse.log().empty());
  EXPECT_EQ(rig.editor.image.Profile3Section[42], 0xF0) << "the image changes, nothing is sent";
}

TEST(ComboSlots, AnEngineerSlotIsWrittenAloneAndTheTableReadsIt) {
  ButtonRig rig;
  ButtonMap& map = rig.map();
  map.profileSwitch.colourChoice = {5, 0, 0};
  map.TLShowPnlMain_OnClick(3, EngineerButtonPlace{});
  // Opening the picker from engineer slot 3 marks it as a combo slot; the assignment then goes out
  // as its own setting write carrying the four code bytes.
  ASSERT_TRUE(map.pickerFromComboSlot());
  ASSERT_TRUE(map.KeyStatusOnClick(item::Profile1));
  EXPECT_EQ(map.btn_ComboKey[2], "Office Mode");
  EXPECT_THAT(rig.settingWrites(), ::testing::Contains("set 40 05 01 87 07 D0 50 18"));
  EXPECT_EQ(rig.slotCode(3), "07D05018");
  EXPECT_EQ(rig.map().codeText(38), "07D05018") << "the code table is read from the image";
  // Engineer button 105 is a normal button, so the picker is not from a slot and the button gets
  // the plain 07800000.
  map.TLShowPnlMain_OnClick(105, EngineerButtonPlace{});
  EXPECT_FALSE(map.pickerFromComboSlot());
  ASSERT_TRUE(map.KeyStatusOnClick(item::Profile1));
  EXPECT_EQ(rig.mouseCode(1, 5), "07800000") << "a normal button gets the plain switch";
}

// One game-mode method: the method number, the expected codes of combo slots 2 and 4, and the
// expected last byte of each affected key and of the gun key.
struct MethodCase {
  int x;
  const char* slot2;
  const char* slot4;
  std::uint8_t middle, cpiLoop, cpiUp, cpiDown, backward, forward, gun;
};

TEST(GameModeMethod, SlotActionsAndLastBytesInAllProfiles) {
  // Method 0 clears everything; methods 1 to 4 put 8 on their key and on the gun key and fill slot
  // 4; methods 5 and 6 put 2 on Backward or Forward and on the gun, and fill slot 2.
  const MethodCase cases[] = {
      {0, "00000000", "00000000", 0, 0, 0, 0, 0, 0, 0},
      {1, "00000000", "07D1F018", 8, 0, 0, 0, 0, 0, 8},
      {2, "00000000", "07D1F018", 0, 8, 0, 0, 0, 0, 8},
      {3, "00000000", "07D1F018", 0, 0, 8, 0, 0, 0, 8},
      {4, "00000000", "07D1F018", 0, 0, 0, 8, 0, 0, 8},
      {5, "07D1F018", "00000000", 0, 0, 0, 0, 2, 0, 2},
      {6, "07D1F018", "00000000", 0, 0, 0, 0, 0, 2, 2},
  };
  for (const MethodCase& c : cases) {
    ButtonRig rig;
    ButtonMap& map = rig.map();
    // Button 10 of profile 3 gets a gun code so its last byte can be checked.
    map.TLShowPnlMain_OnClick(310, EngineerButtonPlace{});
    ASSERT_TRUE(map.assignCode("0B140100"));
    ASSERT_EQ(map.btn_Key[2][9], "SCAR-L Fire");
    map.cb_IsGunFireMode = true;
    rig.mouse.clearLog();
    map.cb_ChangeFireFunChange(c.x);

    const auto live = rig.mouse.liveSettings();
    // Slots 2 and 4 are read from the live settings as four bytes at offsets 131 and 139.
    EXPECT_EQ(keyCodeText(std::span(live).subspan(131, 4)), c.slot2) << c.x;
    EXPECT_EQ(keyCodeText(std::span(live).subspan(139, 4)), c.slot4) << c.x;
    EXPECT_EQ(rig.mouseCode(1, 7), "010400" + hex2(c.middle)) << c.x;
    EXPECT_EQ(rig.mouseCode(2, 7), "010400" + hex2(c.middle)) << c.x;
    EXPECT_EQ(rig.mouseCode(3, 7), "010400" + hex2(c.middle)) << c.x;
    EXPECT_EQ(rig.mouseCode(1, 8), "090000" + hex2(c.cpiLoop)) << c.x;
    EXPECT_EQ(rig.mouseCode(2, 3), "090100" + hex2(c.cpiUp)) << c.x;
    EXPECT_EQ(rig.mouseCode(2, 6), "090200" + hex2(c.cpiDown)) << c.x;
    EXPECT_EQ(rig.mouseCode(1, 2), "010800" + hex2(c.backward)) << c.x;
    EXPECT_EQ(rig.mouseCode(2, 5), "011000" + hex2(c.forward)) << c.x;
    EXPECT_EQ(rig.mouseCode(3, 10), "0B1401" + hex2(c.gun)) << c.x;
    EXPECT_EQ(rig.mouseCode(1, 1), "01010000") << "other buttons keep their codes";

    // The whole vendor section in three-byte writes, then the profile store.
    const std::vector<std::string> writes = rig.settingWrites();
    // The vendor section goes out in three-byte pieces starting at address 00; piece 54 starts at
    // 54 × 3 = 162, which is 0xA2, and piece 55 is the A4 write.
    ASSERT_GE(writes.size(), 57u);
    EXPECT_EQ(writes[0].substr(0, 15), "set 40 05 00 00");
    // The last piece carries bytes 162 and 163; its third value is the one sent before.
    EXPECT_EQ(writes[54], "set 40 05 00 A2 " + hex2(live[162]) + " " + hex2(live[163]) + " " +
                              hex2(live[161]) + " 02");
    EXPECT_EQ(writes[55], setting(0xA4, 0x0F));
    // Picture n+1 belongs to the switch of method n and shows enabled for every method except 0.
    EXPECT_EQ(map.comboSwitchPicture(c.x + 1), c.x == 0 ? "CbS_D" : "CbS_E");
    // Keys picked later take the method's last byte.
    EXPECT_EQ(map.ItemToKeyCode(item::Middle), "010400" + hex2(c.middle)) << "new keys follow";
  }
}

TEST(GameModeMethod, RightButtonMethodsTurnTheLedSwitchOffHoldMethodsLeaveIt) {
  for (int x : {5, 6, 1}) {
    ButtonRig rig;
    ButtonMap& map = rig.map();
    // Clicking combo switch 1 turns on the LED switch, which fills slot 2 and sets Backward's last
    // byte to 02.
    map.IB_ComboKeyClick(1);
    ASSERT_EQ(map.cb_ChangeLEDModeFun, 1);
    ASSERT_EQ(rig.slotCode(2), "0E000000");
    ASSERT_EQ(rig.mouseCode(1, 2), "01080002");
    EXPECT_EQ(map.comboSwitchPicture(1), "CbS_E");

    // Methods 5 and 6 turn the LED switch off and take slot 2 for themselves; method 1 leaves it
    // on.
    map.cb_ChangeFireFunChange(x);
    if (x == 1) {
      EXPECT_EQ(map.cb_ChangeLEDModeFun, 1);
      EXPECT_EQ(rig.slotCode(2), "0E000000");
      EXPECT_EQ(rig.mouseCode(1, 2), "01080002");
    } else {
      EXPECT_EQ(map.cb_ChangeLEDModeFun, 0) << x;
      EXPECT_EQ(map.comboSwitchPicture(1), "CbS_D");
      EXPECT_EQ(rig.slotCode(2), "07D1F018");
    }
    // And back: the LED switch turns a right-button method off.
    map.cb_ChangeLEDModeFunChange(1);
    EXPECT_EQ(map.cb_ChangeFireFun, x == 1 ? 1 : 0);
    EXPECT_EQ(rig.slotCode(2), "0E000000");
  }
}

TEST(GameModeMethod, SettingsComeBackFromTheImageWhenItIsShownAgain) {
  for (int x : {1, 3, 5, 6}) {
    ButtonRig rig;
    ButtonMap& map = rig.map();
    map.TLShowPnlMain_OnClick(310, EngineerButtonPlace{});
    ASSERT_TRUE(map.assignCode("0B140100"));
    map.cb_IsGunFireMode = true;
    map.cb_ChangeFireFunChange(x);
    // The in-memory choices are cleared so that Btn_Read has to rebuild them from the image.
    map.cb_ChangeFireFun = 0;
    map.cb_IsGunFireMode = false;
    map.comboEnable = {};
    ASSERT_TRUE(rig.editor.Btn_Read());
    EXPECT_EQ(map.cb_ChangeFireFun, x);
    EXPECT_TRUE(map.cb_IsGunFireMode);
    // Methods 1 to 4 store 0x08 with choice 4, and methods 5 and 6 store 0x02 with choice 2.
    const std::uint8_t expected = x <= 4 ? 0x08 : 0x02;
    EXPECT_EQ(map.comboEnable[static_cast<std::size_t>(ComboKind::FireMacro)], expected);
    // Indexed by method number; entry 0 is never used.
    const ComboKind kinds[] = {ComboKind::Middle, ComboKind::Middle,  ComboKind::CpiLoop,
                               ComboKind::CpiUp,  ComboKind::CpiDown, ComboKind::Backward,
                               ComboKind::Forward};
    const std::size_t k = static_cast<std::size_t>(kinds[x]);
    EXPECT_EQ(map.comboEnable[k], expected) << x;
    EXPECT_EQ(map.comboEnableChoice[k], x <= 4 ? 4 : 2) << x;
  }
}

TEST(ComboSwitches, NeedTheirButtonInTheShownProfile) {
  ButtonRig rig;
  ButtonMap& map = rig.map();
  // Profile 3 loses its only Middle Key, so the Middle-based switch does nothing there.
  ASSERT_TRUE(rig.pickEngineer(307, item::KeyOff));  // Third Mode loses its only Middle Key
  ASSERT_TRUE(rig.editor.pages.pageButtonClick(PageButton::Fixed));
  rig.mouse.clearLog();
  map.IB_ComboKeyClick(2);
  EXPECT_EQ(map.cb_ChangeFireFun, 0);
  EXPECT_TRUE(rig.mouse.log().empty());
  // Switch 8 is not offered in Game Mode and leaves the gun mode off.
  map.IB_ComboKeyClick(8);  // not in Game Mode
  EXPECT_FALSE(map.cb_IsGunFireMode);

  ASSERT_TRUE(rig.editor.pages.pageButtonClick(PageButton::Main));
  map.IB_ComboKeyClick(2);
  EXPECT_EQ(map.cb_ChangeFireFun, 1);
  // Switch 7 selects method 6, only its picture shows enabled, and a second click turns it off.
  map.IB_ComboKeyClick(7);
  EXPECT_EQ(map.cb_ChangeFireFun, 6);
  std::vector<std::string> pictures;
  for (int n = 1; n <= 8; ++n) pictures.push_back(map.comboSwitchPicture(n));
  EXPECT_THAT(pictures,
              ElementsAre("CbS_D", "CbS_D", "CbS_D", "CbS_D", "CbS_D", "CbS_D", "CbS_E", "CbS_D"));
  map.IB_ComboKeyClick(7);
  EXPECT_EQ(map.cb_ChangeFireFun, 0);
  EXPECT_EQ(map.comboSwitchCaption(2), "Press 'Middle Key' 3s Switch Office/Gaming Mode");
}

TEST(ComboSwitches, TheGunSwitchChangesGameModesFireMacrosOnly) {
  ButtonRig rig;
  ButtonMap& map = rig.map();
  map.TLShowPnlMain_OnClick(210, EngineerButtonPlace{});
  ASSERT_TRUE(map.assignCode("0B000100"));
  map.TLShowPnlMain_OnClick(110, EngineerButtonPlace{});
  ASSERT_TRUE(map.assignCode("0B000100"));
  map.cb_ChangeFireFunChange(2);
  ASSERT_TRUE(rig.editor.pages.pageButtonClick(PageButton::Switch));
  // On the profile 2 page the gun switch sets 08 only on profile 2's gun key; the check box then
  // clears it, and checking it again sets profile 1's as well.
  map.IB_ComboKeyClick(8);
  EXPECT_TRUE(map.cb_IsGunFireMode);
  EXPECT_EQ(rig.mouseCode(2, 10), "0B000108");
  EXPECT_EQ(rig.mouseCode(1, 10), "0B000100");
  map.cb_IsGunFireModeClick(false);
  EXPECT_EQ(rig.mouseCode(2, 10), "0B000100");
  map.cb_IsGunFireModeClick(true);
  EXPECT_EQ(rig.mouseCode(1, 10), "0B000108");
}

TEST(ComboEnable, TheEngineerSelectorsRewriteEveryKindWithItsValue) {
  ButtonRig rig;
  ButtonMap& map = rig.map();
  map.TLShowPnlMain_OnClick(310, EngineerButtonPlace{});
  ASSERT_TRUE(map.assignCode("0B170300"));
  // Fire macro 8 makes the gun key end in 0x80, and Middle 5 makes the Middle keys of profiles 1
  // and 3 end in 0x10; CPI Loop stays 00, and new Middle picks follow.
  map.TLRefreshComboEn(ComboKind::FireMacro, 8);
  map.TLRefreshComboEn(ComboKind::Middle, 5);
  EXPECT_EQ(rig.mouseCode(1, 7), "01040010");
  EXPECT_EQ(rig.mouseCode(3, 7), "01040010");
  EXPECT_EQ(rig.mouseCode(3, 10), "0B170380");
  EXPECT_EQ(rig.mouseCode(1, 8), "09000000");
  EXPECT_EQ(map.ItemToKeyCode(item::Middle), "01040010");
}

TEST(AssemblyKey, OpensWithTheOfficeCheckAndStoresTheConfirmedKey) {
  ButtonRig rig;
  ButtonMap& map = rig.map();
  map.ShowPnlMain_OnClick(1, Rect{});
  map.Key_AssemblyClick();
  // Button 1 is the last Left Key, so the dialog does not open and the page is not disabled.
  EXPECT_FALSE(map.assembly.open()) << "the last Left Key cannot become a key combination";
  EXPECT_FALSE(map.Disable_All_1);

  map.ShowPnlMain_OnClick(2, Rect{});
  map.rowClick("Key_Assembly");
  // In Office Mode the open dialog disables the page and closes the picker until it is confirmed.
  ASSERT_TRUE(map.assembly.open());
  EXPECT_TRUE(map.Disable_All_1);
  EXPECT_FALSE(map.picker.isOpen());
  map.assembly.CB_CtrlClick(true);
  map.assembly.Edt_AssemblyKeyDown(0x41, {});
  map.assembly.IB_ConfirmClick();
  EXPECT_FALSE(map.Disable_All_1);
  EXPECT_EQ(map.Key[1], "Ctrl+A");
  EXPECT_EQ(rig.map().codeText(1), "02010400");
  EXPECT_EQ(rig.mouseCode(1, 2), "02010400");

  ASSERT_TRUE(rig.editor.pages.pageButtonClick(PageButton::Fixed));
  // In profile 3 the dialog opens without disabling the page, its earlier result is cleared, and
  // closing stores nothing.
  map.ShowPnlMain_OnClick(4, Rect{});
  map.Key_AssemblyClick();
  EXPECT_TRUE(map.assembly.open());
  EXPECT_FALSE(map.Disable_All_1) << "only Office Mode covers the page";
  EXPECT_FALSE(map.assembly.confirmed) << "the last result is cleared";
  map.assembly.Edt_AssemblyKeyDown(0x70, {});
  map.assembly.IB_CloseClick();
  EXPECT_EQ(rig.mouseCode(3, 4), "01020000") << "closing applies nothing";
}

TEST(MacroButtons, DeletingAMacroRepointsOrRestoresTheButtons) {
  // Runs for both storage kinds, whose macro addresses start at different bases with different
  // steps.
  for (StorageKind kind : {StorageKind::I2C, StorageKind::Flash}) {
    const std::uint16_t base = kind == StorageKind::I2C ? 0x200 : 0x4000;
    const std::uint16_t step = kind == StorageKind::I2C ? 0x30 : 0x100;
    ButtonRig rig(kind);
    ButtonMap& map = rig.map();
    std::vector<MacroListEntry> macros{{"Reload", base},
                                       {"Spray", std::uint16_t(base + step)},
                                       {"Jump", std::uint16_t(base + 2 * step)}};
    rig.editor.macros.deviceList = macros;
    map.ShowPnlMain_OnClick(2, Rect{});
    ASSERT_TRUE(map.LB_NameClick(0));
    map.ShowPnlMain_OnClick(3, Rect{});
    ASSERT_TRUE(map.LB_NameClick(2));
    // A macro code is 10, then the address high and low bytes, then 00; for example I2C Jump at
    // 0x200 + 2 × 0x30 = 0x260 gives 10026000.
    ASSERT_EQ(rig.mouseCode(1, 3), "10" + hex2(std::uint8_t((base + 2 * step) >> 8)) +
                                       hex2(std::uint8_t(base + 2 * step)) + "00");
    ASSERT_EQ(map.Key[1], "Reload");

    map.InitKeysParameters();
    macros = {{"Spray", base}, {"Jump", std::uint16_t(base + step)}};  // Reload is gone
    rig.editor.macros.deviceList = macros;
    rig.mouse.clearLog();
    // A button whose macro is gone goes back to its default label and code, Jump's button points
    // to Jump's new address, and no profile store is sent.
    map.RefreshKeysParameters(0);
    EXPECT_EQ(map.Key[1], "Backward");
    EXPECT_EQ(map.codeText(1), "01080000");
    EXPECT_EQ(map.Key[2], "Jump");
    EXPECT_EQ(map.codeText(2), "10" + hex2(std::uint8_t((base + step) >> 8)) +
                                   hex2(std::uint8_t(base + step)) + "00");
    EXPECT_TRUE(rig.commands(0x07).empty()) << "the macro save that follows writes the profiles";
  }
}

TEST(MacroButtons, TheLastLeftKeyCannotBecomeAMacro) {
  ButtonRig rig;
  std::vector<MacroListEntry> macros{{"Reload", 0x200}};
  rig.editor.macros.deviceList = macros;
  rig.map().ShowPnlMain_OnClick(1, Rect{});
  EXPECT_TRUE(rig.map().picker.panel(PickerPanel::MacroList).items ==
              std::vector<std::string>{"Reload"});
  // The macro is listed, but choosing it for the last Left Key fails and stores nothing.
  EXPECT_FALSE(rig.map().LB_NameClick(0));
  EXPECT_TRUE(rig.commands(0x07).empty()) << "nothing is stored";
}

TEST(LabelHover, PictureAndCaptionScrollEndWhenThePointerLeaves) {
  ButtonRig rig;
  ButtonMap& map = rig.map();
  // Hovering swaps the picture and starts a 200 ms timer; each tick moves the padded caption along
  // by one character.
  map.ButtonTypeCMouseEnter(4);
  EXPECT_EQ(map.keyPicture[3], "KeyS_02");
  ASSERT_TRUE(rig.host.timerRunning(TimerId::LabelRun));
  EXPECT_EQ(rig.host.timerInterval(TimerId::LabelRun), 200);
  rig.editor.onTimer(TimerId::LabelRun);
  EXPECT_EQ(map.keyCaption(4), "   Right Key ");
  rig.editor.onTimer(TimerId::LabelRun);
  EXPECT_EQ(map.keyCaption(4), "  Right Key  ");
  EXPECT_EQ(map.Key[3], "Right Key") << "the label keeps its own caption";
  // Leaving restores the caption and picture and stops the timer.
  map.ButtonTypeCMouseLeave(4);
  EXPECT_EQ(map.keyCaption(4), "Right Key");
  EXPECT_EQ(map.keyPicture[3], "KeyS_01");
  EXPECT_FALSE(rig.host.timerRunning(TimerId::LabelRun));

  map.ButtonTypeCMouseEnter(5);
  rig.editor.onTimer(TimerId::LabelRun);
  map.ShowPnlMain_OnClick(5, Rect{});  // a click restores the label before the picker opens
  EXPECT_EQ(map.keyCaption(5), "Forward");
  EXPECT_EQ(map.keyPicture[4], "KeyS_01");
  EXPECT_FALSE(rig.host.timerRunning(TimerId::LabelRun));
}

TEST(PickerPlacement, BesideTheLabelOrTurnedBackAtTheWindowEdges) {
  ButtonRig rig;
  ButtonMap& map = rig.map();
  // The picker's corner is placed at the label's centre, 100 + 120/2 = 160 and 200 + 40/2 = 220.
  map.ShowPnlMain_OnClick(1, Rect{100, 200, 120, 40});
  const Rect& main = map.picker.panel(PickerPanel::Main).rect;
  EXPECT_EQ(main.left, 160);
  EXPECT_EQ(main.top, 220);
  // Near the window edges the panel is turned back by its size, 190 wide and 170 high, from the
  // centre at 980 and 620.
  map.ShowPnlMain_OnClick(1, Rect{950, 600, 60, 40});
  EXPECT_EQ(main.left, 980 - 190);
  EXPECT_EQ(main.top, 620 - 170);

  ASSERT_TRUE(rig.editor.pages.pageButtonClick(PageButton::Engineer));
  EXPECT_EQ(map.picker.panel(PickerPanel::Special).rect.height, 314);
  // On the engineer page the placement uses the label, its group box and the page control; the
  // second case is pulled back inside the page control.
  map.TLShowPnlMain_OnClick(105,
                            {Rect{10, 20, 80, 25}, Rect{5, 300, 400, 200}, Rect{0, 40, 1200, 600}});
  EXPECT_EQ(main.left, 20);
  EXPECT_EQ(main.top, 40 + 300 + 20 + 38 - 194);
  map.TLShowPnlMain_OnClick(
      2, {Rect{1100, 20, 80, 25}, Rect{30, 100, 400, 200}, Rect{0, 40, 1200, 600}});
  EXPECT_EQ(main.left, 1130 + 80 - 190 + 10) << "turned back inside the page control";
  EXPECT_TRUE(map.pickerFromComboSlot());
  // Hiding closes the picker but keeps the button it was opened for.
  map.HideAllMenu();
  EXPECT_FALSE(map.picker.isOpen());
  EXPECT_EQ(map.pickerButton(), 2) << "the context stays until the picker opens again";
}

TEST(Sources, FireKeysAndGunCodesComeFromTheirPartsOrTheImage) {
  ButtonRig rig;
  ButtonMap& map = rig.map();
  // Without a fire-key part the settings are the image's fire record: 2 x 60, 4 x 120, 8 x 200.
  EXPECT_EQ(map.KeyCodeToName("0611003C"), "Fire Key1");
  EXPECT_EQ(map.KeyCodeToName("06830078"), "Fire Key2");
  // Naming Fire Key2 from a code with 0x83 set its continuous choice, so the item now gives 0x93.
  EXPECT_EQ(map.ItemToKeyCode(item::Fire2), "06930078") << "naming set its continuous choice";
  EXPECT_EQ(map.ItemToKeyCode(item::Fire3), "061700C8");

  // Fire key n: n shots every 10 n ms.
  auto& record = rig.editor.image.IdFireRecord;
  for (int n = 1; n <= 3; ++n) {
    // Fire record entry n starts at 2 + 3(n − 1), so n = 3 sits at 8 and is set to 2, 0 and 30,
    // which is 0x1E.
    const std::size_t at = 2 + 3 * static_cast<std::size_t>(n - 1);
    record[at] = static_cast<std::uint8_t>(n - 1);
    record[at + 1] = 0;
    record[at + 2] = static_cast<std::uint8_t>(10 * n);
  }
  rig.editor.fire.refreshFromImage();  // the fire keys show the record as a read would
  rig.editor.fire.continuous = {false, false, false};
  // Naming the Fire Key3 code turns on the continuous choice of key 3 only.
  EXPECT_EQ(map.KeyCodeToName("0692001E"), "Fire Key3");
  EXPECT_EQ(rig.editor.fire.continuous, (std::array<bool, 3>{false, false, true}));
  EXPECT_EQ(map.ItemToKeyCode(item::Fire1), "0610000A");

  EXPECT_EQ(map.KeyCodeToName("0B010100"), "M16 Fire");
  rig.editor.macros.gunCodes = std::array<std::string, 10>{"0B120200", "0B010100"};
  // With the gun code list set, a code matching its second entry with 08 at the end is named Fire
  // Macro2.
  EXPECT_EQ(map.KeyCodeToName("0B010108"), "Fire Macro2");
  rig.editor.tracking.showAimPosition(12);
  // The aim item's code follows the position shown in tracking.
  EXPECT_EQ(map.ItemToKeyCode(item::Aim), "050B0000");
}

TEST(PickerRows, CaptionsCarryTheMarker) {
  ButtonRig rig;
  const PickerRow* row = rig.map().picker.findRow("Key_CPII");
  ASSERT_NE(row, nullptr);
  // Picker row captions carry the " * " marker in front.
  EXPECT_EQ(rig.map().rowCaption(*row), " * CPI +");
}

}  // namespace
}  // namespace quill
