/*
 * Tests KeyPicker, a cascading menu whose heading rows open panels beside them, some of which hold
 * headings of their own. applyLayout decides which rows exist, openMain places the main panel and
 * picks the user or engineer rows, and mouse-enter calls on rows or tags open one panel per level
 * and close the rest. A panel's height is 24 pixels per visible row plus 2, so 218 means nine
 * rows.
 */
#include "buttons/key_picker.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quill {
namespace {

// Lists only the rows the panel reports as visible, in row order.
std::vector<std::string> visibleRows(const KeyPicker& p, PickerPanel which) {
  std::vector<std::string> rows;
  const PickerPanelView& v = p.panel(which);
  for (const PickerRow& r : v.rows)
    if (v.rowVisible(r)) rows.push_back(r.name);
  return rows;
}

// Main 170 is seven rows and 194 is eight; special 218, 242, 290 and 314 are nine, ten, twelve and
// thirteen; profile 98 is four, 50 is two and 0 is none. Gun display adds rows only together with
// game mode, and engineer shows them all.
TEST(KeyPicker, PanelHeightsFollowTheShownProfileAndTheOptions) {
  struct Case {
    PickerLayout layout;
    int main, special, profile;
    const char* lastSpecialRow;  // the last row inside the special panel
  } cases[] = {
      {{}, 170, 218, 98, "Key_KeyOff"},
      {{.gameMode = true}, 170, 218, 98, "Key_KeyOff"},
      {{.buttonEffect = true}, 170, 242, 98, "Key_BtnEFT"},
      {{.gameMode = true, .gunDisplay = true}, 194, 290, 98, "Key_AdjustXY"},
      {{.gameMode = true, .gunDisplay = true, .buttonEffect = true}, 194, 314, 98, "Key_BtnEFT"},
      {{.gameMode = false, .gunDisplay = true, .buttonEffect = true}, 170, 242, 98, "Key_BtnEFT"},
      {{.gameButton = false}, 170, 218, 0, "Key_KeyOff"},
      {{.thirdButton = false}, 170, 218, 50, "Key_KeyOff"},
      {{.gameButton = false, .engineer = true}, 194, 314, 98, "Key_BtnEFT"},
  };
  for (const Case& c : cases) {
    KeyPicker p;
    p.applyLayout(c.layout);
    p.openMain(c.layout.engineer, 0, 0);
    // Opened directly rather than by hovering its heading.
    p.panel(PickerPanel::Special).visible = true;
    EXPECT_EQ(p.panel(PickerPanel::Main).rect.height, c.main);
    EXPECT_EQ(p.panel(PickerPanel::Special).rect.height, c.special);
    EXPECT_EQ(p.panel(PickerPanel::Profile).rect.height, c.profile);
    const std::vector<std::string> rows = visibleRows(p, PickerPanel::Special);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), c.lastSpecialRow) << c.special;
    EXPECT_EQ(static_cast<int>(rows.size()), (c.special - 2) / 24);
  }
}

TEST(KeyPicker, ButtonEffectTakesTheTenthRowAndPushesTheFireMacroRowsOut) {
  KeyPicker p;
  p.applyLayout({.buttonEffect = true});
  p.openMain(false, 0, 0);
  p.panel(PickerPanel::Special).visible = true;
  const std::vector<std::string> rows = visibleRows(p, PickerPanel::Special);
  EXPECT_EQ(rows[9], "Key_BtnEFT");
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "Key_FireMacroKey"), 0);
  // Applying a layout to an open picker changes its rows without reopening it.
  p.applyLayout({.gameMode = true, .gunDisplay = true, .buttonEffect = true});
  const std::vector<std::string> game = visibleRows(p, PickerPanel::Special);
  EXPECT_EQ(game[9], "Key_FireMacroKey");
  EXPECT_EQ(game[12], "Key_BtnEFT");
}

TEST(KeyPicker, TheFireMacroRowFollowsTheSource) {
  KeyPicker p;
  p.applyLayout({.gameMode = true, .gunDisplay = true});
  p.openMain(false, 0, 0);
  std::vector<std::string> rows = visibleRows(p, PickerPanel::Main);
  EXPECT_EQ(rows.back(), "Key_FireMacro");
  p.openMain(true, 0, 0);
  rows = visibleRows(p, PickerPanel::Main);
  EXPECT_EQ(rows.back(), "Key_TLFireMacro");
  p.applyLayout({});
  rows = visibleRows(p, PickerPanel::Main);
  EXPECT_EQ(rows.back(), "Key_Macro") << "seven rows: no fire-macro row";
}

TEST(KeyPicker, HeadingsOpenTheirPanelBesideTheRowAndCloseTheOthers) {
  KeyPicker p;
  p.windowWidth = 1030;
  p.windowHeight = 662;
  p.setWidths(190, 166, 154);
  p.openMain(false, 100, 50);
  p.rowMouseEnter("Key_Special");
  const PickerPanelView& special = p.panel(PickerPanel::Special);
  ASSERT_TRUE(special.visible);
  // Opens right of the main panel at x plus its width plus 2, one row below the main panel's top.
  EXPECT_EQ(special.rect.left, 100 + 190 + 2);
  EXPECT_EQ(special.rect.top, 50 + 24);
  EXPECT_TRUE(p.findRow("Key_Special")->hovered);

  p.rowMouseEnter("Key_ProfileKey");  // heading 10 inside the special panel
  const PickerPanelView& profile = p.panel(PickerPanel::Profile);
  ASSERT_TRUE(profile.visible);
  // The third level starts at the special panel's right edge, 292 + 166 + 2, three rows below its
  // top.
  EXPECT_EQ(profile.rect.left, 292 + 166 + 2);
  EXPECT_EQ(profile.rect.top, 74 + 3 * 24);
  EXPECT_TRUE(special.visible);

  p.rowMouseEnter("Key_AIM");  // an item row of the special panel closes the second level
  EXPECT_FALSE(profile.visible);
  EXPECT_TRUE(special.visible);

  p.rowMouseLeave("Key_Special");
  EXPECT_FALSE(p.findRow("Key_Special")->hovered);
  p.rowMouseEnter("Key_Media");
  EXPECT_FALSE(special.visible);
  EXPECT_TRUE(p.panel(PickerPanel::Media).visible);

  p.rowMouseEnter("Key_Assembly");  // User-defined closes every sub-panel
  EXPECT_FALSE(p.panel(PickerPanel::Media).visible);
  EXPECT_TRUE(p.isOpen());
  p.closeAll();
  EXPECT_FALSE(p.isOpen());
  EXPECT_FALSE(p.findRow("Key_Assembly")->hovered);
}

TEST(KeyPicker, PanelsThatWouldLeaveTheWindowGoToTheOtherSideOrUp) {
  KeyPicker p;
  p.windowWidth = 600;
  p.windowHeight = 400;
  p.setWidths(190, 166, 154);
  p.openMain(false, 300, 300);
  p.rowMouseEnter("Key_WWW");  // 7 rows, 170 high; the row is at 300 + 72
  const PickerPanelView& www = p.panel(PickerPanel::WWW);
  // On the right, the 154-wide panel would reach 300 + 190 + 2 + 154 = 646, past 600, so it moves
  // left to 144. Its 170 pixels from 372 would end at 542, past 400, so its bottom aligns with the
  // row's bottom at 396.
  EXPECT_EQ(www.rect.left, 300 - 154 - 2);
  EXPECT_EQ(www.rect.top + www.rect.height, 300 + 4 * 24) << "bottom-aligned with the row";
}

TEST(KeyPicker, ListsOpenOnlyWithEntriesAndSizeToThem) {
  KeyPicker p;
  p.openMain(false, 0, 0);
  // Tag 6 opens the macro list only when it has entries; three entries of height 20 make it 3 * 20
  // + 2 = 62 high.
  p.KeyByTagMouseEnter(6);
  EXPECT_FALSE(p.panel(PickerPanel::MacroList).visible);
  p.panel(PickerPanel::MacroList).items = {"Reload", "Spray", "Jump"};
  p.listItemHeight = 20;
  p.KeyByTagMouseEnter(6);
  EXPECT_TRUE(p.panel(PickerPanel::MacroList).visible);
  EXPECT_EQ(p.panel(PickerPanel::MacroList).rect.height, 62);
  p.KeyByTagMouseEnter(1);
  EXPECT_FALSE(p.panel(PickerPanel::MacroList).visible);
}

TEST(KeyPicker, APanelWithoutRowsStaysClosed) {
  KeyPicker p;
  // Without the game button the profile panel has no rows, so hovering its heading leaves it shut.
  p.applyLayout({.gameButton = false});
  p.openMain(false, 0, 0);
  p.KeyByTagMouseEnter(2);
  p.KeyByTagMouseEnter(10);
  EXPECT_FALSE(p.panel(PickerPanel::Profile).visible);
}

}  // namespace
}  // namespace quill
