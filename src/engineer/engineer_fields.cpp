/*
 * Builds the table of engineer-page fields and answers lookups and number parsing over it. Each
 * field is made by one of three constexpr helpers: `option` for a selector over a bit range of one
 * vendor byte, `reg` for a byte typed as hex digits, and `onOperator` to move a finished field
 * onto the Operator tab with a term and digit count. The page and the command line both walk
 * `kFields` in table order, and `findEngineerField` matches a name with or without its prefix. The
 * two parsers refuse empty, overlong or non-digit text instead of reading it as 0.
 */
#include "engineer/engineer_fields.hpp"

#include <array>

#include "base/text.hpp"
#include "image/image_map.hpp"

namespace quill {

namespace {

// --- the selectors' entries ---------------------------------------------------------------------
// Neutral names of our own for the four controller variants; the first two are one variant.
constexpr FieldChoice kIcType[] = {
    {"Variant A", 0}, {"Variant A (alt)", 1}, {"Variant B", 2}, {"Variant C", 3}};
// These two lists have the same texts with opposite field values, so the list a field is given
// decides which bit value means "Enable".
constexpr FieldChoice kDisableEnable[] = {{"Disable", 0}, {"Enable", 1}};
constexpr FieldChoice kEnableDisable[] = {{"Enable", 0}, {"Disable", 1}};
constexpr FieldChoice kPackage[] = {{"A-Tech LED", 0}, {"RGB LED", 1}};
constexpr FieldChoice kKbdType[] = {{"IO", 0}, {"Multi Key", 1}};
// No entry stores 0. The CPIIndication field passes `otherShows` 0, the index of this list's first
// entry, so a stored 0 is shown as "No Indication" and choosing that entry stores 1.
constexpr FieldChoice kCpiIndication[] = {{"No Indication", 1}, {"Fade ", 2}, {"Flash", 3}};
// The list order is the selector's order and is not the value order: choosing the first entry
// stores 3 into the field's bits.
constexpr FieldChoice kCpiSet[] = {{"800,1200,1600,2400", 3},
                                   {"600,1200,2400,4800", 2},
                                   {"1000,2400,3200,6000", 1},
                                   {"400,800,1600,2400", 0}};
// Entry index and stored value differ here as well: "2nd" is the fourth entry but stores 3.
constexpr FieldChoice kCpiLevel[] = {{"1st", 0}, {"4th", 1}, {"3rd", 2}, {"2nd", 3}};
constexpr FieldChoice kRotation[] = {{"270°", 0}, {"180°", 1}, {"90°", 2}, {"0 °", 3}};
// "1.00x" stores 3 and "1.33x" stores 0.
constexpr FieldChoice kPrescale[] = {{"1.00x", 3}, {"1.12x", 1}, {"1.25x", 2}, {"1.33x", 0}};
constexpr FieldChoice kFireFreq[] = {{"Random", 0}, {"3Hz", 1}, {"4Hz", 2}, {"5Hz", 3}};
constexpr FieldChoice kFireCount[] = {
    {"Continue", 0}, {"4 times", 1}, {"3 times", 2}, {"2 times", 3}};
constexpr FieldChoice kLedCtrl0[] = {{"open drain", 0}, {"drive high", 1}};
constexpr FieldChoice kLedCtrl1[] = {{"high active", 0}, {"low active", 1}};
constexpr FieldChoice kLedModeFuse[] = {
    {"1/F3(ZK LED)", 0}, {"2/F2(ZK LED)", 1}, {"5/F1(ZK LED)", 2}, {"4/2(28s Sync LED)", 3}};
constexpr FieldChoice kComboKeyTime[] = {{"2s", 0}, {"3s", 1}};
constexpr FieldChoice kUsbCdr[] = {{"CDR2", 0}, {"CDR1", 1}};
constexpr FieldChoice kLedPower[] = {{"drive high", 0}, {"open drain", 1}};

// Group-box captions for the option selectors; several selectors share one caption and sit in one
// box.
constexpr std::string_view kOption0 = "Option 0 (0x70E0)", kOption4 = "Option 4 (0x70E4)",
                           kOption5 = "Option 5 (0x70E5)", kOption6 = "Option 6 (0x70E6)",
                           kOption7 = "Option 7 (0x70E7)";

// A Choice field fills bits `high`..`low` of the vendor byte at `byte`. With the default
// `otherShows` of -1, a stored value that no entry carries shows no entry.
constexpr EngineerField option(std::string_view control, std::size_t byte, int high, int low,
                               std::span<const FieldChoice> choices, std::string_view caption,
                               std::string_view group, int otherShows = -1) {
  // The first three members are set in order and the rest keep their defaults: Engineer tab, term
  // -1 (so the fixed caption is used) and digits 0.
  EngineerField f{control, FieldKind::Choice, byte};
  f.highBit = high;
  f.lowBit = low;
  f.choices = choices;
  f.caption = caption;
  f.group = group;
  f.otherShows = otherShows;
  return f;
}

// A Register field defaults to two hex digits in the "XData" group; the LED Init fields pass their
// own group, and LED Init0 allows four digits.
constexpr EngineerField reg(std::string_view control, std::size_t byte, std::string_view caption,
                            int digits = 2, std::string_view group = "XData") {
  EngineerField f{control, FieldKind::Register, byte};
  f.caption = caption;
  f.group = group;
  f.digits = digits;
  return f;
}

// Overwrites the kind and sets a term other than -1, so the caption comes from that engineer term
// and no fixed caption is needed. `digits` gives the identifiers' hex digits, the identity bytes'
// decimal digits or the USB text's length.
constexpr EngineerField onOperator(EngineerField f, FieldKind kind, int term, int digits) {
  f.kind = kind;
  f.term = term;
  f.tab = EngineerTab::Operator;
  f.digits = digits;
  return f;
}

// Selectors that share a vendor byte cover disjoint bit ranges. On the package byte they are 7, 6,
// 5-4, 3-2 and 1-0, so all eight bits belong to exactly one field each.
const EngineerField kFields[] = {
    option("cb_ICType", vendor::kChipOptions, 7, 6, kIcType, "IC Type:", kOption0),
    option("cb_SensorEnhance", vendor::kChipOptions, 3, 3, kDisableEnable,
           "Sensor enhance:", kOption0),
    option("cb_Package", vendor::kPackageOptions, 7, 7, kPackage, "LED Type:", kOption4),
    option("cb_KbdType", vendor::kPackageOptions, 6, 6, kKbdType, "KeyMatrix Tyep:", kOption4),
    // A field value of 0 carries no entry of its own: it shows as "No Indication".
    option("cb_CPIIndication", vendor::kPackageOptions, 5, 4, kCpiIndication,
           "CPI Indication:", kOption4, 0),
    option("cb_CPISet", vendor::kPackageOptions, 3, 2, kCpiSet, "CPI Set:", kOption4),
    option("cb_CPILevel", vendor::kPackageOptions, 1, 0, kCpiLevel, "CPI Level:", kOption4),
    [] {
      // Built through `option` for its bits and entries, then given term and tab by hand, because
      // `onOperator` would also overwrite `digits`. The caption is empty since term 138 supplies
      // it.
      EngineerField f =
          option("cb_SensorRotation", vendor::kSensorOptions, 7, 6, kRotation, {}, kOption5);
      f.term = 138;
      f.tab = EngineerTab::Operator;
      return f;
    }(),
    option("cb_CPIPrescaleSel", vendor::kSensorOptions, 5, 4, kPrescale,
           "CPI Pre-scale Sel:", kOption5),
    option("cb_FireKeyFreq", vendor::kSensorOptions, 3, 2, kFireFreq, "Fire Key  Freq:", kOption5),
    option("cb_FireKeyCount", vendor::kSensorOptions, 1, 0, kFireCount,
           "Frie Key Count:", kOption5),
    option("cb_LEDCtrl0", vendor::kLedOptions, 7, 7, kLedCtrl0, "LED ctrl0:", kOption6),
    option("cb_LEDCtrl1", vendor::kLedOptions, 6, 6, kLedCtrl1, "LED ctrl1:", kOption6),
    option("cb_LEDModeFuse", vendor::kLedOptions, 5, 4, kLedModeFuse, "LED Mode:", kOption6),
    option("cb_ComboKeyTime", vendor::kLedOptions, 3, 3, kComboKeyTime,
           "Combo Key Time:", kOption6),
    option("cb_USBCDR", vendor::kLedOptions, 2, 2, kUsbCdr, "USB CDR Sel:", kOption6),
    option("cb_SensorSleep", vendor::kLedOptions, 1, 1, kEnableDisable, "Sensor Sleep:", kOption6),
    option("cb_LEDPower", vendor::kLedOptions, 0, 0, kLedPower, "Usb Msc Mode:", kOption6),
    option("cb_EFTrelyNAK", vendor::kMiscOptions, 3, 3, kDisableEnable, "EFT-rely NAK:", kOption7),
    option("cb_EFTrelug", vendor::kMiscOptions, 2, 2, kDisableEnable, "EFT-relug:", kOption7),
    option("cb_KeepProfileInfo", vendor::kMiscOptions, 1, 1, kDisableEnable,
           "Keep profile Info:", kOption7),
    option("cb_ProfileLEDFlash", vendor::kMiscOptions, 0, 0, kDisableEnable,
           "Profile LED Flash:", kOption7),
    reg("edt_Avg_lb_lq", vendor::kSensorRegisters + 0, "Avg_lb_lq:"),
    reg("edt_Avg_hb_lq", vendor::kSensorRegisters + 1, "Avg_hb_lq:"),
    reg("edt_Avg_tg_lq", vendor::kSensorRegisters + 2, "Avg_tg_lq:"),
    reg("edt_Avg_lb", vendor::kSensorRegisters + 3, "Avg_lb:"),
    reg("edt_Avg_hb", vendor::kSensorRegisters + 4, "Avg_hb:"),
    reg("edt_Avg_tg", vendor::kSensorRegisters + 5, "Avg_tg:"),
    reg("edt_MiscBitCfg", vendor::kSensorRegisters + 6, "MiscBitCfg:"),
    reg("edt_HSqDcrDiv_LSqDcrDiv", vendor::kSensorRegisters + 7, "HSqDcrDiv_LSqDcrDiv:"),
    reg("edt_LfBpsShlThr", vendor::kSensorRegisters + 8, "LfBpsShlThr:"),
    reg("edt_LfHfsqThr", vendor::kSensorRegisters + 9, "LfHfsqThr:"),
    reg("edt_CrpThrGain1Sql", vendor::kSensorRegisters + 10, "CrpThrGain1Sql:"),
    reg("edt_CrpThrGain1Sqh", vendor::kSensorRegisters + 11, "CrpThrGain1Sqh:"),
    reg("edt_CrpThrGain2Sql", vendor::kSensorRegisters + 12, "CrpThrGain2Sql:"),
    reg("edt_CrpThrGain2Sqh", vendor::kSensorRegisters + 13, "CrpThrGain2Sqh:"),
    reg("edt_CrpThrGain4Sql", vendor::kSensorRegisters + 14, "CrpThrGain4Sql:"),
    reg("edt_CrpThrGain4Sqh", vendor::kSensorRegisters + 15, "CrpThrGain4Sqh:"),
    reg("edt_CrpThrGain8Sqx", vendor::kSensorRegisters + 16, "CrpThrGain8Sqx:"),
    reg("edt_BpGainThr_LandThrWeight", vendor::kSensorRegisters + 17, "BpGainThr_LandThrWeight:"),
    reg("edt_CrpCntThr_LftBpsGainThr", vendor::kSensorRegisters + 18, "CrpCntThr_LftBpsGainThr:"),
    reg("edt_HsqCorBit_LsqCorBit", vendor::kSensorRegisters + 19, "HsqCorBit_LsqCorBit:"),
    reg("edt_LftCorBitAvgThr", vendor::kSensorRegisters + 20, "LftCorBitAvgThr:"),
    reg("edt_SubpixCorBit_MaxGain", vendor::kSensorRegisters + 21, "SubpixCorBit_MaxGain:"),
    reg("edt_MaxShut", vendor::kSensorRegisters + 22, "MaxShut:"),
    reg("edt_LandCntThr", vendor::kSensorRegisters + 23, "LandCntThr:"),
    reg("edt_LiftCntThr", vendor::kSensorRegisters + 24, "LiftCntThr:"),
    reg("edt_CorBitHfsqThr", vendor::kSensorRegisters + 25, "CorBitHfsqThr:"),
    reg("edt_illumXledAvgThr", vendor::kSensorRegisters + 26, "illumXledAvgThr:"),
    reg("edt_BpHfsqThr", vendor::kSensorRegisters + 27, "BpHfsqThr:"),
    reg("edt_HgLsqCorBit_LgLsqCorBit", vendor::kSensorRegisters + 28, "HgLsqCorBit_LgLsqCorBit:"),
    reg("edt_HgLsqThr", vendor::kSensorRegisters + 29, "HgLsqThr:"),
    reg("edt_Misc_G8CorBit", vendor::kSensorRegisters + 30, "Misc_G8CorBit:"),
    reg("edt_LEDInit0", vendor::kLedInit0, "LED Init0:", 4, "LED Init"),
    reg("edt_LEDInit1", vendor::kLedInit1, "LED Init1:", 2, "LED Init"),
    onOperator({"edt_VID", FieldKind::Identifier, vendor::kVendorIdHigh}, FieldKind::Identifier, 64,
               4),
    onOperator({"edt_PID", FieldKind::Identifier, vendor::kProductIdHigh}, FieldKind::Identifier,
               66, 4),
    onOperator({"edt_USBDesc", FieldKind::Text, vendor::kUsbText}, FieldKind::Text, 68,
               static_cast<int>(vendor::kUsbTextSize)),
    onOperator({"edt_VendorID", FieldKind::Identity, idfire::kVendorIdentity}, FieldKind::Identity,
               139, 3),
    onOperator({"edt_ProductID", FieldKind::Identity, idfire::kProductIdentity},
               FieldKind::Identity, 140, 3),
};

// Takes both letter cases; anything else, such as a space, sign or "x" prefix, gives -1 and makes
// the parse fail.
int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Cuts only through the first underscore: "edt_Avg_lb_lq" gives "Avg_lb_lq". A control with no
// underscore is returned whole.
std::string_view EngineerField::name() const {
  const std::size_t bar = control.find('_');
  return bar == std::string_view::npos ? control : control.substr(bar + 1);
}

std::span<const EngineerField> engineerFields() {
  return kFields;
}

// A linear scan in table order that compares both forms without case. "maxshut" and "EDT_MAXSHUT"
// both find `edt_MaxShut`, the first match wins, and nullptr means no field has that name.
const EngineerField* findEngineerField(std::string_view name) {
  for (const EngineerField& f : kFields)
    if (equalNoCase(f.name(), name) || equalNoCase(f.control, name)) return &f;
  return nullptr;
}

// The length is checked before parsing, so leading zeros count: "00FF" with `maxDigits` 2 is
// refused. "1aF" with 4 gives 0x1AF = 431. Range limits beyond the digit count are left to the
// caller.
std::optional<std::uint32_t> parseHexText(std::string_view text, int maxDigits) {
  if (text.empty() || text.size() > static_cast<std::size_t>(maxDigits)) return std::nullopt;
  std::uint32_t v = 0;
  for (char c : text) {
    const int d = digitValue(c);
    if (d < 0) return std::nullopt;
    v = v * 16 + static_cast<std::uint32_t>(d);
  }
  return v;
}

// Only plain digits are allowed, with no sign or spaces. With `maxDigits` 3, "999" parses to 999,
// and whether that fits a byte is the caller's check.
std::optional<std::uint32_t> parseDecimalText(std::string_view text, int maxDigits) {
  if (text.empty() || text.size() > static_cast<std::size_t>(maxDigits)) return std::nullopt;
  std::uint32_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + static_cast<std::uint32_t>(c - '0');
  }
  return v;
}

}  // namespace quill
