// The combination switches: which buttons trigger a combo slot's action, through the last byte
// of their codes (the combo-enable byte) and the actions of combo slots 2 and 4.
#include <algorithm>

#include "buttons/button_map.hpp"

namespace quill {

namespace {

// Holds the same code as the LED Mode picker item ("0E000000"); combo slot 2 gets it while the
// LED-mode switch is on.
constexpr KeyCode kLedModeAction{0x0E, 0x00, 0x00, 0x00};
// Holds the same bytes as the Key Off item; a slot that no switch uses is cleared to this.
constexpr KeyCode kNoAction{0x00, 0x00, 0x00, 0x00};

/// First three bytes of the codes each kind is rewritten with (the fire macros keep theirs).
constexpr std::array<std::array<std::uint8_t, 3>, kComboKindCount> kKindPrefix{{
    {0x01, 0x04, 0x00},
    {0x01, 0x08, 0x00},
    {0x01, 0x10, 0x00},
    {0x09, 0x00, 0x00},
    {0x09, 0x01, 0x00},
    {0x09, 0x02, 0x00},
    {0x00, 0x00, 0x00},
}};

// Maps a combo kind to the key kind whose buttons carry its enable byte. FireMacro leaves the
// switch and takes the return after it.
constexpr KeyKind kindOf(ComboKind c) {
  switch (c) {
    case ComboKind::Middle:
      return KeyKind::Middle;
    case ComboKind::Backward:
      return KeyKind::Backward;
    case ComboKind::Forward:
      return KeyKind::Forward;
    case ComboKind::CpiLoop:
      return KeyKind::CpiLoop;
    case ComboKind::CpiUp:
      return KeyKind::CpiUp;
    case ComboKind::CpiDown:
      return KeyKind::CpiDown;
    case ComboKind::FireMacro:
      break;
  }
  return KeyKind::FireMacro;
}

/// The button a switch of the user page needs in the shown profile.
constexpr KeyKind kSwitchNeeds[8] = {KeyKind::Backward, KeyKind::Middle,   KeyKind::CpiLoop,
                                     KeyKind::CpiUp,    KeyKind::CpiDown,  KeyKind::Backward,
                                     KeyKind::Forward,  KeyKind::FireMacro};

/// Selector choice of a combo-enable value; 0 ("0x00") for a value the selectors do not offer.
int choiceOf(std::uint8_t value) {
  // Takes the index of the value in the selector list. For example, 0x08 gives choice 4, and 0x03,
  // which the list does not hold, gives 0.
  const auto& v = ButtonMap::kComboEnableValues;
  const auto it = std::find(v.begin(), v.end(), value);
  return it == v.end() ? 0 : static_cast<int>(it - v.begin());
}

}  // namespace

// 0xD1 is what profileSwitchByte gives for profile index 1 with returnToZero and changeColour set
// (0x80 + 1 + 0x40 + 0x10). 0xF0 is the colour code of choice 10. The offset is cast to one byte,
// so it must stay in 0..255.
KeyCode ButtonMap::gameModeAction() const {
  // Switch to Game Mode, back to the centre, in the specified colour.
  return {0x07, 0xD1, 0xF0, static_cast<std::uint8_t>(profileSwitch.offset)};
}

// Slot n (1..9) occupies four bytes of the vendor section, starting at kComboKeys + 4(n - 1). For
// example, slot 4 starts 12 bytes in.
void ButtonMap::setSlot(int slot, const KeyCode& code) {
  const std::size_t at = vendor::kComboKeys + 4 * static_cast<std::size_t>(slot - 1);
  std::copy(code.begin(), code.end(), ctx_.image.VendorSection.begin() + static_cast<long>(at));
  // Naming a profile-switch action would move a profile's colour selector; the slot's caption
  // must not change the colours the user chose.
  const std::array<int, 3> colours = profileSwitch.colourChoice;
  btn_ComboKey[static_cast<std::size_t>(slot - 1)] = KeyCodeToName(keyCodeText(code));
  profileSwitch.colourChoice = colours;
}

// Keeps the byte that ItemToKeyCode reads and the selector's shown choice in step. Every path that
// changes an enable byte goes through here.
void ButtonMap::setComboEnable(ComboKind kind, std::uint8_t value) {
  comboEnable[static_cast<std::size_t>(kind)] = value;
  comboEnableChoice[static_cast<std::size_t>(kind)] = choiceOf(value);
}

// The fire-macro buttons share the enable byte of the active Game Mode method: 0x08 for methods
// 1..4 (middle and CPI buttons), 0x02 for 5..6 (backward and forward), and 0x00 when no method is
// chosen.
std::uint8_t ButtonMap::gunFireValue() const {
  if (cb_ChangeFireFun >= 1 && cb_ChangeFireFun <= 4) return 0x08;
  if (cb_ChangeFireFun == 5 || cb_ChangeFireFun == 6) return 0x02;
  return 0x00;
}

// `names` must come from profileNames taken before this rewrite, because the kinds are recognised
// by name, not by bytes. Each matching button gets its kind's prefix and `value` as byte 3; fire
// macros keep bytes 0..2. For example, a backward button at b = 4 with value 0x02 becomes 01 08 00
// 02 at section offset 16. An onlyProfile of 0 rewrites all three profiles.
void ButtonMap::setKindLastByte(const std::array<std::string, 36>& names, ComboKind kind,
                                std::uint8_t value, int onlyProfile) {
  const KeyKind k = kindOf(kind);
  for (int p = 1; p <= 3; ++p) {
    if (onlyProfile != 0 && p != onlyProfile) continue;
    auto& section = ctx_.image.profileSection(p - 1);
    for (std::size_t b = 0; b < 12; ++b) {
      if (!isKeyOfKind(names[12 * static_cast<std::size_t>(p - 1) + b], k)) continue;
      if (kind != ComboKind::FireMacro) {
        const auto& prefix = kKindPrefix[static_cast<std::size_t>(kind)];
        std::copy(prefix.begin(), prefix.end(), section.begin() + 4 * b);
      }
      section[4 * b + 3] = value;
    }
  }
}

// The vendor write runs first and its failure does not stop the profile save. Without a storage
// kind, saveProfiles is not called and the result counts as failed.
void ButtonMap::writeVendorAndProfiles() {
  bool ok = ctx_.live.writeVendorSection();
  ctx_.host.hideBusy();
  ok = ctx_.state.storageKind && ctx_.io.saveProfiles(*ctx_.state.storageKind, false) && ok;
  lastWriteOk_ = ok;
}

// Choices outside 0..6 are ignored. The names are read once, before any byte changes, and serve
// every kind below.
void ButtonMap::cb_ChangeFireFunChange(int x) {
  if (x < 0 || x > 6) return;
  HideAllMenu();
  cb_ChangeFireFun = x;
  const std::array<std::string, 36> names = profileNames();
  if (x >= 5 && cb_ChangeLEDModeFun == 1) cb_ChangeLEDModeFun = 0;  // both need slot 2
  // Slot 2 and the backward buttons stay with the LED-mode switch while it is on.
  const bool ledKeepsSlot2 = cb_ChangeLEDModeFun == 1;
  // Methods 1..4 put the Game Mode action in slot 4, and methods 5..6 put it in slot 2. For
  // example, x = 3 fills slot 4, gives the CPI-up buttons 0x08, and gives the middle, CPI-loop and
  // CPI-down buttons 0x00.
  if (x == 0) {
    if (!ledKeepsSlot2) setSlot(2, kNoAction);
    setSlot(4, kNoAction);
  } else if (x <= 4) {
    if (!ledKeepsSlot2) setSlot(2, kNoAction);
    setSlot(4, gameModeAction());
  } else {
    setSlot(2, gameModeAction());
    setSlot(4, kNoAction);
  }
  setComboEnable(ComboKind::Middle, x == 1 ? 0x08 : 0x00);
  setComboEnable(ComboKind::CpiLoop, x == 2 ? 0x08 : 0x00);
  setComboEnable(ComboKind::CpiUp, x == 3 ? 0x08 : 0x00);
  setComboEnable(ComboKind::CpiDown, x == 4 ? 0x08 : 0x00);
  setComboEnable(ComboKind::Backward, x == 5 || ledKeepsSlot2 ? 0x02 : 0x00);
  setComboEnable(ComboKind::Forward, x == 6 ? 0x02 : 0x00);
  setComboEnable(ComboKind::FireMacro, cb_IsGunFireMode ? gunFireValue() : 0x00);
  // Every kind is rewritten, not just the new one, so the buttons of the method switched away from
  // lose their enable byte.
  for (int k = 0; k < kComboKindCount; ++k)
    setKindLastByte(names, static_cast<ComboKind>(k), comboEnable[static_cast<std::size_t>(k)]);
  // Both sections are written because a slot in the vendor section may have changed along with the
  // profile bytes.
  if (writesAllowed()) writeVendorAndProfiles();
  changed();
}

// Choices other than 0 and 1 are ignored. Turning the switch on takes slot 2 and gives the
// backward buttons 0x02.
void ButtonMap::cb_ChangeLEDModeFunChange(int y) {
  if (y < 0 || y > 1) return;
  HideAllMenu();
  cb_ChangeLEDModeFun = y;
  const std::array<std::string, 36> names = profileNames();
  if (y == 1) {
    // Methods 5 and 6 also use slot 2, so turning the LED switch on resets the method to 0.
    if (cb_ChangeFireFun == 5 || cb_ChangeFireFun == 6) cb_ChangeFireFun = 0;
    setSlot(2, kLedModeAction);
    setComboEnable(ComboKind::Backward, 0x02);
    setKindLastByte(names, ComboKind::Backward, 0x02);
  } else if (cb_ChangeFireFun != 5 && cb_ChangeFireFun != 6) {
    // With a right-button Game Mode method slot 2 and the backward buttons are that method's.
    setSlot(2, kNoAction);
    setComboEnable(ComboKind::Backward, 0x00);
    setKindLastByte(names, ComboKind::Backward, 0x00);
  }
  if (writesAllowed()) writeVendorAndProfiles();
  changed();
}

// switch8Changing_ is set only around the flip in RefreshComboKey8; while it is set, this handler
// does nothing. When checked, the value follows the current method through gunFireValue.
void ButtonMap::cb_IsGunFireModeClick(bool checked) {
  if (switch8Changing_) return;
  HideAllMenu();
  cb_IsGunFireMode = checked;
  const std::uint8_t value = checked ? gunFireValue() : 0x00;
  setComboEnable(ComboKind::FireMacro, value);
  setKindLastByte(profileNames(), ComboKind::FireMacro, value);
  if (writesAllowed()) writeVendorAndProfiles();
  changed();
}

// Flips the gun-fire flag with the guard raised, so cb_IsGunFireModeClick does not act on it too.
// Unlike the checkbox path, only profile 2's fire-macro buttons are rewritten.
void ButtonMap::RefreshComboKey8() {
  switch8Changing_ = true;
  cb_IsGunFireMode = !cb_IsGunFireMode;
  switch8Changing_ = false;
  const std::uint8_t value = cb_IsGunFireMode ? gunFireValue() : 0x00;
  setComboEnable(ComboKind::FireMacro, value);
  setKindLastByte(profileNames(), ComboKind::FireMacro, value, 2);
  if (writesAllowed()) writeVendorAndProfiles();
  changed();
}

// Choices outside the nine-entry value list are ignored. No slot changes here, so only the
// profiles are saved and the vendor section is left unwritten.
void ButtonMap::TLRefreshComboEn(ComboKind kind, int choice) {
  if (choice < 0 || choice >= static_cast<int>(kComboEnableValues.size())) return;
  HideAllMenu();
  setComboEnable(kind, kComboEnableValues[static_cast<std::size_t>(choice)]);
  const std::array<std::string, 36> names = profileNames();
  for (int k = 0; k < kComboKindCount; ++k)
    setKindLastByte(names, static_cast<ComboKind>(k), comboEnable[static_cast<std::size_t>(k)]);
  if (writesAllowed()) saveProfiles();
  changed();
}

// The mode is clamped to 1..3, so a mode outside that range checks profile 1 or 3.
bool ButtonMap::shownProfileHasKind(KeyKind kind) {
  const std::array<std::string, 36> names = profileNames();
  const std::size_t first = 12 * static_cast<std::size_t>(std::clamp(ctx_.state.mode, 1, 3) - 1);
  for (std::size_t k = 0; k < 12; ++k)
    if (isKeyOfKind(names[first + k], kind)) return true;
  return false;
}

// Switch 8 works only in mode 2. No switch does anything unless the shown profile has the button
// kind kSwitchNeeds lists for it. Switch 1 toggles the LED-mode switch and switch 8 toggles gun
// fire. Switches 2..7 select methods 1..6, and clicking the switch that is already on sets the
// method back to 0. For example, n = 4 toggles method 3 (CPI up).
void ButtonMap::IB_ComboKeyClick(int n) {
  if (n < 1 || n > 8) return;
  HideAllMenu();
  if (n == 8 && ctx_.state.mode != 2) return;
  if (!shownProfileHasKind(kSwitchNeeds[n - 1])) return;
  if (n == 1) {
    cb_ChangeLEDModeFunChange(cb_ChangeLEDModeFun == 1 ? 0 : 1);
  } else if (n <= 7) {
    const int x = n - 1;
    cb_ChangeFireFunChange(cb_ChangeFireFun == x ? 0 : x);
  } else {
    RefreshComboKey8();
  }
}

// Only one of switches 2..7 can show on at a time, since they all read the single method value.
// Any n outside 1..8 shows "CbS_D".
std::string ButtonMap::comboSwitchPicture(int n) const {
  bool on = false;
  if (n == 1)
    on = cb_ChangeLEDModeFun == 1;
  else if (n >= 2 && n <= 7)
    on = cb_ChangeFireFun == n - 1;
  else if (n == 8)
    on = cb_IsGunFireMode;
  return on ? "CbS_E" : "CbS_D";
}

// For example, switch 3 shows the text under key "Str702".
std::string ButtonMap::comboSwitchCaption(int n) const {
  if (n < 1 || n > 8) return {};
  return text("Str70" + std::to_string(n - 1));
}

// Switches 1..7 always show; any other n is hidden.
bool ButtonMap::comboSwitchVisible(int n) const {
  if (n == 8) return ctx_.state.mode == 2 && options_.GD_Enable && layoutValues_.ComboKey8_Enable;
  return n >= 1 && n <= 7;
}

// Rebuilds the enable bytes from the image alone. All bytes start at 0x00, and a kind turns on
// when any of its buttons, in any profile, ends in 0x08 (middle and CPI kinds) or 0x02 (backward
// and forward). The fire-macro byte takes the last byte of the last fire-macro button met,
// whatever its value.
void ButtonMap::RefreshFireFun() {
  for (int k = 0; k < kComboKindCount; ++k) setComboEnable(static_cast<ComboKind>(k), 0x00);
  const std::array<std::string, 36> names = profileNames();
  for (int p = 1; p <= 3; ++p) {
    const auto& section = ctx_.image.profileSection(p - 1);
    for (std::size_t b = 0; b < 12; ++b) {
      const std::string& name = names[12 * static_cast<std::size_t>(p - 1) + b];
      const std::uint8_t last = section[4 * b + 3];
      for (ComboKind c :
           {ComboKind::Middle, ComboKind::CpiLoop, ComboKind::CpiUp, ComboKind::CpiDown})
        if (last == 0x08 && isKeyOfKind(name, kindOf(c))) setComboEnable(c, 0x08);
      for (ComboKind c : {ComboKind::Backward, ComboKind::Forward})
        if (last == 0x02 && isKeyOfKind(name, kindOf(c))) setComboEnable(c, 0x02);
      if (isKeyOfKind(name, KeyKind::FireMacro)) setComboEnable(ComboKind::FireMacro, last);
    }
  }
}

// Rebuilds the switch states from the combo-slot captions and the profiles' last bytes, so
// btn_ComboKey must already show the image's slots. The Game Mode action is named as Profile 2
// ("Str252") by KeyCodeToName, which is why slots 2 and 4 are compared with that text. When
// several buttons match, the last one met sets the method.
void ButtonMap::TLRefreshFireFun() {
  cb_ChangeFireFun = 0;
  cb_ChangeLEDModeFun = 0;
  cb_IsGunFireMode = false;
  const std::string game = text("Str252");
  // An empty text would match an empty caption, so an empty Str252 counts as no Game Mode slot.
  const bool slot2Game = !game.empty() && btn_ComboKey[1] == game;
  const bool slot4Game = !game.empty() && btn_ComboKey[3] == game;
  const bool slot2Led = btn_ComboKey[1] == text("Str261") && !btn_ComboKey[1].empty();
  const std::array<std::string, 36> names = profileNames();
  for (int p = 1; p <= 3; ++p) {
    const auto& section = ctx_.image.profileSection(p - 1);
    for (std::size_t b = 0; b < 12; ++b) {
      const std::string& name = names[12 * static_cast<std::size_t>(p - 1) + b];
      const std::uint8_t last = section[4 * b + 3];
      if (last == 0x08 && slot4Game) {
        if (isKeyOfKind(name, KeyKind::Middle)) cb_ChangeFireFun = 1;
        if (isKeyOfKind(name, KeyKind::CpiLoop)) cb_ChangeFireFun = 2;
        if (isKeyOfKind(name, KeyKind::CpiUp)) cb_ChangeFireFun = 3;
        if (isKeyOfKind(name, KeyKind::CpiDown)) cb_ChangeFireFun = 4;
      }
      if (last == 0x02 && slot2Game) {
        if (isKeyOfKind(name, KeyKind::Backward)) cb_ChangeFireFun = 5;
        if (isKeyOfKind(name, KeyKind::Forward)) cb_ChangeFireFun = 6;
      }
      // The LED-mode switch shows on when its action and its backward buttons are there.
      if (last == 0x02 && slot2Led && isKeyOfKind(name, KeyKind::Backward)) cb_ChangeLEDModeFun = 1;
      // Gun fire shows on only when some Game Mode slot is set and a fire-macro button has a
      // nonzero last byte.
      if (last != 0 && (slot2Game || slot4Game) && isKeyOfKind(name, KeyKind::FireMacro))
        cb_IsGunFireMode = true;
    }
  }
}

}  // namespace quill
