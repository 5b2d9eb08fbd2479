/*
 * Turns text typed for a button into a ButtonFunction, then turns that into a four-byte code and a
 * label. The parse tries three readings in order: an eight-digit code, then a picker item's name
 * in English or in the local language, then a "+"-joined combination. functionCode handles each
 * kind differently. An item gets its code from the map's ItemToKeyCode and its label from the
 * map's language text. A code is parsed again. A combination is replayed on a fresh
 * AssemblyKeyDialog, so its code and label follow exactly the dialog's rules.
 */
#include "buttons/button_commands.hpp"

#include "base/text.hpp"

#include <cctype>

#include "buttons/assembly_key.hpp"
#include "buttons/button_map.hpp"
#include "buttons/key_codes.hpp"
#include "buttons/key_table.hpp"

namespace quill {

namespace {

// Casting to unsigned char keeps std::isspace defined for bytes above 127. The result is a view
// into the caller's string.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

constexpr int kLeftWindows = 0x5B, kRightWindows = 0x5C;

}  // namespace

std::optional<ButtonFunction> parseButtonFunction(
    std::string_view typed, const std::function<std::string(std::string_view)>& english,
    const std::function<std::string(std::string_view)>& text, std::string& error) {
  const std::string_view s = trimmed(typed);
  ButtonFunction f;
  // A code is tried first, so an eight-digit code is never taken for a name.
  if (std::optional<KeyCode> code = parseKeyCode(s)) {
    f.kind = ButtonFunction::Kind::Code;
    f.code = keyCodeText(*code);
    return f;
  }
  for (const PickerItem& item : pickerItems()) {
    const std::string en = english(item.nameKey);
    const std::string local = text(item.nameKey);
    // An empty lookup is skipped; otherwise an empty typed string would match every item that has
    // no text.
    if ((!en.empty() && equalNoCase(s, en)) || (!local.empty() && equalNoCase(s, local))) {
      f.kind = ButtonFunction::Kind::Item;
      f.item = item.number;
      return f;
    }
  }
  f.kind = ButtonFunction::Kind::Combination;
  std::size_t start = 0;
  // `<=` lets the part after the last "+" be read. For "Ctrl+Shift+A" the parts are Ctrl, Shift
  // and A. "Ctrl+" and an empty string both end in an empty part and fail.
  while (start <= s.size()) {
    const std::size_t plus = s.find('+', start);
    const std::string_view part =
        trimmed(s.substr(start, plus == std::string_view::npos ? s.npos : plus - start));
    // Moving past the end (size + 1) ends the loop after the last part.
    start = plus == std::string_view::npos ? s.size() + 1 : plus + 1;
    if (part.empty()) {
      error = "\"" + std::string(s) + "\" is no function: an empty part in the combination";
      return std::nullopt;
    }
    if (equalNoCase(part, "Ctrl")) {
      f.ctrl = true;
    } else if (equalNoCase(part, "Shift")) {
      f.shift = true;
    } else if (equalNoCase(part, "Alt")) {
      f.alt = true;
    } else if (equalNoCase(part, "Win")) {
      f.win = true;
    } else {
      const int index = keyIndexByName(part);
      const int vk = virtualKeyOfIndex(index);
      // A part is refused either when its name is unknown or when it has no virtual key.
      if (index < 0 || vk == 0) {
        error = "\"" + std::string(s) +
                "\" is no function: use a picker item's name such as \"Left Key\", a key "
                "combination such as Ctrl+Shift+A, or an eight-digit code such as 01020000";
        return std::nullopt;
      }
      // The dialog ignores the Windows keys as typed keys, so they are accepted only as the Win
      // modifier.
      if (vk == kLeftWindows || vk == kRightWindows) {
        error = "the Windows keys go into a combination as Win";
        return std::nullopt;
      }
      f.keys.push_back(vk);
    }
  }
  // The count is checked after every part has been read. A repeated key such as "A+A" counts
  // twice.
  if (f.keys.size() > 2) {
    error = "a key combination holds at most two keys besides Ctrl, Shift, Alt and Win";
    return std::nullopt;
  }
  return f;
}

std::optional<FunctionCode> functionCode(ButtonMap& map, const ButtonFunction& f,
                                         std::string& error) {
  FunctionCode out;
  switch (f.kind) {
    case ButtonFunction::Kind::Item: {
      const PickerItem* item = findPickerItem(f.item);
      const std::optional<KeyCode> code =
          item ? parseKeyCode(map.ItemToKeyCode(f.item)) : std::nullopt;
      // Breaking out leads to the shared error below.
      if (!code) break;
      out.code = *code;
      out.name = map.languageText(item->nameKey);
      return out;
    }
    case ButtonFunction::Kind::Code: {
      const std::optional<KeyCode> code = parseKeyCode(f.code);
      if (!code) break;
      out.code = *code;
      return out;
    }
    case ButtonFunction::Kind::Combination: {
      // The assembly-key dialog's rules, on a dialog of our own: the page's dialog stays closed.
      AssemblyKeyDialog d;
      // FormCreate must come first: it opens and empties the dialog before the boxes and keys are
      // replayed. Keys go in with no held modifiers, because modifiers come only from the boxes.
      d.FormCreate();
      if (f.ctrl) d.CB_CtrlClick(true);
      if (f.shift) d.CB_ShiftClick(true);
      if (f.alt) d.CB_AltClick(true);
      if (f.win) d.CB_WinClick(true);
      for (int vk : f.keys) d.Edt_AssemblyKeyDown(vk, {});
      d.IB_ConfirmClick();
      // The code is taken only if Confirm set the confirmed flag and left a parsable code.
      const std::optional<KeyCode> code = d.confirmed ? parseKeyCode(d.codeText) : std::nullopt;
      if (!code) break;
      out.code = *code;
      out.name = d.displayText;
      return out;
    }
  }
  error = "that function has no code";
  return std::nullopt;
}

}  // namespace quill
