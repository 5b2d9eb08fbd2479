#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/hex_text.hpp"
#include "fire/fire_source.hpp"
#include "image/storage_kind.hpp"

namespace quill {

/// A key function code: the four bytes a button or a combo slot holds. Byte 0 is the kind,
/// bytes 1 to 3 its parameters. Inside the editor it travels as eight upper-case hex digits,
/// byte 0 first ("01010000").
using KeyCode = std::array<std::uint8_t, 4>;

/// Eight hex digits (either case) to the four bytes; nothing for any other text.
std::optional<KeyCode> parseKeyCode(std::string_view text);
/// The four bytes as eight upper-case hex digits.
std::string keyCodeText(const KeyCode& code);
/// The first four bytes of `bytes` as eight upper-case hex digits; empty when fewer are given.
std::string keyCodeText(std::span<const std::uint8_t> bytes);

/// Picker item numbers of the fixed vocabulary.
namespace item {
inline constexpr int Left = 900, Right = 901, Middle = 902, Backward = 903, Forward = 904;
inline constexpr int Aim = 1000, LedMode = 1001, LedSwitch = 1002, ButtonEffect = 1003,
                     ReportRate = 1004, FireMacroKey = 1005, FireMacroOff = 1006, KeyOff = 1007;
inline constexpr int CpiLoop = 2000, CpiUp = 2001, CpiDown = 2002;
inline constexpr int Fire1 = 2100, Fire2 = 2101, Fire3 = 2102;
inline constexpr int PowerDown = 2200, Sleep = 2201, WakeUp = 2202;
inline constexpr int Profile1 = 2300, Profile2 = 2301, Profile3 = 2302, ProfileLoop = 2303;
inline constexpr int AdjustXYFn = 2400, AdjustXYSwitch = 2401;
inline constexpr int PlayPause = 1100, Stop = 1101, PreviousTrack = 1102, NextTrack = 1103,
                     VolumeUp = 1104, VolumeDown = 1105, Mute = 1106;
inline constexpr int WwwHome = 1200, WwwSearch = 1201, WwwBack = 1202, WwwForward = 1203,
                     WwwStop = 1204, WwwRefresh = 1205, WwwFavorites = 1206;
inline constexpr int Computer = 1300, Calculator = 1301, EMail = 1302, Desktop = 1303;
}  // namespace item

/// One fixed picker item: its number, its row control, the language key of its name, and its
/// code where the code is fixed (empty where the editor's state completes it).
struct PickerItem {
  int number;
  const char* row;
  const char* nameKey;
  const char* fixedCode;
};

/// Every fixed picker item, in the order of the item table.
std::span<const PickerItem> pickerItems();
/// The item with that number; null when there is none.
const PickerItem* findPickerItem(int number);

/// Name of a HID keyboard usage as key combinations and device macros show it; empty when the
/// usage has no name.
std::string_view keyboardUsageName(std::uint8_t usage);

/// Button kinds whose last code byte is a combo-enable byte, in the order of their selectors
/// `cb_MidCom`, `cb_BackCom`, `cb_ForwardCom`, `cb_CPICom`, `cb_CPIICom`, `cb_CPIDCom`,
/// `cb_GunCom`.
enum class ComboKind { Middle, Backward, Forward, CpiLoop, CpiUp, CpiDown, FireMacro };
inline constexpr int kComboKindCount = 7;

/// The profile-switch settings of the engineer page that profile-switch codes carry.
struct ProfileSwitchSettings {
  /// `cb_Profile1Color` ... `cb_Profile3Color`: 0..9 for colours 1..10, 10 the specified colour.
  std::array<int, 3> colourChoice{};
  /// The LED type selector stands on its second choice (Sync LED, which has no profile colours).
  bool syncLed = false;
  bool returnToZero = true;  ///< `cb_RTZ`
  bool adjustXY = false;     ///< `cb_AXY`
  bool changeColour = true;  ///< `cb_CC`
  int offset = 0x18;         ///< `edt_OffSet`, 0..255
};

/// Colour code of a profile colour choice: 0x00 ... 0x90 for choices 0..9, 0xF0 for any other.
std::uint8_t profileColourCode(int choice);
/// Byte 1 of a profile-switch code of profile `p` (0..2) with the three switches.
std::uint8_t profileSwitchByte(int p, const ProfileSwitchSettings& s);

/// The editor state `ItemToKeyCode` reads, as it stands at the moment of the call.
struct ItemCodeInputs {
  /// Combo-enable byte of each kind (`ComboKind` order).
  std::array<std::uint8_t, kComboKindCount> comboEnable{};
  /// AIM CPI value position shown on the tracking page, 1..12.
  int aimPosition = 1;
  /// Storage kind of the attached mouse; none while no mouse is open.
  std::optional<StorageKind> storageKind;
  std::array<FireKeySetting, 3> fireKeys{};
  ProfileSwitchSettings profiles;
  /// The picker was opened from an engineer-page combo slot.
  bool fromComboSlot = false;
};

/// The code of a picker item; "00000000" for item 0, empty for a number outside the table.
std::string ItemToKeyCode(int item, const ItemCodeInputs& in);

/// What naming a code reads from the rest of the editor, and the two controls it sets.
class KeyNamingContext {
 public:
  virtual ~KeyNamingContext() = default;
  /// A text of the current language by key ("Str210"); empty when missing.
  virtual std::string text(std::string_view key) const = 0;
  /// Fire key n (1..3) as its settings stand.
  virtual FireKeySetting fireKey(int n) const = 0;
  /// Sets the continuous-fire box of fire key n (`cb_Fire1Continue` ...), unless the user is
  /// changing that box at this moment.
  virtual void setFireContinuous(int n, bool on) = 0;
  /// Sets the colour selector of profile p (1..3, `cb_Profile1Color` ...) to choice 0..10.
  virtual void setProfileColourChoice(int p, int choice) = 0;
  /// The ten custom gun codes (eight hex digits each, empty or zero where unused) when the
  /// custom list is in use; null when it is not.
  virtual const std::array<std::string, 10>* customGunCodes() const = 0;
  /// Name of the device macro whose byte code starts at `address`, as the macro picker lists
  /// it; empty when no macro starts there.
  virtual std::string macroNameAt(std::uint16_t address) const = 0;
};

/// The name a code shows in the current language; empty when the code has no name. Naming a
/// fire-key or profile-switch code also sets the control the context names.
std::string KeyCodeToName(std::string_view code, KeyNamingContext& context);

/// Kinds of keys that the editor finds by name in the three profiles.
enum class KeyKind {
  Middle,
  Backward,
  Forward,
  CpiLoop,
  CpiUp,
  CpiDown,
  Fire1,
  Fire2,
  Fire3,
  Profile1,
  Profile2,
  Profile3,
  Aim,
  FireMacro,  ///< a fire macro ("Fire Macro1" ... "Fire Macro10") or a fire preset (Str600-606)
};

/// Whether `name` is the name of a key of that kind in the current language. Empty names never
/// match.
bool isKeyOfKind(std::string_view name, KeyKind kind, const KeyNamingContext& context);

}  // namespace quill
