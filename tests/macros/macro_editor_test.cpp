// The macro editor on the Macros controller: showing, deleting, inserting and editing steps of a
// library entry, the refusals, the pop-up rules, and the library file written after each change.
#include "macros/macro_editor.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/editor_fixture.hpp"

namespace quill {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Bytes = std::vector<std::uint8_t>;

const Bytes kAaTwice{0x82, 0x04, 0x02, 0x04, 0x82, 0x04, 0x02, 0x04, 0x00};

class MacroEditing : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("quill_editor_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    ASSERT_EQ(lib().load((dir_ / "QUILL4410-Macro.bin").string()), LibraryResult::Done);
    ASSERT_EQ(lib().create("M"), LibraryResult::Done);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  PcMacroLibrary& lib() { return rig.editor.macros.library; }
  Macros& macros() { return rig.editor.macros; }
  MacroEditor& ed() { return rig.editor.macros.editor; }

  /// Entry 0 holds `code`; the editor shows it.
  void show(const Bytes& code) {
    ASSERT_EQ(lib().setCode(0, code), LibraryResult::Done);
    macros().LB_PCMacroNameClick(0);
  }
  Bytes stored() const {
    const auto& c = rig.editor.macros.library.entries()[0].code;
    return Bytes(c.begin(),
                 c.begin() + static_cast<std::ptrdiff_t>(byteCodeLength(c).value_or(c.size())));
  }
  Bytes file() const {
    std::ifstream in(dir_ / "QUILL4410-Macro.bin", std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  MacroLines steps() const {
    const MacroLines& l = rig.editor.macros.editor.mmo_macro;
    return l.empty() ? l : MacroLines(l.begin() + 1, l.end());
  }

  test::EditorRig rig;
  std::filesystem::path dir_;
};

TEST_F(MacroEditing, ShowingAnEntryFillsTheModelHexViewAndDelayOption) {
  show({0xFE, 0x00, 0x32, 0xFE, 0x00, 0x32, 0xFE, 0x00, 0x32, 0xFE, 0x00, 0x32, 0xFE, 0x00, 0x1E,
        0x00});
  EXPECT_EQ(ed().mmo_macro.front(), "0150");
  EXPECT_EQ(ed().Gb_Delay, DelayOption::Default);
  EXPECT_EQ(ed().Edt_Delay, "50");
  EXPECT_EQ(ed().mmo_wrscript, "FE0032FE0032FE0032FE0032FE001E00");
  EXPECT_TRUE(ed().editable());
  // Only the terminator: nothing to show, but still the entry being edited.
  show({0x00});
  EXPECT_TRUE(ed().mmo_macro.empty());
  EXPECT_EQ(ed().stepCount(), 0u);
  EXPECT_TRUE(ed().editable());
}

TEST_F(MacroEditing, DeletePairsPressAndRelease) {
  struct Case {
    int selected;
    std::vector<const char*> left;  // steps left; empty with `error` for a refusal
    int selection;
    bool error;
  };
  const Case cases[] = {
      // A press, A release, A press, A release: the second press takes the last release.
      {2, {"1 A CODE:8204", "2 A CODE:0204"}, 1, false},
      // A release takes the nearest press before it.
      {1, {"1 A CODE:8204", "2 A CODE:0204"}, 0, false},
      {0, {"1 A CODE:8204", "2 A CODE:0204"}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected);
    show(kAaTwice);
    ed().selectStep(c.selected);
    EXPECT_TRUE(ed().Btn_DelClick());
    EXPECT_THAT(steps(), ElementsAreArray(c.left));
    EXPECT_EQ(ed().LB_macroIndex, c.selection);
    EXPECT_EQ(stored(), (Bytes{0x82, 0x04, 0x02, 0x04, 0x00}));
    EXPECT_EQ(file(), lib().bytes());
  }
}

TEST_F(MacroEditing, AnUnpairedKeyStepIsAContentErrorAndNothingChanges) {
  // B release with no press before it; C press with no release after it.
  const Bytes code{0x02, 0x05, 0xFE, 0x00, 0x0A, 0x82, 0x06, 0x82, 0x04, 0x02, 0x04, 0x00};
  for (int selected : {0, 2}) {
    show(code);
    const Bytes before = file();
    const MacroLines lines = ed().mmo_macro;
    rig.host.clearMessages();
    ed().selectStep(selected);
    EXPECT_FALSE(ed().Btn_DelClick());
    EXPECT_THAT(rig.host.messages(), ElementsAre("Macro Content Error"));
    EXPECT_EQ(ed().mmo_macro, lines);
    EXPECT_EQ(stored(), code);
    EXPECT_EQ(file(), before);
  }
  // A delay goes alone; the step before it is selected then.
  ed().selectStep(1);
  EXPECT_TRUE(ed().Btn_DelClick());
  EXPECT_EQ(stored(), (Bytes{0x02, 0x05, 0x82, 0x06, 0x82, 0x04, 0x02, 0x04, 0x00}));
  EXPECT_EQ(ed().LB_macroIndex, 0);
}

TEST_F(MacroEditing, InsertChoicesPutTheirStepBeforeOrAfterTheSelection) {
  struct Case {
    InsertChoice choice;
    Bytes code;  // after inserting around the middle step of FC FC FC
    int selection;
    const char* background;
  };
  const Case cases[] = {
      {InsertChoice::DelayFront, {0xFC, 0xFE, 0x00, 0x07, 0xFC, 0xFC, 0x00}, 1, "InsertDelayBase"},
      {InsertChoice::DelayBack, {0xFC, 0xFC, 0xFE, 0x00, 0x07, 0xFC, 0x00}, 2, "InsertDelayBase"},
      {InsertChoice::AxisFront, {0xFC, 0x04, 0xFF, 0x05, 0xFC, 0xFC, 0x00}, 1, "InsertXYBase"},
      {InsertChoice::AxisBack, {0xFC, 0xFC, 0x04, 0xFF, 0x05, 0xFC, 0x00}, 2, "InsertXYBase"},
      {InsertChoice::RepeatStart, {0xFC, 0xFD, 0x0A, 0xFC, 0xFC, 0x00}, 1, "InsertDelayBase"},
      {InsertChoice::RepeatStop, {0xFC, 0xFC, 0xFC, 0xFC, 0x00}, 2, "InsertDelayBase"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.choice));
    show({0xFC, 0xFC, 0xFC, 0x00});
    ed().selectStep(1);
    ed().Btn_InsertClick();
    ASSERT_TRUE(ed().insert.visible);
    EXPECT_EQ(ed().insert.CB_Insert, 0);
    ed().CB_InsertChange(static_cast<int>(c.choice));
    EXPECT_STREQ(ed().insert.background(), c.background);
    ed().setInsertDelayText("7");
    ed().setAxisText(true, "-1");
    ed().setAxisText(false, "5");
    ed().setRepeatText("10");
    EXPECT_TRUE(ed().Btn_OKClick());
    EXPECT_FALSE(ed().insert.visible);
    EXPECT_EQ(stored(), c.code);
    EXPECT_EQ(ed().LB_macroIndex, c.selection);
    EXPECT_EQ(file(), lib().bytes());
  }
  // The move reads back as its line and its drawing.
  show({0x04, 0xFF, 0x05, 0x00});
  EXPECT_THAT(steps(), ElementsAre("3 04FF05"));
  EXPECT_EQ(ed().step(0).text, "X: -1  Y: 5");
}

TEST_F(MacroEditing, InsertOkNeedsASelectionAndTheStopMarkerKeepsItsCount) {
  show({0xFC, 0x00});
  ed().selectStep(-1);
  ed().Btn_InsertClick();
  EXPECT_FALSE(ed().Btn_OKClick());
  EXPECT_TRUE(ed().insert.visible);
  ed().CB_InsertChange(static_cast<int>(InsertChoice::RepeatStop));
  ed().setRepeatText("3");
  EXPECT_EQ(ed().insert.edt_Repeat, "10");  // shown but not to be changed
  EXPECT_EQ(stored(), (Bytes{0xFC, 0x00}));
}

TEST_F(MacroEditing, AChangePastTheEntrysSizeIsRefusedAndNothingChanges) {
  Bytes full;
  for (int i = 0; i < 85; ++i) full.insert(full.end(), {0xFE, 0x00, 0x01});
  full.push_back(0x00);  // 256 bytes
  show(full);
  const Bytes before = file();
  ed().selectStep(0);
  ed().Btn_InsertClick();
  rig.host.clearMessages();
  EXPECT_FALSE(ed().Btn_OKClick());
  EXPECT_THAT(rig.host.messages(), ElementsAre(rig.editor.languageText("Str103")));
  EXPECT_EQ(ed().stepCount(), 85u);
  EXPECT_EQ(stored(), full);
  EXPECT_EQ(file(), before);
}

TEST_F(MacroEditing, AStepLineWithoutItsTypeDigitIsRefusedAndNothingIsWritten) {
  show(kAaTwice);
  const Bytes before = file();
  rig.host.clearMessages();
  // A press whose type digit got lost: encoding would drop it and store the release alone.
  MacroLines lines = ed().mmo_macro;
  lines[3] = "A CODE:8204";
  EXPECT_FALSE(ed().apply(lines, 0));
  ASSERT_EQ(rig.host.messages().size(), 1u);
  EXPECT_NE(rig.host.messages()[0].find("Step 3"), std::string::npos) << rig.host.messages()[0];
  EXPECT_EQ(stored(), kAaTwice);
  EXPECT_EQ(file(), before);
  EXPECT_EQ(ed().stepCount(), 4u);
  EXPECT_EQ(ed().mmo_macro[3], "1 A CODE:8204");
}

TEST_F(MacroEditing, EditReplacesDelaysAndKeysThroughTheDialogs) {
  show({0xFE, 0x00, 0x32, 0x82, 0x04, 0x00});
  ed().selectStep(0);
  ed().Btn_EditClick();
  ASSERT_TRUE(macros().delayDialog.open());
  macros().delayDialog.setText("70000");
  macros().delayDialog.IB_ConfirmClick();
  ed().selectStep(1);
  ed().Btn_EditClick();
  ASSERT_TRUE(macros().keyDialog.open());
  EXPECT_TRUE(macros().keyDialog.pressMode());
  macros().keyDialog.keyDown('B');
  macros().keyDialog.IB_ConfirmClick();
  EXPECT_THAT(steps(), ElementsAre("0 65535", "1 B CODE:8205"));
  EXPECT_EQ(stored(), (Bytes{0xFE, 0xFF, 0xFF, 0x82, 0x05, 0x00}));
  EXPECT_EQ(file(), lib().bytes());
}

TEST_F(MacroEditing, CancelThrowsAwayRecordedStepsAndRestoresTheView) {
  show({0xFC, 0xFC, 0x00});
  ed().selectStep(1);
  ed().LB_macroTopIndex = 1;
  ed().Btn_InsertClick();
  ed().CB_InsertChange(static_cast<int>(InsertChoice::KeyFront));
  ed().insertRecordedLines({"1 A CODE:8204", "2 A CODE:0204"});
  EXPECT_THAT(steps(), ElementsAre("8 FC", "1 A CODE:8204", "2 A CODE:0204", "8 FC"));
  ed().LB_macroIndex = 3;
  ed().LB_macroTopIndex = 2;
  const int restores = ed().topIndexRestores;
  ed().Btn_CancelClick();
  EXPECT_EQ(ed().topIndexRestores, restores + 1) << "the list is told to scroll back";
  EXPECT_THAT(steps(), ElementsAre("8 FC", "8 FC"));
  EXPECT_EQ(ed().LB_macroIndex, 1);
  EXPECT_EQ(ed().LB_macroTopIndex, 1);
  // Recorded after the selection and kept with OK.
  ed().Btn_InsertClick();
  ed().CB_InsertChange(static_cast<int>(InsertChoice::KeyBack));
  ed().insertRecordedLines({"0 5"});
  EXPECT_TRUE(ed().Btn_OKClick());
  EXPECT_EQ(stored(), (Bytes{0xFC, 0xFC, 0xFE, 0x00, 0x05, 0x00}));
}

TEST_F(MacroEditing, PopUpsFollowTheRightButtonRules) {
  show({0xFC, 0x00});
  // The step panel opens only with a step selected, at the pointer or above it near the bottom.
  macros().listRightPress(MacroList::Steps, -1);
  macros().listRightRelease(MacroList::Steps, 10, 20, 60, 500);
  EXPECT_EQ(macros().popups.shown, PopupPanel::None);
  macros().listRightPress(MacroList::Steps, 0);
  macros().listRightRelease(MacroList::Steps, 10, 470, 60, 500);
  EXPECT_EQ(macros().popups.shown, PopupPanel::Steps);
  EXPECT_EQ(macros().popups.y, 410);
  // A left click on the steps hides it.
  macros().LB_macroClick(0);
  EXPECT_EQ(macros().popups.shown, PopupPanel::None);
  // Pressing below the last library entry clears its selection and the editor.
  macros().listRightPress(MacroList::Library, -1);
  EXPECT_EQ(macros().LB_PCMacroNameIndex, -1);
  EXPECT_FALSE(ed().editable());
  // A press in the mouse list, even below its last entry, clears the library's selection too.
  macros().listRightPress(MacroList::Library, 0);
  EXPECT_EQ(macros().LB_PCMacroNameIndex, 0);
  macros().LB_MacroNameIndex = 0;
  macros().listRightPress(MacroList::Mouse, -1);
  EXPECT_EQ(macros().LB_MacroNameIndex, -1);
  EXPECT_EQ(macros().LB_PCMacroNameIndex, -1);
  macros().listRightPress(MacroList::Library, 0);
  macros().listRightRelease(MacroList::Library, 5, 5, 100, 500);
  EXPECT_EQ(macros().popups.shown, PopupPanel::Library);
  EXPECT_EQ(macros().popups.y, 5);
}

}  // namespace
}  // namespace quill
