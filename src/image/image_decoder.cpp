/*
 * Turns an image's working copies into a flat list of section, field and value text rows for
 * display. Rows carries the current section name, so each added row is tagged with the section it
 * belongs to. It covers the vendor option bit fields, sensor registers, CPI, breathing and colour
 * settings, the user profile and LED mode, the button bytes of each profile, the fire and identity
 * record, and the patch checksums. It reads the working copies, not `DataBuf`, so it shows the
 * image as last unpacked or edited. Nothing is changed, and out-of-range values appear as text
 * instead of being rejected.
 */
#include "image/image_decoder.hpp"

#include "image/led_type.hpp"

#include <array>
#include <cstdio>
#include <string_view>

#include "base/bits.hpp"
#include "image/checksum.hpp"

namespace quill {
namespace {

// Name i labels the byte at `vendor::kSensorRegisters` + i.
constexpr std::array<std::string_view, vendor::kSensorRegisterCount> kSensorRegisterNames = {
    "Avg_lb_lq",
    "Avg_hb_lq",
    "Avg_tg_lq",
    "Avg_lb",
    "Avg_hb",
    "Avg_tg",
    "MiscBitCfg",
    "HSqDcrDiv_LSqDcrDiv",
    "LfBpsShlThr",
    "LfHfsqThr",
    "CrpThrGain1Sql",
    "CrpThrGain1Sqh",
    "CrpThrGain2Sql",
    "CrpThrGain2Sqh",
    "CrpThrGain4Sql",
    "CrpThrGain4Sqh",
    "CrpThrGain8Sqx",
    "BpGainThr_LandThrWeight",
    "CrpCntThr_LftBpsGainThr",
    "HsqCorBit_LsqCorBit",
    "LftCorBitAvgThr",
    "SubpixCorBit_MaxGain",
    "MaxShut",
    "LandCntThr",
    "LiftCntThr",
    "CorBitHfsqThr",
    "illumXledAvgThr",
    "BpHfsqThr",
    "HgLsqCorBit_LgLsqCorBit",
    "HgLsqThr",
    "Misc_G8CorBit"};

// Masked to the low byte, so the buffer's two digits and terminator always suffice.
std::string hex2(unsigned v) {
  char t[3];
  std::snprintf(t, sizeof t, "%02X", v & 0xFFu);
  return t;
}

std::string hexBytes(std::span<const std::uint8_t> bytes) {
  std::string s;
  for (auto b : bytes) s += hex2(b);
  return s;
}

// Big-endian 16-bit value from `at` and `at` + 1.
unsigned be16(std::span<const std::uint8_t> s, std::size_t at) {
  return static_cast<unsigned>(s[at]) << 8 | s[at + 1];
}

// A position beyond `kCpiValueList` is shown as text instead of being used as an index.
std::string cpiText(unsigned position) {
  if (position < std::size(kCpiValueList)) return std::to_string(kCpiValueList[position]);
  return "invalid position " + std::to_string(position);
}

// Stops at the first zero byte. Printable ASCII is kept as it is and any other byte becomes an
// escape, so 0x0A shows as \x0A.
std::string usbText(std::span<const std::uint8_t> bytes) {
  std::string s;
  for (auto b : bytes) {
    if (b == 0) break;
    if (b >= 0x20 && b < 0x7F) {
      s += static_cast<char>(b);
    } else {
      s += "\\x" + hex2(b);
    }
  }
  return s;
}

// Appends rows to the caller's vector, each tagged with the section name set most recently.
class Rows {
 public:
  explicit Rows(std::vector<DecodedField>& out) : out_(out) {}
  void section(std::string name) { section_ = std::move(name); }
  void add(std::string field, std::string value) {
    out_.push_back({section_, std::move(field), std::move(value)});
  }
  void add(std::string field, unsigned value) { add(std::move(field), std::to_string(value)); }

 private:
  std::vector<DecodedField>& out_;
  std::string section_;
};

void decodeVendor(Rows& r, const ConfigImage::VendorBytes& v) {
  r.section("VendorSection");
  r.add("VID", hex4(static_cast<std::uint16_t>(be16(v, vendor::kVendorIdHigh))));
  r.add("PID", hex4(static_cast<std::uint16_t>(be16(v, vendor::kProductIdHigh))));
  const std::uint8_t b4 = v[vendor::kChipOptions], b5 = v[vendor::kPackageOptions];
  const std::uint8_t b6 = v[vendor::kSensorOptions], b7 = v[vendor::kLedOptions];
  const std::uint8_t b8 = v[vendor::kMiscOptions];
  r.add("ICType", bitField(b4, 6, 2));
  // The 2-bit field indexes `kReportRates`, so only entries 0-3 are used.
  r.add("ReportRate", std::to_string(kReportRates[bitField(b4, 4, 2)]));
  r.add("SensorEnhance", bitField(b4, 3, 1));
  r.add("Package", bitField(b5, 7, 1));
  r.add("KbdType", bitField(b5, 6, 1));
  r.add("CPIIndication", bitField(b5, 4, 2));
  r.add("CPISet", bitField(b5, 2, 2));
  r.add("CPILevel", bitField(b5, 0, 2));
  r.add("SensorRotation", bitField(b6, 6, 2));
  r.add("CPIPrescaleSel", bitField(b6, 4, 2));
  r.add("FireKeyFreq", bitField(b6, 2, 2));
  r.add("FireKeyCount", bitField(b6, 0, 2));
  r.add("LEDCtrl0", bitField(b7, 7, 1));
  r.add("LEDCtrl1", bitField(b7, 6, 1));
  r.add("LEDModeFuse", bitField(b7, 4, 2));
  r.add("ComboKeyTime", bitField(b7, 3, 1));
  r.add("USBCDR", bitField(b7, 2, 1));
  r.add("SensorSleep", bitField(b7, 1, 1));
  r.add("LEDPower", bitField(b7, 0, 1));
  r.add("EFTrelyNAK", bitField(b8, 3, 1));
  r.add("EFTrelug", bitField(b8, 2, 1));
  r.add("KeepProfileInfo", bitField(b8, 1, 1));
  r.add("ProfileLEDFlash", bitField(b8, 0, 1));
  for (std::size_t i = 0; i < kSensorRegisterNames.size(); ++i) {
    r.add(std::string(kSensorRegisterNames[i]), hex2(v[vendor::kSensorRegisters + i]));
  }
  r.add("LEDInit0", hex2(v[vendor::kLedInit0]));
  r.add("LEDInit1", hex2(v[vendor::kLedInit1]));
  r.add("LEDEffectMask", hex2(v[vendor::kLedEffectMask]));
  // Stored as the level count minus one: a byte of 2 shows 3 levels.
  r.add("CPILevels", v[vendor::kCpiSteps] + 1u);
  for (std::size_t n = 1; n <= vendor::kCpiLevelCount; ++n) {
    // Two 4-bit positions per byte, odd levels in the low nibble: CPI1 is the low nibble of the
    // first byte, CPI2 its high nibble, and CPI3 the low nibble of the second byte.
    const std::uint8_t pair = v[vendor::kCpiValues + (n - 1) / 2];
    const unsigned position = (n % 2 == 1) ? (pair & 0x0Fu) : (pair >> 4u);
    r.add("CPI" + std::to_string(n), cpiText(position));
  }
  r.add("Lower", be16(v, vendor::kBreathLower));
  r.add("Upper", be16(v, vendor::kBreathUpper));
  r.add("LowerTime", be16(v, vendor::kBreathLowerTime));
  r.add("UpperTime", be16(v, vendor::kBreathUpperTime));
  r.add("StepTime", v[vendor::kBreathStepTime]);
  const std::span<const std::uint8_t> all(v);
  for (std::size_t n = 0; n < vendor::kLedColourCount; ++n) {
    // Each colour is 3 bytes, so colour n starts at `kLedColours` + 3n; CPI colours are laid out
    // the same way.
    r.add("Col" + std::to_string(n + 1), hexBytes(all.subspan(vendor::kLedColours + 3 * n, 3)));
  }
  for (std::size_t n = 0; n < vendor::kCpiLevelCount; ++n) {
    r.add("CPI" + std::to_string(n + 1) + "Color",
          hexBytes(all.subspan(vendor::kCpiColours + 3 * n, 3)));
  }
  r.add("USBDesc", usbText(all.subspan(vendor::kUsbText, vendor::kUsbTextSize)));
  for (std::size_t k = 0; k < kComboKeyCount; ++k) {
    // Each combo key is 4 bytes, shown as 8 hex digits.
    r.add("Combo" + std::to_string(k + 1), hexBytes(all.subspan(vendor::kComboKeys + 4 * k, 4)));
  }
  r.add("Checksum", hex2(v[vendor::kChecksum]));
}

void decodeUser(Rows& r, const ConfigImage::UserBytes& u) {
  static constexpr std::array<std::string_view, 3> kModes = {"Office Mode", "Game Mode",
                                                             "Third Mode"};
  r.section("UserSection");
  // The low nibble selects the mode and the high nibble the profile colour: 0x21 shows Game Mode
  // with Col3.
  const unsigned profile = u[user::kProfile] & 0x0Fu;
  r.add("Profile", profile < kModes.size() ? std::string(kModes[profile])
                                           : "invalid (" + std::to_string(profile) + ")");
  const unsigned colour = u[user::kProfile] >> 4u;
  // Colour values 0-9 show Col1-Col10, 15 shows a fixed colour, and any other value is shown as
  // invalid.
  r.add("ProfileColor", colour <= 9    ? "Col" + std::to_string(colour + 1)
                        : colour == 15 ? std::string("Fixed Color")
                                       : "invalid (" + std::to_string(colour) + ")");
  const std::uint8_t mode = u[user::kLedMode];
  const std::string type = ledTypeFromModeByte(mode);
  r.add("LEDMode", hex2(mode));
  r.add("LEDType", std::string(type));
  // Only the NT type shows an LED count, from bits 4-6 stored minus one: a mode byte of 0x35 gives
  // 4 LEDs.
  if (type == "NT") r.add("LEDCount", ((mode & 0x70u) >> 4u) + 1u);
  r.add("LEDEffect", mode & 0x0Fu);
  r.add("CurrentCPI", "CPI" + std::to_string(u[user::kCurrentCpi] + 1u));
  r.add("BtnEFT", u[user::kButtonEffect]);
  for (std::size_t i = 0; i < 10; ++i) {
    // Offsets are signed bytes: 0xFF shows as -1.
    r.add("XOffset" + std::to_string(i + 1),
          std::to_string(static_cast<std::int8_t>(u[user::kXOffsets + i])));
  }
  for (std::size_t i = 0; i < 10; ++i) {
    r.add("YOffset" + std::to_string(i + 1),
          std::to_string(static_cast<std::int8_t>(u[user::kYOffsets + i])));
  }
  r.add("Checksum", hex2(u[user::kChecksum]));
}

void decodeProfile(Rows& r, int index, const ConfigImage::ProfileBytes& p) {
  r.section("Profile" + std::to_string(index + 1) + "Section");
  const std::span<const std::uint8_t> all(p);
  for (std::size_t k = 0; k < kProfileButtonCount; ++k) {
    r.add("Button" + std::to_string(k + 1), hexBytes(all.subspan(4 * k, 4)));
  }
  // The checksum is the section's last byte.
  r.add("Checksum", hex2(p[kProfileSectionSize - 1]));
}

void decodeIdFire(Rows& r, const ConfigImage::IdFireBytes& f) {
  r.section("IdFireRecord");
  r.add("VendorID", f[0]);
  r.add("ProductID", f[1]);
  for (unsigned n = 0; n < 3; ++n) {
    const std::size_t at = 2 + 3 * n;
    // Three 3-byte fire entries start at byte 2, each a count stored minus one followed by a
    // big-endian time; entry 2 starts at byte 5.
    r.add("Fire" + std::to_string(n + 1) + "Count", f[at] + 1u);
    r.add("Fire" + std::to_string(n + 1) + "Time", be16(f, at + 1));
  }
  const std::uint8_t code = f[11];
  // Byte 11 holds the storage kind code; a code matching neither kind is shown as unknown.
  r.add("StorageKind", hex2(code) + (code == kStorageKindCodeI2C     ? " (I2C)"
                                     : code == kStorageKindCodeFlash ? " (Flash)"
                                                                     : " (unknown)"));
}

}  // namespace

std::vector<DecodedField> decodeImage(const ConfigImage& image, StorageKind kind) {
  std::vector<DecodedField> out;
  Rows rows(out);
  decodeVendor(rows, image.VendorSection);
  decodeUser(rows, image.UserSection);
  for (int i = 0; i < static_cast<int>(kProfileCount); ++i) {
    decodeProfile(rows, i, image.profileSection(i));
  }
  decodeIdFire(rows, image.IdFireRecord);
  rows.section("Patch");
  // PatCodeCk is the checksum stored in the header, and PatchCodeChecksum is computed over the
  // used patch bytes, so a mismatch shows as two different values.
  rows.add("PatCodeCk", image.PatCodeCkText(kind));
  rows.add("PatchCodeChecksum", hex4(patchCodeChecksum(image.patchCode(kind))));
  // Shown only for Flash, the only unpack that sets `PatchLocked`.
  if (kind == StorageKind::Flash) rows.add("PatchLocked", image.PatchLocked ? "yes" : "no");
  return out;
}

}  // namespace quill
