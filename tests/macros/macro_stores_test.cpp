// The mouse's macro stores: the packed EEPROM area with its page filler, the Flash slots.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "macros/macro_stores.hpp"

namespace quill {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Area = EepromMacroStore::Area;

MacroValue macro(const char* name, Bytes code) {
  return MacroValue{encodeMacroName(name), std::move(code)};
}

/// A byte code of exactly `length` bytes: left-button clicks, then the terminator.
Bytes clicks(std::size_t length) {
  Bytes code(length - 1, 0xA1);
  code.push_back(0x00);
  return code;
}

std::vector<std::string> names(const EepromMacroStore& s) {
  std::vector<std::string> out;
  for (const MacroRecord& r : s.records()) out.push_back(decodeMacroName(r.name));
  return out;
}

TEST(EepromMacroArea, MalformedAreasEndTheListWhereTheyStopMakingSense) {
  struct Case {
    const char* what;
    Bytes head;  // the area's first bytes; the rest is zero
    std::size_t records;
  };
  const Bytes a = {0x00, 'A', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};  // name "A"
  const auto with = [&](Bytes tail) {
    Bytes b = a;
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
  };
  const Case cases[] = {
      // 00 00: the first name's unit is zero, so there is no record at all
      {"empty", {0x00, 0x00, 0x00, 'A'}, 0},
      // FF in either byte of the first unit reads as no record
      {"erased", {0xFF, 0xFF}, 0},
      {"FF low byte", {0x30, 0xFF, 0x82, 0x04, 0x00}, 0},
      // name "A", byte code: 82 04 (press A), 77 (no opcode): the record ends the list
      {"no opcode", with({0x82, 0x04, 0x77, 0x00}), 0},
      // name "A", byte code 00: a record of 17 bytes; then name "A" again with 82 04 00
      {"two records",
       with({0x00, 0x00, 'A', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x82, 0x04, 0x00}), 2},
  };
  for (const Case& c : cases) {
    Area area{};
    std::copy(c.head.begin(), c.head.end(), area.begin());
    const EepromMacroStore s = EepromMacroStore::unpack(area);
    EXPECT_EQ(s.count(), c.records) << c.what;
  }
}

TEST(EepromMacroArea, ReadsStayInsideTheAreaAndAnUnendedRecordIsDropped) {
  // Record 0: name "A" + 200 clicks + 00 (217 bytes). Record 1 at offset 217: name "B" and
  // clicks to the end of the area with no terminator: it does not fit and ends the list.
  Area area{};
  area[1] = 'A';
  std::fill(area.begin() + 16, area.begin() + 216, 0xA1);
  area[216] = 0x00;
  area[218] = 'B';
  std::fill(area.begin() + 233, area.end(), 0xA1);
  const EepromMacroStore s = EepromMacroStore::unpack(area);
  EXPECT_THAT(names(s), ::testing::ElementsAre("A"));
  EXPECT_EQ(s.total(), 217u);
  EXPECT_EQ(s.area()[217], 0x00) << "the dropped record is gone from the packed area";

  // A name that starts 15 bytes before the end has no room for a byte code.
  Area tail{};
  tail[1] = 'A';  // record 0: name "A", 239 clicks, 00 (offsets 0..255)
  std::fill(tail.begin() + 16, tail.begin() + 255, 0xA1);
  tail[257] = 'B';  // record 1: name "B", 224 clicks, 00 (offsets 256..496)
  std::fill(tail.begin() + 272, tail.begin() + 496, 0xA1);
  tail[498] = 'C';  // record 2 would need 17 of the 15 bytes left
  EXPECT_EQ(EepromMacroStore::unpack(tail).count(), 2u);
}

TEST(EepromMacroArea, AddressesCountEveryRecordFromOneNameIn) {
  EepromMacroStore s;
  ASSERT_EQ(s.add(macro("Empty", {0x00})), MacroAddResult::Added);
  ASSERT_EQ(s.add(macro("Click", {0xA1, 0x21, 0x00})), MacroAddResult::Added);
  ASSERT_EQ(s.add(macro("Key", {0x82, 0x04, 0x02, 0x04, 0x00, 0x99, 0x99})), MacroAddResult::Added);
  EXPECT_EQ(s.recordLength(0), 17u);
  EXPECT_EQ(s.address(0), 0x200);
  EXPECT_EQ(s.address(1), 0x200 + 17);
  EXPECT_EQ(s.address(2), 0x200 + 17 + 19);
  EXPECT_EQ(s.total(), 17u + 19u + 21u) << "bytes after the terminator are not kept";
  // The packed area reads back as the same records.
  const EepromMacroStore again = EepromMacroStore::unpack(s.area());
  EXPECT_THAT(names(again), ::testing::ElementsAre("Empty", "Click", "Key"));
  EXPECT_EQ(again.area(), s.area());
}

TEST(EepromMacroArea, AStepWithOperandsNeverStartsOnThePageEdge) {
  // Record 0 fills offsets 0..238 (name + 223 bytes); record 1's name takes 239..254, so its
  // first step starts at offset 255.
  struct Case {
    const char* what;
    Bytes code;
    bool filler;
  };
  const Case cases[] = {
      {"key press", {0x82, 0x04, 0x00}, true},
      {"modifier release", {0x01, 0x02, 0x00}, true},
      {"delay", {0xFE, 0x00, 0x10, 0x00}, true},
      {"pointer move stays", {0x04, 0x01, 0x01, 0x00}, false},
      {"repeat start stays", {0xFD, 0x02, 0xA1, 0xFC, 0x00}, false},
      {"button press stays", {0xA1, 0x00}, false},
  };
  for (const Case& c : cases) {
    EepromMacroStore s;
    ASSERT_EQ(s.add(macro("Fill", clicks(223))), MacroAddResult::Added);
    ASSERT_EQ(s.add(macro("Edge", c.code)), MacroAddResult::Added) << c.what;
    ASSERT_EQ(s.add(macro("Next", {0x00})), MacroAddResult::Added);
    const std::size_t grow = c.filler ? 1 : 0;
    EXPECT_EQ(s.area()[255], c.filler ? 0xFC : c.code[0]) << c.what;
    EXPECT_EQ(s.area()[255 + grow], c.code[0]) << c.what;
    EXPECT_EQ(s.recordLength(1), 16 + c.code.size() + grow) << c.what;
    EXPECT_EQ(s.address(2), 0x200 + 239 + 16 + c.code.size() + grow) << c.what;
    // Read back, the filler is an ordinary repeat end and stays where it is.
    const EepromMacroStore again = EepromMacroStore::unpack(s.area());
    EXPECT_EQ(again.records()[1].code.size(), c.code.size() + grow) << c.what;
    EXPECT_EQ(again.area(), s.area()) << c.what;
  }

  // An operand on the edge is never moved: record 1 = FE 00 01 with its 01 at offset 255.
  EepromMacroStore s;
  ASSERT_EQ(s.add(macro("Fill", clicks(221))), MacroAddResult::Added);
  ASSERT_EQ(s.add(macro("Edge", {0xFE, 0x00, 0x01, 0x00})), MacroAddResult::Added);
  EXPECT_EQ(s.area()[253], 0xFE);
  EXPECT_EQ(s.area()[255], 0x01);
  EXPECT_EQ(s.recordLength(1), 20u);
}

TEST(EepromMacroArea, TheAreaTakesExactly512BytesAndTheFillerCounts) {
  EepromMacroStore s;
  ASSERT_EQ(s.add(macro("One", clicks(240))), MacroAddResult::Added);  // 256 bytes
  const Area before = s.area();
  EXPECT_EQ(s.add(macro("Two", clicks(241))), MacroAddResult::TooLong) << "513 bytes";
  EXPECT_EQ(s.area(), before);
  EXPECT_EQ(s.count(), 1u);
  EXPECT_EQ(s.add(macro("Two", clicks(240))), MacroAddResult::Added) << "512 bytes";
  EXPECT_EQ(s.total(), 512u);

  // Record 1's name ends at offset 254, so its key press would start on the edge: 82 04, 253
  // clicks and the terminator make 256 bytes, which the filler would turn into 257.
  EepromMacroStore f;
  ASSERT_EQ(f.add(macro("Fill", clicks(223))), MacroAddResult::Added);  // offsets 0..238
  Bytes code{0x82, 0x04};
  code.insert(code.end(), 253, 0xA1);
  code.push_back(0x00);
  ASSERT_EQ(code.size(), 256u);
  const Area full = f.area();
  EXPECT_EQ(f.add(macro("Edge", code)), MacroAddResult::TooLong);
  EXPECT_EQ(f.area(), full);
  EXPECT_EQ(f.count(), 1u);
  code.erase(code.begin() + 2);  // 255 bytes: 256 with the filler
  EXPECT_EQ(f.add(macro("Edge", code)), MacroAddResult::Added);
  EXPECT_EQ(f.records()[1].code.size(), 256u);
}

TEST(EepromMacroArea, RefusalsLeaveTheStoreAsItWas) {
  EepromMacroStore s;
  ASSERT_EQ(s.add(macro("Reload", {0xA1, 0x00})), MacroAddResult::Added);
  const Area before = s.area();
  struct Case {
    const char* what;
    MacroValue value;
    MacroAddResult result;
  };
  const Case cases[] = {
      {"same name", macro("Reload", {0xA2, 0x00}), MacroAddResult::Exists},
      {"no terminator", macro("Open", {0xA1, 0x21}), MacroAddResult::NoTerminator},
      {"no opcode", macro("Open", {0xA1, 0x99, 0x00}), MacroAddResult::NoTerminator},
      {"empty name", macro("", {0x00}), MacroAddResult::NameRefused},
      {"full-width letter", macro("\xEF\xBC\xA1", {0x00}), MacroAddResult::NameRefused},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(s.add(c.value), c.result) << c.what;
    EXPECT_EQ(s.area(), before) << c.what;
  }
  for (int i = 1; i < 15; ++i)
    ASSERT_EQ(s.add(macro(("M" + std::to_string(i)).c_str(), {0x00})), MacroAddResult::Added);
  EXPECT_EQ(s.add(macro("M15", {0x00})), MacroAddResult::Full);
  EXPECT_EQ(s.count(), 15u);
}

TEST(EepromMacroArea, RemovingARecordMovesTheLaterOnesDown) {
  EepromMacroStore s;
  ASSERT_EQ(s.add(macro("A", {0xA1, 0x21, 0x00})), MacroAddResult::Added);
  ASSERT_EQ(s.add(macro("B", {0x00})), MacroAddResult::Added);
  ASSERT_EQ(s.add(macro("C", {0xA2, 0x00})), MacroAddResult::Added);
  ASSERT_TRUE(s.remove(0));
  EXPECT_THAT(names(s), ::testing::ElementsAre("B", "C"));
  EXPECT_EQ(s.address(1), 0x200 + 17);
  EXPECT_EQ(s.total(), 17u + 18u);
  EXPECT_EQ(s.area()[35], 0x00) << "nothing is left behind the last record";
  EXPECT_FALSE(s.remove(2));
}

TEST(FlashMacroSlots, InUseUnlessTheFirstUnitIsZeroOrErased) {
  EXPECT_TRUE(FlashMacroStore::nameInUse(Bytes{0x00, 0x41}));
  EXPECT_TRUE(FlashMacroStore::nameInUse(Bytes{0xFF, 0x21}));
  EXPECT_FALSE(FlashMacroStore::nameInUse(Bytes{0x00, 0x00, 0x00, 0x41}));
  EXPECT_FALSE(FlashMacroStore::nameInUse(Bytes{0xFF, 0xFF}));

  // Slots 0 and 2 named, slot 1 free: only slot 0 is listed, and slot 2's name goes.
  FlashMacroStore::Names table{};
  table[1] = 'A';
  table[2 * 16 + 1] = 'C';
  const FlashMacroStore s(table, FlashMacroStore::Contents{});
  EXPECT_EQ(s.count(), 1u);
  EXPECT_EQ(s.names()[2 * 16 + 1], 0x00);
}

TEST(FlashMacroSlots, DeletingSlotZeroOfThreeMovesTheOthersDown) {
  FlashMacroStore s;
  ASSERT_EQ(s.add(macro("A", {0xA1, 0x00})), MacroAddResult::Added);
  ASSERT_EQ(s.add(macro("B", {0xA2, 0x00})), MacroAddResult::Added);
  ASSERT_EQ(s.add(macro("C", {0xA4, 0x00})), MacroAddResult::Added);
  EXPECT_EQ(s.add(macro("B", {0x00})), MacroAddResult::Exists);
  ASSERT_TRUE(s.remove(0));
  ASSERT_EQ(s.count(), 2u);
  EXPECT_EQ(decodeMacroName(s.name(0)), "B");
  EXPECT_EQ(s.slot(0)[0], 0xA2);
  EXPECT_EQ(decodeMacroName(s.name(1)), "C");
  EXPECT_EQ(s.slot(1)[0], 0xA4);
  EXPECT_EQ(s.slot(2)[0], 0x00);
  EXPECT_TRUE(macroNameEmpty(s.name(2)));
  EXPECT_EQ(FlashMacroStore::address(1), 0x4100);
  EXPECT_EQ(FlashMacroStore::address(31), 0x5F00);
}

TEST(FlashMacroSlots, ThirtyTwoNamedSlotsAreFull) {
  FlashMacroStore::Names table{};
  for (std::size_t i = 0; i < 32; ++i) table[16 * i + 1] = 'M';
  FlashMacroStore s(table, FlashMacroStore::Contents{});
  EXPECT_EQ(s.add(macro("New", {0x00})), MacroAddResult::Full);
  EXPECT_EQ(s.add(macro("N", {0xA1})), MacroAddResult::Full);
}

TEST(DeviceMacroFile, SizesAndNames) {
  EXPECT_EQ(deviceMacroFileSize(StorageKind::I2C), 512u);
  EXPECT_EQ(deviceMacroFileSize(StorageKind::Flash), 8704u);
  EXPECT_EQ(deviceMacroFileName("abc"), "abc.bin");
  EXPECT_EQ(deviceMacroFileName("abc.bin"), "abc.bin");
  EXPECT_EQ(deviceMacroFileName("abc.BIN"), "abc.BIN");
  EXPECT_EQ(deviceMacroFileName("abc.bin.txt"), "abc.bin.txt.bin");
}

}  // namespace
}  // namespace quill
