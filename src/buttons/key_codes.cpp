/*
 * Converts between picker items, eight-hex-digit key codes and the names the buttons show.
 * ItemToKeyCode turns an item number into a code: it takes fixed codes from the item table and
 * builds the others from ItemCodeInputs (combo-enable bytes, fire keys, profile-switch settings,
 * storage kind). KeyCodeToName goes the other way through a fixed order of rules. While naming, it
 * writes back through KeyNamingContext what the code carries: a fire key's continuous flag and a
 * profile's colour choice. isKeyOfKind then sorts those names into kinds, so it and KeyCodeToName
 * must read the same language texts.
 */
#include "buttons/key_codes.hpp"

#include <cstdio>

namespace quill {

namespace {

// Each entry holds an item number, a control name, a language key and a code. An empty code means
// ItemToKeyCode builds it from the current settings; a nonempty one is returned as it stands.
constexpr PickerItem kItems[] = {
    {item::Left, "Key_Left", "Str210", "01010000"},
    {item::Right, "Key_Right", "Str211", "01020000"},
    {item::Middle, "Key_Middle", "Str212", ""},
    {item::Backward, "Key_B4", "Str213", ""},
    {item::Forward, "Key_B5", "Str214", ""},
    {item::Aim, "Key_AIM", "Str260", ""},
    {item::LedMode, "Key_LEDMode", "Str261", "0E000000"},
    {item::LedSwitch, "Key_LEDSwitch", "Str262", "08000000"},
    {item::ButtonEffect, "Key_BtnEFT", "Str263", "08010000"},
    {item::ReportRate, "Key_ReportRate", "Str264", "0C000000"},
    {item::FireMacroKey, "Key_FireMacroKey", "Str265", ""},
    {item::FireMacroOff, "Key_FireMacroOff", "Str266", "0B8F0000"},
    {item::KeyOff, "Key_KeyOff", "Str277", "00000000"},
    {item::CpiLoop, "Key_CPI", "Str221", ""},
    {item::CpiUp, "Key_CPII", "Str222", ""},
    {item::CpiDown, "Key_CPID", "Str223", ""},
    {item::Fire1, "Key_Fire1", "Str231", ""},
    {item::Fire2, "Key_Fire2", "Str232", ""},
    {item::Fire3, "Key_Fire3", "Str233", ""},
    {item::PowerDown, "Key_PowerDown", "Str241", "04010000"},
    {item::Sleep, "Key_Sleep", "Str242", "04020000"},
    {item::WakeUp, "Key_WakeUp", "Str243", "04030000"},
    {item::Profile1, "Key_Profile1", "Str251", ""},
    {item::Profile2, "Key_Profile2", "Str252", ""},
    {item::Profile3, "Key_Profile3", "Str253", ""},
    {item::ProfileLoop, "Key_Profile", "Str254", "07000000"},
    {item::AdjustXYFn, "Key_AdjustXYFn", "Str268", "0A000000"},
    {item::AdjustXYSwitch, "Key_AdjustXYSwitch", "Str269", "0A010000"},
    {item::PlayPause, "Key_PlayPause", "Str270", "0300CD00"},
    {item::Stop, "Key_Stop", "Str271", "0300B700"},
    {item::PreviousTrack, "Key_PreviousTrack", "Str272", "0300B600"},
    {item::NextTrack, "Key_NextTrack", "Str273", "0300B500"},
    {item::VolumeUp, "Key_VolumePlus", "Str274", "0300E900"},
    {item::VolumeDown, "Key_VolumeMinus", "Str275", "0300EA00"},
    {item::Mute, "Key_Mute", "Str276", "0300E200"},
    {item::WwwHome, "Key_WWWHome", "Str280", "03022300"},
    {item::WwwSearch, "Key_WWWSearch", "Str281", "03022100"},
    {item::WwwBack, "Key_WWWBack", "Str282", "03022400"},
    {item::WwwForward, "Key_WWWForward", "Str283", "03022500"},
    {item::WwwStop, "Key_WWWStop", "Str284", "03022600"},
    {item::WwwRefresh, "Key_WWWRefresh", "Str285", "03022700"},
    {item::WwwFavorites, "Key_WWWFavorites", "Str286", "03022A00"},
    {item::Computer, "Key_Computer", "Str290", "03019400"},
    {item::Calculator, "Key_Calculator", "Str291", "03019200"},
    {item::EMail, "Key_EMail", "Str292", "03018A00"},
    {item::Desktop, "Key_Desktop", "Str293", "02080700"},
};

/// Codes that name their item only when byte 0 is not 0x07 (consumer controls, Desktop,
/// Adjust XY and Fire Macro Off), looked up whole.
constexpr struct {
  // Compared only with upper-case text from keyCodeText.
  const char* code;
  const char* key;
} kWholeCodeNames[] = {
    {"0300CD00", "Str270"}, {"0300B700", "Str271"}, {"0300B600", "Str272"}, {"0300B500", "Str273"},
    {"0300E900", "Str274"}, {"0300EA00", "Str275"}, {"0300E200", "Str276"}, {"03022300", "Str280"},
    {"03022100", "Str281"}, {"03022400", "Str282"}, {"03022500", "Str283"}, {"03022600", "Str284"},
    {"03022700", "Str285"}, {"03022A00", "Str286"}, {"03019400", "Str290"}, {"03019200", "Str291"},
    {"03018A00", "Str292"}, {"02080700", "Str293"}, {"0A000000", "Str268"}, {"0A010000", "Str269"},
    {"0B8F0000", "Str266"},
};

/// Fire-preset prefixes (first six digits) and the preset name each gives.
constexpr struct {
  // Six upper-case hex digits, compared with the start of a 0x0B code. Several prefixes share one
  // preset name.
  const char* prefix;
  const char* key;
} kPresetPrefixes[] = {
    {"0B0001", "Str600"}, {"0B1001", "Str600"}, {"0B0101", "Str601"}, {"0B1101", "Str601"},
    {"0B0201", "Str602"}, {"0B1201", "Str602"}, {"0B0301", "Str603"}, {"0B1301", "Str603"},
    {"0B0401", "Str604"}, {"0B1401", "Str604"}, {"0B0501", "Str605"}, {"0B1501", "Str605"},
    {"0B0502", "Str605"}, {"0B1502", "Str605"}, {"0B0701", "Str606"}, {"0B1701", "Str606"},
    {"0B0702", "Str606"}, {"0B1702", "Str606"}, {"0B0703", "Str606"}, {"0B1703", "Str606"},
};

// Returns -1 for any character that is not a hex digit in either case, which lets parseKeyCode
// reject the text.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Only the low 16 bits are kept. For example, an interval of 300 gives "012C".
std::string fourHexDigits(int value) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04X", value & 0xFFFF);
  return buf;
}

std::uint8_t comboByte(const ItemCodeInputs& in, ComboKind kind) {
  return in.comboEnable[static_cast<std::size_t>(kind)];
}

}  // namespace

// Accepts exactly eight hex digits in either case. For example, "0300cd00" gives bytes 03 00 CD
// 00; any other length or a non-hex character gives nullopt.
std::optional<KeyCode> parseKeyCode(std::string_view text) {
  if (text.size() != 8) return std::nullopt;
  KeyCode code{};
  for (std::size_t i = 0; i < 4; ++i) {
    const int hi = hexValue(text[2 * i]), lo = hexValue(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    code[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return code;
}

std::string keyCodeText(const KeyCode& code) {
  return keyCodeText(std::span<const std::uint8_t>(code));
}

// Fewer than four bytes give empty text. Only the first four bytes are used, printed in upper
// case.
std::string keyCodeText(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 4) return {};
  char buf[9];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", bytes[0], bytes[1], bytes[2], bytes[3]);
  return buf;
}

std::span<const PickerItem> pickerItems() {
  return kItems;
}

// Walks the item table in order and returns null for a number it does not hold.
const PickerItem* findPickerItem(int number) {
  for (const PickerItem& i : kItems)
    if (i.number == number) return &i;
  return nullptr;
}

// Maps a keyboard usage byte to a display name through range tables. Gaps in the ranges and the
// null entries in k28 and kC0 give an empty name, which KeyCodeToName skips. For example, 0x07
// falls in 0x04..0x1D and gives kLetters[3], "D".
std::string_view keyboardUsageName(std::uint8_t u) {
  static constexpr const char* kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                             "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                             "S", "T", "U", "V", "W", "X", "Y", "Z"};
  static constexpr const char* kDigits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
  static constexpr const char* k28[] = {"Enter",      "Esc",      "Backspace", "Tab",   "Space bar",
                                        "OEM_Minus",  "OEM_Plus", "OEM_4",     "OEM_6", "OEM_5",
                                        nullptr,      "OEM_1",    "OEM_7",     "OEM_3", "OEM_Comma",
                                        "OEM_Period", "OEM_2",    "Caps Lock"};
  static constexpr const char* kF[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                       "F7", "F8", "F9", "F10", "F11", "F12"};
  static constexpr const char* k46[] = {"Print Screen",
                                        "Scroll Lock",
                                        "Pause",
                                        "Insert",
                                        "Home",
                                        "Page Up",
                                        "Delete",
                                        "End",
                                        "Page Down",
                                        "Right Arrow",
                                        "Left Arrow",
                                        "Down Arrow",
                                        "Up Arrow",
                                        "Num Lock",
                                        "Divide (numeric pad)",
                                        "Multiply (numeric pad)",
                                        "Subtract (numeric pad)",
                                        "Add (numeric pad)",
                                        "Separator (numeric pad)",
                                        "1 (numeric pad)",
                                        "2 (numeric pad)",
                                        "3 (numeric pad)",
                                        "4 (numeric pad)",
                                        "5 (numeric pad)",
                                        "6 (numeric pad)",
                                        "7 (numeric pad)",
                                        "8 (numeric pad)",
                                        "9 (numeric pad)",
                                        "0 (numeric pad)",
                                        "Decimal (numeric pad)"};
  static constexpr const char* kF13[] = {"F13", "F14", "F15", "F16", "F17", "F18",
                                         "F19", "F20", "F21", "F22", "F23", "F24"};
  static constexpr const char* kC0[] = {"Media_Next_Track",
                                        "Media_Prev_Track",
                                        "Media_Stop",
                                        "Media_Play_Pause",
                                        "Volume_Mute",
                                        "Volume_Up",
                                        "Volume_Down",
                                        "Launch_Mail",
                                        "Browser_Search",
                                        "Browser_Home",
                                        "Browser_Back",
                                        "Browser_Forward",
                                        "Browser_Stop",
                                        "Browser_Refresh",
                                        "Browser_Favorites",
                                        nullptr,
                                        nullptr,
                                        "Launch_Media_Select"};
  static constexpr const char* kE0[] = {"Left Ctrl",  "Left Shift",  "Left Alt",  "Win",
                                        "Right Ctrl", "Right Shift", "Right Alt", "Win"};
  const char* name = nullptr;
  if (u >= 0x04 && u <= 0x1D)
    name = kLetters[u - 0x04];
  else if (u >= 0x1E && u <= 0x27)
    name = kDigits[u - 0x1E];
  else if (u >= 0x28 && u <= 0x39)
    name = k28[u - 0x28];
  else if (u >= 0x3A && u <= 0x45)
    name = kF[u - 0x3A];
  else if (u >= 0x46 && u <= 0x63)
    name = k46[u - 0x46];
  else if (u == 0x65)
    name = "Applications";
  else if (u >= 0x68 && u <= 0x73)
    name = kF13[u - 0x68];
  else if (u == 0x75)
    name = "Help";
  else if (u == 0x77)
    name = "Select";
  else if (u == 0x9C)
    name = "Clear";
  else if (u >= 0xC0 && u <= 0xD1)
    name = kC0[u - 0xC0];
  else if (u >= 0xE0 && u <= 0xE7)
    name = kE0[u - 0xE0];
  return name ? std::string_view(name) : std::string_view();
}

// Choices 0..9 become the high nibble, so choice 3 gives 0x30. Every other choice, including 10
// (the specified colour), gives 0xF0.
std::uint8_t profileColourCode(int choice) {
  if (choice >= 0 && choice <= 9) return static_cast<std::uint8_t>(choice * 0x10);
  return 0xF0;
}

// Bit 7 marks a profile switch, the low bits hold the profile index p (0..2), and 0x40, 0x20 and
// 0x10 carry the three options. For example, p = 2 with only adjustXY set gives 0x80 + 2 + 0x20 =
// 0xA2.
std::uint8_t profileSwitchByte(int p, const ProfileSwitchSettings& s) {
  return static_cast<std::uint8_t>(0x80 + p + (s.returnToZero ? 0x40 : 0) +
                                   (s.adjustXY ? 0x20 : 0) + (s.changeColour ? 0x10 : 0));
}

std::string ItemToKeyCode(int number, const ItemCodeInputs& in) {
  // Item 0 always gives the Key Off code, even though 0 is not looked up in the table.
  if (number == 0) return "00000000";
  const PickerItem* it = findPickerItem(number);
  if (!it) return {};
  if (it->fixedCode[0] != '\0') return it->fixedCode;
  switch (number) {
    case item::Middle:
      // Byte 3 is the kind's combo-enable byte, so the same item gives a different code while a
      // combination switch is on. For example, Middle with 0x08 gives "01040008".
      return "010400" + hex2(comboByte(in, ComboKind::Middle));
    case item::Backward:
      return "010800" + hex2(comboByte(in, ComboKind::Backward));
    case item::Forward:
      return "011000" + hex2(comboByte(in, ComboKind::Forward));
    case item::CpiLoop:
      return "090000" + hex2(comboByte(in, ComboKind::CpiLoop));
    case item::CpiUp:
      return "090100" + hex2(comboByte(in, ComboKind::CpiUp));
    case item::CpiDown:
      return "090200" + hex2(comboByte(in, ComboKind::CpiDown));
    case item::Aim:
      // Positions count from 1. For example, aimPosition 1 gives "05000000".
      return "05" + hex2(static_cast<std::uint8_t>(in.aimPosition - 1)) + "0000";
    case item::FireMacroKey:
      return in.storageKind == StorageKind::Flash ? "107000FF" : "100710FF";
    case item::Fire1:
    case item::Fire2:
    case item::Fire3: {
      const FireKeySetting& f = in.fireKeys[static_cast<std::size_t>(number - item::Fire1)];
      // The count is added to 0x0F, or to 0x8F for continuous fire, and KeyCodeToName reads it
      // back as (low nibble) + 1. For example, a count of 3 gives 0x12 ("06", "12" and the
      // interval), and continuous gives 0x92.
      const int b1 = f.count + (f.continuous ? 0x8F : 0x0F);
      return "06" + hex2(static_cast<std::uint8_t>(b1)) + fourHexDigits(f.interval);
    }
    case item::Profile1:
    case item::Profile2:
    case item::Profile3: {
      const int p = number - item::Profile1;
      // Outside a combo slot, the code names only the profile. For example, Profile 2 gives
      // "07810000".
      if (!in.fromComboSlot) return "078" + std::to_string(p) + "0000";
      const ProfileSwitchSettings& s = in.profiles;
      // syncLed forces the 0xF0 colour, whatever choice is stored. With colour choice 3 and offset
      // 0x2A, bytes 2 and 3 are 30 and 2A. Offsets above 255 would carry into the colour byte.
      const std::uint8_t colour =
          s.syncLed ? 0xF0 : profileColourCode(s.colourChoice[static_cast<std::size_t>(p)]);
      return "07" + hex2(profileSwitchByte(p, s)) +
             hex2(static_cast<std::uint8_t>(colour + s.offset / 256)) +
             hex2(static_cast<std::uint8_t>(s.offset % 256));
    }
    // Items with an empty fixed code that this switch does not build give empty text.
    default:
      return {};
  }
}

// The rules run in a fixed order and the first match wins, so a whole-code match comes before any
// byte-pattern rule further down. Text that does not parse, and codes that no rule names, give
// empty text.
std::string KeyCodeToName(std::string_view text, KeyNamingContext& ctx) {
  const std::optional<KeyCode> parsed = parseKeyCode(text);
  if (!parsed) return {};
  const KeyCode c = *parsed;
  const std::string code = keyCodeText(c);  // upper case, as the rules compare it
  auto t = [&](const char* key) { return ctx.text(key); };

  if (code == "00000000") return t("Str277");
  if (code == "01010000") return t("Str210");
  if (code == "01020000") return t("Str211");
  // Codes starting 01 with any other second byte fall through to the later rules.
  if (c[0] == 0x01) {
    if (c[1] == 0x04) return t("Str212");
    if (c[1] == 0x08) return t("Str213");
    if (c[1] == 0x10) return t("Str214");
  }
  if (c[0] == 0x05) return t("Str260");
  if (code == "0E000000") return t("Str261");
  if (code == "08000000") return t("Str262");
  if (code == "08010000") return t("Str263");
  if (code == "0C000000") return t("Str264");
  if (code == "100710FF" || code == "107000FF") return t("Str265");
  if (c[0] == 0x09) {
    if (c[1] == 0x00) return t("Str221");
    if (c[1] == 0x01) return t("Str222");
    if (c[1] == 0x02) return t("Str223");
  }
  // A fire code takes its name from the fire key (1..3) with the same count and interval, and the
  // code's continuous bit is copied into that key. If no key matches, the result is empty.
  if (c[0] == 0x06) {
    const int count = (c[1] & 0x0F) + 1;
    const int interval = c[2] * 256 + c[3];
    for (int n = 1; n <= 3; ++n) {
      const FireKeySetting f = ctx.fireKey(n);
      if (f.count == count && f.interval == interval) {
        ctx.setFireContinuous(n, (c[1] & 0x80) != 0);
        return t(n == 1 ? "Str231" : n == 2 ? "Str232" : "Str233");
      }
    }
    return {};
  }
  if (code == "04010000") return t("Str241");
  if (code == "04020000") return t("Str242");
  if (code == "04030000") return t("Str243");
  // The whole-code table is searched only for codes not starting 07. Desktop ("02080700") is
  // matched here first, so it shows its language name rather than "Win+D" from the keyboard rule
  // below.
  if (c[0] != 0x07) {
    for (const auto& w : kWholeCodeNames)
      if (code == w.code) return t(w.key);
  } else {
    if (c[1] == 0x00) return t("Str254");
    // Masking with 0x87 drops the three option bits. For example, 0xD1 gives p = 1 (Profile 2); a
    // byte without bit 7, or with low bits 3 or more, gives empty text.
    const int p = (c[1] & 0x87) - 0x80;
    if (p < 0 || p > 2) return {};
    // The colour nibble is copied into the profile's colour choice: 0..9 as they are and 15 as
    // choice 10. Other nibbles leave the choice unchanged.
    const int nibble = c[2] >> 4;
    if (nibble <= 9)
      ctx.setProfileColourChoice(p + 1, nibble);
    else if (nibble == 15)
      ctx.setProfileColourChoice(p + 1, 10);
    return t(p == 0 ? "Str251" : p == 1 ? "Str252" : "Str253");
  }
  // Builds "Ctrl+Shift+A"-style names from the modifier bits of byte 1 and the usages in bytes 2
  // and 3. When no part has a name, the result is Str205.
  if (c[0] == 0x02) {
    std::string name;
    auto add = [&](std::string_view part) {
      if (part.empty()) return;  // a usage without a name adds no part
      if (!name.empty()) name += "+";
      name += part;
    };
    if (c[1] & 0x01) add("Ctrl");
    if (c[1] & 0x02) add("Shift");
    if (c[1] & 0x04) add("Alt");
    if (c[1] & 0x08) add("Win");
    if (c[2] != 0) add(keyboardUsageName(c[2]));
    if (c[3] != 0) add(keyboardUsageName(c[3]));
    return name.empty() ? t("Str205") : name;
  }
  if (c[0] == 0x0B) {
    const std::string_view prefix = std::string_view(code).substr(0, 6);
    // When custom gun codes are set, they alone decide the name, and the preset table is not
    // consulted. If several custom codes share the prefix, the last one wins. A custom code is
    // upper-cased before the comparison.
    if (const std::array<std::string, 10>* custom = ctx.customGunCodes()) {
      std::string name;
      for (std::size_t i = 0; i < custom->size(); ++i) {
        const std::string& g = (*custom)[i];
        if (g.size() >= 6) {
          std::string upper = g.substr(0, 6);
          for (char& ch : upper)
            if (ch >= 'a' && ch <= 'f') ch = static_cast<char>(ch - 'a' + 'A');
          if (upper == prefix) name = "Fire Macro" + std::to_string(i + 1);
        }
      }
      return name;
    }
    for (const auto& p : kPresetPrefixes)
      if (prefix == p.prefix) return t(p.key);
    return {};
  }
  // Bytes 1 and 2 form the macro address. For example, 10 01 20 00 asks for the macro at 0x0120.
  if (c[0] == 0x10) return ctx.macroNameAt(static_cast<std::uint16_t>(c[1] * 256 + c[2]));
  return {};
}

// A name is of a kind when it equals that kind's language text, so this recognises only names that
// KeyCodeToName produced in the current language. An empty name matches no kind.
bool isKeyOfKind(std::string_view name, KeyKind kind, const KeyNamingContext& ctx) {
  if (name.empty()) return false;
  static constexpr const char* kKeys[] = {"Str212", "Str213", "Str214", "Str221", "Str222",
                                          "Str223", "Str231", "Str232", "Str233", "Str251",
                                          "Str252", "Str253", "Str260"};
  // kKeys is indexed by the KeyKind value, so its order must match the order of the enumerators
  // before FireMacro.
  if (kind != KeyKind::FireMacro) return name == ctx.text(kKeys[static_cast<int>(kind)]);
  constexpr std::string_view kFireMacro = "Fire Macro";
  // Fire macros match "Fire Macro1" through "Fire Macro10", the names custom gun codes get, or any
  // preset name Str600..Str606.
  if (name.substr(0, kFireMacro.size()) == kFireMacro) {
    const std::string_view n = name.substr(kFireMacro.size());
    for (int i = 1; i <= 10; ++i)
      if (n == std::to_string(i)) return true;
  }
  for (int k = 600; k <= 606; ++k)
    if (name == ctx.text("Str" + std::to_string(k))) return true;
  return false;
}

}  // namespace quill
