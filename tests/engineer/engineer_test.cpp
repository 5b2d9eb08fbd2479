/*
 * Exercises the engineer page of an editor connected to the simulated EEPROM mouse: option
 * selectors, hex registers, identity fields, the USB description text and the XData reads and
 * writes. Each test builds a fresh EngineerRig, edits a field through Engineer, then compares the
 * editor's image, the mouse's live settings and the logged set-feature reports. Refused and no-op
 * edits are checked by counting sent reports and comparing the image before and after. Several
 * tests answer the host's yes/no question to show that identifiers the editor would not accept
 * again are written only after confirmation or with LockoutCheck::Force.
 */
#include "engineer/engineer.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "buttons/button_rig.hpp"
#include "image/image_map.hpp"

namespace quill {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

/// A live-settings write as the simulated mouse logs it: address, three value bytes, count.
std::string setting(int address, int b0, int b1 = 0, int b2 = 0, int count = 1) {
  // The text is 27 characters for byte-sized arguments, e.g. setting(31, 0x5A) gives "set 40 05 00
  // 1F 5A 00 00 01", so 48 bytes leave room.
  char buf[48];
  std::snprintf(buf, sizeof buf, "set 40 05 00 %02X %02X %02X %02X %02X", address, b0, b1, b2,
                count);
  return buf;
}

/// An English editor that found and read the simulated EEPROM mouse; the log starts empty.
struct EngineerRig : test::EditorRig {
  // plugAndPoll has the editor find and read the mouse; the log is then cleared so each test sees
  // only the reports its own edits send.
  explicit EngineerRig(StorageKind kind = StorageKind::I2C)
      : EditorRig(kind, std::nullopt, test::englishConfig()) {
    plugAndPoll();
    mouse.clearLog();
  }
  Engineer& e() { return editor.engineer; }
  // A name missing from the table is reported as a failure carrying that name.
  const EngineerField& field(std::string_view name) {
    const EngineerField* f = findEngineerField(name);
    EXPECT_NE(f, nullptr) << name;
    return *f;
  }
  // vendorByte reads the editor's copy and liveByte the mouse's live settings; a change that
  // reached the device shows in both.
  std::uint8_t vendorByte(std::size_t at) { return editor.image.VendorSection[at]; }
  std::uint8_t liveByte(std::size_t at) { return mouse.liveSettings()[at]; }
  // Only commands of kind 0x05, the live-settings writes that setting() formats.
  std::vector<std::string> writes() { return commands(0x05); }
  /// Every report sent of the set-feature kind, in order.
  std::size_t sentCount() {
    // Counts every set-feature report whatever its kind, so zero means nothing at all went out.
    std::size_t n = 0;
    for (const LoggedReport& r : mouse.log())
      if (r.direction == LoggedReport::Direction::Set) ++n;
    return n;
  }
};

// Each selector with the byte and the bits it owns, written out apart from the table: a field
// that reads or writes a neighbour's bits fails here.
struct OptionCase {
  const char* name;
  std::size_t byte;
  std::uint8_t mask;
};
// 22 entries; the first test checks the table has exactly that many Choice fields, so a selector
// added without a row here fails.
constexpr OptionCase kOptionCases[] = {
    {"ICType", 4, 0xC0},          {"SensorEnhance", 4, 0x08},  {"Package", 5, 0x80},
    {"KbdType", 5, 0x40},         {"CPIIndication", 5, 0x30},  {"CPISet", 5, 0x0C},
    {"CPILevel", 5, 0x03},        {"SensorRotation", 6, 0xC0}, {"CPIPrescaleSel", 6, 0x30},
    {"FireKeyFreq", 6, 0x0C},     {"FireKeyCount", 6, 0x03},   {"LEDCtrl0", 7, 0x80},
    {"LEDCtrl1", 7, 0x40},        {"LEDModeFuse", 7, 0x30},    {"ComboKeyTime", 7, 0x08},
    {"USBCDR", 7, 0x04},          {"SensorSleep", 7, 0x02},    {"LEDPower", 7, 0x01},
    {"EFTrelyNAK", 8, 0x08},      {"EFTrelug", 8, 0x04},       {"KeepProfileInfo", 8, 0x02},
    {"ProfileLEDFlash", 8, 0x01},
};

// Returns the shift of the lowest set bit, e.g. 0x30 gives 4; a zero mask would never end the
// loop, and every mask in kOptionCases is nonzero.
int lowestBit(std::uint8_t mask) {
  int b = 0;
  while (!(mask & (1 << b))) ++b;
  return b;
}

TEST(EngineerTable, EverySelectorWritesOnlyItsOwnBitsAndShowsThemBack) {
  EXPECT_EQ(std::count_if(engineerFields().begin(), engineerFields().end(),
                          [](const EngineerField& f) { return f.kind == FieldKind::Choice; }),
            static_cast<long>(std::size(kOptionCases)));
  for (const OptionCase& c : kOptionCases) {
    // All clear, all set and the mixed 0x5A: a field that touches a neighbour's bits changes the
    // result against at least one of them.
    for (std::uint8_t background : {std::uint8_t{0x00}, std::uint8_t{0xFF}, std::uint8_t{0x5A}}) {
      EngineerRig rig;
      const EngineerField& f = rig.field(c.name);
      ASSERT_EQ(f.kind, FieldKind::Choice) << c.name;
      for (int i = 0; i < static_cast<int>(f.choices.size()); ++i) {
        // The image byte is reset before each entry so the expected byte depends only on the
        // background and this entry's value.
        rig.editor.image.VendorSection[c.byte] = background;
        rig.mouse.clearLog();
        ASSERT_TRUE(rig.e().chooseOption(f, i).written()) << c.name;
        const std::uint8_t value = f.choices[static_cast<std::size_t>(i)].value;
        // Worked: CPIIndication (mask 0x30), background 0xFF, value 1 gives (0xFF & 0xCF) | 0x10 =
        // 0xDF.
        const auto want = static_cast<std::uint8_t>((background & ~c.mask) |
                                                    ((value << lowestBit(c.mask)) & c.mask));
        EXPECT_EQ(rig.vendorByte(c.byte), want) << c.name << " entry " << i;
        // Only the image byte was reset, yet the live byte must match, so the whole byte is sent
        // as computed from the image.
        EXPECT_EQ(rig.liveByte(c.byte), want) << c.name << " entry " << i;
        // Exactly one write, to this byte, carrying the merged value.
        EXPECT_THAT(rig.writes(), ElementsAre(setting(static_cast<int>(c.byte), want))) << c.name;
        EXPECT_EQ(rig.e().choiceIndex(f), i) << c.name << " shows its value back";
      }
    }
  }
}

TEST(EngineerTable, KnownEntriesAndTheValueWithoutAnEntry) {
  EngineerRig rig;
  auto choose = [&](const char* name, const char* text) {
    return rig.e().setField(rig.field(name), text, LockoutCheck::Refuse);
  };
  // With byte 5 clear, CPIIndication holds value 0, which is shown as "No Indication" even though
  // choosing that text writes value 1.
  rig.editor.image.VendorSection[5] = 0x00;
  EXPECT_EQ(rig.e().fieldText(rig.field("CPIIndication")), "No Indication");
  EXPECT_TRUE(choose("CPIIndication", "No Indication").written());
  EXPECT_EQ(rig.vendorByte(5) & 0x30, 0x10) << "choosing it writes 01";
  // Field names are matched without regard to case.
  EXPECT_TRUE(choose("cpiset", "800,1200,1600,2400").written());
  EXPECT_EQ(rig.vendorByte(5) & 0x0C, 0x0C);
  // "0" is taken as a value and matches the entry shown as "400,800,1600,2400".
  EXPECT_TRUE(choose("CPISet", "0").written()) << "a number is the field value";
  EXPECT_EQ(rig.vendorByte(5) & 0x0C, 0x00);
  EXPECT_EQ(rig.e().fieldText(rig.field("CPISet")), "400,800,1600,2400");
  // With byte 6 clear the prescale shows "1.33x" for value 0; "1.12x" is value 1, so bits 0x30
  // become 0x10.
  rig.editor.image.VendorSection[6] = 0x00;
  EXPECT_EQ(rig.e().fieldText(rig.field("CPIPrescaleSel")), "1.33x");
  EXPECT_TRUE(choose("CPIPrescaleSel", "1.12x").written());
  EXPECT_EQ(rig.vendorByte(6) & 0x30, 0x10);
  // Neither a word nor a value without an entry writes anything.
  rig.mouse.clearLog();
  // Value 0 has no CPIIndication entry of its own, so "0" is refused even though value 0 is
  // displayed.
  EXPECT_EQ(choose("CPIIndication", "0").outcome, FieldChange::Outcome::Refused);
  EXPECT_EQ(choose("CPISet", "fast").outcome, FieldChange::Outcome::Refused);
  EXPECT_THAT(rig.writes(), IsEmpty());
}

TEST(EngineerTable, PackageShowsOrHidesTheKeyRowsTenToTwelve) {
  EngineerRig rig;
  const EngineerField& f = rig.field("Package");
  // Package owns bit 0x80: "RGB LED" shows key rows 10 to 12, "A-Tech LED" clears the bit and
  // hides them.
  ASSERT_TRUE(rig.e().setField(f, "RGB LED", LockoutCheck::Refuse).written());
  EXPECT_TRUE(rig.e().keyRows10To12Shown());
  ASSERT_TRUE(rig.e().setField(f, "A-Tech LED", LockoutCheck::Refuse).written());
  EXPECT_FALSE(rig.e().keyRows10To12Shown());
  EXPECT_EQ(rig.vendorByte(5) & 0x80, 0);
}

TEST(EngineerTable, RegistersAreBytesNineToFortyOneInTheirOrder) {
  EngineerRig rig;
  std::vector<std::string> names;
  for (const EngineerField& f : engineerFields())
    if (f.kind == FieldKind::Register) {
      names.push_back(std::string(f.name()));
      // Register i in table order sits at offset 9 + i, so the 33 registers fill bytes 9 to 41
      // with no gap.
      EXPECT_EQ(f.offset, 9 + names.size() - 1) << f.name();
    }
  ASSERT_EQ(names.size(), 33u);
  EXPECT_EQ(names.front(), "Avg_lb_lq");
  EXPECT_EQ(names[22], "MaxShut");
  EXPECT_EQ(names[30], "Misc_G8CorBit");
  EXPECT_EQ(names[31], "LEDInit0");
  EXPECT_EQ(names[32], "LEDInit1");
  // MaxShut is register 22, offset 31; the edt_ prefix is accepted in the lookup.
  const EngineerField& shut = rig.field("edt_MaxShut");
  // Lowercase hex is accepted and the shown text comes back in uppercase.
  EXPECT_TRUE(rig.e().editText(shut, "5a").written());
  EXPECT_EQ(rig.vendorByte(31), 0x5A);
  EXPECT_EQ(rig.liveByte(31), 0x5A);
  EXPECT_EQ(rig.e().fieldText(shut), "5A");
  EXPECT_THAT(rig.writes(), ElementsAre(setting(31, 0x5A)));
}

// Mends: each a change the page used to get wrong.

TEST(EngineerMends, AValueAboveOneByteShowsFFAndWritesFFOnce) {
  EngineerRig rig;
  // 0x1234 does not fit a byte, so it is limited to 0xFF and written once to LEDInit0's offset 40
  // (9 + 31).
  const FieldChange c = rig.e().editText(rig.field("LEDInit0"), "1234");
  EXPECT_TRUE(c.written());
  EXPECT_EQ(c.shownText, "FF");
  EXPECT_THAT(rig.writes(), ElementsAre(setting(40, 0xFF)));
  EXPECT_EQ(rig.vendorByte(40), 0xFF);
}

TEST(EngineerMends, PastedTextThatIsNoNumberWritesNothing) {
  struct Case {
    const char* field;
    const char* text;
  };
  // Non-hex digits, a sign and a leading space are each refused; " 12" shows decimal fields are
  // not trimmed.
  for (const Case& c : {Case{"VID", "ZZZZ"}, Case{"PID", "12G4"}, Case{"MaxShut", "zz"},
                        Case{"LEDInit1", "-1"}, Case{"VendorID", "abc"}, Case{"VendorID", " 12"}}) {
    EngineerRig rig;
    // Copies of both image sections prove a refusal leaves them untouched, not only that nothing
    // was sent.
    const auto before = rig.editor.image.VendorSection;
    const auto identity = rig.editor.image.IdFireRecord;
    const FieldChange change = rig.e().editText(rig.field(c.field), c.text);
    EXPECT_EQ(change.outcome, FieldChange::Outcome::Refused) << c.field << " " << c.text;
    EXPECT_FALSE(change.message.empty());
    EXPECT_EQ(rig.sentCount(), 0u) << c.field << " " << c.text;
    EXPECT_EQ(rig.editor.image.VendorSection, before);
    EXPECT_EQ(rig.editor.image.IdFireRecord, identity);
  }
}

TEST(EngineerMends, IdentifiersWantFourDigitsAndConfirmationBeforeALockOut) {
  EngineerRig rig;
  const EngineerField& vid = rig.field("VID");
  const std::string own = rig.e().fieldText(vid);
  // Fewer than four hex digits gives Nothing rather than Refused: no question and no write.
  EXPECT_EQ(rig.e().editText(vid, "1A2").outcome, FieldChange::Outcome::Nothing);
  EXPECT_EQ(rig.sentCount(), 0u);
  // Identifiers the editor does not search for: asked first, and a No writes nothing.
  rig.host.setYesNoAnswer(false);
  EXPECT_EQ(rig.e().editText(vid, "1A2B").outcome, FieldChange::Outcome::Refused);
  ASSERT_EQ(rig.host.questions().size(), 1u);
  EXPECT_THAT(rig.host.questions()[0], HasSubstr("1A2B:"));
  EXPECT_THAT(rig.host.questions()[0], HasSubstr("will not find it"));
  // LockoutCheck::Refuse refuses without asking; the question count checked further down is still
  // one.
  EXPECT_EQ(rig.e().setField(vid, "1A2B", LockoutCheck::Refuse).outcome,
            FieldChange::Outcome::Refused);
  EXPECT_EQ(rig.sentCount(), 0u);
  EXPECT_EQ(rig.e().fieldText(vid), own);
  // The identifiers it searches for go without a question; confirmed ones go too.
  EXPECT_TRUE(rig.e().editText(vid, own).written());
  EXPECT_EQ(rig.host.questions().size(), 1u);
  rig.mouse.clearLog();
  rig.host.setYesNoAnswer(true);
  EXPECT_TRUE(rig.e().editText(vid, "1a2b").written());
  // VID goes as one two-byte setting at address 0, high byte first: 0x1A then 0x2B, count 2.
  EXPECT_THAT(rig.writes(), ElementsAre(setting(0, 0x1A, 0x2B, 0, 2)));
  EXPECT_EQ(rig.vendorByte(0), 0x1A);
  EXPECT_EQ(rig.vendorByte(1), 0x2B);
}

TEST(EngineerMends, IdentityBytesClampAndAskBeforeTheEditorWouldRefuseTheMouse) {
  EngineerRig rig;  // the preset's identity bytes are 255 and 255, the universal value
  const EngineerField& vendorId = rig.field("VendorID");
  // 300 does not fit a byte, so the window clamps it to 255, keeping the pair 255 and 255 and
  // asking nothing.
  const FieldChange clamped = rig.e().editText(vendorId, "300");
  EXPECT_TRUE(clamped.written());
  EXPECT_EQ(clamped.shownText, "255");
  EXPECT_EQ(rig.mouse.image()[eeprom::kIdFireRecord], 255);
  EXPECT_THAT(rig.host.questions(), IsEmpty());
  rig.mouse.clearLog();
  // 12 and 255 is an identity the editor refuses: asked first, and a No writes nothing.
  rig.host.setYesNoAnswer(false);
  EXPECT_EQ(rig.e().editText(vendorId, "12").outcome, FieldChange::Outcome::Refused);
  ASSERT_EQ(rig.host.questions().size(), 1u);
  EXPECT_THAT(rig.host.questions()[0], HasSubstr("12 and 255"));
  EXPECT_EQ(rig.e().setField(vendorId, "12", LockoutCheck::Refuse).outcome,
            FieldChange::Outcome::Refused);
  EXPECT_EQ(rig.sentCount(), 0u);
  EXPECT_EQ(rig.editor.image.IdFireRecord[0], 255);
  // Force writes the refused identity without a question.
  EXPECT_TRUE(rig.e().setField(vendorId, "12", LockoutCheck::Force).written());
  EXPECT_EQ(rig.mouse.image()[eeprom::kIdFireRecord], 12);
  EXPECT_EQ(rig.mouse.image()[eeprom::kStorageKindByte], kStorageKindCodeI2C)
      << "the whole record goes back as it was, but its first byte";
  // setField refuses 256 even with Force, where editText clamps 300.
  EXPECT_EQ(rig.e().setField(vendorId, "256", LockoutCheck::Force).outcome,
            FieldChange::Outcome::Refused)
      << "the command line refuses what the window clamps";
}

TEST(EngineerMends, UsbDescriptionIsSixteenPrintableAsciiCharactersInSixWrites) {
  EngineerRig rig;
  const EngineerField& text = rig.field("USBDesc");
  ASSERT_TRUE(rig.e().editText(text, "ABC").written());
  // The 16 bytes at 111 to 126 go as five three-byte writes and a last single byte, "ABC" padded
  // with zeros.
  EXPECT_THAT(rig.writes(), ElementsAre(setting(111, 0x41, 0x42, 0x43, 3), setting(114, 0, 0, 0, 3),
                                        setting(117, 0, 0, 0, 3), setting(120, 0, 0, 0, 3),
                                        setting(123, 0, 0, 0, 3), setting(126, 0)));
  EXPECT_EQ(rig.e().fieldText(text), "ABC");
  // Seventeen characters, a non-ASCII UTF-8 character and a control character are each refused.
  for (const char* bad : {"ABCDEFGHIJKLMNOPQ",
                          "Ma\xC3\xB1"
                          "ana",
                          "tab\there"}) {
    rig.mouse.clearLog();
    const FieldChange c = rig.e().editText(text, bad);
    EXPECT_EQ(c.outcome, FieldChange::Outcome::Refused) << bad;
    EXPECT_FALSE(c.message.empty());
    EXPECT_EQ(rig.sentCount(), 0u) << bad;
    EXPECT_EQ(rig.e().fieldText(text), "ABC") << "the next field keeps its bytes: " << bad;
  }
  EXPECT_TRUE(rig.e().editText(text, "ABCDEFGHIJKLMNOP").written());
  // After a full 16 characters the byte at vendor::kComboKeys still agrees between image and live
  // settings.
  EXPECT_EQ(rig.vendorByte(vendor::kComboKeys), rig.liveByte(vendor::kComboKeys));
}

TEST(EngineerMends, ACombinationSwitchKeepsWhatThePageWrote) {
  EngineerRig rig;
  // Avg_tg is the register at offset 14, checked live after the switch below.
  ASSERT_TRUE(rig.e().editText(rig.field("Avg_tg"), "3C").written());
  ASSERT_TRUE(rig.e().editText(rig.field("LEDInit1"), "77").written());
  ASSERT_TRUE(rig.e().setField(rig.field("USBDesc"), "Quill", LockoutCheck::Refuse).written());
  const std::string own = rig.e().fieldText(rig.field("PID"));
  ASSERT_TRUE(rig.e().editText(rig.field("PID"), own).written());
  // "Random" leaves bits 0x0C of byte 6 clear, as the last check shows.
  ASSERT_TRUE(rig.e().setField(rig.field("FireKeyFreq"), "Random", LockoutCheck::Refuse).written());
  const std::uint8_t sensorOptions = rig.vendorByte(6);
  rig.mouse.clearLog();
  // The switch sends the whole vendor section from the image, so each earlier page edit survives
  // only if it reached the image.
  rig.editor.buttons.cb_ChangeFireFunChange(1);
  ASSERT_FALSE(rig.writes().empty()) << "the switch sends the whole vendor section";
  EXPECT_EQ(rig.liveByte(14), 0x3C);
  EXPECT_EQ(rig.liveByte(41), 0x77);
  // "Quill" puts 'Q' at 111 and its second 'l' at 115.
  EXPECT_EQ(rig.liveByte(111), 'Q');
  EXPECT_EQ(rig.liveByte(115), 'l');
  EXPECT_EQ(rig.liveByte(6), sensorOptions);
  EXPECT_EQ(rig.liveByte(6) & 0x0C, 0);
}

TEST(EngineerMends, NothingIsWrittenWhileThePageIsFilled) {
  EngineerRig rig;
  // UpdatingUI marks the page as being filled by the program; edits then send nothing.
  rig.editor.UpdatingUI = true;
  EXPECT_EQ(rig.e().chooseOption(rig.field("CPISet"), 0).outcome, FieldChange::Outcome::Nothing);
  // The text is still clamped for display though nothing is written.
  EXPECT_EQ(rig.e().editText(rig.field("LEDInit0"), "1234").shownText, "FF");
  EXPECT_EQ(rig.e().editText(rig.field("USBDesc"), "X").outcome, FieldChange::Outcome::Nothing);
  EXPECT_EQ(rig.sentCount(), 0u);
}

TEST(EngineerXData, ReadShowsTheByteAndAFailedReadKeepsTheText) {
  EngineerRig rig;
  Engineer& e = rig.e();
  EXPECT_EQ(e.xdataAddress, "7241");
  e.xdataValue = "0A";
  // The write uses command kind 0x01; only the read below appears under kind 0x02.
  ASSERT_TRUE(e.btn_XDataWriteClick());
  EXPECT_EQ(rig.mouse.xdata(0x7241), 0x0A);
  e.xdataValue = "55";
  ASSERT_TRUE(e.btn_XDataReadClick());
  // A successful read replaces the typed "55" with the byte read back.
  EXPECT_EQ(e.xdataValue, "0A");
  EXPECT_THAT(rig.commands(0x02), ElementsAre(HasSubstr("set 40 02 72 41")));
  // With fetches refused the read fails and the shown value must stay as typed.
  rig.mouse.setRefuseFetches(true);
  e.xdataValue = "55";
  EXPECT_FALSE(e.btn_XDataReadClick());
  EXPECT_EQ(e.xdataValue, "55");
  ASSERT_FALSE(rig.host.messages().empty());
  EXPECT_THAT(rig.host.messages().back(), HasSubstr("failed"));
  rig.mouse.clearLog();
  // An address that is not hex makes the write fail before any report is sent.
  e.xdataAddress = "XYZ";
  EXPECT_FALSE(e.btn_XDataWriteClick());
  EXPECT_EQ(rig.sentCount(), 0u);
}

TEST(EngineerXData, ChangedXDataWritesItsThreeValuesInOrder) {
  EngineerRig rig;
  // Three kind-0x01 writes to 7241, 7242 and 7243, in that order, with values 01, 06 and 01.
  ASSERT_TRUE(rig.e().btn_ChangeXDataClick());
  const std::vector<std::string> sent = rig.commands(0x01);
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_THAT(sent[0], ::testing::StartsWith("set 40 01 72 41 01"));
  EXPECT_THAT(sent[1], ::testing::StartsWith("set 40 01 72 42 06"));
  EXPECT_THAT(sent[2], ::testing::StartsWith("set 40 01 72 43 01"));
  EXPECT_EQ(rig.mouse.xdata(0x7242), 0x06);
}

TEST(EngineerFields, NamesAreFoundWithoutCaseAndWithOrWithoutPrefix) {
  // Lookup ignores case and accepts the edt_ or CB_ prefix or none.
  EXPECT_EQ(findEngineerField("vid"), findEngineerField("edt_VID"));
  EXPECT_EQ(findEngineerField("CB_CPISET"), findEngineerField("cpiset"));
  EXPECT_EQ(findEngineerField("Nothing"), nullptr);
  // The second argument is the most digits allowed: "00FF" fits four, while five digits or none
  // give nullopt.
  EXPECT_EQ(parseHexText("00FF", 4), 0xFFu);
  EXPECT_EQ(parseHexText("", 4), std::nullopt);
  EXPECT_EQ(parseHexText("12345", 4), std::nullopt);
  // A leading sign is refused even when the digits fit.
  EXPECT_EQ(parseDecimalText("+1", 3), std::nullopt);
}

}  // namespace
}  // namespace quill
