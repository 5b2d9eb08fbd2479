/*
 * Reads and writes the mouse's macro byte code and its stored macro names. opcodeSize gives each
 * step's width, byteCodeLength walks those widths to the terminator, and decodeSteps and stepText
 * turn a checked code into readable lines. Names are packed as big-endian UTF-16 in a fixed array
 * and read back to UTF-8. A button's four-byte function code carries the address of a macro's
 * code.
 */
#include "macros/macro_code.hpp"

#include "base/hex_text.hpp"
#include "buttons/key_codes.hpp"
#include "resources/utf16_text.hpp"

namespace quill {

namespace {

constexpr std::uint8_t kButtonBits[] = {0x01, 0x02, 0x04, 0x08, 0x10};
constexpr const char* kButtonNames[] = {"Left Button", "Right Button", "Middle Button",
                                        "Forward Button", "Backward Button"};

bool isButtonOpcode(std::uint8_t opcode) {
  // Bits 0x60 must read exactly 0x20, and what is left after dropping 0x80 must be one button bit:
  // 0xA1 is a Left press, 0x21 its release, 0x23 is refused.
  const std::uint8_t bit = opcode & 0x5F;  // without the press flag and the 0x20 mark
  if ((opcode & 0x60) != op::kButtonRelease) return false;
  for (std::uint8_t b : kButtonBits)
    if (bit == b) return true;
  return false;
}

std::string modifierName(std::uint8_t bit) {
  switch (bit) {
    case 0x01:
      return "Ctrl";
    case 0x02:
      return "Shift";
    case 0x04:
      return "Alt";
    case 0x08:
      return "Win";
    case 0x80:
      return "Right Win";
    default:
      return "modifier " + hex2(bit);
  }
}

/// Reads one code point of UTF-8 at `i`, moving `i` past it; a bad byte gives U+FFFD.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  if (c < 0x80) {
    ++i;
    return c;
  }
  // The lead byte gives the continuation count: 110xxxxx one, 1110xxxx two, 11110xxx three; a
  // stray continuation byte or 0xF8 and above gives -1.
  const int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  // A sequence that would run past the text's end consumes only its lead byte.
  if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
    ++i;
    return U'\uFFFD';
  }
  // Keeps the lead byte's payload bits: 0x1F for one extra byte, 0x0F for two, 0x07 for three.
  char32_t cp = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    const unsigned char t = byte(i + static_cast<std::size_t>(k));
    if ((t & 0xC0) != 0x80) {
      // Only the lead byte is skipped, so the byte that broke the sequence is read again as a new
      // start.
      ++i;
      return U'\uFFFD';
    }
    cp = (cp << 6) | (t & 0x3F);
  }
  i += static_cast<std::size_t>(extra) + 1;
  // Overlong forms, surrogates and values past the last plane are no characters.
  constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};  // by extra bytes
  if (cp < kMin[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return U'\uFFFD';
  return cp;
}

}  // namespace

std::optional<std::size_t> opcodeSize(std::uint8_t opcode) {
  switch (opcode) {
    case op::kEnd:
    case op::kRepeatEnd:
      return 1;
    case op::kModifierPress:
    case op::kModifierRelease:
    case op::kKeyPress:
    case op::kKeyRelease:
    case op::kRepeatStart:
      return 2;
    case op::kMove:
    case op::kDelay:
      return 3;
    default:
      if (isButtonOpcode(opcode)) return 1;
      return std::nullopt;
  }
}

std::optional<std::size_t> byteCodeLength(std::span<const std::uint8_t> code, std::size_t limit) {
  const std::size_t end = std::min(code.size(), limit);
  std::size_t at = 0;
  while (at < end) {
    // A step whose operands cross end leaves at past end, and a step ending exactly at end without
    // a terminator stops the loop too; both give nothing.
    if (code[at] == op::kEnd) return at + 1;
    const std::optional<std::size_t> size = opcodeSize(code[at]);
    if (!size) return std::nullopt;
    at += *size;
  }
  return std::nullopt;
}

std::size_t flashCodeLength(std::span<const std::uint8_t> slot) {
  const auto zeroAt = [&](std::size_t k) { return k >= slot.size() || slot[k] == 0; };
  // Offsets past the slot count as zero; for 82 04 02 04 00 00 00 the first zero triple starts at
  // 4, giving 5, the code with its terminator.
  for (std::size_t j = 0; j < slot.size(); ++j)
    if (zeroAt(j) && zeroAt(j + 1) && zeroAt(j + 2)) return j + 1;
  return slot.size();
}

std::optional<std::vector<MacroStep>> decodeSteps(std::span<const std::uint8_t> code) {
  const std::optional<std::size_t> length = byteCodeLength(code, code.size());
  if (!length) return std::nullopt;
  std::vector<MacroStep> steps;
  // Stopping at length - 1 leaves out the terminator; opcodeSize cannot be empty here because
  // byteCodeLength already stepped over these bytes.
  for (std::size_t at = 0; at + 1 < *length;) {
    const std::size_t size = *opcodeSize(code[at]);
    MacroStep s{code[at], size > 1 ? code[at + 1] : std::uint8_t{0},
                size > 2 ? code[at + 2] : std::uint8_t{0}};
    steps.push_back(s);
    at += size;
  }
  return steps;
}

std::string stepText(const MacroStep& s) {
  const auto keyName = [](std::uint8_t usage) {
    const std::string_view name = keyboardUsageName(usage);
    return name.empty() ? "usage " + hex2(usage) : std::string(name);
  };
  switch (s.opcode) {
    case op::kModifierPress:
      return "press " + modifierName(s.a);
    case op::kModifierRelease:
      return "release " + modifierName(s.a);
    case op::kKeyPress:
      return "press " + keyName(s.a);
    case op::kKeyRelease:
      return "release " + keyName(s.a);
    case op::kMove:
      // X and Y are two's-complement bytes, so 0xFB shows as -5.
      return "move " + std::to_string(static_cast<std::int8_t>(s.a)) + " " +
             std::to_string(static_cast<std::int8_t>(s.b));
    case op::kDelay:
      // High byte first: a 0x01 and b 0xF4 give delay 500.
      return "delay " + std::to_string(s.a * 256 + s.b);
    case op::kRepeatStart:
      return "repeat " + std::to_string(s.a);
    case op::kRepeatEnd:
      return "endrepeat";
    case op::kEnd:
      return "end";
    default:
      break;
  }
  if (isButtonOpcode(s.opcode)) {
    // The 0x1F mask drops the press flag and the 0x20 mark, leaving only the button bit.
    const std::uint8_t bit = s.opcode & 0x1F;
    for (std::size_t i = 0; i < std::size(kButtonBits); ++i)
      if (kButtonBits[i] == bit)
        return std::string((s.opcode & op::kButtonPressFlag) ? "press " : "release ") +
               kButtonNames[i];
  }
  return "byte " + hex2(s.opcode);
}

// --- names ---------------------------------------------------------------------------------------

MacroName encodeMacroName(std::string_view utf8) {
  MacroName name{};
  std::size_t unit = 0;
  const auto put = [&](char16_t u) {
    name[2 * unit] = static_cast<std::uint8_t>(u >> 8);
    name[2 * unit + 1] = static_cast<std::uint8_t>(u & 0xFF);
    ++unit;
  };
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t cp = nextCodePoint(utf8, i);
    if (cp >= 0x10000) {
      // Units are counted against kMacroNameSize / 2; a character needing a pair when one unit is
      // left ends the name there.
      if (unit + 2 > kMacroNameSize / 2) break;  // a pair is never cut in two
      const char32_t v = cp - 0x10000;
      // For example U+1F600 gives v 0xF600, so the units are D83D and DE00.
      put(static_cast<char16_t>(0xD800 + (v >> 10)));
      put(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    } else {
      if (unit + 1 > kMacroNameSize / 2) break;
      put(static_cast<char16_t>(cp));
    }
  }
  return name;
}

std::string decodeMacroName(const MacroName& name) {
  std::string out;
  for (std::size_t u = 0; u < kMacroNameSize / 2; ++u) {
    const char16_t c = static_cast<char16_t>(name[2 * u] << 8 | name[2 * u + 1]);
    if (c == 0) break;
    // A high surrogate joins the next unit only when that unit is a low surrogate; otherwise it
    // falls through and is appended alone.
    if (c >= 0xD800 && c <= 0xDBFF && u + 1 < kMacroNameSize / 2) {
      const char16_t low = static_cast<char16_t>(name[2 * u + 2] << 8 | name[2 * u + 3]);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        appendUtf8(out, 0x10000 + ((char32_t{c} - 0xD800) << 10) + (low - 0xDC00));
        ++u;
        continue;
      }
    }
    appendUtf8(out, c);  // a lone surrogate shows as U+FFFD
  }
  return out;
}

bool macroNameEmpty(const MacroName& name) {
  for (std::uint8_t b : name)
    if (b != 0) return false;
  return true;
}

bool macroNameUnstorable(const MacroName& name) {
  return name[0] == 0xFF || name[1] == 0xFF;
}

std::array<std::uint8_t, 4> macroFunctionCode(std::uint16_t address) {
  // Address 0x0123 gives 10 01 23 00, which macroCodeAddress reads back as 0x0123.
  return {0x10, static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address & 0xFF),
          0x00};
}

std::optional<std::uint16_t> macroCodeAddress(std::span<const std::uint8_t> code) {
  if (code.size() != 4 || code[0] != 0x10 || code[3] != 0x00) return std::nullopt;
  return static_cast<std::uint16_t>(code[1] << 8 | code[2]);
}

}  // namespace quill
