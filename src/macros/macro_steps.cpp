/*
 * Converts between three forms of a macro: byte code, memo lines that begin with a step-type digit
 * (0 delay, 1 press, 2 release, 3 move, 7 repeat start, 8 repeat stop), and the hex text the memo
 * encodes to. decodeMacro walks byte code through stepLine into lines and picks a delay option
 * from the first delays. encodeHexText reads each line's tail back into hex, and encodeMacro turns
 * that into bytes within kMaxMacroCodeSize. The rest serves the editor: how the list shows a line,
 * pairing a press with its release on delete, finding an unreadable line and clamping typed
 * numbers.
 */
#include "macros/macro_steps.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "base/hex_text.hpp"
#include "buttons/key_codes.hpp"
#include "buttons/key_table.hpp"

namespace quill {

namespace {

struct ButtonName {
  std::uint8_t bit;
  const char* name;
};
constexpr ButtonName kButtons[] = {{0x01, "LeftKey"},
                                   {0x02, "RightKey"},
                                   {0x04, "MiddleKey"},
                                   {0x08, "Forward"},
                                   {0x10, "Backward"}};

/// Virtual keys that name the modifier bits of the byte code.
struct ModifierKey {
  std::uint8_t bit;
  int virtualKey;
};
// Each modifier bit is paired with a virtual key; its name comes from that key's entry in the key
// table.
constexpr ModifierKey kModifiers[] = {{0x01, 17}, {0x02, 16}, {0x04, 18}, {0x08, 91}, {0x80, 92}};

const char* buttonName(std::uint8_t opcode) {
  for (const ButtonName& b : kButtons)
    if ((opcode & 0x1F) == b.bit) return b.name;
  return nullptr;
}

std::optional<long long> readDecimal(std::string_view text) {
  long long value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  const auto [end, ec] = std::from_chars(first, last, value);
  // Reads leading digits and ignores what follows, so "1000 ms" gives 1000; text with no digit
  // gives nothing.
  if (ec != std::errc() || end == first) return std::nullopt;
  return value;
}

std::optional<std::uint8_t> hexByte(std::string_view two) {
  unsigned value = 0;
  // Exactly two hex digits, in either case.
  if (two.size() != 2) return std::nullopt;
  const auto [end, ec] = std::from_chars(two.data(), two.data() + 2, value, 16);
  if (ec != std::errc() || end != two.data() + 2) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

std::string signedText(std::uint8_t byte) {
  return std::to_string(static_cast<int>(static_cast<std::int8_t>(byte)));
}

}  // namespace

int stepType(std::string_view line) {
  // The type is the first character as a digit; a line that does not start with a digit is -1,
  // which damagedStep reports.
  if (line.empty() || !std::isdigit(static_cast<unsigned char>(line[0]))) return -1;
  return line[0] - '0';
}

std::string modifierStepName(std::uint8_t bit) {
  for (const ModifierKey& m : kModifiers)
    if (m.bit == bit) return std::string(keyIndexName(keyIndexOfVirtualKey(m.virtualKey)));
  return "None";
}

std::string keyStepName(std::uint8_t usage) {
  // Index 0 is skipped and usage 0 never matches; keys not in the table fall back to the keyboard
  // usage name, then "None".
  for (int i = 1; i < kKeyIndexCount; ++i)
    if (usage != 0 && keyIndexUsage(i) == usage) return std::string(keyIndexName(i));
  const std::string_view name = keyboardUsageName(usage);
  return name.empty() ? "None" : std::string(name);
}

std::string stepLine(const MacroStep& s) {
  switch (s.opcode) {
    case op::kDelay:
      // The delay is shown in ms from the two data bytes, high byte first: 3 and 232 give "0
      // 1000".
      return "0 " + std::to_string(s.a * 256 + s.b);
    case op::kModifierPress:
    case op::kModifierRelease:
      return (s.opcode == op::kModifierPress ? "1 " : "2 ") + modifierStepName(s.a) +
             " CODE:" + hex2(s.opcode) + hex2(s.a);
    case op::kKeyPress:
    case op::kKeyRelease:
      return (s.opcode == op::kKeyPress ? "1 " : "2 ") + keyStepName(s.a) +
             " CODE:" + hex2(s.opcode) + hex2(s.a);
    case op::kMove:
      return "3 04" + hex2(s.a) + hex2(s.b);
    case op::kRepeatStart:
      return "7 FD" + hex2(s.a);
    case op::kRepeatEnd:
      return "8 FC";
    default:
      break;
  }
  // Any opcode not listed above is taken as a mouse button: its press flag picks 1 or 2, and "00"
  // pads the code to four digits like a key line.
  const bool press = (s.opcode & op::kButtonPressFlag) != 0;
  const char* name = buttonName(s.opcode);
  return std::string(press ? "1 " : "2 ") + (name ? name : "None") + " CODE:00" + hex2(s.opcode);
}

std::string keyIdentity(std::string_view line) {
  // Cuts the two leading characters and the ten of " CODE:XXXX"; shorter lines have no identity.
  if (line.size() < 12) return {};
  return std::string(line.substr(2, line.size() - 12));
}

DecodedMacro decodeMacro(std::span<const std::uint8_t> code) {
  DecodedMacro out;
  std::array<int, 4> firstDelays{};
  std::size_t delays = 0;
  const std::size_t end = std::min(code.size(), kMaxMacroCodeSize);
  // The walk stops at the terminator or after kMaxMacroCodeSize bytes, whichever comes first.
  for (std::size_t at = 0; at < end && code[at] != op::kEnd;) {
    const std::optional<std::size_t> size = opcodeSize(code[at]);
    // A byte that is no opcode, or a step cut off by the end, ends the macro there.
    if (!size || at + *size > end) break;
    const MacroStep s{code[at], *size > 1 ? code[at + 1] : std::uint8_t{0},
                      *size > 2 ? code[at + 2] : std::uint8_t{0}};
    out.lines.push_back(stepLine(s));
    if (s.opcode == op::kDelay && delays < firstDelays.size())
      firstDelays[delays++] = s.a * 256 + s.b;
    at += *size;
  }
  // Up to four first delays pick the option, and missing ones count as 0: delays 50, 50, 50, 50
  // give Default 50, no delays give None, but 50, 50 alone read as 50, 50, 0, 0 and give Record.
  const bool allZero = firstDelays == std::array<int, 4>{};
  const bool allEqual = firstDelays[0] == firstDelays[1] && firstDelays[1] == firstDelays[2] &&
                        firstDelays[2] == firstDelays[3];
  if (allZero) {
    out.lines[0] = "00";
    out.option = DelayOption::None;
  } else if (allEqual) {
    out.lines[0] = "01" + std::to_string(firstDelays[0]);
    out.option = DelayOption::Default;
    out.defaultDelay = firstDelays[0];
  } else {
    out.lines[0] = "10";
    out.option = DelayOption::Record;
  }
  return out;
}

std::string encodeHexText(const MacroLines& lines) {
  std::string hex;
  const auto tail = [](const std::string& line, std::size_t n) {
    return line.size() >= n ? line.substr(line.size() - n) : line;
  };
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    switch (stepType(line)) {
      case 0: {
        const std::optional<long long> ms =
            readDecimal(line.size() > 2 ? std::string_view(line).substr(2) : std::string_view());
        const long long value = std::clamp<long long>(ms.value_or(0), 0, 65535);
        // A delay becomes FE and four hex digits: "0 1000" gives FE03E8; unreadable text counts as
        // 0.
        hex += "FE" + hex4(static_cast<std::uint16_t>(value));
        break;
      }
      case 1:
      case 2: {
        const std::string code = tail(line, 4);
        // A key line's tail is opcode and data byte; a button's tail starts with the "00" padding,
        // which is dropped so the button encodes as one byte.
        hex += code.rfind("00", 0) == 0 ? code.substr(2) : code;
        break;
      }
      case 3:
      case 4:
      case 5:
      case 6:
        // Types 3 to 6 all give their last six characters, an opcode and two data bytes.
        hex += tail(line, 6);
        break;
      case 7:
        hex += tail(line, 4);
        break;
      case 8:
        hex += tail(line, 2);
        break;
      default:
        break;
    }
  }
  // The terminator byte 00 ends every code.
  return hex + "00";
}

std::optional<std::vector<std::uint8_t>> encodeMacro(const MacroLines& lines) {
  const std::string hex = encodeHexText(lines);
  // An odd length or more than kMaxMacroCodeSize bytes gives nothing, as does any pair that is not
  // hex.
  if (hex.size() % 2 != 0 || hex.size() / 2 > kMaxMacroCodeSize) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const std::optional<std::uint8_t> b = hexByte(std::string_view(hex).substr(i, 2));
    if (!b) return std::nullopt;
    bytes.push_back(*b);
  }
  return bytes;
}

StepLook stepLook(std::string_view line) {
  StepLook look{stepType(line), {}};
  switch (look.type) {
    case 0:
      look.text = std::string(line.size() > 2 ? line.substr(2) : std::string_view()) + " ms";
      break;
    case 1:
    case 2:
      look.text = keyIdentity(line);
      break;
    case 3:
    case 4:
    case 5:
    case 6:
      if (line.size() >= 8) {
        const auto x = hexByte(line.substr(line.size() - 4, 2));
        const auto y = hexByte(line.substr(line.size() - 2, 2));
        // Both bytes are read as signed: "3 04FD05" shows "X: -3  Y: 5".
        if (x && y) look.text = "X: " + signedText(*x) + "  Y: " + signedText(*y);
      }
      break;
    case 7:
      if (const auto n = line.size() >= 2 ? hexByte(line.substr(line.size() - 2)) : std::nullopt)
        look.text = "Rep-Start  " + std::to_string(*n);
      break;
    case 8:
      look.text = "Rep-Stop";
      break;
    default:
      // Unknown types show the raw line.
      look.text = std::string(line);
      break;
  }
  return look;
}

std::string clampAxisText(std::string_view text) {
  std::string kept;
  for (char c : text)
    if (std::isdigit(static_cast<unsigned char>(c)) || (c == '-' && kept.empty())) kept += c;
  if (kept == "-") return kept;  // the user is about to type a negative number
  if (kept.empty()) return "0";
  long long value = 0;
  const bool negative = kept[0] == '-';
  for (std::size_t i = negative ? 1 : 0; i < kept.size(); ++i)
    if (value < 1000) value = value * 10 + (kept[i] - '0');
  if (negative) value = -value;
  return std::to_string(std::clamp<long long>(value, -128, 127));
}

std::string clampNumberText(std::string_view text, int lo, int hi) {
  long long value = 0;
  bool any = false;
  for (char c : text) {
    // Any non-digit, a minus included, gives lo, as does empty text. Growth stops past hi, so
    // "70000" with hi 65535 gives "65535".
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::to_string(lo);
    any = true;
    if (value <= hi) value = value * 10 + (c - '0');
  }
  if (!any) return std::to_string(lo);
  return std::to_string(std::clamp<long long>(value, lo, hi));
}

std::optional<MacroLines> linesWithoutStep(const MacroLines& lines, std::size_t step) {
  const std::size_t s = step + 1;  // its memo line
  if (s >= lines.size()) return std::nullopt;
  const int type = stepType(lines[s]);
  MacroLines out = lines;
  if (type == 1 || type == 2) {
    const std::string key = keyIdentity(lines[s]);
    std::size_t partner = 0;
    if (type == 1) {
      // A press pairs with the first later release of the same key identity, a release with the
      // nearest earlier press.
      for (std::size_t k = s + 1; k < lines.size() && !partner; ++k)
        if (stepType(lines[k]) == 2 && keyIdentity(lines[k]) == key) partner = k;
    } else {
      for (std::size_t k = s - 1; k >= 1 && !partner; --k)
        if (stepType(lines[k]) == 1 && keyIdentity(lines[k]) == key) partner = k;
    }
    if (!partner) return std::nullopt;
    // The later line first, so the earlier one keeps its place.
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(std::max(s, partner)));
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(std::min(s, partner)));
  } else {
    // Other steps are removed alone; a repeat start goes without its stop.
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(s));
  }
  return out;
}

std::optional<std::size_t> damagedStep(const MacroLines& lines) {
  for (std::size_t i = 1; i < lines.size(); ++i)
    if (stepType(lines[i]) < 0) return i - 1;
  return std::nullopt;
}

}  // namespace quill
