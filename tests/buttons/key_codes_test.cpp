/*
 * Tests the two-way translation between the mouse's eight-hex-digit key codes and English picker
 * names, along with the keyboard usage name table and name-based key kinds. KeyCodeToName reads a
 * code through a KeyNamingContext. That context supplies texts, fire-key settings, custom gun
 * codes and macro names, and it receives side effects such as a fire key's continuous flag and a
 * profile's colour choice. FakeNaming records those effects so the tests can check them.
 * ItemToKeyCode goes the other way, from a picker item number plus an ItemCodeInputs state, and
 * one test runs every picker item through both directions.
 */
#include "buttons/key_codes.hpp"

#include <gtest/gtest.h>

#include <map>

#include "buttons/button_rig.hpp"

namespace quill {
namespace {

using test::english;

/// Naming in English with three fire keys, an optional custom gun list and a macro list; it
/// records the controls naming sets.
struct FakeNaming : KeyNamingContext {
  std::string text(std::string_view key) const override { return english(key); }
  // Fire keys are one-based: key n reads fire[n - 1], so n must be 1 to 3.
  FireKeySetting fireKey(int n) const override { return fire[static_cast<std::size_t>(n - 1)]; }
  // Kept per key, so a test sees both which key was touched and the value; a second call for the
  // same key overwrites it.
  void setFireContinuous(int n, bool on) override { continuousSet[n] = on; }
  void setProfileColourChoice(int p, int choice) override { colourSet[p] = choice; }
  // Null while custom is empty; in that state preset gun names such as SCAR-L Fire are used, as
  // the first test shows.
  const std::array<std::string, 10>* customGunCodes() const override {
    return custom ? &*custom : nullptr;
  }
  // The cases show the address built from bytes 1 and 2 of the code: 10020000 asks for 0x0200
  // (Reload) and 10410000 for 0x4100 (Spray); an address not in the map names nothing.
  std::string macroNameAt(std::uint16_t address) const override {
    auto it = macros.find(address);
    return it == macros.end() ? std::string() : it->second;
  }

  // Matches the fire keys given to ItemToKeyCode in the round-trip test, so fire items name back
  // to themselves.
  std::array<FireKeySetting, 3> fire{FireKeySetting{2, 16, false}, FireKeySetting{3, 100, false},
                                     FireKeySetting{5, 60, false}};
  std::optional<std::array<std::string, 10>> custom;
  std::map<std::uint16_t, std::string> macros{{0x0200, "Reload"}, {0x4100, "Spray"}};
  std::map<int, bool> continuousSet;
  std::map<int, int> colourSet;
};

// Any code that no rule covers, or that is short, long, padded or holds a non-hex digit, gives an
// empty name rather than an error.
TEST(KeyCodeToName, EveryRuleInOrder) {
  struct Case {
    const char* code;
    const char* name;
  } cases[] = {
      {"00000000", "Key Off"},
      {"01010000", "Left Key"},
      {"01020000", "Right Key"},
      {"01010008", ""},  // left and right take no combo byte: no rule names them
      {"01020002", ""},
      {"01040008", "Middle Key"},  // bytes 2 and 3 of the other buttons are not looked at
      {"01087F02", "Backward"},
      {"01100000", "Forward"},
      {"01200000", ""},
      {"05FF0000", "AIM Key"},
      {"0E000000", "LED Mode"},
      {"08000000", "LED Switch"},
      {"08010000", "Button Effect Switch"},
      {"08020000", ""},
      {"0C000000", "Report Rate"},
      {"100710FF", "Fire Macro Key"},
      {"107000FF", "Fire Macro Key"},
      {"09000008", "CPI Loop"},
      {"09010000", "CPI +"},
      {"09020002", "CPI -"},
      {"09030000", ""},
      {"04010000", "Power Down"},
      {"04020000", "Sleep"},
      {"04030000", "Wake Up"},
      {"04030001", ""},
      {"0300CD00", "Play/Pause"},
      {"0300EA00", "Volume -"},
      {"03022A00", "WWW Favorites"},
      {"03019400", "My Computer"},
      {"03018A00", "E-Mail"},
      {"0300CD01", ""},
      {"0A000000", "Adjust XY Fn"},
      {"0A010000", "Adjust XY Switch"},
      {"0B8F0000", "Fire Macro Off"},
      {"07000000", "KB Switch Loop"},
      {"0700ABCD", "KB Switch Loop"},  // byte 1 zero is the loop whatever follows
      {"07800000", "Office Mode"},
      {"07D1F018", "Game Mode"},
      {"07F20000", "Third Mode"},
      {"07830000", ""},
      {"07030000", ""},
      {"02080700", "Desktop"},  // not Win+D: the whole-code table comes first
      {"02080800", "Win+E"},
      {"02030405", "Ctrl+Shift+A+B"},
      {"020F0000", "Ctrl+Shift+Alt+Win"},
      {"02000004", "A"},
      {"0200002C", "Space bar"},
      {"02000000", "User-defined"},
      {"02006400", "User-defined"},  // a usage without a name adds no part
      {"02016400", "Ctrl"},
      {"0B140108", "SCAR-L Fire"},
      {"0B140100", "SCAR-L Fire"},
      {"0B170302", "UZI Fire"},
      {"0B060100", ""},
      {"10020000", "Reload"},
      {"10410000", "Spray"},
      {"10030000", ""},
      {"0D000000", ""},
      {"FFFFFFFF", ""},
      {"0300cd00", "Play/Pause"},  // lower-case digits read the same
      {"0101000", ""},             // too short
      {"01010000 ", ""},
      {"0G010000", ""},
  };
  for (const Case& c : cases) {
    // A fresh context per case keeps one case's recorded settings out of the next.
    FakeNaming naming;
    EXPECT_EQ(KeyCodeToName(c.code, naming), c.name) << c.code;
  }
}

// Fire-key codes are matched against the current settings, not read as a key number. Here byte 1
// is 0x10 plus one less than a setting's first field, with 0x80 added for continuous, and bytes 2
// and 3 hold its second field: key 2 is {3, 100}, so 06920064 matches it and records continuous as
// true.
TEST(KeyCodeToName, FireKeysAreNamedByTheirCurrentSettingsAndSetTheContinuousBox) {
  FakeNaming naming;
  EXPECT_EQ(KeyCodeToName("06920064", naming), "Fire Key2");
  EXPECT_EQ(naming.continuousSet, (std::map<int, bool>{{2, true}}));

  naming.continuousSet.clear();
  naming.fire[0] = naming.fire[1];  // keys 1 and 2 alike: key 1 wins
  EXPECT_EQ(KeyCodeToName("06120064", naming), "Fire Key1");
  EXPECT_EQ(naming.continuousSet, (std::map<int, bool>{{1, false}}));

  naming.continuousSet.clear();
  // A code matching no setting names nothing and records no flag.
  EXPECT_EQ(KeyCodeToName("06120065", naming), "") << "no setting has that interval";
  EXPECT_TRUE(naming.continuousSet.empty());
}

// Byte 1's low bits give the profile (0x80 is profile 1, 0x82 is profile 3) and byte 2's high
// nibble gives the colour choice. Nibble 15 is stored as choice 10, while nibble 10 sets nothing.
TEST(KeyCodeToName, ProfileSwitchCodesSetTheirProfilesColourSelector) {
  struct Case {
    const char* code;
    std::map<int, int> set;
  } cases[] = {
      {"07D1F018", {{2, 10}}},  // colour nibble 15: the specified colour
      {"07803000", {{1, 3}}},  {"07829000", {{3, 9}}},
      {"0781A000", {}},  // nibble 10 leaves the selector
      {"07000000", {}},        {"07830000", {}},
  };
  for (const Case& c : cases) {
    FakeNaming naming;
    KeyCodeToName(c.code, naming);
    EXPECT_EQ(naming.colourSet, c.set) << c.code;
  }
}

// With a custom list, a code is compared to each entry ignoring its last byte and letter case, and
// later entries override earlier ones; the name is Fire Macro plus the one-based position.
// 0B140108 matches entries 2 and 4, so it is named Fire Macro4.
TEST(KeyCodeToName, CustomGunCodesReplaceThePresetNamesAndTheLastMatchWins) {
  FakeNaming naming;
  naming.custom = std::array<std::string, 10>{"0B120200", "0B140100", "00000000", "0b140177"};
  EXPECT_EQ(KeyCodeToName("0B140108", naming), "Fire Macro4");
  EXPECT_EQ(KeyCodeToName("0B120208", naming), "Fire Macro1");
  EXPECT_EQ(KeyCodeToName("0B000100", naming), "") << "presets are not looked at";
}

// comboEnable supplies the last byte of six items in turn: 902 takes 0x08, 903 takes 0x02, 904
// takes 0x00, 2000 takes 0x01, 2001 takes 0x00 and 2002 takes 0x80. Items 900 and 901 take none,
// and numbers with no item give an empty code.
TEST(ItemToKeyCode, FixedAndStateDependentItems) {
  ItemCodeInputs in;
  in.comboEnable = {0x08, 0x02, 0x00, 0x01, 0x00, 0x80, 0x00};
  in.aimPosition = 3;
  in.storageKind = StorageKind::I2C;
  in.fireKeys = {FireKeySetting{3, 100, true}, FireKeySetting{2, 16, false},
                 FireKeySetting{15, 4094, true}};
  struct Case {
    int item;
    const char* code;
  } cases[] = {
      {0, "00000000"},    {900, "01010000"},  {901, "01020000"},  {902, "01040008"},
      {903, "01080002"},  {904, "01100000"},  {2000, "09000001"}, {2001, "09010000"},
      {2002, "09020080"}, {1000, "05020000"}, {1001, "0E000000"}, {1003, "08010000"},
      {1005, "100710FF"}, {1006, "0B8F0000"}, {1007, "00000000"}, {2100, "06920064"},
      {2101, "06110010"}, {2102, "069E0FFE"}, {2200, "04010000"}, {2300, "07800000"},
      {2302, "07820000"}, {2303, "07000000"}, {2401, "0A010000"}, {1106, "0300E200"},
      {1200, "03022300"}, {1303, "02080700"}, {899, ""},          {1008, ""},
      {-1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ItemToKeyCode(c.item, in), c.code) << c.item;

  // Item 1005 depends on storage kind: 100710FF on I2C, 107000FF on Flash.
  in.storageKind = StorageKind::Flash;
  EXPECT_EQ(ItemToKeyCode(1005, in), "107000FF");
}

// From a combo slot, byte 1 is 0x80 plus flag bits plus the profile index (0 for 2300). The flag
// bits are 0x50 for returnToZero with changeColour and 0x20 for adjustXY alone. Byte 2's high
// nibble is that profile's colour choice, with 10 written as F, and byte 3 is the offset.
TEST(ItemToKeyCode, ProfileSwitchFromAComboSlotCarriesTheSwitchesColourAndOffset) {
  ItemCodeInputs in;
  in.fromComboSlot = true;
  in.profiles.colourChoice = {0, 2, 10};
  in.profiles.returnToZero = true;
  in.profiles.adjustXY = false;
  in.profiles.changeColour = true;
  in.profiles.offset = 0x18;
  EXPECT_EQ(ItemToKeyCode(2300, in), "07D00018");
  EXPECT_EQ(ItemToKeyCode(2301, in), "07D12018");
  EXPECT_EQ(ItemToKeyCode(2302, in), "07D2F018");
  in.profiles.returnToZero = false;
  in.profiles.adjustXY = true;
  in.profiles.changeColour = false;
  in.profiles.offset = 0xFF;
  EXPECT_EQ(ItemToKeyCode(2301, in), "07A120FF");
  in.profiles.syncLed = true;  // a Sync LED has no profile colours
  EXPECT_EQ(ItemToKeyCode(2300, in), "07A0F0FF");
  EXPECT_EQ(ItemToKeyCode(2303, in), "07000000");
}

TEST(KeyCodes, EveryItemNamesItsOwnCode) {
  // The two directions agree: what an item gives is named as that item.
  ItemCodeInputs in;
  in.fireKeys = {FireKeySetting{2, 16, false}, FireKeySetting{3, 100, false},
                 FireKeySetting{5, 60, false}};
  FakeNaming naming;
  for (const PickerItem& item : pickerItems()) {
    if (item.number == item::Desktop) continue;  // checked above: named as Desktop too
    // The expected text is the item's own name key in English, so the language lookup is checked
    // too.
    EXPECT_EQ(KeyCodeToName(ItemToKeyCode(item.number, in), naming), english(item.nameKey))
        << item.number;
  }
}

// Gaps give an empty name: 0x00 to 0x03, 0x32, 0x64, 0xCF, and everything from 0xE8. Both 0xE3 and
// 0xE7 are named Win.
TEST(KeyboardUsageNames, TableRangesAndGaps) {
  struct Case {
    std::uint8_t usage;
    const char* name;
  } cases[] = {
      {0x00, ""},
      {0x03, ""},
      {0x04, "A"},
      {0x1D, "Z"},
      {0x1E, "1"},
      {0x26, "9"},
      {0x27, "0"},
      {0x2C, "Space bar"},
      {0x31, "OEM_5"},
      {0x32, ""},
      {0x33, "OEM_1"},
      {0x38, "OEM_2"},
      {0x39, "Caps Lock"},
      {0x3A, "F1"},
      {0x45, "F12"},
      {0x48, "Pause"},
      {0x52, "Up Arrow"},
      {0x53, "Num Lock"},
      {0x58, "Separator (numeric pad)"},
      {0x59, "1 (numeric pad)"},
      {0x62, "0 (numeric pad)"},
      {0x63, "Decimal (numeric pad)"},
      {0x64, ""},
      {0x65, "Applications"},
      {0x68, "F13"},
      {0x73, "F24"},
      {0x75, "Help"},
      {0x77, "Select"},
      {0x9C, "Clear"},
      {0xC0, "Media_Next_Track"},
      {0xCE, "Browser_Favorites"},
      {0xCF, ""},
      {0xD1, "Launch_Media_Select"},
      {0xE0, "Left Ctrl"},
      {0xE3, "Win"},
      {0xE6, "Right Alt"},
      {0xE7, "Win"},
      {0xE8, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(keyboardUsageName(c.usage), c.name) << int(c.usage);
}

// The fire-macro kind accepts Fire Macro1 to Fire Macro10 and the preset gun names. It rejects a
// bare Fire Macro, numbers 0 or 11, and fire keys.
TEST(KeysOfAKind, ComparedByNameInTheCurrentLanguage) {
  FakeNaming naming;
  EXPECT_TRUE(isKeyOfKind("Middle Key", KeyKind::Middle, naming));
  EXPECT_FALSE(isKeyOfKind("Middle Key", KeyKind::Backward, naming));
  EXPECT_TRUE(isKeyOfKind("Game Mode", KeyKind::Profile2, naming));
  EXPECT_TRUE(isKeyOfKind("AIM Key", KeyKind::Aim, naming));
  for (const char* name : {"Fire Macro1", "Fire Macro10", "AKM Fire", "UZI Fire"})
    EXPECT_TRUE(isKeyOfKind(name, KeyKind::FireMacro, naming)) << name;
  for (const char* name : {"Fire Macro", "Fire Macro0", "Fire Macro11", "Fire Key1", ""})
    EXPECT_FALSE(isKeyOfKind(name, KeyKind::FireMacro, naming)) << name;
}

}  // namespace
}  // namespace quill
