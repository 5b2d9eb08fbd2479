#pragma once

#include <string>
#include <string_view>

namespace quill {

// Value rules of the small number fields: hexadecimal (THexEdit) and decimal (TIntEdit).

/// v <= 0: empty; otherwise upper-case hex with as many digits as v needs ("A", "FF", "100").
std::string hexEditText(long long v);
/// The text read as hexadecimal; empty reads 0. Text that is not a hexadecimal number (it can be
/// pasted past the typing filter) reads 0 instead of failing; a number too large for long long
/// reads as its largest value, so the field's upper limit applies.
long long hexEditValue(std::string_view text);
/// Characters the hexadecimal field takes when typed (backspace is 0x08).
bool hexEditAccepts(char c);

/// v <= 0: empty; otherwise v in decimal.
std::string intEditText(long long v);
/// The text read as decimal; empty or not a number reads 0; a number too large for long long
/// reads as its largest value.
long long intEditValue(std::string_view text);
bool intEditAccepts(char c);

}  // namespace quill
