/*
 * Drives the Editor against a simulated mouse and a headless host, both provided by EditorRig.
 * Covers start-up, the presence poll, reading, writing and configuration files. Each test checks
 * the commands in the mouse's log, the mouse's image, the editor's state and the messages the host
 * shows. Most tests first call DevTimerTimer once to find and read the mouse, and clear the log
 * before the action under test.
 */
#include "app/editor.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "base/file_io.hpp"
#include "image/checksum.hpp"
#include "support/editor_fixture.hpp"
#include "support/scripted_bus.hpp"

namespace quill {
namespace {

using test::EditorRig;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The message shown whenever the mouse is lost or not found. The \r splits it into two lines.
const std::string kNoDevice = "No Device Found\rPlease check your device is attached to USB port";

class TempDir {
 public:
  // Unlike the loading tests' TempDir, the directory is not emptied first.
  TempDir()
      : path_(std::filesystem::temp_directory_path() /
              ("quill_editor_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// --- start-up and the presence poll
// ---------------------------------------------------------------

TEST(StartUp, ShowsPreset1LockedAndSearchesNothing) {
  // At start-up the editor shows NoDevice with the pages locked. It sends nothing to the mouse and
  // polls every 3500 ms.
  EditorRig rig;
  EXPECT_EQ(rig.editor.state(), EditorState::NoDevice);
  EXPECT_TRUE(rig.editor.NoDevice);
  EXPECT_TRUE(rig.editor.pagesLocked());
  EXPECT_EQ(rig.editor.defaultStorageKind(), StorageKind::I2C);
  EXPECT_TRUE(rig.mouse.log().empty()) << "start-up must not talk to the mouse";
  EXPECT_EQ(rig.host.timerInterval(TimerId::DevTimer), 3500);
  auto preset = test::presetMemory(StorageKind::I2C);
  // The first candidate pair is built from preset bytes 0..3 read as two big-endian 16-bit values.
  // For example, bytes 12 34 56 78 give (0x1234, 0x5678).
  EXPECT_EQ(rig.editor.CandidateIds[0],
            (std::pair<std::uint32_t, std::uint32_t>(preset[0] * 256u + preset[1],
                                                     preset[2] * 256u + preset[3])));
  // The code texts show preset 1's buttons.
  char first[9];
  // Buttons code text 0 is preset bytes 0xC0..0xC3 as eight hex digits. For example, bytes 01 02
  // 03 04 give "01020304".
  std::snprintf(first, sizeof first, "%02X%02X%02X%02X", preset[0xC0], preset[0xC1], preset[0xC2],
                preset[0xC3]);
  EXPECT_EQ(rig.editor.buttons.codeText(0), first);
}

TEST(PresencePoll, PlugInWaitsThenIdentifiesReadsAndIsReady) {
  EditorRig rig;
  rig.mouse.unplug();
  rig.editor.DevTimerTimer();
  EXPECT_EQ(rig.editor.lastInterfaceCount(), 0);
  const std::uint64_t before = rig.host.nowUs();
  rig.plugAndPoll();
  // Plugging in waits at least 2.1 s of host time before the mouse is opened.
  EXPECT_GE(rig.host.nowUs() - before, 2'100'000u);
  EXPECT_EQ(rig.editor.state(), EditorState::Ready);
  EXPECT_FALSE(rig.editor.pagesLocked());
  EXPECT_EQ(rig.editor.storageKind(), StorageKind::I2C);
  EXPECT_EQ(rig.editor.lastInterfaceCount(), 2);
  EXPECT_TRUE(rig.editor.lastReadComplete());
  EXPECT_TRUE(rig.host.timerRunning(TimerId::DevTimer));
  // Two 0x09 commands: the identity record first, then the image, as the tests further down make
  // clear.
  EXPECT_THAT(rig.commands(0x09),
              ElementsAre("set 40 09 01 E4 00 0C 00 00", "set 40 09 00 00 08 00 00 00"));
  EXPECT_TRUE(rig.host.messages().empty());
}

TEST(PresencePoll, UnstableCountsChangeNothing) {
  // A bus whose interface shows and hides on every enumeration: no pair of counts agrees.
  struct FlickeringBus : test::ScriptedBus {
    int calls = 0;
    std::vector<std::string> enumerate() override {
      // Odd calls list the interface and even calls list none, so two enumerations in a row never
      // agree.
      return ++calls % 2 ? ScriptedBus::enumerate() : std::vector<std::string>{};
    }
  } bus;
  bus.interfaces = {{.path = "m"}};
  HeadlessHost host;
  Editor editor(bus, host, EditorConfig{});
  editor.FormCreate();
  editor.DevTimerTimer();
  // One tick makes ten enumerations here, without any pair agreeing. Nothing is opened and no time
  // passes.
  EXPECT_EQ(bus.calls, 10);
  EXPECT_EQ(editor.lastInterfaceCount(), 0);
  EXPECT_FALSE(editor.mouseOpen());
  EXPECT_EQ(host.nowUs(), 0u) << "no 2100 ms wait";
}

// The count falls when the other device leaves. The mouse is still open, so the editor stays Ready
// and shows no message. Only unplugging the mouse itself gives NoDevice.
TEST(PresencePoll, AnotherDeviceLeavingKeepsTheMouse) {
  EditorRig rig;
  rig.mouse.addOtherInterface();
  rig.editor.DevTimerTimer();
  ASSERT_EQ(rig.editor.state(), EditorState::Ready);
  rig.mouse.removeOtherInterface();
  rig.editor.DevTimerTimer();
  EXPECT_EQ(rig.editor.state(), EditorState::Ready);
  EXPECT_TRUE(rig.editor.mouseOpen());
  EXPECT_TRUE(rig.host.messages().empty());
  EXPECT_EQ(rig.editor.lastInterfaceCount(), 2);

  rig.mouse.unplug();
  rig.editor.DevTimerTimer();
  EXPECT_EQ(rig.editor.state(), EditorState::NoDevice);
  EXPECT_FALSE(rig.editor.mouseOpen());
  EXPECT_THAT(rig.host.messages(), ElementsAre(kNoDevice));
  EXPECT_FALSE(rig.editor.storageKind().has_value());
  EXPECT_TRUE(rig.editor.pagesLocked());
}

TEST(PresencePoll, AnotherDeviceArrivingReadsTheMouseAgain) {
  EditorRig rig;
  rig.editor.DevTimerTimer();
  rig.mouse.clearLog();
  rig.mouse.addOtherInterface();
  rig.editor.DevTimerTimer();
  // A rising count searches for the mouse and reads it again: the identity record and then the
  // image.
  EXPECT_EQ(rig.commands(0x09).size(), 2u);
  EXPECT_EQ(rig.editor.state(), EditorState::Ready);
}

TEST(PresencePoll, ATickRunFromInsideAnExchangeDoesNothingAndKeepsTheCount) {
  EditorRig rig;
  rig.editor.DevTimerTimer();
  ASSERT_EQ(rig.editor.state(), EditorState::Ready);
  rig.mouse.addOtherInterface();  // the count rose: a tick would search and read again
  rig.mouse.clearLog();
  int ticks = 0;
  // The profile write shows the busy window for each report, which lets the tick run.
  rig.host.post([&] {
    rig.editor.DevTimerTimer();
    ++ticks;
  });
  EXPECT_TRUE(rig.editor.SaveProfiles());
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(rig.editor.state(), EditorState::Ready);
  EXPECT_TRUE(rig.editor.mouseOpen());
  EXPECT_TRUE(rig.host.messages().empty());
  EXPECT_EQ(rig.editor.lastInterfaceCount(), 2);
  // No 0x0D commands were sent, so the tick inside the write did not search.
  EXPECT_TRUE(rig.commands(0x0D).empty()) << "no search inside the write";

  // The next tick sees the risen count and reads the mouse again.
  rig.editor.DevTimerTimer();
  EXPECT_EQ(rig.editor.lastInterfaceCount(), 3);
  EXPECT_EQ(rig.editor.state(), EditorState::Ready);
  EXPECT_EQ(rig.commands(0x09).size(), 2u);
}

TEST(PresencePoll, AMouseRepluggedBetweenTwoTicksIsOpenedAgain) {
  EditorRig rig;
  rig.mouse.addOtherInterface();
  rig.editor.DevTimerTimer();
  ASSERT_EQ(rig.editor.state(), EditorState::Ready);
  // Between two ticks: the mouse and another device go, the mouse comes back. The count fell,
  // the mouse is on the bus, but the handles the editor holds lead to the mouse that left.
  rig.mouse.unplug();
  rig.mouse.removeOtherInterface();
  rig.mouse.plug();
  rig.mouse.clearLog();
  rig.editor.DevTimerTimer();
  EXPECT_EQ(rig.editor.lastInterfaceCount(), 2);
  EXPECT_EQ(rig.editor.state(), EditorState::Ready);
  EXPECT_TRUE(rig.host.messages().empty());
  EXPECT_EQ(rig.commands(0x09).size(), 2u) << "identity record and image read again";

  rig.mouse.clearLog();
  // Profile2Section[0] is byte 0x0F1 of the EEPROM image, as SaveProfiles' test shows.
  rig.editor.image.Profile2Section[0] = 0x07;
  EXPECT_TRUE(rig.editor.SaveProfiles()) << "writes reach the mouse through the new handles";
  EXPECT_EQ(rig.commands(0x07).size(), 1u);
  EXPECT_EQ(rig.mouse.image()[0x0F1], 0x07);
}

// The count falls while no mouse is open. The editor shows NoDevice again and keeps the pages
// locked.
TEST(PresencePoll, AFallingCountWithNoMouseOpenSaysNoDevice) {
  EditorRig rig;
  rig.mouse.unplug();
  rig.mouse.addOtherInterface();
  rig.mouse.addOtherInterface();
  rig.editor.DevTimerTimer();  // the count rose, the search found no mouse
  ASSERT_EQ(rig.editor.state(), EditorState::NoDevice);
  ASSERT_EQ(rig.editor.lastInterfaceCount(), 2);
  rig.host.clearMessages();

  rig.mouse.removeOtherInterface();
  rig.editor.DevTimerTimer();
  EXPECT_EQ(rig.editor.lastInterfaceCount(), 1);
  EXPECT_EQ(rig.editor.state(), EditorState::NoDevice);
  EXPECT_THAT(rig.host.messages(), ElementsAre(kNoDevice));
  EXPECT_TRUE(rig.editor.pagesLocked());
}

// --- reading -------------------------------------------------------------------------------------

TEST(Reading, AFlashMouseMetByEepromPresetsIsRefused) {
  // A Flash mouse meets the EEPROM presets. The editor shows the file type error, stays at
  // NoDevice and never reads the image.
  EditorRig rig(StorageKind::Flash, StorageKind::I2C);
  rig.editor.DevTimerTimer();
  EXPECT_THAT(rig.host.messages(), ElementsAre("QUILL441xData.bin file type error"));
  EXPECT_EQ(rig.editor.storageKind(), StorageKind::Flash);
  EXPECT_TRUE(rig.editor.NoDevice);
  EXPECT_TRUE(rig.commands(0x09).empty());
}

// With the configured alternative identity 0x12/0x34: 0xFF/0xFF and 0x12/0x34 are accepted, while
// 0x12/0x35 and 0x00/0x00 are refused. Bytes 0x1E4/0x1E5 are the ones the check reads as vendor
// and product.
TEST(Reading, IdentityIsCheckedAgainstPresetAndLayoutBytes) {
  struct Case {
    int manu, pro;
    bool accepted;
  } cases[] = {{0xFF, 0xFF, true}, {0x12, 0x34, true}, {0x12, 0x35, false}, {0x00, 0x00, false}};
  for (const Case& c : cases) {
    EditorConfig config;
    config.revManuId = 0x12;
    config.revProId = 0x34;
    EditorRig rig(StorageKind::I2C, std::nullopt, config);
    auto img = rig.mouse.image();
    img[0x1E4] = static_cast<std::uint8_t>(c.manu);
    img[0x1E5] = static_cast<std::uint8_t>(c.pro);
    rig.mouse.setImage(img);
    rig.editor.DevTimerTimer();
    EXPECT_EQ(rig.editor.engineer.vendorIdRead, c.manu);
    if (c.accepted) {
      EXPECT_EQ(rig.editor.state(), EditorState::Ready) << c.manu;
      EXPECT_TRUE(rig.host.messages().empty());
    } else {
      EXPECT_THAT(rig.host.messages(), ElementsAre("The mouse manufacturer or product id error"));
      EXPECT_TRUE(rig.editor.NoDevice);
      // A refused mouse gets only one 0x09 read, and polling goes on after the message.
      EXPECT_EQ(rig.commands(0x09).size(), 1u) << "only the identity record is read";
      EXPECT_TRUE(rig.host.timerRunning(TimerId::DevTimer)) << "runs again after OK";
    }
  }
}

TEST(Reading, ADamagedSectionIsShownAsItsDefaultWhileTheMouseKeepsIt) {
  EditorRig rig;
  auto img = rig.mouse.image();
  // Flipping byte 163 breaks the vendor checksum. Byte 43 changes too, and the editor must not
  // show that change.
  img[163] ^= 0x01;  // vendor checksum
  img[43] = 7;
  rig.mouse.setImage(img);
  rig.editor.DevTimerTimer();
  ASSERT_EQ(rig.editor.state(), EditorState::Ready);
  EXPECT_FALSE(rig.editor.image.lastChecks().passedCheck(CheckedSection::Vendor));
  EXPECT_TRUE(rig.editor.image.lastChecks().passedCheck(CheckedSection::User));
  // The editor shows the built-in default section, which has a valid checksum and four CPI levels.
  // The mouse itself keeps its damaged bytes.
  EXPECT_EQ(rig.editor.image.VendorSection[43], 0x03) << "the built-in default";
  EXPECT_EQ(rig.editor.tracking.cpiLevelCount, 4);
  EXPECT_TRUE(sectionChecksumValid(rig.editor.image.VendorSection));
  EXPECT_EQ(rig.mouse.image(), img) << "nothing was written";
}

TEST(Reading, UnplugDuringTheReadCompletesAndThePollNoticesLater) {
  EditorRig rig;
  // The mouse disappears after 120 data reports. The read finishes without error but incomplete,
  // and byte 2047 stays 0xFF because it was never filled.
  rig.mouse.unplugAfterDataReports(120);
  rig.editor.DevTimerTimer();
  EXPECT_FALSE(rig.editor.lastReadComplete());
  auto buf = rig.editor.image.DataBuf(StorageKind::I2C);
  EXPECT_EQ(buf[2047], 0xFF);
  rig.editor.DevTimerTimer();
  EXPECT_EQ(rig.editor.state(), EditorState::NoDevice);
  EXPECT_THAT(rig.host.messages(), ElementsAre(kNoDevice));
}

// --- writing -------------------------------------------------------------------------------------

TEST(Writing, SaveProfilesStoresTheBlockThenReselectsTheActiveProfile) {
  for (StorageKind kind : {StorageKind::I2C, StorageKind::Flash}) {
    EditorRig rig(kind);
    rig.editor.DevTimerTimer();
    rig.mouse.clearLog();
    rig.editor.image.Profile2Section[0] = 0x07;  // a changed button code
    const std::uint8_t active = rig.mouse.liveSettings()[0xA4];
    ASSERT_TRUE(rig.editor.SaveProfiles());
    auto writes = rig.commands(0x07);
    ASSERT_EQ(writes.size(), 1u);
    // One block write goes to the address for the kind. It is followed by a 0x05 command with 0F
    // and then a second one that puts back the active profile byte read from the live settings.
    EXPECT_EQ(writes[0], kind == StorageKind::I2C ? "set 40 07 00 C0 00 93 00 00"
                                                  : "set 40 07 10 00 01 00 00 00");
    char last[64];
    std::snprintf(last, sizeof last, "set 40 05 00 A4 %02X 00 00 01", active);
    EXPECT_THAT(rig.commands(0x05), ElementsAre("set 40 05 00 A4 0F 00 00 01", last));
    const std::size_t p2 = kind == StorageKind::I2C ? 0x0F1 : 0x1049;
    auto img = rig.mouse.image();
    EXPECT_EQ(img[p2], 0x07);
    // The 49-byte profile section written to the mouse carries a valid checksum.
    EXPECT_TRUE(sectionChecksumValid(std::span(img).subspan(p2, 49)));
  }
}

TEST(Writing, APresetInFlashWritesEveryBlockToItsAddressThenResets) {
  EditorRig rig(StorageKind::Flash);
  rig.editor.DevTimerTimer();
  rig.mouse.clearLog();
  ASSERT_TRUE(rig.editor.presetButtonClick(2));
  auto writes = rig.commands(0x07);
  ASSERT_EQ(writes.size(), 32u);
  for (int i = 0; i < 32; ++i) {
    char expected[64];
    // 32 writes of 0x0800 bytes each. The address byte is (2048 × i) >> 8: i = 1 gives 08 and i =
    // 31 gives F8.
    std::snprintf(expected, sizeof expected, "set 40 07 %02X 00 08 00 00 00", (2048 * i) >> 8);
    EXPECT_EQ(writes[i], expected);
  }
  auto preset = test::presetMemory(StorageKind::Flash, 2);
  auto after = rig.mouse.image();
  EXPECT_TRUE(std::equal(preset.begin(), preset.begin() + 0x1000, after.begin()));
  // Bytes 0x1000..0x1017 are left out of the comparison. The rest of the image up to 0xC000 has to
  // match the preset.
  EXPECT_TRUE(std::equal(preset.begin() + 0x1018, preset.begin() + 0xC000, after.begin() + 0x1018));
  EXPECT_EQ(rig.mouse.resetCount(), 1);
  EXPECT_EQ(rig.editor.state(), EditorState::Ready) << "found and read again after the reset";
}

TEST(Writing, APresetWithoutPatchCodeKeepsTheMousesPatchCode) {
  for (StorageKind kind : {StorageKind::I2C, StorageKind::Flash}) {
    EditorRig rig(kind);
    auto img = rig.mouse.image();
    const std::size_t header = kind == StorageKind::I2C ? 0x3F0 : 0x1000;
    const std::size_t code = kind == StorageKind::I2C ? 0x400 : 0xC000;
    // Fills a 16-byte patch header and 700 bytes of patch code with known values. The preset write
    // must leave both as they are.
    for (std::size_t i = 0; i < 16; ++i) img[header + i] = static_cast<std::uint8_t>(0x30 + i);
    for (std::size_t i = 0; i < 700; ++i) img[code + i] = static_cast<std::uint8_t>(i);
    rig.mouse.setImage(img);
    rig.editor.DevTimerTimer();
    ASSERT_TRUE(rig.editor.presetButtonClick(2));
    auto after = rig.mouse.image();
    EXPECT_TRUE(
        std::equal(img.begin() + header, img.begin() + header + 16, after.begin() + header));
    EXPECT_TRUE(std::equal(img.begin() + code, img.begin() + code + 700, after.begin() + code));
    auto preset = test::presetMemory(kind, 2);
    EXPECT_TRUE(std::equal(preset.begin(), preset.begin() + 0x3F0, after.begin()))
        << "the configuration itself is the preset's";
  }
}

TEST(Writing, PresetWithoutAMouseSaysSoAndWritesNothing) {
  EditorRig rig;
  EXPECT_FALSE(rig.editor.presetButtonClick(1));
  EXPECT_THAT(rig.host.messages(), ElementsAre("Not find the specified device"));
  EXPECT_TRUE(rig.mouse.log().empty());
}

TEST(Writing, RestoringDefaultsEmptiesMacrosAndKeepsPatchAndReserved) {
  for (StorageKind kind : {StorageKind::I2C, StorageKind::Flash}) {
    EditorRig rig(kind);
    auto img = rig.mouse.image();
    // Addresses for the macro area, the patch code and the reserved block in each kind. Restoring
    // defaults empties the macro area, keeps the other two and resets the mouse once.
    const std::size_t macro = kind == StorageKind::I2C ? 0x1F0 : 0x4000;
    const std::size_t patch = kind == StorageKind::I2C ? 0x400 : 0xC000;
    const std::size_t reserved = kind == StorageKind::I2C ? 0x153 : 0x10AB;
    img[macro] = 0x42;
    img[patch] = 0x99;
    img[reserved] = 0x77;
    rig.mouse.setImage(img);
    rig.editor.DevTimerTimer();
    ASSERT_TRUE(rig.editor.Btn_DefaultClick());
    EXPECT_TRUE(rig.editor.engineer.resultShown);
    img = rig.mouse.image();
    EXPECT_EQ(img[macro], 0x00);
    EXPECT_EQ(img[patch], 0x99);
    EXPECT_EQ(img[reserved], 0x77);
    EXPECT_EQ(rig.mouse.resetCount(), 1);
  }
}

// --- configuration files -------------------------------------------------------------------------

TEST(Files, SaveAndLoadRoundTripInBothKinds) {
  TempDir dir;
  for (StorageKind kind : {StorageKind::I2C, StorageKind::Flash}) {
    EditorRig rig(kind);
    rig.editor.DevTimerTimer();
    const std::string path = dir.file(std::string(storageKindText(kind)) + ".bin");
    ASSERT_TRUE(rig.editor.saveConfigurationFile(path));
    std::vector<std::uint8_t> file;
    ASSERT_TRUE(readWholeFile(path, file));
    const auto saved = rig.mouse.image();
    EXPECT_EQ(file, saved);
    EXPECT_EQ(file.size(), imageSize(kind));
    // The kind byte: 0xE0 at 0x1EF for EEPROM and 0xF0 at 0x600B for Flash.
    EXPECT_EQ(kind == StorageKind::I2C ? file[0x1EF] : file[0x600B],
              kind == StorageKind::I2C ? 0xE0 : 0xF0);

    // Writing a different preset first proves that the load below really changed the mouse back.
    ASSERT_TRUE(rig.editor.presetButtonClick(3));
    ASSERT_NE(rig.mouse.image(), saved);
    ASSERT_TRUE(rig.editor.loadConfigurationFile(path));
    EXPECT_EQ(rig.mouse.image(), saved);
    EXPECT_EQ(rig.editor.state(), EditorState::Ready);
  }
}

TEST(Files, RefusedFilesChangeNothing) {
  TempDir dir;
  EditorRig rig;
  rig.editor.DevTimerTimer();
  auto good = rig.mouse.image();
  std::vector<std::uint8_t> otherKind = good;
  otherKind[0x1EF] = 0xF0;
  struct Case {
    std::string name;
    std::optional<std::vector<std::uint8_t>> content;  // nothing: the file does not exist
    std::string message;
  } cases[] = {
      {"flashbyte.bin", otherKind, "Loading .bin is error!"},
      {"short.bin", std::vector<std::uint8_t>(100, 0xE0), "Loading .bin is error!"},
      {"flash.bin", test::presetMemory(StorageKind::Flash), "Loading .bin is error!"},
      {"missing.bin", std::nullopt, "missing.bin"},
  };
  for (const Case& c : cases) {
    const std::string path = dir.file(c.name);
    if (c.content) {
      ASSERT_TRUE(writeWholeFile(path, *c.content));
    }
    rig.host.clearMessages();
    rig.mouse.clearLog();
    std::vector<std::uint8_t> before(rig.editor.image.DataBuf(StorageKind::I2C).begin(),
                                     rig.editor.image.DataBuf(StorageKind::I2C).end());
    EXPECT_FALSE(rig.editor.loadConfigurationFile(path)) << c.name;
    ASSERT_EQ(rig.host.messages().size(), 1u) << c.name;
    EXPECT_THAT(rig.host.messages()[0], HasSubstr(c.message));
    EXPECT_TRUE(rig.mouse.log().empty()) << c.name;
    EXPECT_EQ(rig.mouse.image(), good);
    EXPECT_TRUE(std::equal(before.begin(), before.end(),
                           rig.editor.image.DataBuf(StorageKind::I2C).begin()));
  }
}

TEST(Files, AShortEepromFileKeepsTheRestAsReadFromTheMouse) {
  TempDir dir;
  EditorRig rig;
  auto img = rig.mouse.image();
  img[0x500] = 0xAB;  // patch code the file does not reach
  rig.mouse.setImage(img);
  rig.editor.DevTimerTimer();
  // A 1024-byte file: bytes beyond its end, such as 0x500, stay as read from the mouse.
  std::vector<std::uint8_t> file(img.begin(), img.begin() + 1024);
  file[0x153] = 0x11;  // reserved block
  ASSERT_TRUE(writeWholeFile(dir.file("half.bin"), file));
  ASSERT_TRUE(rig.editor.loadConfigurationFile(dir.file("half.bin")));
  auto after = rig.mouse.image();
  EXPECT_EQ(after[0x153], 0x11);
  EXPECT_EQ(after[0x500], 0xAB);
}

TEST(Files, SaveNeedsAMouseAndAFullRead) {
  TempDir dir;
  EditorRig rig;
  EXPECT_FALSE(rig.editor.saveConfigurationFile(dir.file("a.bin")));
  EXPECT_THAT(rig.host.messages(), ElementsAre("Not find the specified device"));
  rig.editor.DevTimerTimer();
  rig.host.clearMessages();
  // The mouse disappears partway through the read that a save needs. Nothing is written and one
  // message is shown.
  rig.mouse.unplugAfterDataReports(50);
  EXPECT_FALSE(rig.editor.saveConfigurationFile(dir.file("a.bin")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("a.bin")));
  EXPECT_EQ(rig.host.messages().size(), 1u);
}

TEST(Files, SaveDialogNamesEndInBinOnce) {
  struct Case {
    const char* typed;
    const char* file;
  } cases[] = {{"abc", "abc.bin"},
               {"abc.bin", "abc.bin"},
               {"ABC.BIN", "ABC.BIN"},
               {"abc.bin.txt", "abc.bin.txt.bin"},
               {"/tmp/x.b", "/tmp/x.b.bin"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Editor::configurationFileName(c.typed), c.file);
  }
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

TEST(Files, ReplacingAFileIsAskedAboutTheNameReallyWritten) {
  TempDir dir;
  EditorRig rig;
  rig.editor.DevTimerTimer();
  const std::string typed = dir.file("profile");
  const std::string written = typed + ".bin";
  ASSERT_TRUE(writeWholeFile(written, {1, 2, 3}));

  // "profile" does not exist, but "profile.bin" does: the question is about that one.
  rig.host.setYesNoAnswer(false);
  rig.host.queueSaveFile(typed);
  EXPECT_FALSE(rig.editor.saveProfileClick());
  ASSERT_EQ(rig.host.questions().size(), 1u);
  EXPECT_NE(rig.host.questions()[0].find("profile.bin already exists"), std::string::npos);
  std::vector<std::uint8_t> kept;
  ASSERT_TRUE(readWholeFile(written, kept));
  EXPECT_EQ(kept, (std::vector<std::uint8_t>{1, 2, 3})) << "a No keeps the file";

  rig.host.setYesNoAnswer(true);
  rig.host.queueSaveFile(typed);
  EXPECT_TRUE(rig.editor.saveProfileClick());
  ASSERT_TRUE(readWholeFile(written, kept));
  EXPECT_EQ(kept, rig.mouse.image());

  // A new name is written without a question.
  rig.host.queueSaveFile(dir.file("fresh"));
  EXPECT_TRUE(rig.editor.saveProfileClick());
  EXPECT_EQ(rig.host.questions().size(), 2u);
}

}  // namespace
}  // namespace quill
