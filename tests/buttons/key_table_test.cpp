/*
 * Tests the key table, which maps Windows virtual-key codes to table indices, display names and
 * keyboard usage numbers, and tests the translation of Qt key numbers into those virtual keys.
 * keyIndexOfVirtualKey finds an index, and keyIndexName and keyIndexUsage read the other columns
 * from it. virtualKeyFromQtKey turns a Qt key plus modifier flags into a virtual key, and its
 * results are checked through the same index lookup.
 */
#include "buttons/key_table.hpp"

#include <gtest/gtest.h>

#include "buttons/key_codes.hpp"

namespace quill {
namespace {

// Any code not in the table, including negatives and values above 0xFF, lands on index 0, named
// None with usage 0. A usage of 0 also marks keys that have no usage, such as OEM_8 and
// Launch_App2.
TEST(KeyTable, VirtualKeyToIndexNameAndUsage) {
  struct Case {
    int vk;
    int index;
    const char* name;
    int usage;
  } cases[] = {
      {0x00, 0, "None", 0},
      {0x07, 0, "None", 0},  // not in the table
      {0x100, 0, "None", 0},
      {-1, 0, "None", 0},
      {0xFF, 2, "255", 0},
      {0x08, 3, "Backspace", 0x2A},
      {0x0C, 5, "Clear", 0x9C},
      {0x10, 7, "Shift", 0xE1},
      {0x12, 9, "Alt", 0xE2},
      {0x1B, 12, "Esc", 0x29},
      {0x20, 13, "Space bar", 0x2C},
      {0x28, 21, "Down Arrow", 0x51},
      {0x2C, 23, "Print Screen", 0x46},
      {0x5B, 27, "Left Windows", 0xE3},
      {0x5C, 28, "Right Windows", 0xE7},
      {0x60, 30, "0 (numeric pad)", 0x62},
      {0x61, 31, "1 (numeric pad)", 0x59},
      {0x69, 39, "9 (numeric pad)", 0x61},
      {0x6A, 40, "Multiply (numeric pad)", 0x55},
      {0x6C, 42, "Separator (numeric pad)", 0x58},
      {0x6F, 45, "Divide (numeric pad)", 0x54},
      {0x70, 46, "F1", 0x3A},
      {0x7B, 57, "F12", 0x45},
      {0x7C, 58, "F13", 0x68},
      {0x87, 69, "F24", 0x73},
      {0x90, 70, "Num Lock", 0x53},
      {0xA0, 72, "Left Shift", 0xE1},
      {0xA5, 77, "Right Alt", 0xE6},
      {0x41, 78, "A", 0x04},
      {0x5A, 103, "Z", 0x1D},
      {0x30, 104, "0", 0x27},
      {0x31, 105, "1", 0x1E},
      {0x39, 113, "9", 0x26},
      {0xBA, 114, "OEM_1", 0x33},
      {0xBF, 115, "OEM_2", 0x38},
      {0xDF, 121, "OEM_8", 0},
      {0xBB, 122, "OEM_Plus", 0x2E},
      {0xBE, 125, "OEM_Period", 0x37},
      {0xA6, 126, "Browser_Back", 0xCA},
      {0xAC, 132, "Browser_Home", 0xC9},
      {0xAD, 133, "Volume_Mute", 0xC4},
      {0xB3, 139, "Media_Play_Pause", 0xC3},
      {0xB4, 140, "Launch_Mail", 0xC7},
      {0xB5, 141, "Launch_Media_Select", 0xD1},
      {0xB7, 143, "Launch_App2", 0},
  };
  for (const Case& c : cases) {
    const int index = keyIndexOfVirtualKey(c.vk);
    EXPECT_EQ(index, c.index) << std::hex << c.vk;
    EXPECT_EQ(keyIndexName(index), c.name) << std::hex << c.vk;
    EXPECT_EQ(keyIndexUsage(index), c.usage) << std::hex << c.vk;
  }
  // Index 144 has no name. Name lookup ignores case and matches whole key names only, so a
  // combination like Ctrl+A gives -1.
  EXPECT_EQ(keyIndexName(144), "");
  EXPECT_EQ(keyIndexByName("left arrow"), 18);
  EXPECT_EQ(virtualKeyOfIndex(keyIndexByName("oem_plus")), 0xBB);
  EXPECT_EQ(keyIndexByName("Ctrl+A"), -1);
}

TEST(KeyTable, UsageNamesAgreeWithIndexNamesExceptGenericModifiersAndWindowsKeys) {
  // Two tables of the program name the same usages; they must not drift apart.
  for (int index = 0; index < kKeyIndexCount; ++index) {
    const std::uint8_t usage = keyIndexUsage(index);
    // A usage of 0 has nothing to compare against the usage table.
    if (usage == 0) continue;
    const std::string_view name = keyIndexName(index);
    std::string_view expected = name;
    // The generic Shift, Ctrl and Alt share a usage with their left-hand keys, and both Windows
    // keys share the name Win, so the expected name is changed for them.
    if (name == "Shift") expected = "Left Shift";
    if (name == "Ctrl") expected = "Left Ctrl";
    if (name == "Alt") expected = "Left Alt";
    if (name == "Left Windows" || name == "Right Windows") expected = "Win";
    EXPECT_EQ(keyboardUsageName(usage), expected) << index;
  }
}

TEST(KeyTable, EveryVirtualKeyOfTheTableFindsItsOwnIndex) {
  // Starts at 2: index 0 is where every unknown code lands, so it cannot map back to itself, and
  // index 1 is left out as well.
  for (int index = 2; index < kKeyIndexCount; ++index)
    EXPECT_EQ(keyIndexOfVirtualKey(virtualKeyOfIndex(index)), index) << index;
}

// Qt::Key numbers as Qt defines them, spelled out here so the test checks the table's copies.
constexpr int kQtA = 0x41, kQtZ = 0x5a, kQt0 = 0x30, kQt5 = 0x35, kQt9 = 0x39;
constexpr int kQtF1 = 0x01000030, kQtF12 = 0x0100003b, kQtF24 = 0x01000047;

TEST(QtKeyTranslation, LettersDigitsAndFunctionKeys) {
  EXPECT_EQ(virtualKeyFromQtKey(kQtA, 0), 0x41);
  // Shift or Control does not change letter or digit codes.
  EXPECT_EQ(virtualKeyFromQtKey(kQtZ, qtmod::Shift), 0x5A);
  EXPECT_EQ(virtualKeyFromQtKey(kQt0, 0), 0x30);
  EXPECT_EQ(virtualKeyFromQtKey(kQt9, qtmod::Control), 0x39);
  EXPECT_EQ(virtualKeyFromQtKey(kQtF1, 0), 0x70);
  EXPECT_EQ(virtualKeyFromQtKey(kQtF12, 0), 0x7B);
  EXPECT_EQ(virtualKeyFromQtKey(kQtF24, 0), 0x87);
  EXPECT_EQ(virtualKeyFromQtKey(0x01000048, 0), 0) << "F25 has no Windows code";
}

// With qtmod::Keypad, digits and operators go to the numeric-pad codes 0x60 to 0x6F, and both
// period and comma give the decimal key. Enter stays 0x0D, and navigation keys sent by the pad
// keep their own codes.
TEST(QtKeyTranslation, NumericPadComesWithTheKeypadFlag) {
  struct Case {
    int qt;
    int vk;
  } pad[] = {
      {kQt0, 0x60},       {kQt5, 0x65}, {kQt9, 0x69}, {0x2a, 0x6A},  // *
      {0x2b, 0x6B},                                                  // +
      {0x2d, 0x6D},                                                  // -
      {0x2e, 0x6E},                                                  // .
      {0x2c, 0x6E},        // the decimal key of layouts with a decimal comma
      {0x2f, 0x6F},        // /
      {0x01000005, 0x0D},  // Enter
      {0x01000010, 0x24},  // Home: the pad with Num Lock off
      {0x01000013, 0x26},  // Up
      {0x0100000b, 0x0C},  // Clear: the pad's 5 with Num Lock off
  };
  for (const Case& c : pad) EXPECT_EQ(virtualKeyFromQtKey(c.qt, qtmod::Keypad), c.vk) << c.qt;
  // The same keys off the pad.
  EXPECT_EQ(virtualKeyFromQtKey(kQt5, 0), 0x35);
  EXPECT_EQ(virtualKeyFromQtKey(0x2b, 0), 0xBB);
  EXPECT_EQ(virtualKeyFromQtKey(0x2d, 0), 0xBD);
  EXPECT_EQ(virtualKeyFromQtKey(0x2a, qtmod::Shift), 0x38);
  EXPECT_EQ(virtualKeyFromQtKey(0x01000004, 0), 0x0D);  // Return
}

// Modifiers give the generic Shift, Ctrl and Alt codes; only AltGr gives a sided code, the right
// Alt.
TEST(QtKeyTranslation, ModifiersAndWindowsKeys) {
  struct Case {
    int qt;
    int vk;
  } cases[] = {
      {0x01000020, 0x10},  // Shift
      {0x01000021, 0x11},  // Control
      {0x01000023, 0x12},  // Alt
      {0x01001103, 0xA5},  // AltGr is the right Alt
      {0x01000022, 0x5B},  // Meta: the Windows key on X11 and Windows
      {0x01000053, 0x5B},  // Super_L
      {0x01000054, 0x5C},  // Super_R
      {0x01000055, 0x5D},  // Menu
      {0x01000024, 0x14},  // Caps Lock
      {0x01000025, 0x90},  // Num Lock
  };
  for (const Case& c : cases) EXPECT_EQ(virtualKeyFromQtKey(c.qt, 0), c.vk) << std::hex << c.qt;
}

// Each OEM key is reached by both its unshifted and shifted character on US key caps, and shifted
// digit characters such as '!', '@' and ')' give their digit keys.
TEST(QtKeyTranslation, OemKeysByTheirUsKeyCapsShiftedOrNot) {
  struct Case {
    int qt;
    int vk;
    const char* name;
  } cases[] = {
      {0x3b, 0xBA, "OEM_1"},     {0x3a, 0xBA, "OEM_1"},      {0x2f, 0xBF, "OEM_2"},
      {0x3f, 0xBF, "OEM_2"},     {0x60, 0xC0, "OEM_3"},      {0x7e, 0xC0, "OEM_3"},
      {0x5b, 0xDB, "OEM_4"},     {0x7b, 0xDB, "OEM_4"},      {0x5c, 0xDC, "OEM_5"},
      {0x7c, 0xDC, "OEM_5"},     {0x5d, 0xDD, "OEM_6"},      {0x7d, 0xDD, "OEM_6"},
      {0x27, 0xDE, "OEM_7"},     {0x22, 0xDE, "OEM_7"},      {0x3d, 0xBB, "OEM_Plus"},
      {0x2c, 0xBC, "OEM_Comma"}, {0x3c, 0xBC, "OEM_Comma"},  {0x2d, 0xBD, "OEM_Minus"},
      {0x5f, 0xBD, "OEM_Minus"}, {0x2e, 0xBE, "OEM_Period"}, {0x3e, 0xBE, "OEM_Period"},
      {0x21, 0x31, "1"},         {0x40, 0x32, "2"},          {0x29, 0x30, "0"},
  };
  for (const Case& c : cases) {
    const int vk = virtualKeyFromQtKey(c.qt, 0);
    EXPECT_EQ(vk, c.vk) << std::hex << c.qt;
    EXPECT_EQ(keyIndexName(keyIndexOfVirtualKey(vk)), c.name) << std::hex << c.qt;
  }
}

TEST(QtKeyTranslation, MediaAndBrowserKeys) {
  EXPECT_EQ(virtualKeyFromQtKey(0x01000061, 0), 0xA6);  // Back
  EXPECT_EQ(virtualKeyFromQtKey(0x01000090, 0), 0xAC);  // HomePage
  EXPECT_EQ(virtualKeyFromQtKey(0x01000071, 0), 0xAD);  // VolumeMute
  EXPECT_EQ(virtualKeyFromQtKey(0x01000086, 0), 0xB3);  // MediaTogglePlayPause
  EXPECT_EQ(virtualKeyFromQtKey(0x010000a0, 0), 0xB4);  // LaunchMail
  EXPECT_EQ(virtualKeyFromQtKey(0x010000a4, 0), 0);     // Launch2: no code
}

}  // namespace
}  // namespace quill
