/*
 * Checks the fire-macro code in three layers. First come the pure rules: walking a 24-byte slot
 * for its count, move and delay positions, clamping typed fields, building and parsing gun codes,
 * and padding a short codes file. Then FireRig drives the editor on the simulated mouse, and
 * commandSummary turns the logged reports into short strings. These check the order of writes,
 * which button codes are kept and where page edits land. Last come slot import and export and the
 * custom gun-code file, which adding, selecting and deleting entries keep in step with the lists.
 */
#include "gunfire/fire_macros.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/file_io.hpp"
#include "buttons/button_rig.hpp"
#include "image/checksum.hpp"

namespace quill {
namespace {

using test::ButtonRig;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

/// Slot 0 of the default images: press left, 1 ms, repeat 0 times { move Y+1, 40 ms },
/// release left, 1 ms.
const FireSlot kDefaultSlot{0xA1, 0xFE, 0x00, 0x01,  // left down, 1 ms
                            0xFD, 0x00,              // repeat, count 0
                            0x04, 0x00, 0x01,        // move X 0, Y +1
                            0xFE, 0x00, 0x28,        // 40 ms
                            0xFC,                    // repeat end
                            0x21, 0xFE, 0x00, 0x01,  // left up, 1 ms
                            0x00};                   // end

// Each byte becomes two uppercase hex digits, and bytes are joined by single spaces; for example
// {0x01, 0x2C} gives "01 2C". An empty span gives "".
std::string hex(std::span<const std::uint8_t> bytes) {
  std::string out;
  static const char* digits = "0123456789ABCDEF";
  for (std::uint8_t b : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// --- the rules as pure functions -----------------------------------------------------------------

TEST(FireSlotRules, WalkFindsTheValuesAndWhereTheyLive) {
  // Walking kDefaultSlot by index: 0xFD sits at 4 and its count at 5; 0x04 sits at 6 with X at 7
  // and Y at 8; the 0xFE after the move sits at 9, and its two-byte delay starts at 10. The
  // closing 0x00 at 17 is counted, so the length is 18.
  const SlotFields f = parseFireSlot(kDefaultSlot);
  EXPECT_EQ(fireSlotLength(kDefaultSlot), 18u);
  EXPECT_EQ(f.count, 0);
  EXPECT_EQ(f.countAt, 5u);
  EXPECT_EQ(f.x, 0);
  EXPECT_EQ(f.y, 1);
  EXPECT_EQ(f.moveAt, 7u);
  // Only the pause after the move is the fire delay; the 1 ms pauses around it are not.
  EXPECT_EQ(f.delay, 40);
  EXPECT_EQ(f.delayAt, 10u);

  struct Case {
    const char* what;
    FireSlot slot;
    std::optional<std::size_t> countAt, moveAt, delayAt;
    int x;
  };
  // "negative move": 0xF6 read as a signed byte is X = -10 at position 1. The pause that follows
  // the move gives delayAt 4. "foreign byte": the count at 1 is found, but 0x77 stops the walk
  // before the move and pause. "cut off": the 0x04 sits at the last index, 23, so its X and Y
  // bytes would lie past the slot.
  const Case cases[] = {
      {"empty slot: nothing to edit", FireSlot{}, {}, {}, {}, 0},
      {"negative move", FireSlot{0x04, 0xF6, 0x80, 0xFE, 0x01, 0x2C, 0x00}, {}, 1u, 4u, -10},
      {"a foreign byte ends the walk",
       FireSlot{0xFD, 0x05, 0x77, 0x04, 0x01, 0x01, 0xFE, 0x00, 0x10, 0x00},
       1u,
       {},
       {},
       0},
      {"a move cut off by the slot's end is not read",
       FireSlot{0xA1, 0xA1, 0xA1, 0xA1, 0xA1, 0xA1, 0xA1, 0xA1, 0xA1, 0xA1, 0xA1, 0xA1,
                0xA1, 0xA1, 0xA1, 0xA1, 0xA1, 0xA1, 0xA1, 0xA1, 0xA1, 0xA1, 0xA1, 0x04},
       {},
       {},
       {},
       0},
  };
  for (const Case& c : cases) {
    const SlotFields g = parseFireSlot(c.slot);
    EXPECT_EQ(g.countAt, c.countAt) << c.what;
    EXPECT_EQ(g.moveAt, c.moveAt) << c.what;
    EXPECT_EQ(g.delayAt, c.delayAt) << c.what;
    EXPECT_EQ(g.x, c.x) << c.what;
  }
}

TEST(FireSlotRules, FieldsAreClampedNeverRefused) {
  struct Case {
    const char* text;
    int count, delay;
    int axisWithOffset0, axisWithOffset100, axisWithOffsetMinus100;
  };
  // Count stays in 0..255 and delay in 0..65535. Negative input gives 0 for both. An axis value
  // plus its offset must stay within -128..127. With offset 100 the highest value is 27, since 27
  // + 100 = 127. With offset -100 the lowest is -28, since -28 - 100 = -128. Empty text reads as
  // 0, and a number too long for long long still yields a value that clamps to each maximum.
  const Case cases[] = {
      {"", 0, 0, 0, 0, 0},
      {"7", 7, 7, 7, 7, 7},
      {"255", 255, 255, 127, 27, 127},
      {"256", 255, 256, 127, 27, 127},
      {"300", 255, 300, 127, 27, 127},
      {"65536", 255, 65535, 127, 27, 127},
      {"-5", 0, 0, -5, -5, -5},
      {"-128", 0, 0, -128, -128, -28},
      {"-129", 0, 0, -128, -128, -28},
      {"99999999999999999999", 255, 65535, 127, 27, 127},
  };
  for (const Case& c : cases) {
    const std::optional<long long> v = fieldNumber(c.text);
    ASSERT_TRUE(v) << c.text;
    EXPECT_EQ(clampFireCount(*v), c.count) << c.text;
    EXPECT_EQ(clampFireDelay(*v), c.delay) << c.text;
    EXPECT_EQ(clampAxis(*v, 0), c.axisWithOffset0) << c.text;
    EXPECT_EQ(clampAxis(*v, 100), c.axisWithOffset100) << c.text;
    EXPECT_EQ(clampAxis(*v, -100), c.axisWithOffsetMinus100) << c.text;
  }
  // A lone minus or trailing letters give no value instead of 0, so text that is still being typed
  // is not taken as a number.
  EXPECT_FALSE(fieldNumber("-")) << "a lone minus is no number yet";
  EXPECT_FALSE(fieldNumber("1a"));
}

TEST(GunCodes, PresetsNameTheirFirstSlotAndCount) {
  struct Case {
    int preset;
    bool keepLeft;
    int gun6, gun7;
    std::uint8_t last;
    std::string code;
  };
  // In these cases keepLeft decides the high digit of the second byte (0B1x against 0B0x), and the
  // last argument comes back unchanged as the fourth byte: 0x04 for preset 5, 0x10 for preset 7.
  const Case cases[] = {
      {1, true, 2, 3, 0x00, "0B100100"},  {1, false, 2, 3, 0x00, "0B000100"},
      {5, true, 2, 3, 0x04, "0B140104"},  {6, true, 2, 3, 0x00, "0B150200"},
      {6, false, 1, 3, 0x00, "0B050100"}, {6, true, 5, 3, 0x00, "0B150200"},
      {7, true, 2, 1, 0x00, "0B170100"},  {7, false, 2, 2, 0x00, "0B070200"},
      {7, true, 2, 3, 0x10, "0B170310"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(keyCodeText(gunCode(c.preset, c.keepLeft, c.gun6, c.gun7, c.last)), c.code)
        << "preset " << c.preset;
}

TEST(GunCodes, CustomCodesAndTheirFieldsAgree) {
  struct Case {
    CustomGunChoice choice;
    std::string code;
  };
  const Case cases[] = {
      {{.keepLeft = true, .number = 1, .start = 2}, "0B120200"},
      {{.keepLeft = false, .number = 9, .start = 9}, "0B090A00"},
      {{.colourType = true, .colour = 0}, "0B800000"},
      {{.colourType = true, .colour = 9}, "0B890000"},
      {{.colourType = true, .colour = 10}, "0B8F0000"},  // "User Color"
  };
  // Turning a choice into a code and back must give the same choice, so the picker can show a
  // stored code's fields. Colour 10 gives 0x8F in the second byte.
  for (const Case& c : cases) {
    const auto code = customGunCode(c.choice);
    EXPECT_EQ(keyCodeText(code), c.code);
    EXPECT_EQ(customGunChoice(code), c.choice) << c.code;
  }
}

TEST(GunCodes, ShortCodesFileReadsAsPaddedWithZeros) {
  const std::vector<std::uint8_t> six{0x0B, 0x12, 0x02, 0x00, 0x0B, 0x8F};
  // Six bytes are one full code and half of a second one. The missing bytes read as zero, every
  // later code is empty, and the file is written back at its full 40 bytes, ten codes of four.
  const GunCodes codes = gunCodesFromFile(six);
  EXPECT_EQ(keyCodeText(codes[0]), "0B120200");
  EXPECT_EQ(keyCodeText(codes[1]), "0B8F0000");
  for (std::size_t i = 2; i < codes.size(); ++i) EXPECT_TRUE(isEmptyCode(codes[i])) << i;
  EXPECT_EQ(gunCodesFile(codes).size(), 40u);
}

// --- through the editor on the simulated mouse ---------------------------------------------------

/// What each command report since the log was cleared did: "05 39" a live write at 0x39,
/// "07 00C0 0093" a block write of 0x93 bytes at 0x00C0, "06 A4" a live read.
std::vector<std::string> commandSummary(ButtonRig& rig) {
  // Only Set reports carrying the command report id count. For 0x05 and 0x06 the command byte and
  // byte 3 are kept. For 0x07, bytes 2 and 3 form the address and bytes 4 and 5 the length. Any
  // other command is skipped.
  std::vector<std::string> out;
  for (const LoggedReport& r : rig.mouse.log()) {
    if (r.direction != LoggedReport::Direction::Set || r.bytes[0] != kCommandReportId) continue;
    const std::vector<std::uint8_t>& b = r.bytes;
    if (b[1] == 0x05 || b[1] == 0x06)
      out.push_back(hex(std::span(b).subspan(1, 1)) + " " + hex(std::span(b).subspan(3, 1)));
    else if (b[1] == 0x07)
      out.push_back("07 " + hex(std::span(b).subspan(2, 1)) + hex(std::span(b).subspan(3, 1)) +
                    " " + hex(std::span(b).subspan(4, 1)) + hex(std::span(b).subspan(5, 1)));
  }
  return out;
}

struct FireRig : ButtonRig {
  explicit FireRig(StorageKind kind) : ButtonRig(kind) {}
  FireMacros& fm() { return editor.fireMacros; }
  /// The ten slots as the mouse's persistent image holds them.
  std::vector<std::uint8_t> mouseSlots() {
    const std::vector<std::uint8_t> img = mouse.image();
    const std::size_t at = fireMacroBlockAddress(mouse.kind());
    return {img.begin() + static_cast<std::ptrdiff_t>(at),
            img.begin() + static_cast<std::ptrdiff_t>(at + kFireMacroBlockSize)};
  }
  /// Game Mode edited, the picker opened on button `k`, the page shown: the log cleared.
  void openOnGameButton(int k) {
    // The Switch page button comes first so the mapping being edited is Game Mode. The log is
    // cleared last, so only the confirm's reports are counted afterwards.
    editor.pages.pageButtonClick(PageButton::Switch);
    map().ShowPnlMain_OnClick(k, Rect{});
    map().Key_FireMacroClick();
    mouse.clearLog();
  }
};

class FireConfirm : public ::testing::TestWithParam<StorageKind> {};

TEST_P(FireConfirm, GunPresetOntoGameButtonWritesSlotsRecordAndProfilesInOrder) {
  FireRig rig(GetParam());
  const bool eeprom = GetParam() == StorageKind::I2C;
  // Slots 5 and 6 get the default slot so their fields have positions. With preset 6, part 1 edits
  // land in slot 5 and part 2 in slot 6, as the final checks on the mouse's slots show.
  setSlot(rig.editor.image.fireMacroSlots, 5, kDefaultSlot);
  setSlot(rig.editor.image.fireMacroSlots, 6, kDefaultSlot);
  rig.openOnGameButton(3);
  EXPECT_EQ(rig.editor.pages.page(), 6);
  rig.fm().selectPreset(6);
  rig.fm().fieldChanged(1, FireField::Delay, "300");
  rig.fm().fieldChanged(2, FireField::Count, "9");
  ASSERT_TRUE(rig.fm().Btn_FireConfirmClick());

  // The expected order is ten live writes at 57, 60, … 84 and ten more at 0xA4 … 0xBF. Three block
  // writes follow, whose addresses and lengths depend on the storage kind. The sequence ends with
  // a live read at 0xA4 and two live writes there.
  std::vector<std::string> expected;
  for (int i = 0; i < 10; ++i)
    expected.push_back("05 " + hex(std::vector<std::uint8_t>{std::uint8_t(57 + 3 * i)}));
  for (int i = 0; i < 10; ++i)
    expected.push_back("05 " + hex(std::vector<std::uint8_t>{std::uint8_t(0xA4 + 3 * i)}));
  if (eeprom) {
    expected.insert(expected.end(), {"07 00C0 0093", "07 01E4 000C", "07 0710 00F0"});
  } else {
    expected.insert(expected.end(), {"07 1000 0100", "07 6000 000C", "07 7000 00F0"});
  }
  expected.insert(expected.end(), {"06 A4", "05 A4", "05 A4"});
  const std::vector<std::string> got = commandSummary(rig);
  EXPECT_THAT(got, ElementsAreArray(expected));

  EXPECT_EQ(rig.mouseCode(2, 3), "0B150200") << "keep-left on, Gun6_Num 2, no earlier gun code";
  EXPECT_EQ(rig.map().Key[2], "TOMPSON Fire");
  EXPECT_EQ(rig.editor.pages.page(), 1);
  const std::vector<std::uint8_t> slots = rig.mouseSlots();
  EXPECT_EQ(slots, std::vector<std::uint8_t>(rig.editor.image.fireMacroSlots.begin(),
                                             rig.editor.image.fireMacroSlots.end()));
  // Slot 5's delay starts at offset 10 of its 24 bytes; 300 is stored high byte first as 01 2C.
  // Slot 6's count sits at offset 5.
  EXPECT_EQ(hex(std::span(slots).subspan(5 * 24 + 10, 2)), "01 2C") << "slot 5's delay";
  EXPECT_EQ(slots[6 * 24 + 5], 9) << "slot 6's count";
}

TEST_P(FireConfirm, OtherModesKeepTheButtonsCodeAndLabel) {
  FireRig rig(GetParam());
  // The picker is opened without first pressing Switch, so the confirm must leave button 2's code
  // in both mappings and its label as they were. The fire slots are still written.
  rig.map().ShowPnlMain_OnClick(2, Rect{});
  rig.map().Key_FireMacroClick();
  const std::string code = rig.mouseCode(1, 2), label = rig.map().Key[1];
  const std::string gameCode = rig.mouseCode(2, 2);
  rig.mouse.clearLog();
  rig.fm().selectPreset(2);
  rig.fm().fieldChanged(1, FireField::X, "5");
  ASSERT_TRUE(rig.fm().Btn_FireConfirmClick());
  EXPECT_EQ(rig.mouseCode(1, 2), code);
  EXPECT_EQ(rig.mouseCode(2, 2), gameCode);
  EXPECT_EQ(rig.map().Key[1], label);
  // Preset 2's first part edits slot 1, at the move position the walk found for it.
  EXPECT_EQ(rig.mouseSlots()[1 * 24 + *rig.fm().parts[0].fields.moveAt], 5)
      << "the slots are written all the same";
}

TEST_P(FireConfirm, KeepsTheLastByteOfTheButtonsGunCode) {
  FireRig rig(GetParam());
  rig.openOnGameButton(4);
  rig.fm().selectPreset(7);
  // Keep-left is turned off, so preset 7 gives 0B07… rather than 0B17….
  rig.fm().lbl_FireSelLeftClick();
  ASSERT_TRUE(rig.fm().Btn_FireConfirmClick());
  ASSERT_EQ(rig.mouseCode(2, 4), "0B070300");
  // The gun-fire switch puts a value in the last byte; a new preset keeps it.
  rig.editor.image.Profile2Section[4 * 3 + 3] = 0x0C;
  rig.openOnGameButton(4);
  rig.fm().selectPreset(1);
  ASSERT_TRUE(rig.fm().Btn_FireConfirmClick());
  EXPECT_EQ(rig.mouseCode(2, 4), "0B00010C");
}

INSTANTIATE_TEST_SUITE_P(BothKinds, FireConfirm,
                         ::testing::Values(StorageKind::I2C, StorageKind::Flash));

TEST(FirePage, EditsWriteAtTheirPositionsAndAFieldWithoutOneWritesNothing) {
  FireRig rig(StorageKind::I2C);
  auto& slots = rig.editor.image.fireMacroSlots;
  setSlot(slots, 0, kDefaultSlot);
  // An all-zero slot has no count, move or delay for the walk to find.
  setSlot(slots, 1, FireSlot{});  // cleared, as restored defaults leave it
  rig.fm().selectPreset(1);
  rig.fm().fieldChanged(1, FireField::Delay, "300");
  // The edits go into the editor's image at the walked positions: 300 at offsets 10 and 11, count
  // 999 clamped to 255 with the field text rewritten to match, and Y -3 stored as the signed byte
  // 0xFD.
  EXPECT_EQ(hex(std::span(slots).subspan(10, 2)), "01 2C");
  rig.fm().fieldChanged(1, FireField::Count, "999");
  EXPECT_EQ(rig.fm().parts[0].Edt_FireCnt, "255");
  EXPECT_EQ(slots[5], 0xFF);
  rig.fm().fieldChanged(1, FireField::Y, "-3");
  EXPECT_EQ(slots[8], 0xFD);

  // Preset 2's slot has no fields: its edits must not land where preset 1's were found.
  rig.fm().selectPreset(2);
  for (FireField f : {FireField::Count, FireField::X, FireField::Y, FireField::Delay})
    rig.fm().fieldChanged(1, f, "17");
  // The positions are found again for each preset. Preset 2's empty slot yields none, so all four
  // edits are dropped, and none of them fall back to slot 0's positions.
  EXPECT_EQ(slotOf(slots, 1), FireSlot{});
  EXPECT_EQ(slotOf(slots, 0)[5], 0xFF) << "slot 0 is not touched either";
}

TEST(FirePage, OffsetsAndMovesLimitEachOther) {
  FireRig rig(StorageKind::I2C);
  setSlot(rig.editor.image.fireMacroSlots, 0, kDefaultSlot);
  rig.fm().selectPreset(1);
  rig.fm().fieldChanged(1, FireField::XOffset, "100");
  // The X offset is stored in the editor's user section and then limits X. 50 + 100 would pass
  // 127, so X becomes 27. A lone "-" stays as text but leaves the stored 27 alone.
  EXPECT_EQ(rig.editor.image.UserSection[user::kXOffsets], 100);
  rig.fm().fieldChanged(1, FireField::X, "50");
  EXPECT_EQ(rig.fm().parts[0].Edt_FireX, "27");
  rig.fm().fieldChanged(1, FireField::X, "-");
  EXPECT_EQ(rig.fm().parts[0].Edt_FireX, "-");
  EXPECT_EQ(static_cast<std::int8_t>(rig.editor.image.fireMacroSlots[7]), 27);
  rig.fm().fieldChanged(1, FireField::YOffset, "-128");
  // With Y offset -128, any negative Y would go below -128, so the lowest allowed Y is 0. The user
  // section's checksum is recomputed after the offset edits.
  rig.fm().fieldChanged(1, FireField::Y, "-5");  // -5 + -128 is below -128
  EXPECT_EQ(rig.fm().parts[0].Edt_FireY, "0");
  EXPECT_EQ(rig.editor.image.fireMacroSlots[8], 0x00);
  EXPECT_EQ(rig.editor.image.UserSection[user::kChecksum],
            sectionChecksum(rig.editor.image.UserSection));
}

TEST(FirePage, EngineerOffsetsAreWrittenLiveAtOnce) {
  FireRig rig(StorageKind::Flash);
  // The first argument picks the axis, true being Y as edt_YOffset shows, and the index counts
  // from 1. Each valid edit is written to the mouse at once: -5, and 200 clamped to 127. The "-"
  // sends nothing and stays in its field.
  rig.fm().edt_OffsetChange(false, 1, "-5");
  rig.fm().edt_OffsetChange(true, 10, "200");
  rig.fm().edt_OffsetChange(true, 3, "-");
  EXPECT_THAT(rig.settingWrites(),
              ElementsAre("set 40 05 00 AB FB 00 00 01", "set 40 05 00 BE 7F 00 00 01"));
  EXPECT_EQ(rig.fm().edt_YOffset[9], "127");
  EXPECT_EQ(rig.fm().edt_YOffset[2], "-");
}

// --- files ---------------------------------------------------------------------------------------

struct TempFolder {
  // The folder sits under gtest's temp dir and is named after the test. It is emptied on
  // construction and removed by the destructor.
  TempFolder() {
    path =
        std::filesystem::path(::testing::TempDir()) /
        ("gunfire-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempFolder() { std::filesystem::remove_all(path); }
  std::string file(const std::string& name) const { return (path / name).string(); }
  std::filesystem::path path;
};

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  ASSERT_TRUE(writeWholeFile(path, bytes));
}

TEST(FireSlotFile, ShortFileIsRefusedAndAFullOneIsWritten) {
  FireRig rig(StorageKind::I2C);
  TempFolder dir;
  const auto before = rig.editor.image.fireMacroSlots;
  // The 239-byte file is chosen through the queued open dialog. It is refused with a message, the
  // editor's slots are left unchanged and nothing is sent to the mouse.
  writeFile(dir.file("short.bin"), std::vector<std::uint8_t>(239, 0x21));
  rig.host.queueOpenFile(dir.file("short.bin"));
  EXPECT_FALSE(rig.fm().Btn_ImportGunMacroClick());
  EXPECT_THAT(rig.host.messages(), ElementsAre("Loading .bin is error!"));
  EXPECT_EQ(rig.editor.image.fireMacroSlots, before);
  EXPECT_TRUE(rig.mouse.log().empty());

  std::vector<std::uint8_t> full(241);
  for (std::size_t i = 0; i < full.size(); ++i) full[i] = static_cast<std::uint8_t>(i);
  writeFile(dir.file("full.bin"), full);
  // A 241-byte file is accepted, but only its first 240 bytes, ten slots of 24, are used. They go
  // to the mouse as a single block write of 0xF0 bytes, and export writes the same 240 bytes back
  // out.
  EXPECT_TRUE(rig.fm().importSlots(dir.file("full.bin")));
  full.pop_back();  // only 240 bytes are read
  EXPECT_EQ(rig.mouseSlots(), full);
  EXPECT_THAT(commandSummary(rig), ElementsAre("07 0710 00F0"));

  EXPECT_TRUE(rig.fm().exportSlots(dir.file("out.bin")));
  std::vector<std::uint8_t> out;
  ASSERT_TRUE(readWholeFile(dir.file("out.bin"), out));
  EXPECT_EQ(out, full);
}

TEST(CustomGunCodes, AddSelectDeleteKeepTheFileAndTheLists) {
  FireRig rig(StorageKind::I2C);
  TempFolder dir;
  const std::string folder = dir.path.string() + "/";
  rig.fm().loadCustomGunCodes(folder);
  // With no Fire Macro.bin in the folder the custom codes are not in use.
  EXPECT_FALSE(rig.fm().customInUse()) << "no file: the presets name gun codes";

  // A short file: padded with zeros, and in use.
  writeFile(folder + "Fire Macro.bin", {0x0B, 0x12, 0x02, 0x00, 0x0B});
  rig.fm().loadCustomGunCodes(folder);
  ASSERT_TRUE(rig.fm().customInUse());
  EXPECT_EQ(rig.fm().customList().size(), 2u);
  // Five bytes give two entries, and the second pads out to 0B000000. The first code's name comes
  // from its 1-based place in the list.
  EXPECT_EQ(keyCodeText(rig.fm().customCodes()[1]), "0B000000");
  EXPECT_EQ(rig.editor.buttons.KeyCodeToName("0B120200"), "Fire Macro1");

  rig.fm().sos = {.colourType = true, .colour = 10};
  // The added code is built from the fields in sos; colour 10 gives 0B8F0000, named by its
  // position as the third entry.
  ASSERT_TRUE(rig.fm().btn_AddScriptClick());
  ASSERT_EQ(rig.editor.macros.scriptList.size(), 3u);
  EXPECT_EQ(rig.editor.macros.scriptList[2].name, "Fire Macro3");
  EXPECT_EQ(rig.editor.macros.scriptList[2].code, "0B8F0000");
  rig.fm().LB_ScriptNameClick(0);
  EXPECT_EQ(rig.fm().sos, (CustomGunChoice{.keepLeft = true, .number = 1, .start = 2}));

  // Deleting entry 1 moves the later codes up and moves the selection to 0. The file keeps the two
  // remaining codes packed at the front, zero-filled to 40 bytes.
  ASSERT_TRUE(rig.fm().btn_DelScriptClick(1));
  EXPECT_EQ(rig.fm().LB_ScriptNameIndex, 0);
  std::vector<std::uint8_t> file;
  ASSERT_TRUE(readWholeFile(folder + "Fire Macro.bin", file));
  std::vector<std::uint8_t> expected(40, 0);
  const std::uint8_t kept[] = {0x0B, 0x12, 0x02, 0x00, 0x0B, 0x8F, 0x00, 0x00};
  std::copy(std::begin(kept), std::end(kept), expected.begin());
  EXPECT_EQ(file, expected);

  // Eight more entries bring the list to ten, and an eleventh is refused.
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(rig.fm().btn_AddScriptClick());
  EXPECT_FALSE(rig.fm().btn_AddScriptClick()) << "ten is the most";
  EXPECT_EQ(rig.fm().customList().size(), 10u);
}

}  // namespace
}  // namespace quill
