/*
 * Tests Pointer, which reads mouse and desktop values from a PointerStore into held values and
 * slider levels. On each control change it writes all held values back and hands them to a
 * PointerApplier. FakeStore and RecordingApplier log every write and call as text, so the tests
 * compare both content and order. refresh must run before levels, held values or changes are
 * checked, and each case builds a new rig so nothing carries over.
 */
#include "pointer/pointer.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/editor_fixture.hpp"

namespace quill {
namespace {

using ::testing::ElementsAre;

/// A store in memory; a key that is absent does not open.
struct FakeStore : PointerStore {
  // Both keys start present and empty; clearing the map makes every read return nullopt and every
  // write fail.
  std::map<PointerKey, PointerValues> keys{{PointerKey::Mouse, {}}, {PointerKey::Desktop, {}}};
  std::vector<std::string> writes;  // "Mouse MouseSensitivity=4"
  std::optional<PointerValues> read(PointerKey key) override {
    auto it = keys.find(key);
    if (it == keys.end()) return std::nullopt;
    return it->second;
  }
  bool write(PointerKey key,
             const std::vector<std::pair<std::string, std::string>>& values) override {
    auto it = keys.find(key);
    if (it == keys.end()) return false;
    for (const auto& [name, value] : values) {
      it->second[name] = value;
      // One log line per value, in the order given, so the tests see the order in which Pointer
      // writes.
      writes.push_back(std::string(key == PointerKey::Mouse ? "Mouse " : "Desktop ") + name + "=" +
                       value);
    }
    return true;
  }
  // Returns "(none)" for a value never stored; indexing with [] adds an empty section for a
  // missing key.
  std::string value(PointerKey key, std::string_view name) {
    auto it = keys[key].find(name);
    return it == keys[key].end() ? "(none)" : it->second;
  }
};

/// An applier that records its calls and reports a desktop.
struct RecordingApplier : PointerApplier {
  std::vector<std::string> calls;
  DesktopPointer desktop;
  std::string name() const override { return "test"; }
  // Reports whatever the test put in desktop, which MissingValuesAreSeededFromTheDesktop uses to
  // fill values the store lacks.
  DesktopPointer current() override { return desktop; }
  bool setMouseSpeed(int v) override { return log("speed " + std::to_string(v)); }
  bool setMouse(int t1, int t2, int a) override {
    return log("mouse " + std::to_string(t1) + " " + std::to_string(t2) + " " + std::to_string(a));
  }
  bool setDoubleClickTime(int ms) override { return log("double-click " + std::to_string(ms)); }
  bool setWheelScrollLines(int n) override { return log("wheel " + std::to_string(n)); }
  bool log(std::string s) {
    calls.push_back(std::move(s));
    return true;
  }
};

struct PointerRig : test::EditorRig {
  PointerRig() { pointer().setBackends(&store, &applier); }
  Pointer& pointer() { return editor.pointer; }
  // Puts a value straight into the fake's map, bypassing write, so the writes log stays empty.
  void stored(PointerKey key, std::string name, std::string value) {
    store.keys[key][name] = value;
  }
  FakeStore store;
  RecordingApplier applier;
};

TEST(PointerLevels, StoredValuesShowTheirLevels) {
  struct Case {
    const char* sensitivity;
    int speedLevel;
    const char* doubleClick;
    int doubleClickLevel;
    const char* wheel;
    int wheelLevel;
  };
  const Case cases[] = {
      {"10", 6, "500", 7, "0", 3},   {"11", 6, "900", 1, "15", 11}, {"20", 11, "269", 11, "1", 1},
      {"25", 6, "899", 2, "10", 10}, {"1", 1, "830", 2, "11", 11},  {"0", 1, "339", 10, "-5", 11},
      {"-3", 6, "270", 10, "7", 7},  {"19", 10, "5000", 1, "2", 2},
  };
  for (const Case& c : cases) {
    PointerRig rig;
    rig.stored(PointerKey::Mouse, "MouseSensitivity", c.sensitivity);
    rig.stored(PointerKey::Mouse, "DoubleClickSpeed", c.doubleClick);
    rig.stored(PointerKey::Desktop, "WheelScrollLines", c.wheel);
    rig.pointer().refresh();
    EXPECT_EQ(rig.pointer().shown.speedLevel, c.speedLevel) << c.sensitivity;
    EXPECT_EQ(rig.pointer().shown.doubleClickLevel, c.doubleClickLevel) << c.doubleClick;
    EXPECT_EQ(rig.pointer().shown.wheelLevel, c.wheelLevel) << c.wheel;
    EXPECT_TRUE(rig.applier.calls.empty()) << "reading applies nothing";
    EXPECT_TRUE(rig.store.writes.empty()) << "reading writes nothing";
  }
}

TEST(PointerLevels, MissingValuesFallBackAndNumbersMustBeWhole) {
  struct Case {
    std::optional<std::string> text;
    std::optional<int> number;
  };
  const Case cases[] = {{"12", 12},
                        {" 7 ", 7},
                        {"-1", -1},
                        {"", std::nullopt},
                        {"abc", std::nullopt},
                        {"12x", std::nullopt},
                        {"3.5", std::nullopt},
                        {"99999999999", std::nullopt}};
  // storedNumber accepts an optional sign and surrounding spaces. It rejects empty text, trailing
  // characters, decimals and values that do not fit an int.
  for (const Case& c : cases) EXPECT_EQ(storedNumber(*c.text), c.number) << *c.text;

  // Missing, no number, overflowing: the fallbacks 20, 0 0 0, 480 ms and 2 lines.
  for (const char* bad : {"", "abc", "99999999999"}) {
    PointerRig rig;
    for (auto name : {"MouseSensitivity", "MouseSpeed", "MouseThreshold1", "MouseThreshold2",
                      "DoubleClickSpeed"})
      rig.stored(PointerKey::Mouse, name, bad);
    rig.stored(PointerKey::Desktop, "WheelScrollLines", bad);
    rig.pointer().refresh();
    // Each value falls back on its own, and the fallbacks show as speed level 11, double-click
    // level 7 and wheel level 2, with precision off.
    EXPECT_EQ(rig.pointer().held(), (PointerHeld{20, {0, 0, 0}, 480, 2})) << bad;
    EXPECT_EQ(rig.pointer().shown.speedLevel, 11);
    EXPECT_EQ(rig.pointer().shown.doubleClickLevel, 7);
    EXPECT_EQ(rig.pointer().shown.wheelLevel, 2);
    EXPECT_FALSE(rig.pointer().shown.enhancePrecision);
  }
}

TEST(PointerChanges, TheTouchedSettingIsWrittenFromItsLevelTheOthersAsRead) {
  PointerRig rig;
  rig.stored(PointerKey::Mouse, "MouseSensitivity", "11");
  rig.stored(PointerKey::Mouse, "DoubleClickSpeed", "500");
  rig.stored(PointerKey::Mouse, "MouseSpeed", "2");
  rig.stored(PointerKey::Mouse, "MouseThreshold1", "4");
  rig.stored(PointerKey::Mouse, "MouseThreshold2", "12");
  rig.stored(PointerKey::Desktop, "WheelScrollLines", "15");
  rig.pointer().refresh();
  // A nonzero MouseSpeed and nonzero thresholds count as precision on.
  ASSERT_TRUE(rig.pointer().shown.enhancePrecision);

  // Speed level 3 becomes sensitivity 4. Every other value is written back unchanged, in the
  // store's key order, with Mouse before Desktop.
  const PointerChange c = rig.pointer().MseSpd_OnClick(3);
  EXPECT_TRUE(c.stored);
  EXPECT_TRUE(c.applied);
  EXPECT_THAT(rig.store.writes,
              ElementsAre("Mouse MouseSensitivity=4", "Mouse MouseSpeed=2",
                          "Mouse MouseThreshold1=4", "Mouse MouseThreshold2=12",
                          "Mouse DoubleClickSpeed=500", "Desktop WheelScrollLines=15"));
  // The system's order: speed, the two thresholds then acceleration, double click, wheel.
  EXPECT_THAT(rig.applier.calls,
              ElementsAre("speed 4", "mouse 4 12 2", "double-click 500", "wheel 15"));
}

TEST(PointerChanges, EachControlWritesItsValue) {
  struct Case {
    const char* what;
    std::function<PointerChange(Pointer&)> act;
    PointerHeld after;
  };
  const PointerHeld base{10, {0, 0, 0}, 550, 3};
  // From the base: speed level 11 is sensitivity 20 and level 1 is 1, double-click level 7 is 480
  // ms, and wheel level 9 is 9 lines. Precision on stores 1, 6 and 10, and one screen stores -1
  // lines.
  const Case cases[] = {
      {"speed 1", [](Pointer& p) { return p.MseSpd_OnClick(1); }, {1, {0, 0, 0}, 550, 3}},
      {"speed 11", [](Pointer& p) { return p.MseSpd_OnClick(11); }, {20, {0, 0, 0}, 550, 3}},
      {"double-click 7", [](Pointer& p) { return p.MseDbSpd_OnClick(7); }, {10, {0, 0, 0}, 480, 3}},
      {"wheel 9", [](Pointer& p) { return p.MseScrSpd_OnClick(9); }, {10, {0, 0, 0}, 550, 9}},
      {"precision on", [](Pointer& p) { return p.lbl_IsControlClick(); }, {10, {1, 6, 10}, 550, 3}},
      {"one screen on", [](Pointer& p) { return p.lbl_IsScreenClick(); }, {10, {0, 0, 0}, 550, -1}},
  };
  for (const Case& c : cases) {
    PointerRig rig;
    rig.stored(PointerKey::Mouse, "MouseSensitivity", "10");
    rig.stored(PointerKey::Mouse, "DoubleClickSpeed", "550");
    rig.stored(PointerKey::Desktop, "WheelScrollLines", "3");
    rig.pointer().refresh();
    ASSERT_EQ(rig.pointer().held(), base);
    c.act(rig.pointer());
    EXPECT_EQ(rig.pointer().held(), c.after) << c.what;
    EXPECT_EQ(rig.store.value(PointerKey::Mouse, "MouseSensitivity"),
              std::to_string(c.after.sensitivity))
        << c.what;
    EXPECT_EQ(rig.store.value(PointerKey::Desktop, "WheelScrollLines"),
              std::to_string(c.after.wheelLines))
        << c.what;
    // Whatever was touched, all four settings are applied.
    EXPECT_EQ(rig.applier.calls.size(), 4u) << c.what;
  }
}

TEST(PointerChanges, PrecisionOffWritesZerosAndLevelsOutsideTheSliderDoNothing) {
  PointerRig rig;
  rig.pointer().refresh();
  // The empty store gives precision off, so the first click turns it on and the second turns it
  // off again.
  rig.pointer().lbl_IsControlClick();
  EXPECT_EQ(rig.store.value(PointerKey::Mouse, "MouseThreshold2"), "10");
  rig.pointer().lbl_IsControlClick();
  EXPECT_EQ(rig.store.value(PointerKey::Mouse, "MouseSpeed"), "0");
  EXPECT_EQ(rig.store.value(PointerKey::Mouse, "MouseThreshold1"), "0");
  EXPECT_EQ(rig.store.value(PointerKey::Mouse, "MouseThreshold2"), "0");
  rig.store.writes.clear();
  rig.applier.calls.clear();
  // Levels outside 1 to 11 are ignored by all three sliders: nothing is written or applied.
  for (int level : {0, 12, -1}) {
    rig.pointer().MseSpd_OnClick(level);
    rig.pointer().MseDbSpd_OnClick(level);
    rig.pointer().MseScrSpd_OnClick(level);
  }
  EXPECT_TRUE(rig.store.writes.empty());
  EXPECT_TRUE(rig.applier.calls.empty());
}

TEST(PointerChanges, OneScreenRemembersTheWheelLevel) {
  PointerRig rig;
  // -1 lines means a screen at a time: the checkbox shows on and the wheel slider is disabled.
  rig.stored(PointerKey::Desktop, "WheelScrollLines", "-1");
  rig.pointer().refresh();
  EXPECT_TRUE(rig.pointer().cb_IsScreen);
  EXPECT_FALSE(rig.pointer().wheelEnabled);
  EXPECT_EQ(rig.pointer().screenPicture(), "CbS_E");
  EXPECT_EQ(rig.pointer().MseScrSpd_OnClick(5).stored, false) << "the slider is disabled";
  // Unchecked with no remembered level, the wheel gets 1 line. Checked again after the slider
  // moved to 6, -1 is stored and applied, and unchecking once more restores the 6.
  rig.pointer().lbl_IsScreenClick();
  EXPECT_EQ(rig.store.value(PointerKey::Desktop, "WheelScrollLines"), "1");
  EXPECT_TRUE(rig.pointer().wheelEnabled);
  rig.pointer().MseScrSpd_OnClick(6);
  rig.pointer().lbl_IsScreenClick();
  EXPECT_EQ(rig.store.value(PointerKey::Desktop, "WheelScrollLines"), "-1");
  EXPECT_EQ(rig.applier.calls.back(), "wheel -1");
  rig.pointer().lbl_IsScreenClick();
  EXPECT_EQ(rig.store.value(PointerKey::Desktop, "WheelScrollLines"), "6");
}

TEST(PointerChanges, AKeyThatDoesNotOpenWritesNothingYetTheFallbacksAreApplied) {
  PointerRig rig;
  // With no key opening, refresh uses the fallbacks. The change cannot be stored and reports why,
  // yet all four values are still applied, with double-click level 1 as 900 ms.
  rig.store.keys.clear();
  rig.pointer().refresh();
  const PointerChange c = rig.pointer().MseDbSpd_OnClick(1);
  EXPECT_FALSE(c.stored);
  EXPECT_FALSE(c.messages.empty());
  EXPECT_TRUE(rig.store.writes.empty());
  EXPECT_THAT(rig.applier.calls,
              ElementsAre("speed 20", "mouse 0 0 0", "double-click 900", "wheel 2"));
}

TEST(PointerChanges, MissingValuesAreSeededFromTheDesktop) {
  PointerRig rig;
  // Only DoubleClickSpeed is stored, so it wins, and sensitivity, acceleration and wheel come from
  // the desktop. Sensitivity 9 shows as level 5, and the acceleration reaches the applier as
  // thresholds 6 and 10 with acceleration 1.
  rig.applier.desktop = DesktopPointer{9, std::array<int, 3>{1, 6, 10}, 400, 5};
  rig.stored(PointerKey::Mouse, "DoubleClickSpeed", "700");
  rig.pointer().refresh();
  EXPECT_EQ(rig.pointer().held(), (PointerHeld{9, {1, 6, 10}, 700, 5}));
  EXPECT_EQ(rig.pointer().shown.speedLevel, 5);
  EXPECT_TRUE(rig.pointer().shown.enhancePrecision);
  rig.pointer().MseScrSpd_OnClick(8);
  EXPECT_THAT(rig.applier.calls,
              ElementsAre("speed 9", "mouse 6 10 1", "double-click 700", "wheel 8"));
}

TEST(PointerChanges, WithoutAnApplierTheValuesAreKeptAndThatIsSaid) {
  PointerRig rig;
  // With no applier, changes are still stored, and applyNotice becomes the change's only message.
  rig.pointer().setBackends(&rig.store, nullptr);
  rig.pointer().refresh();
  EXPECT_FALSE(rig.pointer().applyNotice().empty());
  const PointerChange c = rig.pointer().MseSpd_OnClick(2);
  EXPECT_TRUE(c.stored);
  EXPECT_FALSE(c.applied);
  EXPECT_THAT(c.messages, ElementsAre(rig.pointer().applyNotice()));
  EXPECT_EQ(rig.store.value(PointerKey::Mouse, "MouseSensitivity"), "2");
}

TEST(PointerChanges, AFullReadOfTheMouseReadsThePointerSettingsAgain) {
  PointerRig rig;
  rig.plugAndPoll();
  rig.stored(PointerKey::Mouse, "MouseSensitivity", "2");
  // A full read of the mouse through the editor refreshes the pointer from the store: sensitivity
  // 2 shows level 2, and reading writes nothing.
  ASSERT_TRUE(rig.editor.Btn_Read());
  EXPECT_EQ(rig.pointer().shown.speedLevel, 2);
  EXPECT_TRUE(rig.store.writes.empty());
}

TEST(PointerSliders, SegmentsLightUpToTheLevelOrOnlyAtIt) {
  for (int s = 1; s <= 11; ++s) {
    // With false, the segments up to the level are lit; with true, only the one at the level is
    // lit.
    EXPECT_EQ(segmentLit(4, s, false), s <= 4) << s;
    EXPECT_EQ(segmentLit(4, s, true), s == 4) << s;
  }
}

}  // namespace
}  // namespace quill
