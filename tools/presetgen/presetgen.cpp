// Makes the preset configuration images that ship inside the editor.
//
//   quill_presetgen <resources/presets folder>
//
// writes QUILL4410Data_Cfg1.bin ... Cfg3.bin (2048-byte EEPROM images) into the folder and
// flash/QUILL4410Data_Cfg1.bin ... Cfg3.bin (65536-byte Flash images) below it. Every image
// starts from the editor's own built-in defaults (the same builders and checksums the editor
// uses) and then takes the values written down in this file. Change a value here, run the tool,
// commit the new files; the image tests compare a fresh run with the committed files.

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/bits.hpp"
#include "image/config_image.hpp"
#include "image/presets.hpp"
#include "base/file_io.hpp"

using namespace quill;

namespace {

// --- key function codes
// ---------------------------------------------------------------------------

constexpr std::uint32_t kLeft = 0x01010000;
constexpr std::uint32_t kRight = 0x01020000;
constexpr std::uint32_t kMiddle = 0x01040000;
constexpr std::uint32_t kBackward = 0x01080000;
constexpr std::uint32_t kForward = 0x01100000;
constexpr std::uint32_t kCpiLoop = 0x09000000;
constexpr std::uint32_t kCpiUp = 0x09010000;
constexpr std::uint32_t kCpiDown = 0x09020000;
constexpr std::uint32_t kProfileLoop = 0x07000000;  // "KB Switch Loop"
constexpr std::uint32_t kDesktop = 0x02080700;      // Win + D
constexpr std::uint32_t kVolumeUp = 0x0300E900;
constexpr std::uint32_t kVolumeDown = 0x0300EA00;
constexpr std::uint32_t kWwwBack = 0x03022400;
constexpr std::uint32_t kWwwForward = 0x03022500;
constexpr std::uint32_t kOff = 0x00000000;

// Modifier bits of a keyboard combination.
constexpr std::uint8_t kCtrl = 0x01, kAlt = 0x04, kNoModifier = 0x00;

// HID keyboard usages.
constexpr std::uint8_t usageOfLetter(char c) {
  return static_cast<std::uint8_t>(0x04 + (c - 'A'));
}
constexpr std::uint8_t usageOfDigit(int d) {  // 1..9, 0
  return static_cast<std::uint8_t>(d == 0 ? 0x27 : 0x1E + (d - 1));
}
constexpr std::uint8_t kUsageEsc = 0x29, kUsageTab = 0x2B, kUsageF5 = 0x3E;
constexpr std::uint8_t kUsagePageUp = 0x4B, kUsagePageDown = 0x4E;

constexpr std::uint32_t keys(std::uint8_t modifiers, std::uint8_t key1, std::uint8_t key2 = 0) {
  return 0x02000000u | std::uint32_t{modifiers} << 16 | std::uint32_t{key1} << 8 | key2;
}
constexpr std::uint32_t ctrl(char letter) {
  return keys(kCtrl, usageOfLetter(letter));
}

// Position of a CPI value in the CPI value list (200 ... 6400); -1 for a value not in it.
constexpr int cpiPosition(int cpi) {
  for (int i = 0; i < 12; ++i) {
    if (kCpiValueList[i] == cpi) return i;
  }
  return -1;
}

// "AIM Key": the mouse tracks at this CPI while the button is held.
constexpr std::uint32_t aim(int cpi) {
  return 0x05000000u | static_cast<std::uint32_t>(cpiPosition(cpi)) << 16;
}

struct FireKey {
  int shots;       // 1..15
  int intervalMs;  // 1..4094
};

// A fire-key button code; it must carry the same shots and interval as the fire-key setting it
// stands for, or the editor will not recognise it as that fire key.
constexpr std::uint32_t fireKey(FireKey f, bool continuous) {
  return 0x06000000u | std::uint32_t(0x10 + (f.shots - 1) + (continuous ? 0x80 : 0)) << 16 |
         static_cast<std::uint32_t>(f.intervalMs);
}

// --- the presets, in readable form
// ------------------------------------------------------------------

// Button numbers follow the built-in default layout: 1 left, 2 rear side button, 3 top extra
// button, 4 right, 5 front side button, 6 second extra button, 7 wheel click, 8 CPI button behind
// the wheel, 9 third extra button; 10-12 are not fitted on the reference mouse and stay off.
// Button 1 stays "Left Key" in every mode and button 9 cycles the modes, so no mode strands the
// user.
using ButtonMap = std::array<std::uint32_t, kProfileButtonCount>;

enum class Effect : std::uint8_t {
  Off = 0,
  Random = 1,
  Sequence = 2,
  Fixed = 3,
  Blend = 4,
  CpiBreath = 5
};

struct Preset {
  const char* purpose;
  int reportRate;                // 125, 250, 500 or 1000 reports per second
  int cpiLevelsInUse;            // 1..8
  std::array<int, 8> cpiLevels;  // CPI of levels 1-8; levels past the count wait in reserve
  int currentLevel;              // 1..cpiLevelsInUse
  std::array<std::uint32_t, 8> cpiColours;  // RRGGBB of levels 1-8
  Effect effect;                            // the RGB lighting effect
  int activeMode;                           // 0 Office Mode, 1 Game Mode, 2 Third Mode
  int modeColour;                           // palette colour 1-10 of the active mode
  std::array<FireKey, 3> fireKeys;
  std::array<ButtonMap, 3> modes;  // Office Mode, Game Mode, Third Mode
};

constexpr std::array<std::uint32_t, 8> kRainbowCpiColours = {
    0x00FF00, 0xFFFF00, 0xFF8000, 0xFF0000, 0xFF0080, 0xFF00FF, 0x8000FF, 0x0000FF};

// Fire-key settings of the built-in defaults: 2 shots / 60 ms, 4 / 120 ms, 8 / 200 ms.
constexpr std::array<FireKey, 3> kDefaultFireKeys = {{{2, 60}, {4, 120}, {8, 200}}};

// Everyday office work: copy and paste under the thumb, browser back and forward on the side,
// a calm fixed light.
constexpr ButtonMap kOfficeMode = {kLeft,   kBackward, ctrl('C'),    kRight, kForward, ctrl('V'),
                                   kMiddle, kCpiLoop,  kProfileLoop, kOff,   kOff,     kOff};

constexpr Preset kOffice = {
    "Office: 4 levels 800-2400 CPI, 500 reports/s, fixed light; copy/paste, casual game and "
    "media modes",
    500,
    4,
    {800, 1200, 1600, 2400, 3200, 4800, 6400, 6400},
    2,
    kRainbowCpiColours,
    Effect::Fixed,
    0,
    5,  // blue
    kDefaultFireKeys,
    {{
        kOfficeMode,
        // Casual games: CPI up and down on the extra buttons.
        {kLeft, kBackward, kCpiUp, kRight, kForward, kCpiDown, kMiddle, kCpiLoop, kProfileLoop,
         kOff, kOff, kOff},
        // Reading and media: browser history on the side, volume on the extra buttons.
        {kLeft, kWwwBack, kVolumeUp, kRight, kWwwForward, kVolumeDown, kMiddle, kCpiLoop,
         kProfileLoop, kOff, kOff, kOff},
    }}};

// Shooters: rapid fire on the side buttons, a sniper AIM button, high report rate and all eight
// CPI levels with the CPI colours breathing.
constexpr std::array<FireKey, 3> kGamingFireKeys = {{
    {3, 60},   // fire key 1: three-round burst
    {5, 40},   // fire key 2: five quick shots
    {2, 100},  // fire key 3: double tap, repeated while held
}};

constexpr Preset kGaming = {
    "Gaming: 8 levels 400-6400 CPI, 1000 reports/s, CPI breathing; fire keys on the side "
    "buttons, AIM at 400 CPI, MMO hot-bar mode",
    1000,
    8,
    {400, 800, 1200, 1600, 2400, 3200, 4800, 6400},
    2,
    kRainbowCpiColours,
    Effect::CpiBreath,
    1,
    1,  // red
    kGamingFireKeys,
    {{
        kOfficeMode,
        {kLeft, fireKey(kGamingFireKeys[0], false), aim(400), kRight,
         fireKey(kGamingFireKeys[1], false), fireKey(kGamingFireKeys[2], true), kMiddle, kCpiLoop,
         kProfileLoop, kOff, kOff, kOff},
        // MMO hot bar: skills 1-4 on the side and extra buttons.
        {kLeft, keys(kNoModifier, usageOfDigit(1)), keys(kNoModifier, usageOfDigit(3)), kRight,
         keys(kNoModifier, usageOfDigit(2)), keys(kNoModifier, usageOfDigit(4)), kMiddle, kCpiLoop,
         kProfileLoop, kOff, kOff, kOff},
    }}};

// Drawing, photo and layout work: low CPI, lights off, undo/redo on the side, a 200-CPI AIM
// button for fine strokes; a navigation mode and a presentation mode.
constexpr Preset kPrecision = {
    "Precision: 4 levels 400-1000 CPI, 500 reports/s, lights off; undo/redo/save, 200 CPI "
    "fine-stroke button, navigation and presentation modes",
    500,
    4,
    {400, 600, 800, 1000, 1200, 1600, 2000, 2400},
    3,
    kRainbowCpiColours,
    Effect::Off,
    0,
    10,  // white
    kDefaultFireKeys,
    {{
        {kLeft, ctrl('Z'), aim(200), kRight, ctrl('Y'), ctrl('S'), kMiddle, kCpiLoop, kProfileLoop,
         kOff, kOff, kOff},
        // Navigation: history on the side, CPI up and down, window switching.
        {kLeft, kBackward, kCpiUp, kRight, kForward, kCpiDown, kMiddle, keys(kAlt, kUsageTab),
         kProfileLoop, kOff, kOff, kOff},
        // Presentations: previous and next slide on the side, start and end the show.
        {kLeft, keys(kNoModifier, kUsagePageUp), keys(kNoModifier, kUsageF5), kRight,
         keys(kNoModifier, kUsagePageDown), keys(kNoModifier, kUsageEsc), kMiddle, kDesktop,
         kProfileLoop, kOff, kOff, kOff},
    }}};

constexpr std::array<const Preset*, 3> kPresets = {&kOffice, &kGaming, &kPrecision};

// Fire-macro slots for the seven gun presets: press left, wait 1 ms, repeat { pull down by
// `pull`, wait `delayMs` }, release left, wait 1 ms. The repeat count 0 keeps pulling for as long
// as the button is held.
struct FireSlot {
  int pull;     // pointer steps down per shot
  int delayMs;  // time between pulls
};
constexpr std::array<FireSlot, kFireMacroSlotCount> kFireSlots = {{
    {1, 40},  // 0 AKM
    {1, 30},  // 1 M16
    {1, 35},  // 2 M4
    {1, 45},  // 3 UMP9
    {1, 38},  // 4 SCAR-L
    {1, 50},  // 5 TOMPSON, first part
    {2, 50},  // 6 TOMPSON, second part
    {1, 25},  // 7 UZI, first part
    {1, 30},  // 8 UZI, second part
    {2, 30},  // 9 UZI, third part
}};

constexpr std::array<std::uint8_t, 4> kIdentifiers = {0x12, 0x09, 0x00, 0x01};  // 1209:0001

// --- building
// ---------------------------------------------------------------------------------------

void putRgb(ConfigImage::VendorBytes& v, std::size_t at, std::uint32_t rgb) {
  v[at] = static_cast<std::uint8_t>(rgb >> 16);
  v[at + 1] = static_cast<std::uint8_t>(rgb >> 8);
  v[at + 2] = static_cast<std::uint8_t>(rgb);
}

int reportRateField(int perSecond) {
  for (int i = 0; i < 4; ++i) {
    if (kReportRates[i] == perSecond) return i;
  }
  return 3;
}

void fillFireSlots(ConfigImage::FireMacroBytes& block) {
  block.fill(0);
  for (std::size_t s = 0; s < kFireSlots.size(); ++s) {
    const FireSlot f = kFireSlots[s];
    const std::array<std::uint8_t, 18> code = {0xA1,  // left button down
                                               0xFE,
                                               0x00,
                                               0x01,  // 1 ms
                                               0xFD,
                                               0x00,  // repeat while held
                                               0x04,
                                               0x00,
                                               static_cast<std::uint8_t>(f.pull),  // move down
                                               0xFE,
                                               static_cast<std::uint8_t>(f.delayMs >> 8),
                                               static_cast<std::uint8_t>(f.delayMs),
                                               0xFC,  // end of repeat
                                               0x21,  // left button up
                                               0xFE,
                                               0x00,
                                               0x01,   // 1 ms
                                               0x00};  // end
    std::copy(code.begin(), code.end(), block.begin() + s * kFireMacroSlotSize);
  }
}

// Puts the preset's values into the working copies, over the built-in defaults.
void applyPreset(const Preset& p, ConfigImage& img) {
  auto& v = img.VendorSection;
  v[vendor::kChipOptions] = static_cast<std::uint8_t>(withBitField(
      v[vendor::kChipOptions], 4, 2, static_cast<std::uint32_t>(reportRateField(p.reportRate))));
  v[vendor::kCpiSteps] = static_cast<std::uint8_t>(p.cpiLevelsInUse - 1);
  for (int pair = 0; pair < 4; ++pair) {
    v[vendor::kCpiValues + pair] = static_cast<std::uint8_t>(
        cpiPosition(p.cpiLevels[2 * pair]) | cpiPosition(p.cpiLevels[2 * pair + 1]) << 4);
  }
  for (std::size_t n = 0; n < p.cpiColours.size(); ++n) {
    putRgb(v, vendor::kCpiColours + 3 * n, p.cpiColours[n]);
  }
  img.SetVendorChecksum();

  auto& u = img.UserSection;
  u[user::kProfile] = static_cast<std::uint8_t>((p.modeColour - 1) << 4 | p.activeMode);
  u[user::kLedMode] = static_cast<std::uint8_t>(p.effect);  // RGB type: the effect code alone
  u[user::kCurrentCpi] = static_cast<std::uint8_t>(p.currentLevel - 1);
  img.SetUserChecksum();

  for (int m = 0; m < 3; ++m) {
    auto& section = img.profileSection(m);
    for (std::size_t k = 0; k < kProfileButtonCount; ++k) {
      putKeyCode(std::span(section).subspan(4 * k, 4), p.modes[m][k]);
    }
    img.SetProfileChecksum(m);
  }

  for (int n = 0; n < 3; ++n) {
    img.IdFireRecord[2 + 3 * n] = static_cast<std::uint8_t>(p.fireKeys[n].shots - 1);
    img.IdFireRecord[3 + 3 * n] = static_cast<std::uint8_t>(p.fireKeys[n].intervalMs >> 8);
    img.IdFireRecord[4 + 3 * n] = static_cast<std::uint8_t>(p.fireKeys[n].intervalMs);
  }

  fillFireSlots(img.fireMacroSlots);
  img.fireMacroDevice = img.fireMacroSlots;
}

// One preset image of a storage kind.
//
// Bytes nobody interprets are left erased (0xFF), as a fresh EEPROM or Flash holds them; the
// reserved block is all 0xFF too. No patch code ships with the presets: the patch header and the
// patch code are erased, which never carries a valid patch checksum.
//
// A Flash image also holds, in its first 2048 bytes, the same configuration in the EEPROM layout:
// the vendor section at 0x000 is shared by both layouts, and behind it lie the user section,
// profiles, identity and fire record, empty macro area and fire slots at their EEPROM addresses,
// matching the mouse's live settings, which keep the EEPROM layout in both kinds. The fire
// record there carries the Flash kind code 0xF0, so a reader of the first bytes (the editor's
// start-up looks at byte 0x1EF of preset 1) sees a Flash image with the same identity.
std::vector<std::uint8_t> buildImage(const Preset& p, StorageKind kind) {
  ConfigImage img(kIdentifiers);
  img.defaults.storageKind = kind;
  img.defaults.ledType = "RGB";
  // The RGB defaults set the package bit (VendorSection byte 5 bit 7), so the LED initial values
  // must be those of package 1 to agree with it.
  img.defaults.package = 1;

  std::fill(img.DataBuf(StorageKind::I2C).begin(), img.DataBuf(StorageKind::I2C).end(), 0xFF);
  std::fill(img.DataBuf(StorageKind::Flash).begin(), img.DataBuf(StorageKind::Flash).end(), 0xFF);
  img.ReservedBlock.fill(0xFF);
  img.PatchHeader.fill(0xFF);
  img.FlashHeader.fill(0xFF);
  img.PatchCode.fill(0xFF);

  img.RestoreDefaults(kind);  // every section from the defaults, macros emptied
  applyPreset(p, img);

  if (kind == StorageKind::I2C) {
    img.PackImage(StorageKind::I2C);
    auto buf = img.DataBuf(StorageKind::I2C);
    return {buf.begin(), buf.end()};
  }

  img.PackImage(StorageKind::I2C);
  img.setDataBuf(StorageKind::Flash, img.DataBuf(StorageKind::I2C));
  // The rest of the profile page is written as zeros whenever the profiles are saved.
  auto flashBuf = img.DataBuf(StorageKind::Flash);
  std::fill(flashBuf.begin() + flash::kProfilePage + flash::kProfilePageUsed,
            flashBuf.begin() + flash::kProfilePage + flash::kProfilePageSize, 0x00);
  img.PackImage(StorageKind::Flash);
  return {flashBuf.begin(), flashBuf.end()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <resources/presets folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(out / "flash", ec);
  if (ec) {
    std::fprintf(stderr, "cannot create %s: %s\n", (out / "flash").string().c_str(),
                 ec.message().c_str());
    return 1;
  }
  for (int n = 1; n <= kPresetCount; ++n) {
    const Preset& p = *kPresets[static_cast<std::size_t>(n - 1)];
    for (StorageKind kind : {StorageKind::I2C, StorageKind::Flash}) {
      const std::string path = (out / (presetResourceName(n, kind) + ".bin")).string();
      const FileResult written = writeWholeFile(path, buildImage(p, kind));
      if (!written) {
        std::fprintf(stderr, "%s\n", written.error.c_str());
        return 1;
      }
      std::printf("%s  (%s)\n", path.c_str(), p.purpose);
    }
  }
  return 0;
}
