#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "buttons/key_codes.hpp"

namespace quill {

class ButtonMap;

/// A button function as typed on the command line.
struct ButtonFunction {
  enum class Kind { Item, Combination, Code };
  Kind kind = Kind::Item;
  int item = 0;      ///< Item: the picker item number
  std::string code;  ///< Code: eight upper-case hex digits
  bool ctrl = false, shift = false, alt = false, win = false;  ///< Combination: the boxes
  std::vector<int> keys;  ///< Combination: up to two Windows virtual-key codes
};

/// Reads FUNCTION: eight hex digits ("0300E900"); a picker item's name in English or in the
/// language of `text` ("Volume +", case ignored); or a key combination of the modifiers Ctrl,
/// Shift, Alt, Win and up to two key names joined with "+" ("Ctrl+Shift+A", "F5"). `english`
/// and `text` look language keys up. On failure `error` says why.
std::optional<ButtonFunction> parseButtonFunction(
    std::string_view typed, const std::function<std::string(std::string_view)>& english,
    const std::function<std::string(std::string_view)>& text, std::string& error);

/// The code and label a typed function stands for, with the rules the picker and the
/// assembly-key dialog use. On failure `error` says why.
struct FunctionCode {
  KeyCode code{};
  std::string name;
};
std::optional<FunctionCode> functionCode(ButtonMap& map, const ButtonFunction& function,
                                         std::string& error);

}  // namespace quill
