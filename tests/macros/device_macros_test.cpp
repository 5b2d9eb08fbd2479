// The mouse's macro store driven through the editor against the simulated mouse of both kinds:
// the writes on the wire, the mouse's memory, and the buttons that run macros.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "buttons/button_rig.hpp"

namespace quill {
namespace {

using test::ButtonRig;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using Bytes = std::vector<std::uint8_t>;

// Pairs encodeMacroName's sixteen-byte stored form of the name with the byte code, which is moved
// in unchanged.
MacroValue macro(const char* name, Bytes code) {
  return MacroValue{encodeMacroName(name), std::move(code)};
}

/// The first six bytes of each block write: command, address, length.
std::vector<std::string> blockWrites(ButtonRig& rig) {
  std::vector<std::string> out;
  // Twenty-one characters hold "set" and six two-digit bytes with their spaces, e.g. "set 40 07 01
  // F0 01 00", so any data after them is left out of the comparison.
  for (const std::string& line : rig.commands(0x07)) out.push_back(line.substr(0, 21));
  return out;
}

// Copies n bytes of the simulated mouse's image from offset at; at + n must not pass the image's
// end, since the iterators are not checked.
Bytes memory(ButtonRig& rig, std::size_t at, std::size_t n) {
  const Bytes img = rig.mouse.image();
  return Bytes(img.begin() + static_cast<std::ptrdiff_t>(at),
               img.begin() + static_cast<std::ptrdiff_t>(at + n));
}

/// A rig whose mouse holds no macros yet (a Flash mouse's defaults name every slot).
struct MacroRig : ButtonRig {
  // Zeroes the macro area (0x1F0 to 0x3F0, 512 bytes, on I2C; 0x3000 to 0x6000 on Flash) and has
  // the editor read the mouse so its lists start empty; the log and messages are cleared after
  // that read so its traffic never reaches a test.
  explicit MacroRig(StorageKind kind) : ButtonRig(kind) {
    Bytes img = mouse.image();
    if (kind == StorageKind::I2C)
      std::fill(img.begin() + 0x1F0, img.begin() + 0x3F0, 0x00);
    else
      std::fill(img.begin() + 0x3000, img.begin() + 0x6000, 0x00);
    mouse.setImage(img);
    editor.Btn_Read();
    mouse.clearLog();
    host.clearMessages();
  }
  Macros& macros() { return editor.macros; }
};

class DeviceMacros : public ::testing::TestWithParam<StorageKind> {};

TEST_P(DeviceMacros, AnAddedMacroIsStoredWithTheProfilesAndNamesItsButton) {
  const StorageKind kind = GetParam();
  MacroRig rig(kind);
  // The poll is stopped and the busy window shown whenever the store is written.
  bool unguardedWrite = false;
  rig.mouse.clearLog();
  // Checked at each host wait: once any block write is logged, a running device timer or a busy
  // depth of zero flags the write as unguarded; the hook is cleared afterwards so later waits
  // cannot set the flag.
  rig.host.setOnWait([&] {
    if (!rig.commands(0x07).empty() &&
        (rig.host.timerRunning(TimerId::DevTimer) || rig.host.busyDepth() == 0))
      unguardedWrite = true;
  });
  // Press A, a delay of 0x0032 = 50, release A and the terminator: eight bytes.
  const Bytes code{0x82, 0x04, 0xFE, 0x00, 0x32, 0x02, 0x04, 0x00};
  ASSERT_EQ(rig.macros().addToMouse(macro("Reload", code)), MacroAddResult::Added);
  rig.host.setOnWait({});
  EXPECT_FALSE(unguardedWrite);
  EXPECT_TRUE(rig.host.timerRunning(TimerId::DevTimer));
  EXPECT_EQ(rig.host.busyDepth(), 0);

  const MacroName name = encodeMacroName("Reload");
  std::uint16_t address;
  // On I2C a record is the 16-byte name then the code, so the name sits at 0x1F0 and the code at
  // 0x1F0 + 16 = 0x200; after the profile write the whole 512-byte area goes out as two 256-byte
  // writes at 0x1F0 and 0x2F0.
  if (kind == StorageKind::I2C) {
    address = 0x200;
    EXPECT_THAT(blockWrites(rig), ElementsAre("set 40 07 00 C0 00 93", "set 40 07 01 F0 01 00",
                                              "set 40 07 02 F0 01 00"));
    EXPECT_THAT(memory(rig, 0x1F0, 16), ElementsAreArray(name));
    EXPECT_THAT(memory(rig, 0x200, code.size()), ElementsAreArray(code));
  } else {
    // On Flash, after the profiles, the 0x200-byte names block at 0x3000 and all 32 slots of 0x100
    // bytes from 0x4000 are rewritten, even for one macro.
    address = 0x4000;
    std::vector<std::string> expected{"set 40 07 10 00 01 00", "set 40 07 30 00 02 00"};
    for (int i = 0; i < 32; ++i)
      expected.push_back("set 40 07 " + hex2(std::uint8_t(0x40 + i)) + " 00 01 00");
    EXPECT_THAT(blockWrites(rig), ElementsAreArray(expected));
    EXPECT_THAT(memory(rig, 0x3000, 16), ElementsAreArray(name));
    EXPECT_THAT(memory(rig, 0x4000, code.size()), ElementsAreArray(code));
  }
  ASSERT_EQ(rig.macros().deviceList.size(), 1u);
  EXPECT_EQ(rig.macros().deviceList[0].address, address);

  // The button code is 10, the address high then low byte, and 00: 0x200 reads "10020000".
  const AssignResult r = rig.map().assign(1, 2, macroFunctionCode(address), "Reload");
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(rig.mouseCode(1, 2), "10" + hex4(address) + "00");
  EXPECT_EQ(rig.map().KeyCodeToName(rig.map().codeText(1)), "Reload");
}

TEST_P(DeviceMacros, DeletingRepointsEveryMacroButtonByItsCodeNotItsLabel) {
  const StorageKind kind = GetParam();
  MacroRig rig(kind);
  // Macro 1 is named "Backward" like button 2's own key in profile 1: that key must stay a key
  // when macro 1 moves.
  ASSERT_EQ(rig.macros().addToMouse(macro("Gone", {0xA1, 0x21, 0x00})), MacroAddResult::Added);
  ASSERT_EQ(rig.macros().addToMouse(macro("Backward", {0xA2, 0x00})), MacroAddResult::Added);
  ASSERT_EQ(rig.macros().addToMouse(macro("Jump", {0x82, 0x2C, 0x02, 0x2C, 0x00})),
            MacroAddResult::Added);
  const auto at = [&](std::size_t i) { return rig.macros().deviceList[i].address; };
  ASSERT_TRUE(rig.map().assign(1, 3, macroFunctionCode(at(0)), "Gone").ok);
  ASSERT_TRUE(rig.map().assign(1, 8, macroFunctionCode(at(0)), "Gone").ok);
  ASSERT_TRUE(rig.map().assign(1, 4, macroFunctionCode(at(2)), "Jump").ok);
  ASSERT_TRUE(rig.map().assign(3, 6, macroFunctionCode(at(2)), "Jump").ok);
  ASSERT_TRUE(rig.map().assign(2, 5, macroFunctionCode(at(1)), "Backward").ok);
  // Button 2 of profile 1 holds a plain key code whose label matches macro 1's name.
  ASSERT_EQ(rig.mouseCode(1, 2), "01080000");
  rig.mouse.clearLog();

  rig.macros().LB_MacroNameIndex = 0;
  ASSERT_TRUE(rig.macros().Btn_DelMacroClick());
  ASSERT_EQ(rig.macros().deviceList.size(), 2u);
  const std::string backward = "10" + hex4(at(0)) + "00", jump = "10" + hex4(at(1)) + "00";
  // On I2C the records close up: Backward's 2-byte code starts at 0x200, and Jump's code follows
  // it and Jump's 16-byte name, at 0x200 + 2 + 16 = 0x212; on Flash Jump lands in the second slot.
  if (kind == StorageKind::I2C) {
    EXPECT_EQ(at(0), 0x200);
    EXPECT_EQ(at(1), 0x200 + 18);
  } else {
    EXPECT_EQ(at(1), 0x4100);
  }
  EXPECT_EQ(rig.mouseCode(1, 2), "01080000") << "a key named like the macro is no macro";
  EXPECT_EQ(rig.mouseCode(1, 3), rig.map().ItemToKeyCode(item::CpiUp))
      << "the deleted macro's button: CPI + again";
  EXPECT_EQ(rig.mouseCode(1, 4), jump);
  EXPECT_EQ(rig.mouseCode(3, 6), jump) << "the third profile too";
  EXPECT_EQ(rig.mouseCode(2, 5), backward);
  // Key holds the shown profile's labels by button number minus one: Key[3] is button 4, Key[7]
  // button 8.
  EXPECT_EQ(rig.map().Key[3], "Jump");
  EXPECT_EQ(rig.map().Key[2], "CPI +");
  // Button 8, the deleted macro's other button, gets 02080700 (Win+D), not the CPI + that button 3
  // gets.
  EXPECT_EQ(rig.mouseCode(1, 8), "02080700");
  EXPECT_EQ(rig.map().Key[7], "Win+D");
  const std::string profiles =
      kind == StorageKind::I2C ? "set 40 07 00 C0 00 93" : "set 40 07 10 00 01 00";
  const std::vector<std::string> writes = blockWrites(rig);
  // Buttons changed in three profiles, yet the profile block is written once.
  EXPECT_EQ(std::count(writes.begin(), writes.end(), profiles), 1) << "one profile save";
  EXPECT_EQ(rig.macros().LB_MacroNameIndex, 0);
}

TEST_P(DeviceMacros, RefusedAdditionsWriteNothing) {
  const StorageKind kind = GetParam();
  MacroRig rig(kind);
  ASSERT_EQ(rig.macros().addToMouse(macro("Reload", {0xA1, 0x00})), MacroAddResult::Added);
  rig.mouse.clearLog();
  const Bytes before = rig.mouse.image();
  struct Case {
    MacroValue value;
    MacroAddResult result;
    const char* message;
  };
  // A duplicate name, code whose two one-byte steps lack the 00 terminator, and a name whose first
  // stored unit holds an FF byte; the last wording is unchecked but must still be one message.
  const Case cases[] = {
      {macro("Reload", {0xA2, 0x00}), MacroAddResult::Exists, "This macro already exists"},
      {macro("Open", {0xA1, 0x21}), MacroAddResult::NoTerminator, "Macro bin length out of range"},
      {macro("\xEF\xBC\xA1", {0x00}), MacroAddResult::NameRefused, nullptr},
  };
  for (const Case& c : cases) {
    rig.host.clearMessages();
    EXPECT_EQ(rig.macros().addToMouse(c.value), c.result);
    ASSERT_EQ(rig.host.messages().size(), 1u);
    if (c.message) {
      EXPECT_EQ(rig.host.messages()[0], c.message);
    }
  }
  EXPECT_THAT(rig.mouse.log(), IsEmpty());
  EXPECT_EQ(rig.mouse.image(), before);
}

TEST_P(DeviceMacros, ExportedFilesLoadBackAndShortOnesAreRefused) {
  const StorageKind kind = GetParam();
  // One folder per process and storage kind, so the two instances do not share files.
  const auto dir =
      std::filesystem::temp_directory_path() /
      ("quill_devmacro_" + std::to_string(::getpid()) + (kind == StorageKind::I2C ? "e" : "f"));
  std::filesystem::create_directories(dir);
  MacroRig rig(kind);
  ASSERT_EQ(rig.macros().addToMouse(macro("Reload", {0xA1, 0x00})), MacroAddResult::Added);
  ASSERT_EQ(rig.macros().addToMouse(macro("Spray", {0xA2, 0x22, 0x00})), MacroAddResult::Added);
  // The save dialog gets "mine" and the export writes "mine.bin".
  rig.host.queueSaveFile((dir / "mine").string());
  ASSERT_TRUE(rig.macros().Btn_DevExportClick());
  // 8704 is 512 name bytes plus 32 slots of 256 bytes.
  const std::size_t size = kind == StorageKind::I2C ? 512 : 8704;
  ASSERT_EQ(std::filesystem::file_size(dir / "mine.bin"), size);

  rig.macros().LB_MacroNameIndex = 1;
  ASSERT_TRUE(rig.macros().Btn_DelMacroClick());
  ASSERT_EQ(rig.macros().deviceList.size(), 1u);

  // One byte short: refused, nothing written.
  {
    std::ifstream in(dir / "mine.bin", std::ios::binary);
    std::vector<char> bytes(size - 1);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::ofstream(dir / "short.bin", std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  rig.mouse.clearLog();
  rig.host.clearMessages();
  rig.host.queueOpenFile((dir / "short.bin").string());
  EXPECT_FALSE(rig.macros().Btn_ImportBaseMacroClick());
  EXPECT_THAT(rig.host.messages(), ElementsAre("Loading .bin is error!"));
  EXPECT_THAT(rig.mouse.log(), IsEmpty());
  EXPECT_EQ(rig.macros().deviceList.size(), 1u);

  rig.host.queueOpenFile((dir / "mine.bin").string());
  ASSERT_TRUE(rig.macros().Btn_ImportBaseMacroClick());
  ASSERT_EQ(rig.macros().deviceList.size(), 2u);
  EXPECT_EQ(rig.macros().deviceList[1].name, "Spray");
  const std::vector<std::string> writes = blockWrites(rig);
  if (kind == StorageKind::I2C) {
    EXPECT_THAT(writes, ElementsAre("set 40 07 01 F0 01 00", "set 40 07 02 F0 01 00"));
  } else {
    ASSERT_EQ(writes.size(), 33u) << "names and the 32 slots, no profiles";
    EXPECT_EQ(writes[0], "set 40 07 30 00 02 00");
  }
  const Bytes img = rig.mouse.image();
  Bytes file;
  {
    // Closed before the folder is removed: Windows removes no file that is still open.
    std::ifstream in(dir / "mine.bin", std::ios::binary);
    file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The file's first 512 bytes match the mouse from the area's base: the whole file on I2C, the
  // names block on Flash.
  const std::size_t base = kind == StorageKind::I2C ? 0x1F0 : 0x3000;
  EXPECT_TRUE(std::equal(file.begin(), file.begin() + 512,
                         img.begin() + static_cast<std::ptrdiff_t>(base)));
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(BothKinds, DeviceMacros,
                         ::testing::Values(StorageKind::I2C, StorageKind::Flash),
                         [](const auto& info) {
                           return std::string(info.param == StorageKind::I2C ? "Eeprom" : "Flash");
                         });

TEST(DeviceMacrosEeprom, The513thByteIsRefusedAndTheMouseKeepsItsMacros) {
  MacroRig rig(StorageKind::I2C);
  Bytes big(239, 0xA1);
  big.push_back(0x00);  // 16 + 240 = 256 bytes
  ASSERT_EQ(rig.macros().addToMouse(macro("One", big)), MacroAddResult::Added);
  rig.mouse.clearLog();
  const Bytes before = rig.mouse.image();
  big.insert(big.begin(), 0xA1);  // 257 bytes: 513 in all
  EXPECT_EQ(rig.macros().addToMouse(macro("Two", big)), MacroAddResult::TooLong);
  EXPECT_THAT(rig.host.messages(), ElementsAre("Macro bin length out of range"));
  EXPECT_THAT(rig.mouse.log(), IsEmpty());
  EXPECT_EQ(rig.mouse.image(), before);
  // storeUsed counts whole records, names included.
  EXPECT_EQ(rig.macros().storeUsed(), 256u);
  big.erase(big.begin());
  // Back at 240 code bytes the second record fills the area exactly: 256 + 256 = 512.
  EXPECT_EQ(rig.macros().addToMouse(macro("Two", big)), MacroAddResult::Added);
  EXPECT_EQ(rig.macros().storeUsed(), 512u);
}

TEST(DeviceMacrosFlash, DefaultSlotsAreAllNamedSoTheStoreIsFull) {
  ButtonRig rig(StorageKind::Flash);
  // The defaults name all 32 Flash slots, so no slot is free.
  ASSERT_TRUE(rig.editor.Btn_DefaultClick());
  ASSERT_EQ(rig.editor.macros.deviceList.size(), 32u);
  EXPECT_EQ(rig.editor.macros.deviceList[31].name, "Macro32");
  rig.mouse.clearLog();
  rig.host.clearMessages();
  // A full store refuses silently, with no message and no wire traffic.
  EXPECT_EQ(rig.editor.macros.addToMouse(macro("New", {0x00})), MacroAddResult::Full);
  EXPECT_THAT(rig.host.messages(), IsEmpty());
  EXPECT_THAT(rig.mouse.log(), IsEmpty());
}

}  // namespace
}  // namespace quill
