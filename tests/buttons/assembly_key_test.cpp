/*
 * Drives AssemblyKeyDialog through its own handlers as a user would: FormCreate, the modifier
 * check-box clicks, key-down events in the edit, and the confirm, clear and close buttons. The
 * checks read the edit text, the key count, the two usage bytes and, after confirming, the code
 * and display text. The fixture counts calls to the onConfirmed and onClosed callbacks, so each
 * test can see how often the dialog reported back. The modifier text always comes before the keys,
 * whatever order the boxes were clicked in.
 */
#include "buttons/assembly_key.hpp"

#include <gtest/gtest.h>

namespace quill {
namespace {

// Windows virtual-key values as key-down receives them: the letters A to C, the left and right
// Windows keys, and Shift.
constexpr int kA = 0x41, kB = 0x42, kC = 0x43, kLeftWin = 0x5B, kRightWin = 0x5C, kShift = 0x10;

// The callbacks are set before FormCreate, so every event the dialog raises from then on is
// counted.
struct Dialog : ::testing::Test {
  void SetUp() override {
    d.onConfirmed = [this] { ++confirmed; };
    d.onClosed = [this] { ++closed; };
    d.FormCreate();
  }
  AssemblyKeyDialog d;
  int confirmed = 0, closed = 0;
};

TEST_F(Dialog, TwoKeysWithCtrlAndShiftGiveTheirCombination) {
  d.CB_CtrlClick(true);
  d.CB_ShiftClick(true);
  // Checking the modifiers alone already writes their names into the edit, in the order Ctrl,
  // Shift.
  EXPECT_EQ(d.Edt_Assembly, "Ctrl+Shift");
  d.Edt_AssemblyKeyDown(kA, {});
  d.Edt_AssemblyKeyDown(kB, {});
  EXPECT_EQ(d.Edt_Assembly, "Ctrl+Shift+A+B");
  // keyText holds only the typed keys, without the modifier names.
  EXPECT_EQ(d.keyText(), "A+B");
  d.IB_ConfirmClick();
  EXPECT_EQ(d.codeText, "02030405");
  EXPECT_EQ(d.displayText, "Ctrl+Shift+A+B");
  // A confirm sets the result fields, calls both callbacks exactly once and closes the dialog.
  EXPECT_TRUE(d.confirmed);
  EXPECT_EQ(confirmed, 1);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(d.open());
}

TEST_F(Dialog, AThirdKeyStartsOverFromTheModifierText) {
  d.CB_AltClick(true);
  d.Edt_AssemblyKeyDown(kA, {});
  d.Edt_AssemblyKeyDown(kB, {});
  d.Edt_AssemblyKeyDown(kC, {});
  // A third key is not appended: the text restarts from the modifier text with only the new key,
  // so the count is 1 and the second usage is cleared.
  EXPECT_EQ(d.Edt_Assembly, "Alt+C");
  EXPECT_EQ(d.keyCount(), 1);
  EXPECT_EQ(d.firstUsage(), 0x06);
  EXPECT_EQ(d.secondUsage(), 0x00);
  d.IB_ConfirmClick();
  EXPECT_EQ(d.codeText, "02040600");
}

TEST_F(Dialog, HeldModifiersAndWindowsKeysAddNothing) {
  // Keys pressed while a modifier is held, the Shift key itself, and both Windows keys enter
  // nothing; only the unmodified B is taken.
  d.Edt_AssemblyKeyDown(kA, {.shift = true});
  d.Edt_AssemblyKeyDown(kA, {.ctrl = true});
  d.Edt_AssemblyKeyDown(kA, {.alt = true});
  d.Edt_AssemblyKeyDown(kShift, {.shift = true});  // the Shift key itself comes held
  d.Edt_AssemblyKeyDown(kLeftWin, {});
  d.Edt_AssemblyKeyDown(kRightWin, {});
  EXPECT_EQ(d.Edt_Assembly, "");
  EXPECT_EQ(d.keyCount(), 0);
  d.Edt_AssemblyKeyDown(kB, {});
  EXPECT_EQ(d.Edt_Assembly, "B");
  EXPECT_EQ(d.firstUsage(), 0x05);
}

TEST_F(Dialog, AThirdKeyWithAModifierHeldStillStartsOver) {
  d.CB_CtrlClick(true);
  d.Edt_AssemblyKeyDown(kA, {});
  d.Edt_AssemblyKeyDown(kB, {});
  // The third key still restarts the text, but because Shift is held it is not entered, which
  // leaves only the modifier and no keys.
  d.Edt_AssemblyKeyDown(kC, {.shift = true});
  EXPECT_EQ(d.Edt_Assembly, "Ctrl");
  EXPECT_EQ(d.keyCount(), 0);
  EXPECT_EQ(d.firstUsage(), 0);
}

TEST_F(Dialog, UncheckingAModifierTakesItOutOfTheEditText) {
  struct Case {
    bool ctrl, alt;
    bool typeA;
    const char* uncheck;
    const char* before;
    const char* after;
  } cases[] = {
      {true, true, true, "Ctrl", "Ctrl+Alt+A", "Alt+A"},
      {true, true, true, "Alt", "Ctrl+Alt+A", "Ctrl+A"},
      {true, false, false, "Ctrl", "Ctrl", ""},
      {false, true, true, "Alt", "Alt+A", "A"},
  };
  for (const Case& c : cases) {
    // Each case gets its own dialog, so the cases do not see one another's text.
    AssemblyKeyDialog dlg;
    dlg.FormCreate();
    if (c.ctrl) dlg.CB_CtrlClick(true);
    if (c.alt) dlg.CB_AltClick(true);
    if (c.typeA) dlg.Edt_AssemblyKeyDown(kA, {});
    ASSERT_EQ(dlg.Edt_Assembly, c.before);
    // Focus is cleared before the uncheck so the test can see that the handler gives it back to
    // the edit.
    dlg.editFocused = false;
    if (std::string_view(c.uncheck) == "Ctrl")
      dlg.CB_CtrlClick(false);
    else
      dlg.CB_AltClick(false);
    EXPECT_EQ(dlg.Edt_Assembly, c.after) << c.before << " without " << c.uncheck;
    EXPECT_TRUE(dlg.editFocused) << "the focus goes back to the edit";
  }
}

TEST_F(Dialog, CheckingAModifierAfterTheKeysPutsItInFront) {
  d.Edt_AssemblyKeyDown(kA, {});
  // Win is checked after A but is placed in front of it, and Ctrl is then placed in front of Win.
  d.CB_WinClick(true);
  EXPECT_EQ(d.Edt_Assembly, "Win+A");
  d.CB_CtrlClick(true);
  EXPECT_EQ(d.Edt_Assembly, "Ctrl+Win+A");
  d.IB_ConfirmClick();
  EXPECT_EQ(d.codeText, "02090400");
}

TEST_F(Dialog, ClearEmptiesAndStaysOpenCloseAppliesNothing) {
  d.CB_ShiftClick(true);
  d.Edt_AssemblyKeyDown(kA, {});
  // IB_CancelClick acts as a clear: it empties the text and the check boxes and zeroes the key
  // count, while the dialog stays open.
  d.IB_CancelClick();
  EXPECT_TRUE(d.open());
  EXPECT_EQ(d.Edt_Assembly, "");
  EXPECT_FALSE(d.CB_Shift);
  EXPECT_EQ(d.keyCount(), 0);
  EXPECT_EQ(d.RefreshModify(), 0);
  // Closing calls onClosed only, and leaves confirmed false.
  d.IB_CloseClick();
  EXPECT_FALSE(d.open());
  EXPECT_EQ(confirmed, 0);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(d.confirmed);
}

TEST_F(Dialog, AKeyOutsideTheTableEntersNoneWithoutAUsage) {
  // 0x07 is not in the key table: the edit shows "None" and both usage bytes of the code stay
  // zero.
  d.Edt_AssemblyKeyDown(0x07, {});
  EXPECT_EQ(d.Edt_Assembly, "None");
  d.IB_ConfirmClick();
  EXPECT_EQ(d.codeText, "02000000");
}

}  // namespace
}  // namespace quill
