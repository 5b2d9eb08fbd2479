/*
 * Converts between a macro's text script and its steps in both directions. parseMacroScript walks
 * the text line by line and turns each verb into a MacroStep, resolving key names through keyStep.
 * It also counts encoded bytes, so a script that would not fit is refused at the line that passes
 * the limit. macroScript decodes byte code into steps and writes one line per step, naming key
 * steps through keyText, which uses a name only when keyStep reads it back as the same step.
 */
#include "macros/macro_script.hpp"

#include <charconv>
#include <sstream>

#include <cctype>
#include "base/hex_text.hpp"
#include "buttons/key_table.hpp"
#include "macros/macro_steps.hpp"

namespace quill {

namespace {

struct Named {
  const char* name;
  std::uint8_t value;
};
// Modifier bits by name; the bit becomes the step's first data byte.
constexpr Named kModifierNames[] = {{"Ctrl", 0x01},
                                    {"Shift", 0x02},
                                    {"Alt", 0x04},
                                    {"Left Windows", 0x08},
                                    {"Right Windows", 0x80}};
// Mouse button bits by name; the bit is ORed into the opcode rather than stored as data.
constexpr Named kButtonNames[] = {{"LeftKey", 0x01},
                                  {"RightKey", 0x02},
                                  {"MiddleKey", 0x04},
                                  {"Forward", 0x08},
                                  {"Backward", 0x10}};

// Compares without ASCII case; texts of different lengths never match.
bool sameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The whole text must be a decimal number: empty text, trailing characters and a leading plus sign
// are refused, the last because std::from_chars accepts no plus.
std::optional<long long> number(std::string_view s) {
  long long v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

/// The step of pressing (or releasing) a named key; nothing for a name no key has.
std::optional<MacroStep> keyStep(std::string_view key, bool press) {
  // Lookup order is modifier names, then mouse buttons, then a 0xNN usage, then the key table.
  for (const Named& m : kModifierNames)
    if (sameText(key, m.name))
      return MacroStep{press ? op::kModifierPress : op::kModifierRelease, m.value, 0};
  // A button step is its bit with kButtonRelease set and kButtonPressFlag added for a press, with
  // no data bytes.
  for (const Named& b : kButtonNames)
    if (sameText(key, b.name))
      return MacroStep{static_cast<std::uint8_t>(b.value | op::kButtonRelease |
                                                 (press ? op::kButtonPressFlag : 0)),
                       0, 0};
  std::uint8_t usage = 0;
  // Only exactly four characters with a 0x prefix are read as a hex usage; other lengths are
  // looked up as names.
  if (key.size() == 4 && (key.substr(0, 2) == "0x" || key.substr(0, 2) == "0X")) {
    unsigned v = 0;
    const auto [end, ec] = std::from_chars(key.data() + 2, key.data() + 4, v, 16);
    if (ec != std::errc() || end != key.data() + 4) return std::nullopt;
    usage = static_cast<std::uint8_t>(v);
  } else if (const int index = keyIndexByName(key); index >= 0) {
    usage = keyIndexUsage(index);
  }
  // Usage 0 names no key, so "0x00" and names whose table entry has usage 0 are refused.
  if (usage == 0) return std::nullopt;
  return MacroStep{press ? op::kKeyPress : op::kKeyRelease, usage, 0};
}

/// The name a script gives a key step: the one that reads back as the same step.
std::optional<std::string> keyText(const MacroStep& s) {
  // Modifier and key steps tell a press by their opcode, button steps by the press flag bit.
  const bool press = s.opcode == op::kModifierPress || s.opcode == op::kKeyPress ||
                     (s.opcode & op::kButtonPressFlag);
  std::string name;
  if (s.opcode == op::kModifierPress || s.opcode == op::kModifierRelease)
    name = modifierStepName(s.a);
  else if (s.opcode == op::kKeyPress || s.opcode == op::kKeyRelease)
    name = keyStepName(s.a);
  else
    name = keyIdentity(stepLine(s));  // a mouse button
  const auto back = keyStep(name, press);
  // The name is used only if keyStep gives back the same opcode and byte. Otherwise key steps fall
  // back to their usage in hex, such as "0x2A", and modifier or button steps give nothing.
  if (back && back->opcode == s.opcode && back->a == s.a) return name;
  if (s.opcode == op::kKeyPress || s.opcode == op::kKeyRelease) return "0x" + hex2(s.a);
  return std::nullopt;
}

}  // namespace

ParsedScript parseMacroScript(std::string_view text) {
  ParsedScript out;
  std::size_t lineNo = 0;
  std::size_t bytes = 1;  // the terminator
  // The lineNo check runs the loop once for empty text, which then ends with no steps and no
  // error.
  while (!text.empty() || lineNo == 0) {
    const std::size_t nl = text.find('\n');
    // Trimming also strips a trailing carriage return, so CRLF text reads the same.
    std::string_view line = trim(text.substr(0, nl));
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    ++lineNo;
    if (line.empty() || line.front() == '#') {
      if (text.empty()) break;
      continue;
    }
    // Every failure clears the steps, so a result carries either steps or an error.
    const auto fail = [&](std::string what) {
      out.steps.clear();
      out.error = ScriptError{lineNo, std::move(what)};
      return out;
    };
    const std::size_t space = line.find_first_of(" \t");
    const std::string_view verb = line.substr(0, space);
    const std::string_view rest =
        space == std::string_view::npos ? std::string_view() : trim(line.substr(space));
    std::vector<std::string_view> words;
    for (std::string_view r = rest; !r.empty();) {
      const std::size_t sp = r.find_first_of(" \t");
      words.push_back(r.substr(0, sp));
      r = sp == std::string_view::npos ? std::string_view() : trim(r.substr(sp));
    }
    MacroStep step;
    // press and release take the whole rest of the line as the key, so names with spaces such as
    // Left Windows work; the other verbs use the split words.
    if (sameText(verb, "press") || sameText(verb, "release")) {
      if (rest.empty()) return fail("which key? (" + std::string(verb) + " KEY)");
      const auto s = keyStep(rest, sameText(verb, "press"));
      if (!s) return fail("no key is named \"" + std::string(rest) + "\"");
      step = *s;
    } else if (sameText(verb, "delay")) {
      const auto ms = words.size() == 1 ? number(words[0]) : std::nullopt;
      if (!ms || *ms < 0 || *ms > 65535) return fail("a delay is 0 to 65535 ms (delay MS)");
      // The delay is split high byte first: 1000 ms gives a 3 and b 232, since 3 * 256 + 232 =
      // 1000.
      step = {op::kDelay, static_cast<std::uint8_t>(*ms >> 8), static_cast<std::uint8_t>(*ms)};
    } else if (sameText(verb, "move")) {
      const auto x = words.size() == 2 ? number(words[0]) : std::nullopt;
      const auto y = words.size() == 2 ? number(words[1]) : std::nullopt;
      if (!x || !y || *x < -128 || *x > 127 || *y < -128 || *y > 127)
        return fail("a move is X and Y from -128 to 127 (move X Y)");
      // Negative moves become two's-complement bytes: -1 is stored as 0xFF.
      step = {op::kMove, static_cast<std::uint8_t>(*x), static_cast<std::uint8_t>(*y)};
    } else if (sameText(verb, "repeat")) {
      const auto n = words.size() == 1 ? number(words[0]) : std::nullopt;
      if (!n || *n < 0 || *n > 255) return fail("a repeat count is 0 to 255 (repeat N)");
      step = {op::kRepeatStart, static_cast<std::uint8_t>(*n), 0};
    } else if (sameText(verb, "endrepeat")) {
      if (!words.empty()) return fail("endrepeat takes nothing after it");
      step = {op::kRepeatEnd, 0, 0};
    } else {
      return fail("unknown step \"" + std::string(verb) +
                  "\" (press, release, delay, move, repeat or endrepeat)");
    }
    // Each step adds its encoded size to the total that began at 1 for the terminator; the step
    // that passes kMaxMacroCodeSize fails with its line number.
    bytes += *opcodeSize(step.opcode);
    if (bytes > kMaxMacroCodeSize)
      return fail("the macro would pass " + std::to_string(kMaxMacroCodeSize) + " bytes here");
    out.steps.push_back(step);
    if (text.empty()) break;
  }
  return out;
}

std::optional<std::string> macroScript(std::span<const std::uint8_t> code) {
  const auto steps = decodeSteps(code);
  // Code that cannot be split into steps gives no script.
  if (!steps) return std::nullopt;
  std::ostringstream out;
  for (const MacroStep& s : *steps) {
    switch (s.opcode) {
      case op::kDelay:
        out << "delay " << s.a * 256 + s.b << "\n";
        continue;
      case op::kMove:
        // Move bytes are read back as signed, matching how parsing stored them.
        out << "move " << int(static_cast<std::int8_t>(s.a)) << " "
            << int(static_cast<std::int8_t>(s.b)) << "\n";
        continue;
      case op::kRepeatStart:
        out << "repeat " << int(s.a) << "\n";
        continue;
      case op::kRepeatEnd:
        out << "endrepeat\n";
        continue;
      default:
        break;
    }
    const auto key = keyText(s);
    // A modifier or button step whose name does not read back makes the whole script fail.
    if (!key) return std::nullopt;
    const bool press = s.opcode == op::kModifierPress || s.opcode == op::kKeyPress ||
                       (s.opcode & op::kButtonPressFlag);
    out << (press ? "press " : "release ") << *key << "\n";
  }
  return out.str();
}

}  // namespace quill
