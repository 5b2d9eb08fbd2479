#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quill {

/// What kind of value a field of the engineer page edits.
enum class FieldKind {
  Choice,      ///< a selector over a bit field of one vendor byte
  Register,    ///< one vendor byte typed as hexadecimal digits (sensor registers, LED Init)
  Identifier,  ///< a big-endian 16-bit vendor value typed as four hex digits (VID, PID)
  Text,        ///< the USB product text, one 8-bit character per byte
  Identity     ///< an identity byte of `IdFireRecord`, typed as a decimal number
};

/// The tab a field sits on.
enum class EngineerTab { Operator, Engineer };

/// One entry of a selector: its text and the field value it stands for.
struct FieldChoice {
  std::string_view text;
  std::uint8_t value;
};

/// One field of the engineer page: where its value lives, how it is typed or chosen, and how it
/// is captioned. The page and the command-line tool are both built from the table of them.
struct EngineerField {
  std::string_view control;  ///< the widget's name (`cb_CPISet`, `edt_MaxShut`)
  FieldKind kind;
  /// `VendorSection` byte (the first of two for identifiers), or `IdFireRecord` byte (identity).
  std::size_t offset;
  int highBit = 7, lowBit = 0;             ///< Choice: the bits the field value fills
  std::span<const FieldChoice> choices{};  ///< Choice: in the order the selector lists them
  /// Choice: the entry shown for a field value no entry carries (-1: none is shown).
  int otherShows = -1;
  std::string_view caption{};  ///< fixed caption, used when `term` is -1
  int term = -1;               ///< engineer term of the caption
  std::string_view group{};    ///< caption of the group box the field sits in
  EngineerTab tab = EngineerTab::Engineer;
  /// Register and Identifier: hex digits; Identity: decimal digits; Text: characters.
  int digits = 0;

  /// The control's name without its prefix ("CPISet", "MaxShut"): the command line's name.
  std::string_view name() const;
  int bitCount() const { return highBit - lowBit + 1; }
};

/// Every field of the engineer page in the order the page shows them.
std::span<const EngineerField> engineerFields();
/// The field whose name (with or without its prefix) is `name`, compared without case.
const EngineerField* findEngineerField(std::string_view name);

/// Texts typed into the page's number fields. Nothing when the text is not such a number:
/// a pasted word never reads as 0.
std::optional<std::uint32_t> parseHexText(std::string_view text, int maxDigits);
std::optional<std::uint32_t> parseDecimalText(std::string_view text, int maxDigits);

/// The XDATA address the XDATA tools start with.
inline constexpr std::string_view kInitialXDataAddress = "7241";
/// What "Changed XData" writes, in this order.
struct XDataWrite {
  std::uint16_t address;
  std::uint8_t value;
};
inline constexpr XDataWrite kChangedXData[] = {{0x7241, 0x01}, {0x7242, 0x06}, {0x7243, 0x01}};

}  // namespace quill
