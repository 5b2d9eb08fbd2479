/*
 * Tests the key, delay and macro name dialogs. The key dialog keeps only the last key and builds
 * its result code from the mode FormCreate was given. The delay dialog clamps its text to 1
 * through 65535, and the name dialog keeps eight characters. In each dialog Cancel clears the edit
 * (the delay dialog then shows 1) and leaves the dialog open, while a confirm hands the text to
 * onConfirm.
 */
#include "macros/input_dialogs.hpp"

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(KeyInputDialog, TheLastKeyWinsAndTheModeSetsTheResultCode) {
  KeyInputDialog d;
  std::string name, result;
  d.onConfirm = [&](const std::string& n, const std::string& r) {
    name = n;
    result = r;
  };
  // With true the code starts 82 (press), with false below 02; the second byte comes from the key
  // table.
  d.FormCreate(true);
  // With no key yet, confirm hands nothing over and the dialog stays open.
  d.IB_ConfirmClick();
  EXPECT_TRUE(d.open()) << "nothing to hand over before a key";
  d.keyDown(0x41);
  d.keyDown(0x70);
  EXPECT_EQ(d.Edt_EditKey, "F1");
  EXPECT_EQ(d.resultText(), "F1 CODE:823A");
  d.IB_ConfirmClick();
  EXPECT_EQ(name, "F1");
  EXPECT_EQ(result, "F1 CODE:823A");
  // A confirm that hands a key over closes the dialog; FormCreate opens it again.
  EXPECT_FALSE(d.open());

  d.FormCreate(false);
  d.keyDown(0xA1);
  EXPECT_EQ(d.resultText(), "Right Shift CODE:02E5");
}

TEST(KeyInputDialog, UnknownKeysEnterNoneAndAltGrIsSwallowed) {
  KeyInputDialog d;
  d.FormCreate(true);
  // A key missing from the table still replaces the entry, as None with key byte 00.
  d.keyDown(0x07);  // no entry in the key table
  EXPECT_EQ(d.Edt_EditKey, "None");
  EXPECT_EQ(d.resultText(), "None CODE:8200");
  d.keyDown(0x41);
  // AltGr arrives as Right Alt with Ctrl and Alt held; what it composes arrives the same way.
  d.keyDown(0xA5, {.shift = false, .ctrl = true, .alt = true});
  d.keyDown(0x51, {.shift = false, .ctrl = true, .alt = true});
  EXPECT_EQ(d.Edt_EditKey, "A");
  // Ctrl or Alt alone is a key of its own here: the last key wins.
  d.keyDown(0x11, {.shift = false, .ctrl = true, .alt = false});
  EXPECT_EQ(d.Edt_EditKey, "Ctrl");
}

TEST(KeyInputDialog, CancelForgetsTheKeyAndStaysOpen) {
  KeyInputDialog d;
  bool handed = false;
  d.onConfirm = [&](const std::string&, const std::string&) { handed = true; };
  d.FormCreate(false);
  d.keyDown(0x70);
  d.IB_CancelClick();
  EXPECT_EQ(d.Edt_EditKey, "");
  EXPECT_EQ(d.resultText(), "");
  EXPECT_TRUE(d.open());
  d.IB_ConfirmClick();
  EXPECT_FALSE(handed) << "nothing to hand over after Cancel";
  EXPECT_TRUE(d.open());
}

TEST(DelayDialog, HoldsTheDelayBetween1And65535) {
  struct Case {
    const char* typed;
    const char* shown;
  } cases[] = {
      {"", "1"},      {"0", "1"},         {"-5", "1"},        {"1", "1"},
      {"250", "250"}, {"65535", "65535"}, {"65536", "65535"}, {"99999999999999999999", "65535"},
      {"12a", "1"},   {"-", "1"},
  };
  DelayDialog d;
  d.FormCreate();
  // Empty, zero, negative, "12a" and a lone minus show 1; anything above 65535, even twenty
  // digits, shows 65535.
  for (const Case& c : cases) {
    d.setText(c.typed);
    EXPECT_EQ(d.Edt_EditTime, c.shown) << c.typed;
  }
  // Only ASCII digits and character 8 may be typed; an Arabic-Indic digit is refused like a
  // letter.
  for (char32_t ok : {U'0', U'9', char32_t{8}}) EXPECT_TRUE(DelayDialog::acceptsTypedCharacter(ok));
  for (char32_t no : {U'a', U'-', U' ', U'\u0661'})
    EXPECT_FALSE(DelayDialog::acceptsTypedCharacter(no));
  d.setText("250");
  d.IB_CancelClick();
  EXPECT_EQ(d.Edt_EditTime, "1") << "Cancel empties the edit, which holds the shortest delay";
  EXPECT_TRUE(d.open());
  std::string handed;
  d.onConfirm = [&](const std::string& t) { handed = t; };
  d.setText("40");
  d.IB_ConfirmClick();
  EXPECT_EQ(handed, "40");
}

TEST(MacroNameDialog, TakesEightCharactersAndClearEmpties) {
  MacroNameDialog d;
  std::string handed = "untouched";
  d.onConfirm = [&](const std::string& n) { handed = n; };
  d.FormCreate();
  d.setText("Reload and spray");
  // Only the first eight characters are kept.
  EXPECT_EQ(d.Edt_MacroName, "Reload a");
  d.setText("连发连发连发连发连发");  // characters, not bytes, are counted
  EXPECT_EQ(d.Edt_MacroName, "连发连发连发连发");
  d.IB_CancelClick();
  EXPECT_EQ(d.Edt_MacroName, "");
  EXPECT_TRUE(d.open());
  d.setText("Jump");
  d.IB_ConfirmClick();
  EXPECT_EQ(handed, "Jump");
}

}  // namespace
}  // namespace quill
