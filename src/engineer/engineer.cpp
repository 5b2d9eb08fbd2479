/*
 * Turns edits on the engineer page into writes to the mouse and reads the shown values back from
 * the image. Choice, register, identifier and text fields live in the image's vendor section and
 * are written through the live link; identity fields live in the identity record, which is
 * rewritten as one block. editText serves typing in the window, accepting unfinished input and
 * clamping long numbers, while setField takes a complete value and refuses anything out of range.
 * Identifier and identity changes that would leave the mouse unfound or refused pass through
 * allowLockout first. Nothing is sent while UpdatingUI is set. The XDATA tools read and write
 * single XDATA bytes.
 */
#include "engineer/engineer.hpp"

#include <algorithm>

#include "base/bits.hpp"
#include "base/hex_text.hpp"
#include "base/text.hpp"
#include "image/image_map.hpp"

namespace quill {

namespace {

// Both the clamp target of editText and the upper limit setField enforces.
constexpr std::uint8_t kByteMax = 0xFF;
/// Pasted text may be longer than the field; such a number is clamped, not cut.
constexpr int kLongestNumber = 8;
/// The product text goes out three bytes a command, the last byte alone.
constexpr std::size_t kTextPiece = 3;

// Only spaces are trimmed, not tabs; applied to both sides so padded entry texts still match.
std::string trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

std::string_view withoutHexPrefix(std::string_view s) {
  // Needs more than two characters, so "0x" alone is kept whole rather than becoming empty.
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s.remove_prefix(2);
  return s;
}

FieldChange refused(std::string message) {
  return {FieldChange::Outcome::Refused, std::move(message), std::nullopt};
}

FieldChange sent(bool ok, const EngineerField& f) {
  if (ok) return {FieldChange::Outcome::Written, {}, std::nullopt};
  return {FieldChange::Outcome::Failed,
          "The mouse did not take the new " + std::string(f.name()) +
              "; the editor keeps it and sends it with the next write.",
          std::nullopt};
}

// A pair is accepted when it equals the primary identity, or the alternative pair when both
// alternatives lie in 0..255; a negative alternative, such as -1, never matches and so turns the
// alternative off.
bool identityAccepted(const AcceptedIdentities& a, std::uint8_t vendorId, std::uint8_t productId) {
  auto same = [](std::uint8_t b, int wanted) {
    return wanted >= 0 && wanted <= 255 && b == wanted;
  };
  return (vendorId == a.identity[0] && productId == a.identity[1]) ||
         (same(vendorId, a.alternativeManufacturer) && same(productId, a.alternativeProduct));
}

bool identifiersSearched(const AcceptedIdentities& a, std::uint32_t vid, std::uint32_t pid) {
  return std::any_of(a.searched.begin(), a.searched.end(), [&](const auto& ids) {
    // Entries with a zero vendor or product never match.
    return ids.first != 0 && ids.second != 0 && ids.first == vid && ids.second == pid;
  });
}

}  // namespace

void Engineer::refreshFromImage() {
  package = (ctx_.image.VendorSection[vendor::kPackageOptions] >> 7) & 1;
  ctx_.changed(ViewPart::Engineer);
}

void Engineer::identityRead(int vendorId, int productId) {
  vendorIdRead = vendorId;
  productIdRead = productId;
  ctx_.changed(ViewPart::Engineer);
}

void Engineer::testBox(int box, bool checked) {
  if (box < 0 || box >= static_cast<int>(statusTest.size())) return;
  statusTest[static_cast<std::size_t>(box)] = checked;
  ctx_.changed(ViewPart::Engineer);
}

void Engineer::showResult(bool shown) {
  resultShown = shown;
  ctx_.changed(ViewPart::Engineer);
}

// --- reading ----------------------------------------------------------------------------------

std::uint32_t Engineer::fieldValue(const EngineerField& f) const {
  const auto& v = ctx_.image.VendorSection;
  switch (f.kind) {
    case FieldKind::Choice:
      return bitField(v[f.offset], f.lowBit, f.bitCount());
    case FieldKind::Register:
      return v[f.offset];
    case FieldKind::Identifier:
      // High byte first: vendor bytes 0x12 and 0x34 give 0x1234.
      return v[f.offset] * 256u + v[f.offset + 1];
    case FieldKind::Identity:
      return ctx_.image.IdFireRecord[f.offset];
    case FieldKind::Text:
      break;
  }
  return 0;
}

int Engineer::choiceIndex(const EngineerField& f) const {
  if (f.kind != FieldKind::Choice) return -1;
  const std::uint32_t value = fieldValue(f);
  for (std::size_t i = 0; i < f.choices.size(); ++i)
    if (f.choices[i].value == value) return static_cast<int>(i);
  // A value matching no entry shows the otherShows entry; when that is negative, fieldText shows
  // nothing.
  return f.otherShows;
}

std::string Engineer::fieldText(const EngineerField& f) const {
  switch (f.kind) {
    case FieldKind::Choice: {
      const int i = choiceIndex(f);
      return i < 0 ? std::string() : std::string(f.choices[static_cast<std::size_t>(i)].text);
    }
    case FieldKind::Register:
      return hex2(static_cast<std::uint8_t>(fieldValue(f)));
    case FieldKind::Identifier:
      return hex4(static_cast<std::uint16_t>(fieldValue(f)));
    case FieldKind::Identity:
      return std::to_string(fieldValue(f));
    case FieldKind::Text: {
      std::string text;
      // Stops at the first zero byte or after kUsbTextSize bytes, so a text filling the field
      // needs no terminator.
      for (std::size_t i = 0; i < vendor::kUsbTextSize; ++i) {
        const std::uint8_t c = ctx_.image.VendorSection[f.offset + i];
        if (c == 0) break;
        text += static_cast<char>(c);
      }
      return text;
    }
  }
  return {};
}

// --- changes ----------------------------------------------------------------------------------

FieldChange Engineer::chooseOption(const EngineerField& f, int choice) {
  if (f.kind != FieldKind::Choice) return refused(std::string(f.name()) + " is not a selector.");
  if (choice < 0 || choice >= static_cast<int>(f.choices.size()))
    return refused(std::string(f.name()) + " has no entry " + std::to_string(choice) + ".");
  const std::uint8_t value = f.choices[static_cast<std::size_t>(choice)].value;
  // Only the package field at bit 7 sets package, and it does so even while UpdatingUI, so showing
  // an image still updates the key rows.
  if (f.offset == vendor::kPackageOptions && f.highBit == 7) {
    // The package decides how many buttons the mouse has: the key rows 10-12 follow it.
    package = value;
    ctx_.changed(ViewPart::Engineer);
  }
  if (ctx_.state.UpdatingUI) return {};
  // Only the field's bits change; the others come from the image's current byte.
  const auto byte = static_cast<std::uint8_t>(
      withBitField(ctx_.image.VendorSection[f.offset], f.lowBit, f.bitCount(), value));
  const bool ok = ctx_.live.writeVendorByte(f.offset, byte);
  ctx_.changed(ViewPart::Engineer);
  return sent(ok, f);
}

FieldChange Engineer::editText(const EngineerField& f, std::string_view text,
                               LockoutCheck lockout) {
  switch (f.kind) {
    case FieldKind::Choice:
      return refused(std::string(f.name()) + " is a selector.");
    case FieldKind::Register: {
      // Empty text writes nothing and refuses nothing.
      if (text.empty()) return {};
      // Up to eight digits are parsed so long pasted text is clamped: "1FF" gives 511, which is
      // written as 0xFF and shown as "FF".
      const std::optional<std::uint32_t> v = parseHexText(text, kLongestNumber);
      if (!v) return refused("\"" + std::string(text) + "\" is not a hexadecimal number.");
      return writeRegister(f, *v, *v > kByteMax);
    }
    case FieldKind::Identifier: {
      closePicker();
      // Fewer than four digits that still parse as hex count as unfinished and change nothing;
      // short non-hex text and text longer than four digits are refused below.
      if (text.size() < 4 && (text.empty() || parseHexText(text, 4))) return {};  // still typing
      const std::optional<std::uint32_t> v =
          text.size() == 4 ? parseHexText(text, 4) : std::nullopt;
      if (!v) return refused(std::string(f.name()) + " takes exactly four hexadecimal digits.");
      return writeIdentifier(f, static_cast<std::uint16_t>(*v), lockout);
    }
    case FieldKind::Text:
      closePicker();
      return writeText(f, text);
    case FieldKind::Identity: {
      closePicker();
      if (text.empty()) return {};
      // Decimal, up to eight digits: "300" is written as 255 and the field shows "255".
      const std::optional<std::uint32_t> v = parseDecimalText(text, kLongestNumber);
      if (!v) return refused("\"" + std::string(text) + "\" is not a number.");
      return writeIdentity(f, *v, *v > kByteMax, lockout);
    }
  }
  return {};
}

FieldChange Engineer::setField(const EngineerField& f, std::string_view value,
                               LockoutCheck lockout) {
  const std::string name(f.name());
  switch (f.kind) {
    case FieldKind::Choice: {
      // An entry is found first by its text, case-insensitively, then by a decimal number of up to
      // three digits against the entry values; otherwise the refusal lists every entry with its
      // value.
      const std::string wanted = trimmed(value);
      for (std::size_t i = 0; i < f.choices.size(); ++i)
        if (equalNoCase(trimmed(f.choices[i].text), wanted))
          return chooseOption(f, static_cast<int>(i));
      if (const auto n = parseDecimalText(wanted, 3))
        for (std::size_t i = 0; i < f.choices.size(); ++i)
          if (f.choices[i].value == *n) return chooseOption(f, static_cast<int>(i));
      std::string entries;
      for (const FieldChoice& c : f.choices)
        entries +=
            (entries.empty() ? "" : ", ") + trimmed(c.text) + " (" + std::to_string(c.value) + ")";
      return refused(name + " has no entry \"" + std::string(value) + "\"; its entries are " +
                     entries + ".");
    }
    case FieldKind::Register: {
      // Unlike editText, a value above FF is refused rather than clamped.
      const auto v = parseHexText(withoutHexPrefix(value), f.digits);
      if (!v || *v > kByteMax) return refused(name + " takes a hexadecimal byte, 00 to FF.");
      return writeRegister(f, *v, false);
    }
    case FieldKind::Identifier: {
      const std::string_view digits = withoutHexPrefix(value);
      // Exactly four digits after an optional 0x prefix; "0x12" has two and is refused.
      const auto v = digits.size() == 4 ? parseHexText(digits, 4) : std::nullopt;
      if (!v) return refused(name + " takes exactly four hexadecimal digits.");
      return writeIdentifier(f, static_cast<std::uint16_t>(*v), lockout);
    }
    case FieldKind::Text:
      return writeText(f, value);
    case FieldKind::Identity: {
      const auto v = parseDecimalText(value, f.digits);
      if (!v || *v > kByteMax) return refused(name + " takes a number from 0 to 255.");
      return writeIdentity(f, *v, false, lockout);
    }
  }
  return {};
}

FieldChange Engineer::writeRegister(const EngineerField& f, std::uint32_t value, bool clamped) {
  // A value above one byte is shown as "FF" and written as 0xFF, once.
  const auto byte = static_cast<std::uint8_t>(clamped ? kByteMax : value);
  FieldChange change;
  if (!ctx_.state.UpdatingUI) {
    change = sent(ctx_.live.writeVendorByte(f.offset, byte), f);
    ctx_.changed(ViewPart::Engineer);
  }
  // The corrected text is returned even while UpdatingUI, so the field is put right without
  // anything sent.
  if (clamped) change.shownText = hex2(byte);
  return change;
}

bool Engineer::allowLockout(const std::string& risk, LockoutCheck lockout, FieldChange& refusal) {
  // Force writes without asking and Ask asks the user; any other value, or a No, refuses and marks
  // the refusal as a lockout so callers can tell it from a format error.
  if (lockout == LockoutCheck::Force) return true;
  if (lockout == LockoutCheck::Ask && ctx_.host.askYesNo(risk + " Write it anyway?")) return true;
  refusal = refused(risk);
  refusal.lockout = true;
  return false;
}

FieldChange Engineer::writeIdentifier(const EngineerField& f, std::uint16_t value,
                                      LockoutCheck lockout) {
  if (ctx_.state.UpdatingUI) return {};
  const auto& v = ctx_.image.VendorSection;
  const bool isVendor = f.offset == vendor::kVendorIdHigh;
  // The checked pair joins the new value with the other identifier already in the image, vendor
  // from bytes 0-1 and product from bytes 2-3.
  const std::uint32_t vid = isVendor ? value : v[0] * 256u + v[1];
  const std::uint32_t pid = isVendor ? v[2] * 256u + v[3] : value;
  // Without an accepted hook every pair is written unchecked.
  if (hooks_.accepted && !identifiersSearched(hooks_.accepted(), vid, pid)) {
    FieldChange refusal;
    const std::string risk = "The mouse would answer to the USB identifiers " + hex4(vid) + ":" +
                             hex4(pid) +
                             ", which this editor does not search for: once it is plugged in "
                             "again, this editor will not find it.";
    if (!allowLockout(risk, lockout, refusal)) return refusal;
  }
  const bool ok = ctx_.live.writeVendorPair(f.offset, value);
  ctx_.changed(ViewPart::Engineer);
  return sent(ok, f);
}

FieldChange Engineer::writeText(const EngineerField& f, std::string_view text) {
  // Length and characters are checked before UpdatingUI, so bad text is refused even while the
  // view is being filled.
  if (text.size() > vendor::kUsbTextSize)
    return refused("The USB description holds at most 16 characters; \"" + std::string(text) +
                   "\" has " + std::to_string(text.size()) + ".");
  // Where char is signed, bytes above 0x7E are negative and fail the first test too.
  for (char c : text)
    if (c < 0x20 || c > 0x7E)
      return refused(
          "The USB description takes printable ASCII characters only (letters, digits, spaces "
          "and punctuation without accents).");
  if (ctx_.state.UpdatingUI) return {};
  // Zero padding to the full field clears the tail of a longer old text and gives fieldText its
  // terminator.
  std::array<std::uint8_t, vendor::kUsbTextSize> bytes{};
  std::copy(text.begin(), text.end(), bytes.begin());
  bool ok = true;
  // Sixteen bytes go out as five pieces of three and a last single byte; the call comes before &&
  // ok so every piece is still tried after a failure.
  for (std::size_t at = 0; at < bytes.size(); at += kTextPiece) {
    const std::size_t n = std::min(kTextPiece, bytes.size() - at);
    ok = ctx_.live.writeVendorBytes(f.offset + at, std::span(bytes).subspan(at, n)) && ok;
  }
  ctx_.changed(ViewPart::Engineer);
  return sent(ok, f);
}

FieldChange Engineer::writeIdentity(const EngineerField& f, std::uint32_t value, bool clamped,
                                    LockoutCheck lockout) {
  const auto byte = static_cast<std::uint8_t>(clamped ? kByteMax : value);
  FieldChange change;
  if (clamped) change.shownText = std::to_string(byte);
  if (ctx_.state.UpdatingUI) return change;
  // Works on a copy, so a refused or declined change leaves the image untouched.
  auto record = ctx_.image.IdFireRecord;
  record[f.offset] = byte;
  if (hooks_.accepted && !identityAccepted(hooks_.accepted(), record[idfire::kVendorIdentity],
                                           record[idfire::kProductIdentity])) {
    FieldChange refusal;
    const std::string risk = "The identity bytes would become " +
                             std::to_string(record[idfire::kVendorIdentity]) + " and " +
                             std::to_string(record[idfire::kProductIdentity]) +
                             ", which this editor does not accept: after the next restart it "
                             "would refuse the mouse.";
    if (!allowLockout(risk, lockout, refusal)) {
      refusal.shownText = change.shownText;
      return refusal;
    }
  }
  const std::optional<StorageKind> kind = ctx_.state.storageKind;
  // With no known storage kind the record's address is unknown, so nothing is written and the
  // image keeps its old record.
  if (!kind) return change;
  // The image takes the new record before the write, so it holds the new byte even when the block
  // write fails.
  ctx_.image.IdFireRecord = record;
  const bool ok =
      ctx_.io.writeBlock(static_cast<std::uint16_t>(idFireRecordAddress(*kind)), record).complete();
  ctx_.host.hideBusy();
  ctx_.host.pumpEvents();
  ctx_.changed(ViewPart::Engineer);
  FieldChange result = sent(ok, f);
  result.shownText = change.shownText;
  return result;
}

// --- XDATA tools ------------------------------------------------------------------------------

bool Engineer::btn_XDataReadClick() {
  // Up to four hex digits; anything else shows a message and reads nothing.
  const auto address = parseHexText(xdataAddress, 4);
  if (!address) {
    ctx_.host.message("XData Address takes one to four hexadecimal digits.");
    return false;
  }
  // Without a readXData hook the read counts as failed.
  const std::optional<std::uint8_t> value =
      hooks_.readXData ? hooks_.readXData(static_cast<std::uint16_t>(*address)) : std::nullopt;
  if (!value) {
    ctx_.host.message("Reading XData at " + hex4(static_cast<std::uint16_t>(*address)) +
                      " failed; the value shown was not read from the mouse.");
    return false;
  }
  // The shown value changes only on a successful read.
  xdataValue = hex2(*value);
  ctx_.changed(ViewPart::Engineer);
  return true;
}

bool Engineer::btn_XDataWriteClick() {
  const auto address = parseHexText(xdataAddress, 4);
  const auto value = parseHexText(xdataValue, 2);
  if (!address || !value) {
    ctx_.host.message(!address ? "XData Address takes one to four hexadecimal digits."
                               : "XData Value takes one or two hexadecimal digits.");
    return false;
  }
  // A failed write returns false without a message of its own.
  return ctx_.live.writeXData(static_cast<std::uint16_t>(*address),
                              static_cast<std::uint8_t>(*value));
}

bool Engineer::btn_ChangeXDataClick() {
  bool ok = true;
  // Every listed write is tried even after one fails; the result is true only when all succeed.
  for (const XDataWrite& w : kChangedXData) ok = ctx_.live.writeXData(w.address, w.value) && ok;
  return ok;
}

}  // namespace quill
