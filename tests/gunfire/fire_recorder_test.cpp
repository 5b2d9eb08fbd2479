/*
 * Checks recording left-button presses into fire-slot bytes and converting between slots and macro
 * lines. FireRecorder takes press and release times and emits step bytes: A1 for a press and 21
 * for a release, with an optional FE pause of two bytes between them set by the delay mode. It
 * stops itself when the 24-byte slot would overflow. FireMacros starts and stops the recorder and
 * writes into the chosen slot. fireSlotLines and fireSlotOf convert a slot to macro lines and
 * back, withFireStep inserts clamped steps, and LeftButtonCapture filters captured input before it
 * reaches a recorder.
 */
#include "gunfire/fire_recorder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buttons/button_rig.hpp"
#include "gunfire/fire_macros.hpp"

namespace quill {
namespace {

struct Press {
  bool down;
  std::uint64_t ms;
};

// Same formatting as in the fire-macro tests: two uppercase digits per byte, joined by spaces.
std::string hex(std::span<const std::uint8_t> bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (std::uint8_t b : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

/// `n` clicks, a press and a release each, 40 ms apart, the first at time 0.
std::vector<Press> clicks(int n) {
  std::vector<Press> out;
  for (int i = 0; i < n; ++i) {
    out.push_back({true, std::uint64_t(80 * i)});
    out.push_back({false, std::uint64_t(80 * i + 40)});
  }
  return out;
}

TEST(FireRecorder, StepsAndPausesByDelayMode) {
  struct Case {
    const char* what;
    FireDelayMode mode;
    int fixed;
    std::vector<Press> presses;
    std::string code;
  };
  // A recorded pause is the gap in ms, high byte first: 40 gives 00 28, while a 70000 ms gap
  // passes 65535 and becomes FF FF. Fixed mode writes its 300 (01 2C) whatever the gap. None
  // writes no pauses. No pause follows the last step, and the recorder keeps recording.
  const Case cases[] = {
      // A clock at 0 for the first press is a time like any other: the next pause counts from it.
      {"recorded pauses", FireDelayMode::Recorded, 0, {{true, 0}, {false, 40}}, "A1 FE 00 28 21"},
      {"a long gap is the longest pause",
       FireDelayMode::Recorded,
       0,
       {{true, 1000}, {false, 71000}},
       "A1 FE FF FF 21"},
      {"fixed pause", FireDelayMode::Fixed, 300, {{true, 5}, {false, 7}}, "A1 FE 01 2C 21"},
      {"no pause", FireDelayMode::None, 0, {{true, 5}, {false, 7}, {true, 9}}, "A1 21 A1"},
  };
  for (const Case& c : cases) {
    FireRecorder r;
    r.start(c.mode, c.fixed);
    for (const Press& p : c.presses) r.leftButton(p.down, p.ms);
    EXPECT_EQ(hex(r.code()), c.code) << c.what;
    EXPECT_TRUE(r.recording()) << c.what;
  }
}

TEST(FireRecorder, NeverWritesPastTheSlot) {
  struct Case {
    FireDelayMode mode;
    std::size_t kept;  // bytes of steps that fit before the terminator
  };
  // Without pauses 23 one-byte steps fit; with pauses the first step and five more of four
  // bytes each (21 bytes): a sixth would leave no room for the closing 0x00.
  const Case cases[] = {{FireDelayMode::None, 23}, {FireDelayMode::Recorded, 21}};
  for (const Case& c : cases) {
    FireRecorder r;
    r.start(c.mode);
    for (const Press& p : clicks(20)) r.leftButton(p.down, p.ms);
    EXPECT_FALSE(r.recording());
    // After overflow the recorder stops by itself, keeps only what fitted, and closes the slot
    // with 0x00 so the slot length counts it.
    EXPECT_TRUE(r.overflowed());
    EXPECT_EQ(r.code().size(), c.kept);
    const FireSlot slot = r.slot();
    EXPECT_EQ(slot[c.kept], 0x00) << "closed";
    EXPECT_EQ(fireSlotLength(slot), c.kept + 1);
  }
}

TEST(FireRecorder, RecordsIntoTheChosenSlotOfThePage) {
  test::ButtonRig rig;
  FireMacros& fm = rig.editor.fireMacros;
  auto& slots = rig.editor.image.fireMacroSlots;
  const FireSlot other = slotOf(slots, 3);
  fm.recordSlot = 4;
  fm.fireDelayMode = FireDelayMode::Recorded;
  // Start both clears slot 4 and begins recording, and a second click on the same button stops it.
  // The 60 ms gap between 100 and 160 becomes FE 00 3C.
  fm.Btn_FireStartClick();
  ASSERT_TRUE(fm.recording());
  EXPECT_EQ(slotOf(slots, 4), FireSlot{}) << "Start clears the slot";
  fm.leftButton(true, 100);
  fm.leftButton(false, 160);
  fm.Btn_FireStartClick();
  EXPECT_FALSE(fm.recording());
  const FireSlot recorded = slotOf(slots, 4);
  EXPECT_EQ(hex(std::span(recorded).first(6)), "A1 FE 00 3C 21 00");
  EXPECT_EQ(slotOf(slots, 3), other);
  // Once stopped, further presses change nothing and slot 3 is never touched.
  fm.leftButton(true, 200);  // after Stop: nothing
  EXPECT_EQ(slotOf(slots, 4)[5], 0x00);

  // A full slot ends the recording with what fitted.
  fm.fireDelayMode = FireDelayMode::None;
  fm.Btn_FireStartClick();
  for (const Press& p : clicks(20)) fm.leftButton(p.down, p.ms);
  EXPECT_FALSE(fm.recording());
  EXPECT_TRUE(fm.recordingOverflowed());
  // In None mode 23 one-byte steps plus the 0x00 fill all 24 bytes.
  EXPECT_EQ(fireSlotLength(slotOf(slots, 4)), 24u);
}

// Bytes past the list stay zero.
FireSlot slotBytes(std::initializer_list<std::uint8_t> bytes) {
  FireSlot s{};
  std::copy(bytes.begin(), bytes.end(), s.begin());
  return s;
}

TEST(FireSlotSteps, LinesStopAtTheFirstByteThatIsNoFireOpcode) {
  struct Case {
    const char* name;
    FireSlot slot;
    MacroLines steps;
  };
  const Case cases[] = {
      {"the default slot 0",
       slotBytes({0xA1, 0xFE, 0x00, 0x01, 0xFD, 0x00, 0x04, 0x00, 0x01, 0xFE, 0x00, 0x28, 0xFC,
                  0x21, 0xFE, 0x00, 0x01, 0x00}),
       {"1 LeftKey CODE:00A1", "0 1", "7 FD00", "3 040001", "0 40", "8 FC", "2 LeftKey CODE:0021",
        "0 1"}},
      {"a key press ends the walk",
       slotBytes({0xA1, 0x82, 0x04, 0x21, 0x00}),
       {"1 LeftKey CODE:00A1"}},
      {"a move cut by the slot's end",
       [] {
         FireSlot s{};
         s.fill(0xFC);
         s[22] = 0x04;
         return s;
       }(),
       MacroLines(22, "8 FC")},
      {"empty", FireSlot{}, {}},
  };
  for (const Case& c : cases) {
    const MacroLines lines = fireSlotLines(c.slot);
    // Every case, the empty slot included, yields a first line, which is left out of the
    // comparison.
    ASSERT_FALSE(lines.empty()) << c.name;
    EXPECT_EQ(MacroLines(lines.begin() + 1, lines.end()), c.steps) << c.name;
  }
}

TEST(FireSlotSteps, LinesBecomeASlotOnlyWhenTheyAreFireStepsThatFit) {
  const FireSlot dflt = slotBytes({0xA1, 0xFE, 0x00, 0x01, 0xFD, 0x00, 0x04, 0x00, 0x01, 0xFE, 0x00,
                                   0x28, 0xFC, 0x21, 0xFE, 0x00, 0x01, 0x00});
  // The default slot survives conversion to lines and back unchanged.
  EXPECT_EQ(fireSlotOf(fireSlotLines(dflt)), dflt) << "the round trip";
  struct Case {
    const char* name;
    MacroLines lines;
    bool fits;
  };
  // 23 one-byte steps plus the 0x00 fill 24 bytes exactly; one more step does not fit. A key step
  // and a line without its type digit are refused, as not being fire steps.
  MacroLines full{"00"}, over{"00"};
  for (int i = 0; i < 23; ++i) full.push_back("8 FC");
  over = full;
  over.push_back("8 FC");
  const Case cases[] = {
      {"23 steps and the 0x00", full, true},
      {"one byte more", over, false},
      {"a key step", {"00", "1 A CODE:8204"}, false},
      {"a line without its type digit", {"00", "FE0001"}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(fireSlotOf(c.lines).has_value(), c.fits) << c.name;
}

TEST(FireSlotSteps, InsertionsGoBeforeOrAfterTheStepWithClampedValues) {
  const MacroLines lines{"00", "1 LeftKey CODE:00A1", "2 LeftKey CODE:0021"};
  struct Case {
    FireInsert what;
    std::size_t step;
    MacroLines steps;
  };
  const Case cases[] = {
      {FireInsert::DelayFront, 1, {"1 LeftKey CODE:00A1", "0 65535", "2 LeftKey CODE:0021"}},
      {FireInsert::DelayBack, 1, {"1 LeftKey CODE:00A1", "2 LeftKey CODE:0021", "0 65535"}},
      {FireInsert::AxisFront, 0, {"3 04FF7F", "1 LeftKey CODE:00A1", "2 LeftKey CODE:0021"}},
      {FireInsert::AxisBack, 0, {"1 LeftKey CODE:00A1", "3 04FF7F", "2 LeftKey CODE:0021"}},
      {FireInsert::RepeatStart, 1, {"1 LeftKey CODE:00A1", "7 FD00", "2 LeftKey CODE:0021"}},
      {FireInsert::RepeatStop, 0, {"1 LeftKey CODE:00A1", "8 FC", "2 LeftKey CODE:0021"}},
  };
  for (const Case& c : cases) {
    // Traced from the results, the values are used as delay 70000 clamped to 65535, X -1 as FF, Y
    // 300 clamped to 127 (7F), and count -5 clamped to 0. Step indices count the lines after the
    // first: front inserts before that step and back inserts after it. Step 2 does not exist, so
    // no lines come back.
    const std::optional<MacroLines> out = withFireStep(lines, c.step, c.what, 70000, -1, 300, -5);
    ASSERT_TRUE(out) << static_cast<int>(c.what);
    EXPECT_EQ(MacroLines(out->begin() + 1, out->end()), c.steps) << static_cast<int>(c.what);
  }
  EXPECT_FALSE(withFireStep(lines, 2, FireInsert::DelayFront, 5, 0, 0, 0)) << "no such step";
}

TEST(FireSlotSteps, TheCaptureAdapterPassesOnlyLeftButtonsAwayFromRecordStop) {
  struct Log : LeftButtonSink {
    std::vector<std::string> events;
    void leftButton(bool down, std::uint64_t ms) override {
      events.push_back((down ? "down " : "up ") + std::to_string(ms));
    }
  } log;
  // Only left mouse button events reach the sink. The right button and the key are dropped. The
  // press made over the record button is dropped, and so is the release that follows it once the
  // pointer has left the button. afterEvent runs once for each event passed on, which makes two.
  LeftButtonCapture link(log);
  int told = 0;
  link.afterEvent = [&told] { ++told; };
  link.capture(CaptureEvent::mouse(CaptureButton::Left, true, 10));
  link.capture(CaptureEvent::mouse(CaptureButton::Right, true, 11));
  link.capture(CaptureEvent::key(0x41, true, 12));
  link.capture(CaptureEvent::mouse(CaptureButton::Left, false, 20));
  link.setOverRecordButton(true);
  link.capture(CaptureEvent::mouse(CaptureButton::Left, true, 30));  // the click on Stop
  link.setOverRecordButton(false);
  link.capture(CaptureEvent::mouse(CaptureButton::Left, false, 31));
  EXPECT_EQ(log.events, (std::vector<std::string>{"down 10", "up 20"}));
  EXPECT_EQ(told, 2);
}

}  // namespace
}  // namespace quill
