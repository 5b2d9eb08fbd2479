#include "buttons/key_table.hpp"

#include "base/text.hpp"

#include <array>
#include <cctype>
#include <string>

namespace quill {

namespace {

struct KeyRow {
  const char* name;
  int vk;  ///< 0 for the two indices without a key
  std::uint8_t usage;
};

// clang-format off
constexpr KeyRow kRows[kKeyIndexCount] = {
    {"None", 0, 0}, {"Demo", 0, 0}, {"255", 0xFF, 0},
    {"Backspace", 0x08, 0x2A}, {"Tab", 0x09, 0x2B}, {"Clear", 0x0C, 0x9C}, {"Enter", 0x0D, 0x28},
    {"Shift", 0x10, 0xE1}, {"Ctrl", 0x11, 0xE0}, {"Alt", 0x12, 0xE2},
    {"Pause", 0x13, 0x48}, {"Caps Lock", 0x14, 0x39}, {"Esc", 0x1B, 0x29},
    {"Space bar", 0x20, 0x2C}, {"Page Up", 0x21, 0x4B}, {"Page Down", 0x22, 0x4E},
    {"End", 0x23, 0x4D}, {"Home", 0x24, 0x4A}, {"Left Arrow", 0x25, 0x50},
    {"Up Arrow", 0x26, 0x52}, {"Right Arrow", 0x27, 0x4F}, {"Down Arrow", 0x28, 0x51},
    {"Select", 0x29, 0x77}, {"Print Screen", 0x2C, 0x46}, {"Insert", 0x2D, 0x49},
    {"Delete", 0x2E, 0x4C}, {"Help", 0x2F, 0x75},
    {"Left Windows", 0x5B, 0xE3}, {"Right Windows", 0x5C, 0xE7}, {"Applications", 0x5D, 0x65},
    {"0 (numeric pad)", 0x60, 0x62}, {"1 (numeric pad)", 0x61, 0x59},
    {"2 (numeric pad)", 0x62, 0x5A}, {"3 (numeric pad)", 0x63, 0x5B},
    {"4 (numeric pad)", 0x64, 0x5C}, {"5 (numeric pad)", 0x65, 0x5D},
    {"6 (numeric pad)", 0x66, 0x5E}, {"7 (numeric pad)", 0x67, 0x5F},
    {"8 (numeric pad)", 0x68, 0x60}, {"9 (numeric pad)", 0x69, 0x61},
    {"Multiply (numeric pad)", 0x6A, 0x55}, {"Add (numeric pad)", 0x6B, 0x57},
    {"Separator (numeric pad)", 0x6C, 0x58}, {"Subtract (numeric pad)", 0x6D, 0x56},
    {"Decimal (numeric pad)", 0x6E, 0x63}, {"Divide (numeric pad)", 0x6F, 0x54},
    {"F1", 0x70, 0x3A}, {"F2", 0x71, 0x3B}, {"F3", 0x72, 0x3C}, {"F4", 0x73, 0x3D},
    {"F5", 0x74, 0x3E}, {"F6", 0x75, 0x3F}, {"F7", 0x76, 0x40}, {"F8", 0x77, 0x41},
    {"F9", 0x78, 0x42}, {"F10", 0x79, 0x43}, {"F11", 0x7A, 0x44}, {"F12", 0x7B, 0x45},
    {"F13", 0x7C, 0x68}, {"F14", 0x7D, 0x69}, {"F15", 0x7E, 0x6A}, {"F16", 0x7F, 0x6B},
    {"F17", 0x80, 0x6C}, {"F18", 0x81, 0x6D}, {"F19", 0x82, 0x6E}, {"F20", 0x83, 0x6F},
    {"F21", 0x84, 0x70}, {"F22", 0x85, 0x71}, {"F23", 0x86, 0x72}, {"F24", 0x87, 0x73},
    {"Num Lock", 0x90, 0x53}, {"Scroll Lock", 0x91, 0x47},
    {"Left Shift", 0xA0, 0xE1}, {"Right Shift", 0xA1, 0xE5}, {"Left Ctrl", 0xA2, 0xE0},
    {"Right Ctrl", 0xA3, 0xE4}, {"Left Alt", 0xA4, 0xE2}, {"Right Alt", 0xA5, 0xE6},
    {"A", 0x41, 0x04}, {"B", 0x42, 0x05}, {"C", 0x43, 0x06}, {"D", 0x44, 0x07},
    {"E", 0x45, 0x08}, {"F", 0x46, 0x09}, {"G", 0x47, 0x0A}, {"H", 0x48, 0x0B},
    {"I", 0x49, 0x0C}, {"J", 0x4A, 0x0D}, {"K", 0x4B, 0x0E}, {"L", 0x4C, 0x0F},
    {"M", 0x4D, 0x10}, {"N", 0x4E, 0x11}, {"O", 0x4F, 0x12}, {"P", 0x50, 0x13},
    {"Q", 0x51, 0x14}, {"R", 0x52, 0x15}, {"S", 0x53, 0x16}, {"T", 0x54, 0x17},
    {"U", 0x55, 0x18}, {"V", 0x56, 0x19}, {"W", 0x57, 0x1A}, {"X", 0x58, 0x1B},
    {"Y", 0x59, 0x1C}, {"Z", 0x5A, 0x1D},
    {"0", 0x30, 0x27}, {"1", 0x31, 0x1E}, {"2", 0x32, 0x1F}, {"3", 0x33, 0x20},
    {"4", 0x34, 0x21}, {"5", 0x35, 0x22}, {"6", 0x36, 0x23}, {"7", 0x37, 0x24},
    {"8", 0x38, 0x25}, {"9", 0x39, 0x26},
    {"OEM_1", 0xBA, 0x33}, {"OEM_2", 0xBF, 0x38}, {"OEM_3", 0xC0, 0x35}, {"OEM_4", 0xDB, 0x2F},
    {"OEM_5", 0xDC, 0x31}, {"OEM_6", 0xDD, 0x30}, {"OEM_7", 0xDE, 0x34}, {"OEM_8", 0xDF, 0},
    {"OEM_Plus", 0xBB, 0x2E}, {"OEM_Comma", 0xBC, 0x36}, {"OEM_Minus", 0xBD, 0x2D},
    {"OEM_Period", 0xBE, 0x37},
    {"Browser_Back", 0xA6, 0xCA}, {"Browser_Forward", 0xA7, 0xCB},
    {"Browser_Refresh", 0xA8, 0xCD}, {"Browser_Stop", 0xA9, 0xCC},
    {"Browser_Search", 0xAA, 0xC8}, {"Browser_Favorites", 0xAB, 0xCE},
    {"Browser_Home", 0xAC, 0xC9},
    {"Volume_Mute", 0xAD, 0xC4}, {"Volume_Down", 0xAE, 0xC6}, {"Volume_Up", 0xAF, 0xC5},
    {"Media_Next_Track", 0xB0, 0xC0}, {"Media_Prev_Track", 0xB1, 0xC1},
    {"Media_Stop", 0xB2, 0xC2}, {"Media_Play_Pause", 0xB3, 0xC3},
    {"Launch_Mail", 0xB4, 0xC7}, {"Launch_Media_Select", 0xB5, 0xD1},
    {"Launch_App1", 0xB6, 0}, {"Launch_App2", 0xB7, 0},
};
// clang-format on

/// Index of every virtual-key code 0..255, built once from the rows.
const std::array<std::uint8_t, 256>& indexByVk() {
  static const std::array<std::uint8_t, 256> table = [] {
    std::array<std::uint8_t, 256> t{};
    for (int i = 0; i < kKeyIndexCount; ++i)
      if (kRows[i].vk != 0 && t[static_cast<std::size_t>(kRows[i].vk)] == 0)
        t[static_cast<std::size_t>(kRows[i].vk)] = static_cast<std::uint8_t>(i);
    return t;
  }();
  return table;
}

// Qt::Key values used below (Qt's own numbers; the core includes no toolkit header).
namespace qt {
constexpr int Space = 0x20, Exclam = 0x21, QuoteDbl = 0x22, NumberSign = 0x23, Dollar = 0x24,
              Percent = 0x25, Ampersand = 0x26, Apostrophe = 0x27, ParenLeft = 0x28,
              ParenRight = 0x29, Asterisk = 0x2a, Plus = 0x2b, Comma = 0x2c, Minus = 0x2d,
              Period = 0x2e, Slash = 0x2f, Digit0 = 0x30, Digit9 = 0x39, Colon = 0x3a,
              Semicolon = 0x3b, Less = 0x3c, Equal = 0x3d, Greater = 0x3e, Question = 0x3f,
              At = 0x40, A = 0x41, Z = 0x5a, BracketLeft = 0x5b, Backslash = 0x5c,
              BracketRight = 0x5d, AsciiCircum = 0x5e, Underscore = 0x5f, QuoteLeft = 0x60,
              BraceLeft = 0x7b, Bar = 0x7c, BraceRight = 0x7d, AsciiTilde = 0x7e;
constexpr int Escape = 0x01000000, Tab = 0x01000001, Backtab = 0x01000002, Backspace = 0x01000003,
              Return = 0x01000004, Enter = 0x01000005, Insert = 0x01000006, Delete = 0x01000007,
              Pause = 0x01000008, Print = 0x01000009, SysReq = 0x0100000a, Clear = 0x0100000b,
              Home = 0x01000010, End = 0x01000011, Left = 0x01000012, Up = 0x01000013,
              Right = 0x01000014, Down = 0x01000015, PageUp = 0x01000016, PageDown = 0x01000017,
              Shift = 0x01000020, Control = 0x01000021, Meta = 0x01000022, Alt = 0x01000023,
              CapsLock = 0x01000024, NumLock = 0x01000025, ScrollLock = 0x01000026, F1 = 0x01000030,
              F24 = 0x01000047, Super_L = 0x01000053, Super_R = 0x01000054, Menu = 0x01000055,
              Help = 0x01000058, AltGr = 0x01001103, Back = 0x01000061, Forward = 0x01000062,
              Stop = 0x01000063, Refresh = 0x01000064, VolumeDown = 0x01000070,
              VolumeMute = 0x01000071, VolumeUp = 0x01000072, MediaPlay = 0x01000080,
              MediaStop = 0x01000081, MediaPrevious = 0x01000082, MediaNext = 0x01000083,
              MediaPause = 0x01000085, MediaTogglePlayPause = 0x01000086, HomePage = 0x01000090,
              Favorites = 0x01000091, Search = 0x01000092, LaunchMail = 0x010000a0,
              LaunchMedia = 0x010000a1, Launch0 = 0x010000a2, Launch1 = 0x010000a3,
              Select = 0x01010000;
}  // namespace qt

/// Keys whose code does not depend on the numeric-pad flag.
constexpr struct {
  int qt;
  int vk;
} kFixed[] = {
    {qt::Escape, 0x1B},
    {qt::Tab, 0x09},
    {qt::Backtab, 0x09},
    {qt::Backspace, 0x08},
    {qt::Return, 0x0D},
    {qt::Enter, 0x0D},
    {qt::Insert, 0x2D},
    {qt::Delete, 0x2E},
    {qt::Pause, 0x13},
    {qt::Print, 0x2C},
    {qt::SysReq, 0x2C},
    {qt::Clear, 0x0C},
    {qt::Home, 0x24},
    {qt::End, 0x23},
    {qt::Left, 0x25},
    {qt::Up, 0x26},
    {qt::Right, 0x27},
    {qt::Down, 0x28},
    {qt::PageUp, 0x21},
    {qt::PageDown, 0x22},
    {qt::Shift, 0x10},
    {qt::Control, 0x11},
    {qt::Alt, 0x12},
    {qt::AltGr, 0xA5},
    {qt::Meta, 0x5B},
    {qt::Super_L, 0x5B},
    {qt::Super_R, 0x5C},
    {qt::Menu, 0x5D},
    {qt::CapsLock, 0x14},
    {qt::NumLock, 0x90},
    {qt::ScrollLock, 0x91},
    {qt::Help, 0x2F},
    {qt::Select, 0x29},
    {qt::Space, 0x20},
    {qt::Back, 0xA6},
    {qt::Forward, 0xA7},
    {qt::Refresh, 0xA8},
    {qt::Stop, 0xA9},
    {qt::Search, 0xAA},
    {qt::Favorites, 0xAB},
    {qt::HomePage, 0xAC},
    {qt::VolumeMute, 0xAD},
    {qt::VolumeDown, 0xAE},
    {qt::VolumeUp, 0xAF},
    {qt::MediaNext, 0xB0},
    {qt::MediaPrevious, 0xB1},
    {qt::MediaStop, 0xB2},
    {qt::MediaTogglePlayPause, 0xB3},
    {qt::MediaPlay, 0xB3},
    {qt::MediaPause, 0xB3},
    {qt::LaunchMail, 0xB4},
    {qt::LaunchMedia, 0xB5},
    {qt::Launch0, 0xB6},
    {qt::Launch1, 0xB7},
    // The US layout's symbol keys, unshifted and shifted.
    {qt::Semicolon, 0xBA},
    {qt::Colon, 0xBA},
    {qt::Equal, 0xBB},
    {qt::Plus, 0xBB},
    {qt::Comma, 0xBC},
    {qt::Less, 0xBC},
    {qt::Minus, 0xBD},
    {qt::Underscore, 0xBD},
    {qt::Period, 0xBE},
    {qt::Greater, 0xBE},
    {qt::Slash, 0xBF},
    {qt::Question, 0xBF},
    {qt::QuoteLeft, 0xC0},
    {qt::AsciiTilde, 0xC0},
    {qt::BracketLeft, 0xDB},
    {qt::BraceLeft, 0xDB},
    {qt::Backslash, 0xDC},
    {qt::Bar, 0xDC},
    {qt::BracketRight, 0xDD},
    {qt::BraceRight, 0xDD},
    {qt::Apostrophe, 0xDE},
    {qt::QuoteDbl, 0xDE},
    // Shifted digits give the digit key.
    {qt::Exclam, 0x31},
    {qt::At, 0x32},
    {qt::NumberSign, 0x33},
    {qt::Dollar, 0x34},
    {qt::Percent, 0x35},
    {qt::AsciiCircum, 0x36},
    {qt::Ampersand, 0x37},
    {qt::Asterisk, 0x38},
    {qt::ParenLeft, 0x39},
    {qt::ParenRight, 0x30},
};

/// Numeric-pad keys: with Num Lock on they are digits and operators; with it off the pad sends
/// the navigation keys, which keep their ordinary codes.
constexpr struct {
  int qt;
  int vk;
} kKeypad[] = {
    {qt::Asterisk, 0x6A}, {qt::Plus, 0x6B},  {qt::Minus, 0x6D},
    {qt::Period, 0x6E},   {qt::Comma, 0x6E}, {qt::Slash, 0x6F},
};

}  // namespace

int keyIndexOfVirtualKey(int vk) {
  if (vk < 0 || vk > 255) return 0;
  return indexByVk()[static_cast<std::size_t>(vk)];
}

std::string_view keyIndexName(int index) {
  if (index < 0 || index >= kKeyIndexCount) return {};
  return kRows[index].name;
}

std::uint8_t keyIndexUsage(int index) {
  if (index < 0 || index >= kKeyIndexCount) return 0;
  return kRows[index].usage;
}

int virtualKeyOfIndex(int index) {
  if (index < 0 || index >= kKeyIndexCount) return 0;
  return kRows[index].vk;
}

int keyIndexByName(std::string_view name) {
  for (int i = 0; i < kKeyIndexCount; ++i) {
    if (equalNoCase(kRows[i].name, name)) return i;
  }
  return -1;
}

int virtualKeyFromQtKey(int key, std::uint32_t modifiers) {
  if ((modifiers & qtmod::Keypad) != 0) {
    if (key >= qt::Digit0 && key <= qt::Digit9) return 0x60 + (key - qt::Digit0);
    for (const auto& k : kKeypad)
      if (k.qt == key) return k.vk;
  }
  if (key >= qt::Digit0 && key <= qt::Digit9) return key;  // '0'..'9' are their own codes
  if (key >= qt::A && key <= qt::Z) return key;            // so are 'A'..'Z'
  if (key >= 'a' && key <= 'z') return key - 'a' + 'A';
  if (key >= qt::F1 && key <= qt::F24) return 0x70 + (key - qt::F1);
  for (const auto& k : kFixed)
    if (k.qt == key) return k.vk;
  return 0;
}

}  // namespace quill
