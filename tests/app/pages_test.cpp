/*
 * Tests for the editor's Pages controller, driven through EditorRig's simulated mouse and host. A
 * page button sets a page and a separate radio index, and repaints the five picture copies of each
 * button. Hovering swaps pictures and, while the LabelRun timer ticks, scrolls a caption. Language
 * buttons redraw the current page's panel. Repeated double clicks on the logo or the fire-macro
 * base ask for a password that shows or hides extra controls. Most tests start from ReadyRig, so
 * the mouse has been found before the first click.
 */
#include "app/pages.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/editor_fixture.hpp"

namespace quill {
namespace {

using test::EditorRig;
using ::testing::ElementsAre;

/// A rig with the mouse found and read, on the Office Mode page.
struct ReadyRig : EditorRig {
  // Running the device timer once finds and reads the mouse. Clearing the host's messages
  // afterwards means each test sees only the messages its own steps produce.
  ReadyRig() {
    editor.DevTimerTimer();
    host.clearMessages();
  }
  Pages& pages = editor.pages;
  // Collects the pictures of the five copies Img_<button>_1 to Img_<button>_5, so a test can check
  // that a change reached every copy. For example, copies("Adv") reads Img_Adv_1 through
  // Img_Adv_5.
  std::vector<std::string> copies(const std::string& button) {
    std::vector<std::string> out;
    for (int i = 1; i <= 5; ++i)
      out.push_back(pages.picture("Img_" + button + "_" + std::to_string(i)));
    return out;
  }
};

// A plain EditorRig never ran the device timer. With the mouse unplugged, a page click returns
// false and shows the not-found message once. Page and radio stay at their starting value 1.
TEST(PageButtons, WithoutAMouseSayNotFoundAndStay) {
  EditorRig rig;
  rig.mouse.unplug();
  EXPECT_FALSE(rig.editor.pages.pageButtonClick(PageButton::Adv));
  EXPECT_THAT(rig.host.messages(), ElementsAre("Not find the specified device"));
  EXPECT_EQ(rig.editor.pages.page(), 1);
  EXPECT_EQ(rig.editor.pages.pageRadio(), 1);
}

// NoDevice differs from an unplugged mouse: the click is refused just the same, but no message
// reaches the host.
TEST(PageButtons, InTheNoDeviceStateAreSilentlyIgnored) {
  ReadyRig rig;
  rig.editor.NoDevice = true;  // an open mouse whose identity was refused
  EXPECT_FALSE(rig.pages.pageButtonClick(PageButton::Breath));
  EXPECT_TRUE(rig.host.messages().empty());
  EXPECT_EQ(rig.pages.page(), 1);
}

// While UpdatingUI is set, a mode button such as Switch is refused but Macro still goes through.
// Once the flag clears, Switch fires onModeSelected exactly once and moves the radio to 2.
TEST(PageButtons, ModeButtonsWaitWhileTheProgramFillsTheControls) {
  ReadyRig rig;
  int modes = 0;
  rig.pages.onModeSelected = [&](int) { ++modes; };
  rig.editor.UpdatingUI = true;
  EXPECT_FALSE(rig.pages.pageButtonClick(PageButton::Switch));
  EXPECT_TRUE(rig.pages.pageButtonClick(PageButton::Macro));
  rig.editor.UpdatingUI = false;
  EXPECT_TRUE(rig.pages.pageButtonClick(PageButton::Switch));
  EXPECT_EQ(modes, 1);
  EXPECT_EQ(rig.pages.pageRadio(), 2);
}

// The radio index is not the page number: Adv shows page 2 with radio 4, and Fixed shows page 1
// with radio 3. Panel names start with L1_ here; in the Languages test they change to L3_ after
// languageButtonClick(3). Update's panel is simply named Update.
TEST(PageButtons, ShowTheirPageAndMarkTheirButtonOnEveryCopy) {
  struct Case {
    PageButton button;
    const char* name;
    int page, radio;
    std::string panel;
  } cases[] = {{PageButton::Adv, "Adv", 2, 4, "L1_Back2"},
               {PageButton::Breath, "Breath", 3, 5, "L1_Back3"},
               {PageButton::Macro, "Macro", 4, 6, "L1_Back4"},
               {PageButton::Update, "Update", 5, 7, "Update"},
               {PageButton::Fixed, "Fixed", 1, 3, "L1_Back1"}};
  // A fresh rig for each case keeps one click's markings and callbacks from leaking into the next
  // case.
  for (const Case& c : cases) {
    ReadyRig rig;
    int menusClosed = 0;
    rig.pages.onHideAllMenu = [&] { ++menusClosed; };
    ASSERT_TRUE(rig.pages.pageButtonClick(c.button)) << c.name;
    EXPECT_EQ(rig.pages.page(), c.page);
    EXPECT_EQ(rig.pages.pageRadio(), c.radio);
    EXPECT_EQ(rig.pages.panelPicture(c.page), c.panel);
    // The clicked button's copies all show SetS_03, while an unrelated button such as Save stays
    // at SetS_01. The menus are hidden exactly once per click.
    EXPECT_THAT(rig.copies(c.name), ::testing::Each("SetS_03"));
    EXPECT_THAT(rig.copies("Save"), ::testing::Each("SetS_01"));
    EXPECT_EQ(menusClosed, 1);
  }
}

// Only the Engineer page, page 7, widens the window to 1256 by 680. Moving on to Adv brings the
// width back to 1030.
TEST(PageButtons, TheEngineerPageWidensTheWindow) {
  ReadyRig rig;
  ASSERT_TRUE(rig.pages.pageButtonClick(PageButton::Engineer));
  EXPECT_EQ(rig.pages.page(), 7);
  EXPECT_EQ(rig.pages.windowWidth(), 1256);
  EXPECT_EQ(rig.pages.windowHeight(), 680);
  ASSERT_TRUE(rig.pages.pageButtonClick(PageButton::Adv));
  EXPECT_EQ(rig.pages.windowWidth(), 1030);
}

// Hovering a page button repaints only the copy under the pointer: Img_Main_2 becomes SetS_02
// while Img_Main_3 stays SetS_01, and hoverCaption is set. Leaving restores every Main copy and
// keeps the current page's Breath copies at SetS_03.
TEST(Hover, PageButtonsChangeOneCopyAndPutTheCurrentPageBack) {
  ReadyRig rig;
  ASSERT_TRUE(rig.pages.pageButtonClick(PageButton::Breath));
  rig.pages.buttonEnter("Btn_Main_2", "Office Mode");
  EXPECT_EQ(rig.pages.picture("Img_Main_2"), "SetS_02");
  EXPECT_EQ(rig.pages.picture("Img_Main_3"), "SetS_01");
  EXPECT_EQ(rig.pages.hoverCaption, "Office Mode");
  rig.pages.buttonLeave("Btn_Main_2");
  EXPECT_THAT(rig.copies("Main"), ::testing::Each("SetS_01"));
  EXPECT_THAT(rig.copies("Breath"), ::testing::Each("SetS_03"));
}

// Entering starts the LabelRun timer. After the first tick, the 8-character caption is 12
// characters long. Each later tick moves it one place left, as from "   Advanced " to "  Advanced
// ". Thirty more ticks leave the length at 12. Leaving stops the timer and restores the plain
// caption.
TEST(Hover, CaptionsScrollWhileThePointerStays) {
  ReadyRig rig;
  rig.pages.buttonEnter("Btn_Adv_1", "Advanced");
  EXPECT_TRUE(rig.host.timerRunning(TimerId::LabelRun));
  rig.editor.onTimer(TimerId::LabelRun);
  EXPECT_EQ(rig.pages.scrolledCaption, "   Advanced ");
  rig.editor.onTimer(TimerId::LabelRun);
  EXPECT_EQ(rig.pages.scrolledCaption, "  Advanced  ");
  for (int i = 0; i < 30; ++i) rig.editor.onTimer(TimerId::LabelRun);
  EXPECT_EQ(rig.pages.scrolledCaption.size(), 12u) << "the spaces go in only once";
  rig.pages.buttonLeave("Btn_Adv_1");
  EXPECT_FALSE(rig.host.timerRunning(TimerId::LabelRun));
  EXPECT_EQ(rig.pages.scrolledCaption, "Advanced");

  // With scrollCaptions off, entering the same button starts no timer.
  rig.pages.scrollCaptions = false;
  rig.pages.buttonEnter("Btn_Adv_1", "Advanced");
  EXPECT_FALSE(rig.host.timerRunning(TimerId::LabelRun));
}

// Each group button repaints all five of its copies on enter and on leave, with its own picture
// pair, whichever copy number the pointer is on.
TEST(Hover, GroupButtonsChangeAllFiveCopies) {
  struct Case {
    const char* control;
    const char* base;
    const char* over;
    const char* off;
  } cases[] = {{"Btn_Confirm2_4", "Confirm2", "BtnS_02", "BtnS_01"},
               {"Btn_Exit_1", "Exit", "ExitS_02", "ExitS_01"},
               {"Btn_Mini_5", "Mini", "MiniS_02", "MiniS_01"},
               {"Btn_Web_3", "Web", "WebS_02", "WebS_01"}};
  for (const Case& c : cases) {
    ReadyRig rig;
    rig.pages.buttonEnter(c.control, "x");
    EXPECT_THAT(rig.copies(c.base), ::testing::Each(c.over)) << c.control;
    rig.pages.buttonLeave(c.control);
    EXPECT_THAT(rig.copies(c.base), ::testing::Each(c.off)) << c.control;
  }
  // Btn_LoadBIN has a single picture, so it is checked directly rather than through copies(), and
  // it uses the KeyS pair.
  ReadyRig rig;
  rig.pages.buttonEnter("Btn_LoadBIN", "Load File");
  EXPECT_EQ(rig.pages.picture("Img_LoadBIN"), "KeyS_02");
  rig.pages.buttonLeave("Btn_LoadBIN");
  EXPECT_EQ(rig.pages.picture("Img_LoadBIN"), "KeyS_01");
}

// A language change calls onApplyLanguage with the index and stays on the current page. Only the
// page's panel changes, so Macro's page 4 goes from L1_Back4 to L3_Back4. The chosen language's
// copies hold SetS_03, and hovering another language button does not take that mark away.
TEST(Languages, AChangeKeepsThePageAndMarksTheLanguage) {
  ReadyRig rig;
  std::vector<int> applied;
  rig.pages.onApplyLanguage = [&](int l) { applied.push_back(l); };
  ASSERT_TRUE(rig.pages.pageButtonClick(PageButton::Macro));
  rig.pages.languageButtonClick(3);
  EXPECT_EQ(rig.pages.page(), 4);
  EXPECT_EQ(rig.pages.panelPicture(4), "L3_Back4");
  EXPECT_THAT(rig.copies("Lang3"), ::testing::Each("SetS_03"));
  EXPECT_THAT(rig.copies("Lang1"), ::testing::Each("SetS_01"));
  rig.pages.buttonEnter("Btn_Lang1_1", "Language1");
  rig.pages.buttonLeave("Btn_Lang1_1");
  EXPECT_THAT(rig.copies("Lang3"), ::testing::Each("SetS_03"));
  EXPECT_EQ(rig.pages.picture("Img_Lang1_1"), "SetS_01");

  // The Engineer page is kept as well, and both changes reach the callback in order, 3 then 2.
  ASSERT_TRUE(rig.pages.pageButtonClick(PageButton::Engineer));
  rig.pages.languageButtonClick(2);
  EXPECT_EQ(rig.pages.page(), 7);
  EXPECT_THAT(applied, ElementsAre(3, 2));
}

// The first argument gates the call: false opens nothing. True hands the address to the host once
// and marks every Web copy WebS_03.
TEST(Web, OpensTheAddressOnlyWhenEnabled) {
  ReadyRig rig;
  rig.pages.webButtonClick(false, "https://www.example.com/quill4410");
  EXPECT_TRUE(rig.host.openedUrls().empty());
  rig.pages.webButtonClick(true, "https://www.example.com/quill4410");
  EXPECT_THAT(rig.host.openedUrls(), ElementsAre("https://www.example.com/quill4410"));
  EXPECT_THAT(rig.copies("Web"), ::testing::Each("WebS_03"));
}

// The host's password box appears only on the fifth double click; a wrong answer leaves HiddenMode
// off. The count is shared with the fire-macro base, and that base does not take the long code.
TEST(HiddenMode, TheFifthDoubleClickAsksForThePassword) {
  ReadyRig rig;
  for (int i = 0; i < 4; ++i) rig.pages.logoDoubleClick();
  EXPECT_EQ(rig.host.passwordBoxesShown(), 0);
  rig.host.queuePassword("wrong");
  rig.pages.logoDoubleClick();
  EXPECT_EQ(rig.host.passwordBoxesShown(), 1);
  EXPECT_FALSE(rig.pages.HiddenMode);

  // Three more here and two on the fire-macro page make the tenth.
  for (int i = 0; i < 3; ++i) rig.pages.logoDoubleClick();
  rig.pages.fireBaseDoubleClick();
  rig.host.queuePassword("VondramEKRTQ");
  rig.pages.fireBaseDoubleClick();
  EXPECT_EQ(rig.host.passwordBoxesShown(), 2);
  EXPECT_FALSE(rig.pages.HiddenMode) << "the long code is not taken on the fire-macro page";

  // Five more logo double clicks with the long code turn HiddenMode on. This uncovers the gun and
  // engineer tabs and the factory buttons, and enables the LED mode.
  for (int i = 0; i < 4; ++i) rig.pages.logoDoubleClick();
  rig.host.queuePassword("VondramEKRTQ");
  rig.pages.logoDoubleClick();
  EXPECT_TRUE(rig.pages.HiddenMode);
  EXPECT_TRUE(rig.pages.gunTabVisible && rig.pages.engineerTabVisible);
  EXPECT_TRUE(rig.pages.factoryButtonsVisible && rig.pages.ledModeEnabled);

  // Another double click turns it off at once, without counting.
  const int count = rig.pages.LogoClickCount;
  rig.pages.logoDoubleClick();
  EXPECT_FALSE(rig.pages.HiddenMode);
  EXPECT_FALSE(rig.pages.engineerTabVisible || rig.pages.factoryButtonsVisible);
  EXPECT_EQ(rig.pages.LogoClickCount, count);
}

// The short code works from the fire-macro base. It sets HiddenMode but uncovers only the
// recording controls, not the engineer tab. The next double click on the base turns everything
// back off.
TEST(HiddenMode, TheShortCodeUncoversOnlyTheRecordingControls) {
  ReadyRig rig;
  for (int i = 0; i < 4; ++i) rig.pages.fireBaseDoubleClick();
  rig.host.queuePassword("VondramEK");
  rig.pages.fireBaseDoubleClick();
  EXPECT_TRUE(rig.pages.HiddenMode);
  EXPECT_TRUE(rig.pages.fireRecordingVisible);
  EXPECT_FALSE(rig.pages.engineerTabVisible);
  rig.pages.fireBaseDoubleClick();
  EXPECT_FALSE(rig.pages.HiddenMode);
  EXPECT_FALSE(rig.pages.fireRecordingVisible);
}

}  // namespace
}  // namespace quill
