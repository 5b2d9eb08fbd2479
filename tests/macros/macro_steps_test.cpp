// The macro editor's text model: step lines, decoding, encoding and the drawn texts.
#include "macros/macro_steps.hpp"

#include <gtest/gtest.h>

#include "macros/pc_library.hpp"
#include "resources/resource_store.hpp"

namespace quill {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct StepCase {
  Bytes code;         // one step
  const char* line;   // its memo line
  const char* drawn;  // what the step list shows
  int type;
};

// Every kind of step: its line, its bytes and its drawing.
const StepCase kSteps[] = {
    {{0xFE, 0x00, 0x32}, "0 50", "50 ms", 0},
    {{0xFE, 0xFF, 0xFF}, "0 65535", "65535 ms", 0},
    {{0x82, 0x04}, "1 A CODE:8204", "A", 1},
    {{0x02, 0x04}, "2 A CODE:0204", "A", 2},
    {{0x81, 0x01}, "1 Ctrl CODE:8101", "Ctrl", 1},
    {{0x01, 0x02}, "2 Shift CODE:0102", "Shift", 2},
    {{0x81, 0x04}, "1 Alt CODE:8104", "Alt", 1},
    {{0x81, 0x08}, "1 Left Windows CODE:8108", "Left Windows", 1},
    {{0x01, 0x80}, "2 Right Windows CODE:0180", "Right Windows", 2},
    {{0x82, 0x3A}, "1 F1 CODE:823A", "F1", 1},
    {{0xA1}, "1 LeftKey CODE:00A1", "LeftKey", 1},
    {{0x22}, "2 RightKey CODE:0022", "RightKey", 2},
    {{0xA4}, "1 MiddleKey CODE:00A4", "MiddleKey", 1},
    {{0x28}, "2 Forward CODE:0028", "Forward", 2},
    {{0xB0}, "1 Backward CODE:00B0", "Backward", 1},
    {{0x04, 0xFF, 0x05}, "3 04FF05", "X: -1  Y: 5", 3},
    {{0x04, 0x80, 0x7F}, "3 04807F", "X: -128  Y: 127", 3},
    {{0xFD, 0x0A}, "7 FD0A", "Rep-Start  10", 7},
    {{0xFC}, "8 FC", "Rep-Stop", 8},
};

TEST(MacroSteps, EachStepHasItsLineBytesAndDrawing) {
  for (const StepCase& c : kSteps) {
    SCOPED_TRACE(c.line);
    Bytes code = c.code;
    code.push_back(0x00);
    const DecodedMacro d = decodeMacro(code);
    ASSERT_EQ(d.lines.size(), 2u);
    EXPECT_EQ(d.lines[1], c.line);
    EXPECT_EQ(encodeMacro(d.lines), code);
    const StepLook look = stepLook(c.line);
    EXPECT_EQ(look.type, c.type);
    EXPECT_EQ(look.text, c.drawn);
  }
}

TEST(MacroSteps, DelayOptionComesFromTheFirstFourDelays) {
  struct Case {
    std::vector<int> delays;
    const char* line0;
    DelayOption option;
    int defaultDelay;
  };
  const Case cases[] = {
      {{50, 50, 50, 50, 30}, "0150", DelayOption::Default, 50},
      {{50, 50}, "10", DelayOption::Record, 0},
      {{}, "00", DelayOption::None, 0},
      {{0, 0, 0, 0, 7}, "00", DelayOption::None, 0},
      {{10, 20, 30, 40}, "10", DelayOption::Record, 0},
  };
  for (const Case& c : cases) {
    Bytes code;
    for (int ms : c.delays) {
      code.insert(code.end(), {0x82, 0x04, 0xFE, std::uint8_t(ms >> 8), std::uint8_t(ms)});
    }
    code.push_back(0x00);
    const DecodedMacro d = decodeMacro(code);
    SCOPED_TRACE(c.line0);
    EXPECT_EQ(d.lines[0], c.line0);
    EXPECT_EQ(d.option, c.option);
    EXPECT_EQ(d.defaultDelay, c.defaultDelay);
    EXPECT_EQ(d.lines.size(), 1 + 2 * c.delays.size());
  }
}

TEST(MacroSteps, DecodingStopsAtTheTerminatorOrABadByte) {
  struct Case {
    Bytes code;
    std::size_t steps;
  };
  const Case cases[] = {
      {{0x00}, 0},                    // only the terminator: an empty list
      {{}, 0},                        // nothing at all
      {{0xFC, 0x00, 0xFC}, 1},        // bytes after the terminator are not steps
      {{0xFC, 0x55, 0xFC, 0x00}, 1},  // 0x55 is no opcode: the macro ends before it
      {{0xFC, 0xFE, 0x00}, 1},        // a delay cut off by the end of the bytes
  };
  for (const Case& c : cases) EXPECT_EQ(decodeMacro(c.code).lines.size(), 1 + c.steps);
}

TEST(MacroSteps, EncodingIgnoresLineZeroAndLinesWithoutType) {
  const MacroLines lines{"0150", "0 50", "x junk", "", "0 abc", "8 FC"};
  EXPECT_EQ(encodeHexText(lines), "FE0032FE0000FC00");
  EXPECT_EQ(encodeMacro(lines), (Bytes{0xFE, 0x00, 0x32, 0xFE, 0x00, 0x00, 0xFC, 0x00}));
  EXPECT_EQ(encodeMacro({"00"}), (Bytes{0x00}));
  // Text that is no hex is refused rather than written as garbage.
  EXPECT_EQ(encodeMacro({"00", "7 FDZZ"}), std::nullopt);
}

TEST(MacroSteps, EncodingNeverPassesTheEntrysSize) {
  MacroLines lines{"00"};
  // 85 delays of 3 bytes and the terminator: 256 bytes fit exactly.
  for (int i = 0; i < 85; ++i) lines.push_back("0 1");
  ASSERT_TRUE(encodeMacro(lines));
  EXPECT_EQ(encodeMacro(lines)->size(), kMaxMacroCodeSize);
  lines.push_back("8 FC");
  EXPECT_EQ(encodeMacro(lines), std::nullopt);
}

TEST(MacroSteps, RoundTripOverTheSeedLibraryAndAMixedMacro) {
  const PcMacroLibrary seed;  // the built-in library
  for (const LibraryEntry& e : seed.entries()) {
    const auto length = byteCodeLength(e.code).value_or(1);
    const Bytes code(e.code.begin(), e.code.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_EQ(encodeMacro(decodeMacro(code).lines), code);
  }
  const Bytes mixed{0xFD, 0x03, 0x81, 0x01, 0x82, 0x06, 0xFE, 0x00, 0x0A, 0x02,
                    0x06, 0x01, 0x01, 0xA1, 0x04, 0x10, 0xF0, 0x21, 0xFC, 0x00};
  EXPECT_EQ(encodeMacro(decodeMacro(mixed).lines), mixed);
  EXPECT_EQ(encodeHexText(decodeMacro(mixed).lines), "FD0381018206FE000A02060101A10410F021FC00");
}

TEST(MacroSteps, KeyIdentityIsTheNameBetweenPrefixAndCode) {
  EXPECT_EQ(keyIdentity("1 Left Windows CODE:8108"), "Left Windows");
  EXPECT_EQ(keyIdentity("2 A CODE:0204"), keyIdentity("1 A CODE:8204"));
  EXPECT_EQ(keyIdentity("1 A"), "");  // too short to hold a code: no identity, no crash
}

TEST(MacroSteps, FieldsAreClampedAsTyped) {
  struct Case {
    const char* typed;
    const char* axis;
  };
  const Case axis[] = {{"-", "-"},   {"", "0"},     {"200", "127"},        {"-129", "-128"},
                       {"-5", "-5"}, {"1a2", "12"}, {"99999999999", "127"}};
  for (const Case& c : axis) EXPECT_EQ(clampAxisText(c.typed), c.axis) << c.typed;
  EXPECT_EQ(clampNumberText("300", 0, 255), "255");
  EXPECT_EQ(clampNumberText("", 1, 65535), "1");
  EXPECT_EQ(clampNumberText("0", 1, 65535), "1");
  EXPECT_EQ(clampNumberText("70000", 1, 65535), "65535");
  EXPECT_EQ(clampNumberText("12", 0, 255), "12");
}

}  // namespace
}  // namespace quill
