#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

class Editor;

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

/// What an assignment did.
struct AssignResult {
  bool ok = false;
  std::string name;     ///< the label the button shows
  std::string code;     ///< the code it holds
  std::string message;  ///< why it failed
};

/// Gives button `button` (1..12) of profile `profile` (1..3) the function the way a click in the
/// user page's picker does: the page shows that profile (nothing is written for that), the
/// label opens the picker, and the item, the assembly-key dialog or the code is applied, with
/// the profile store that follows. The last Left Key of Office Mode is refused before anything
/// is written.
AssignResult assignButton(Editor& editor, int profile, int button, const ButtonFunction& function);

}  // namespace quill
