// Recording keys and mouse buttons into a library entry: the keyboard rules, delays, the byte
// budget at its exact limits, insert recording, the Stop click, and the capture fan-out.
#include "macros/recorder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/editor_fixture.hpp"

namespace quill {
namespace {

using ::testing::ElementsAre;
using Bytes = std::vector<std::uint8_t>;

constexpr int A = 0x41, B = 0x42, Shift = 0x10;

CaptureEvent down(int vk, std::int64_t t = 0) {
  return CaptureEvent::key(vk, true, t);
}
CaptureEvent up(int vk, std::int64_t t = 0) {
  return CaptureEvent::key(vk, false, t);
}
CaptureEvent repeat(int vk, std::int64_t t = 0) {
  return CaptureEvent::key(vk, true, t, true);
}
CaptureEvent click(CaptureButton b, bool d, std::int64_t t = 0) {
  return CaptureEvent::mouse(b, d, t);
}

class Recording : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("quill_recorder_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    ASSERT_EQ(lib().load((dir_ / "QUILL4410-Macro.bin").string()), LibraryResult::Done);
    ASSERT_EQ(lib().create("M"), LibraryResult::Done);
    // An old macro the recording replaces.
    ASSERT_EQ(lib().setCode(0, Bytes{0xFC, 0xFC, 0x00}), LibraryResult::Done);
    rig.editor.macros.LB_PCMacroNameClick(0);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  PcMacroLibrary& lib() { return rig.editor.macros.library; }
  MacroEditor& ed() { return rig.editor.macros.editor; }
  Recorder& rec() { return rig.editor.recorder; }

  void feed(std::initializer_list<CaptureEvent> events) {
    for (const CaptureEvent& e : events) rec().capture(e);
  }
  Bytes stored() const {
    const auto& c = rig.editor.macros.library.entries()[0].code;
    return Bytes(c.begin(),
                 c.begin() + static_cast<std::ptrdiff_t>(byteCodeLength(c).value_or(c.size())));
  }
  Bytes fileEntry() const {
    std::ifstream in(dir_ / "QUILL4410-Macro.bin", std::ios::binary);
    const Bytes all(std::istreambuf_iterator<char>(in), {});
    return all.size() < 272 ? Bytes{} : Bytes(all.begin() + 16, all.begin() + 272);
  }
  /// Records exactly `target` bytes: with delays every event after the first carries three more,
  /// so a mouse event costs 4 and a key press 5; key presses of distinct keys make up the rest.
  void fillTo(int target, std::int64_t& t) {
    if (ed().Gb_Delay == DelayOption::None) {
      for (int i = 0; i < target; ++i) rec().capture(click(CaptureButton::Middle, true, ++t));
    } else {
      rec().capture(click(CaptureButton::Middle, true, ++t));
      const int keys = (target - 1) % 4;
      for (int k = 0; k < keys; ++k) rec().capture(down(0x70 + k, ++t));  // F1, F2, F3
      for (int used = 1 + 5 * keys; used < target; used += 4)
        rec().capture(click(CaptureButton::Middle, true, ++t));
    }
    ASSERT_EQ(rec().usedBytes(), target);
    ASSERT_TRUE(rec().recording());
  }

  test::EditorRig rig;
  std::filesystem::path dir_;
};

TEST_F(Recording, KeyboardAndMouseRulesWithoutDelays) {
  struct Case {
    const char* what;
    std::vector<CaptureEvent> events;
    Bytes code;
  };
  const std::vector<Case> cases = {
      {"a held key is one press and one release",
       {down(A), repeat(A), repeat(A), down(A), up(A)},
       {0x82, 0x04, 0x02, 0x04, 0x00}},
      {"a key pressed while another is held",
       {down(A), down(B), repeat(B), up(B), up(A)},
       {0x82, 0x04, 0x82, 0x05, 0x02, 0x05, 0x02, 0x04, 0x00}},
      {"the held key repeating after another was released is still one press",
       {down(A), down(B), up(B), down(A), up(A)},
       {0x82, 0x04, 0x82, 0x05, 0x02, 0x05, 0x02, 0x04, 0x00}},
      {"a modifier is played by its bit", {down(Shift), up(Shift)}, {0x81, 0x02, 0x01, 0x02, 0x00}},
      {"keys without a table row or a usage are not recorded",
       {down(0x07), up(0x07), down(0xFF), up(0xFF), down(0xDF), up(0xDF), down(0xB6), up(0xB6)},
       {0x00}},
      {"a release whose press came before the recording is not recorded",
       {up(B), down(A), up(A)},
       {0x82, 0x04, 0x02, 0x04, 0x00}},
      {"the ten mouse events",
       {click(CaptureButton::Left, true), click(CaptureButton::Left, false),
        click(CaptureButton::Right, true), click(CaptureButton::Right, false),
        click(CaptureButton::Middle, true), click(CaptureButton::Middle, false),
        click(CaptureButton::Forward, true), click(CaptureButton::Forward, false),
        click(CaptureButton::Backward, true), click(CaptureButton::Backward, false)},
       {0xA1, 0x21, 0xA2, 0x22, 0xA4, 0x24, 0xA8, 0x28, 0xB0, 0x30, 0x00}},
  };
  ed().chooseDelayOption(DelayOption::None);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(rec().Btn_StartClick());
    for (const CaptureEvent& e : c.events) rec().capture(e);
    ASSERT_TRUE(rec().Btn_StartClick());
    EXPECT_FALSE(rec().recording());
    EXPECT_EQ(stored(), c.code);
    EXPECT_EQ(ed().mmo_macro.front(), "00");
  }
  // Stop wrote the entry into the library file.
  Bytes expected(256, 0);
  expected[0] = 0xA1, expected[1] = 0x21, expected[2] = 0xA2, expected[3] = 0x22;
  expected[4] = 0xA4, expected[5] = 0x24, expected[6] = 0xA8, expected[7] = 0x28;
  expected[8] = 0xB0, expected[9] = 0x30;
  EXPECT_EQ(fileEntry(), expected);
}

TEST_F(Recording, DelaysBeforeEveryStepButTheFirst) {
  struct Case {
    DelayOption option;
    std::vector<CaptureEvent> events;
    std::vector<std::string> lines;  // line 0 and the steps
  };
  const std::vector<Case> cases = {
      // A tick of 0 is a time like any other.
      {DelayOption::Record,
       {down(A, 0), up(A, 40)},
       {"10", "1 A CODE:8204", "0 40", "2 A CODE:0204"}},
      {DelayOption::Record,
       {click(CaptureButton::Right, true, 1000), click(CaptureButton::Right, false, 71000)},
       {"10", "1 RightKey CODE:00A2", "0 65535", "2 RightKey CODE:0022"}},
      // A clock that runs backwards waits nothing.
      {DelayOption::Record,
       {down(A, 500), up(A, 400)},
       {"10", "1 A CODE:8204", "0 0", "2 A CODE:0204"}},
      {DelayOption::Default,
       {down(A, 0), up(A, 9000), click(CaptureButton::Left, true, 9001)},
       {"0125", "1 A CODE:8204", "0 25", "2 A CODE:0204", "0 25", "1 LeftKey CODE:00A1"}},
      {DelayOption::None, {down(A, 0), up(A, 9000)}, {"00", "1 A CODE:8204", "2 A CODE:0204"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.front());
    ed().chooseDelayOption(c.option);
    ed().setDelayText("25");
    ASSERT_TRUE(rec().Btn_StartClick());
    for (const CaptureEvent& e : c.events) rec().capture(e);
    rec().Btn_StartClick();
    EXPECT_EQ(ed().mmo_macro, c.lines);
  }
  // The delay is stored as FE and its milliseconds.
  EXPECT_EQ(stored(), (Bytes{0x82, 0x04, 0x02, 0x04, 0x00}));
  ed().chooseDelayOption(DelayOption::Record);
  rec().Btn_StartClick();
  feed({down(A, 7), up(A, 307)});
  rec().Btn_StartClick();
  EXPECT_EQ(stored(), (Bytes{0x82, 0x04, 0xFE, 0x01, 0x2C, 0x02, 0x04, 0x00}));
}

TEST_F(Recording, KeyboardCallsFollowTheirKindRules) {
  ed().chooseDelayOption(DelayOption::None);
  rec().Btn_StartClick();
  // Kind 0 of the held last key, kind 2 of the last key: ignored. Kind 2 of another key: a press.
  rec().KeyboardHook1Receive(A, 1, 0, 0);
  rec().KeyboardHook1Receive(A, 1, 0, 0);
  rec().KeyboardHook1Receive(A, 2, 2, 0);
  rec().KeyboardHook1Receive(B, 3, 2, 0);
  rec().KeyboardHook1Receive(B, 0, 1, 0);
  rec().KeyboardHook1Receive(A, 0, 1, 0);
  // Both released: the same key pressed again is a new press.
  rec().KeyboardHook1Receive(A, 1, 0, 0);
  rec().Btn_StartClick();
  EXPECT_EQ(stored(), (Bytes{0x82, 0x04, 0x82, 0x05, 0x02, 0x05, 0x02, 0x04, 0x82, 0x04, 0x00}));
}

TEST_F(Recording, PressesStopAtTheBudgetAndNothingPasses255Bytes) {
  struct Case {
    DelayOption option;
    int fill;
    CaptureEvent last;
    int usedAfter;  // the same as `fill` when the event was refused
    bool stillRecording;
  };
  const Case cases[] = {
      // Presses: accepted below 250 bytes without delays, below 244 with them.
      {DelayOption::None, 249, down(A), 251, true},
      {DelayOption::None, 250, down(A), 250, false},
      {DelayOption::Record, 243, down(A), 248, true},
      {DelayOption::Record, 244, down(A), 244, false},
      {DelayOption::Default, 243, down(A), 248, true},
      {DelayOption::Default, 244, down(A), 244, false},
      // Mouse events fit with their delay or end the recording; 255 is the last byte.
      {DelayOption::None, 253, click(CaptureButton::Right, true), 254, true},
      {DelayOption::None, 254, click(CaptureButton::Right, true), 255, false},
      {DelayOption::Record, 251, click(CaptureButton::Right, true), 255, false},
      {DelayOption::Record, 252, click(CaptureButton::Right, true), 252, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.option)) + " " + std::to_string(c.fill));
    ed().chooseDelayOption(c.option);
    ASSERT_TRUE(rec().Btn_StartClick());
    std::int64_t t = 0;
    fillTo(c.fill, t);
    CaptureEvent e = c.last;
    e.timeMs = ++t;
    rec().capture(e);
    EXPECT_EQ(rec().usedBytes(), c.usedAfter);
    EXPECT_EQ(rec().recording(), c.stillRecording);
    EXPECT_EQ(rec().stoppedByItself(), !c.stillRecording);
    if (rec().recording()) rec().Btn_StartClick();
    EXPECT_EQ(stored().size(), static_cast<std::size_t>(c.usedAfter) + 1);
  }
}

TEST_F(Recording, AReleaseThatWouldPassTheLastByteEndsTheRecording) {
  ed().chooseDelayOption(DelayOption::Record);
  rec().Btn_StartClick();
  std::int64_t t = 0;
  rec().capture(down(A, ++t));                                    // 2 bytes
  for (int k = 0x70; k < 0x73; ++k) rec().capture(down(k, ++t));  // 5 each
  for (int i = 0; i < 59; ++i) rec().capture(click(CaptureButton::Middle, true, ++t));
  ASSERT_EQ(rec().usedBytes(), 253);
  // Below 254 bytes, but with its delay the release would need 258.
  rec().capture(up(A, ++t));
  EXPECT_FALSE(rec().recording());
  EXPECT_TRUE(rec().stoppedByItself());
  EXPECT_EQ(stored().size(), 254u);
  EXPECT_EQ(fileEntry()[253], 0x00);
}

TEST_F(Recording, TheClickOnRecordAndStopIsNotRecorded) {
  ed().chooseDelayOption(DelayOption::None);
  rec().setOverRecordButton(true);
  rec().Btn_StartClick();
  // The release of the click that started it, then a right click over the button: recorded.
  feed({click(CaptureButton::Left, false), click(CaptureButton::Right, true),
        click(CaptureButton::Right, false)});
  rec().setOverRecordButton(false);
  feed({down(A), up(A), click(CaptureButton::Left, true), click(CaptureButton::Left, false)});
  rec().setOverRecordButton(true);
  feed({click(CaptureButton::Left, true)});
  rec().Btn_StartClick();
  feed({click(CaptureButton::Left, false)});
  EXPECT_EQ(stored(), (Bytes{0xA2, 0x22, 0x82, 0x04, 0x02, 0x04, 0xA1, 0x21, 0x00}));
}

TEST_F(Recording, StartNeedsALibraryEntryAndEventsOutsideARecordingDoNothing) {
  rec().capture(down(A));
  EXPECT_EQ(stored(), (Bytes{0xFC, 0xFC, 0x00}));
  rig.editor.macros.LB_MacroNameClick(-1);  // nothing of the library shown
  EXPECT_FALSE(rec().Btn_StartClick());
  EXPECT_FALSE(rec().recording());
  EXPECT_EQ(rec().Btn_StartCaption(), "Record");
  rig.editor.macros.LB_PCMacroNameClick(0);
  EXPECT_TRUE(rec().Btn_StartClick());
  EXPECT_EQ(rec().Btn_StartCaption(), "Stop");
  EXPECT_EQ(rec().Btn_InsertStartCaption(), "Record");
  // Recording cleared the shown steps and waits with line 0 only (the shown macro had no
  // delays, so No Delay is chosen).
  EXPECT_THAT(ed().mmo_macro, ElementsAre("00"));
  EXPECT_FALSE(rec().Btn_InsertStartClick());
}

TEST_F(Recording, InsertRecordingPutsStepsAtTheAdvancingPointAndOkKeepsThem) {
  struct Case {
    InsertChoice choice;
    Bytes code;
  };
  const Case cases[] = {
      {InsertChoice::KeyFront, {0xFC, 0x82, 0x04, 0x02, 0x04, 0xFD, 0x0A, 0x00}},
      {InsertChoice::KeyBack, {0xFC, 0xFD, 0x0A, 0x82, 0x04, 0x02, 0x04, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.choice));
    ASSERT_EQ(lib().setCode(0, Bytes{0xFC, 0xFD, 0x0A, 0x00}), LibraryResult::Done);
    rig.editor.macros.LB_PCMacroNameClick(0);
    ed().selectStep(1);
    ed().Btn_InsertClick();
    ed().CB_InsertChange(static_cast<int>(c.choice));
    ed().chooseInsertDelayOption(DelayOption::None);
    EXPECT_FALSE(rec().Btn_StartClick());  // the insert group holds the page
    ASSERT_TRUE(rec().Btn_InsertStartClick());
    EXPECT_TRUE(rec().inserting());
    EXPECT_EQ(rec().usedBytes(), 3);
    EXPECT_EQ(rec().Btn_InsertStartCaption(), "Stop");
    feed({down(A), up(A)});
    rec().Btn_InsertStartClick();
    // Nothing stored before OK.
    EXPECT_EQ(stored(), (Bytes{0xFC, 0xFD, 0x0A, 0x00}));
    ASSERT_TRUE(ed().Btn_OKClick());
    EXPECT_EQ(stored(), c.code);
  }
}

TEST_F(Recording, InsertRecordingCountsTheEntrysOwnBytes) {
  // From 244 bytes of steps a press with a delay option is refused; 254 cannot start.
  const auto entryOf = [](std::size_t n) {
    Bytes code(n, 0xFC);
    code.push_back(0x00);
    return code;
  };
  struct Case {
    std::size_t length;
    bool starts;
    int usedAfterPress;
  };
  const Case cases[] = {{243, true, 245}, {244, true, 244}, {253, true, 253}, {254, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    ASSERT_EQ(lib().setCode(0, entryOf(c.length)), LibraryResult::Done);
    rig.editor.macros.LB_PCMacroNameClick(0);
    ed().selectStep(0);
    ed().Btn_InsertClick();
    ed().CB_InsertChange(static_cast<int>(InsertChoice::KeyBack));
    ed().chooseInsertDelayOption(DelayOption::Record);
    ASSERT_EQ(rec().Btn_InsertStartClick(), c.starts);
    if (!c.starts) continue;
    rec().capture(down(A, 5));
    EXPECT_EQ(rec().usedBytes(), c.usedAfterPress);
    rec().stop();
    ed().Btn_CancelClick();
    EXPECT_EQ(stored(), entryOf(c.length));
  }
}

/// A backend that counts its starts and stops and can refuse to start.
class CountingSource : public CaptureHub {
 public:
  int begun = 0, ended = 0;
  bool refuse = false;

 protected:
  bool begin() override {
    if (refuse) {
      error_ = "no display";
      return false;
    }
    ++begun;
    return true;
  }
  void end() override { ++ended; }
};

/// A backend whose events wait in its queue, as those of a reading thread do until pumped.
class QueuedSource : public CaptureHub {
 public:
  using CaptureHub::enqueue;
  void flush() override { pump(); }
};

struct Collector : CaptureSink {
  std::vector<int> keys;
  CaptureHub* hub = nullptr;
  void capture(const CaptureEvent& e) override {
    keys.push_back(e.virtualKey);
    if (hub) hub->unsubscribe(*this);
  }
};

TEST_F(Recording, ACaptureSourceServesEverySubscriberWhileTheyRecord) {
  CountingSource source;
  rec().setSource(&source);
  Collector other;
  ASSERT_TRUE(source.subscribe(other));
  ed().chooseDelayOption(DelayOption::None);
  ASSERT_TRUE(rec().Btn_StartClick());
  source.deliver(down(A));
  source.deliver(up(A));
  rec().Btn_StartClick();
  source.deliver(down(B));
  EXPECT_EQ(stored(), (Bytes{0x82, 0x04, 0x02, 0x04, 0x00}));
  EXPECT_THAT(other.keys, ElementsAre(A, A, B));
  // One start for both subscribers; the last one leaving, from inside its event, stops it.
  other.hub = &source;
  source.deliver(up(B));
  EXPECT_EQ(source.begun, 1);
  EXPECT_EQ(source.ended, 1);
  // A source that cannot start: nothing records and the user hears why.
  source.refuse = true;
  EXPECT_FALSE(rec().Btn_StartClick());
  EXPECT_FALSE(rec().recording());
  EXPECT_THAT(rig.host.messages(), ElementsAre("no display"));
  rec().setSource(nullptr);
}

TEST_F(Recording, EventsStillOnTheirWayAtStopBelongToTheRecording) {
  QueuedSource source;
  rec().setSource(&source);
  ed().chooseDelayOption(DelayOption::None);
  ASSERT_TRUE(rec().Btn_StartClick());
  source.enqueue(click(CaptureButton::Right, true));
  source.pump();
  // The release happened before the click on Stop but has not arrived yet.
  source.enqueue(click(CaptureButton::Right, false));
  rec().setOverRecordButton(true);
  source.enqueue(click(CaptureButton::Left, true));
  source.enqueue(click(CaptureButton::Left, false));
  rec().Btn_StartClick();
  EXPECT_FALSE(rec().recording());
  EXPECT_EQ(stored(), (Bytes{0xA2, 0x22, 0x00}));
  // A recording that fills up while its last events arrive keeps to the budget.
  rec().setOverRecordButton(false);
  ASSERT_TRUE(rec().Btn_StartClick());
  for (int i = 0; i < 300; ++i) source.enqueue(click(CaptureButton::Middle, i % 2 == 0));
  rec().Btn_StartClick();
  EXPECT_FALSE(rec().recording());
  EXPECT_TRUE(rec().stoppedByItself());
  EXPECT_EQ(stored().size(), 256u);
  rec().setSource(nullptr);
}

}  // namespace
}  // namespace quill
