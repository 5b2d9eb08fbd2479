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
  fm.leftButton(true, 200);  // after Stop: nothing
  EXPECT_EQ(slotOf(slots, 4)[5], 0x00);

  // A full slot ends the recording with what fitted.
  fm.fireDelayMode = FireDelayMode::None;
  fm.Btn_FireStartClick();
  for (const Press& p : clicks(20)) fm.leftButton(p.down, p.ms);
  EXPECT_FALSE(fm.recording());
  EXPECT_TRUE(fm.recordingOverflowed());
  EXPECT_EQ(fireSlotLength(slotOf(slots, 4)), 24u);
}

}  // namespace
}  // namespace quill
