// Patch-code updates through the editor against the simulated mouse of both kinds: the reports
// on the wire, the backup, the read-back, the restart, and every fault that must stop the update
// before it harms the mouse.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/editor.hpp"
#include "app/headless_host.hpp"
#include "base/file_io.hpp"
#include "device/simulated_mouse.hpp"
#include "firmware/saved_images.hpp"
#include "image/image_map.hpp"
#include "image/presets.hpp"
#include "support/sim_fixture.hpp"

namespace quill {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

/// Passes every report on to the simulated mouse and lets a test act after each report the
/// editor sends, outside the mouse's own lock (to inject a fault at the right moment).
class WireTap : public HidBackend {
 public:
  // Holds only a reference, so the mouse must outlive the tap. In Rig, `mouse` is declared before
  // `tap`, so member order gives that.
  explicit WireTap(SimulatedMouse& mouse) : mouse_(mouse) {}
  // Runs with each report the editor sends, after the mouse has handled it. A hook that switches
  // the mouse to refusing fetches therefore affects only the reports that follow. When empty, the
  // tap passes everything through unchanged.
  std::function<void(std::span<const std::uint8_t>)> afterSet;

  std::vector<std::string> enumerate() override { return mouse_.enumerate(); }
  HidHandle open(const std::string& path, HidAccess access) override {
    return mouse_.open(path, access);
  }
  void close(HidHandle h) override { mouse_.close(h); }
  std::optional<HidAttributes> attributes(HidHandle h) override { return mouse_.attributes(h); }
  std::optional<HidCaps> caps(HidHandle h) override { return mouse_.caps(h); }
  // The mouse's answer is taken before the hook runs and returned as it was. A hook can change how
  // later reports fare, but not the result of the report that called it.
  bool setFeature(HidHandle h, std::span<const std::uint8_t> r) override {
    const bool ok = mouse_.setFeature(h, r);
    if (afterSet) afterSet(r);
    return ok;
  }
  bool getFeature(HidHandle h, std::span<std::uint8_t> r) override {
    return mouse_.getFeature(h, r);
  }
  ReadResult readInput(HidHandle h, std::span<std::uint8_t> r, int timeoutMs) override {
    return mouse_.readInput(h, r, timeoutMs);
  }
  bool alive(HidHandle h) override { return mouse_.alive(h); }

 private:
  SimulatedMouse& mouse_;
};

// A report of one byte or fewer never matches, so r[1] is only read when it exists. The tests use
// code 0x07 for block writes, 0x09 for read-backs and 0x0E for the restart.
bool isCommand(std::span<const std::uint8_t> r, std::uint8_t code) {
  return r.size() > 1 && r[0] == 0x40 && r[1] == code;
}

// Only the preset set follows the kind; every other setting keeps EditorConfig's defaults.
EditorConfig configFor(StorageKind kind) {
  EditorConfig c;
  c.presetSet = kind;
  return c;
}

/// An editor over a simulated mouse (of the kind, holding its preset 1) that has found it.
struct Rig {
  // The mouse's clock calls back into `host` through the captured `this`. `host` is declared
  // first, so it exists before the mouse is built. A `resetAbsenceUs` of 9 s, as in the slow-mouse
  // test, keeps the mouse away longer than the update waits.
  explicit Rig(StorageKind kind, std::uint64_t resetAbsenceUs = 1'500'000,
               std::function<void(std::vector<std::uint8_t>&)> prepare = {})
      : mouse({.kind = kind, .resetAbsenceUs = resetAbsenceUs}, memory(kind, prepare),
              [this] { return host.nowUs(); }),
        tap(mouse),
        editor(tap, host, configFor(kind)) {
    // One tick of the presence poll after FormCreate lets the editor find the mouse. The log and
    // messages are then cleared, so each test sees only what its own calls caused.
    editor.FormCreate();
    editor.DevTimerTimer();
    mouse.clearLog();
    host.clearMessages();
  }
  static std::vector<std::uint8_t> memory(
      StorageKind kind, const std::function<void(std::vector<std::uint8_t>&)>& f) {
    // Starts from preset 1 of this kind. `prepare`, when given, edits these bytes before the mouse
    // is built, as the lock case does with the flash header.
    std::vector<std::uint8_t> m = loadPresetImage(1, kind, kind).value();
    if (f) f(m);
    return m;
  }
  /// The commands of `code` the editor sent, as text.
  std::vector<std::string> commands(std::uint8_t code) {
    // Only Set reports are kept, so the mouse's replies never match. The entries stay in wire
    // order, which the update test compares entry by entry.
    std::vector<std::string> out;
    for (const LoggedReport& r : mouse.log())
      if (r.direction == LoggedReport::Direction::Set && isCommand(r.bytes, code))
        out.push_back(formatLoggedReport(r));
    return out;
  }

  // Virtual time: the clock moves only when the editor or a test advances it, as the slow-mouse
  // test does with advanceUs.
  HeadlessHost host{HeadlessHost::Time::Virtual};
  SimulatedMouse mouse;
  WireTap tap;
  Editor editor;
};

/// A patch file long enough for both kinds, every byte saying where it is.
std::vector<std::uint8_t> patchBytes(std::size_t size = 0x8400) {
  std::vector<std::uint8_t> b(size);
  // i*11 alone repeats every 256 bytes. Adding i>>9 shifts the pattern every 512 bytes, so a block
  // taken from the wrong offset shows up. For example, byte 0 is 1 while byte 512 is (5632 + 1 +
  // 1) & 0xFF = 2.
  for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<std::uint8_t>(i * 11 + (i >> 9) + 1);
  return b;
}

class FirmwareUpdate : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets its own folder, named by process and test name. Anything a crashed earlier
    // run left there is removed first.
    dir_ = fs::temp_directory_path() /
           ("quill_fw_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    // The data folder is created here and then named through QUILL4410_DATA_DIR, so backups land
    // inside `dir_` and TearDown removes them.
    fs::create_directories(dir_ / "data");
    ::setenv("QUILL4410_DATA_DIR", (dir_ / "data").string().c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string file(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = (dir_ / name).string();
    // EXPECT rather than ASSERT: a failed write is reported, but the helper still returns the
    // path.
    EXPECT_TRUE(writeWholeFile(path, bytes));
    return path;
  }
  /// The backups and snapshots in the data folder (the macro library lives there too).
  std::vector<std::string> savedFiles() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_ / "data")) {
      const std::string name = e.path().filename().string();
      // rfind at position 0 is a prefix test. Only names starting with the program's prefix count,
      // so other files in the data folder are ignored.
      if (name.rfind("quill4410-", 0) == 0) names.push_back(name);
    }
    return names;
  }
  fs::path dir_;
};

/// The mouse's memory as it must be after the plan: the memory before with each block laid in.
std::vector<std::uint8_t> withPlan(std::vector<std::uint8_t> memory, const PatchPlan& plan) {
  // `memory` is taken by value, so the caller's copy is untouched. Each write must lie inside
  // `memory`, because the copy is not bounds-checked.
  for (const MemoryWrite& w : plan.writes)
    std::copy(w.bytes.begin(), w.bytes.end(), memory.begin() + w.address);
  return memory;
}

TEST_F(FirmwareUpdate, AValidFileIsBackedUpWrittenReadBackAndTheMouseRestarted) {
  struct Case {
    StorageKind kind;
    std::vector<std::string> writes;  // the write commands: address and length
  };
  // Each expected command reads as address then length. EEPROM: 16 header bytes at 0x03F0, then
  // 0x0310 = 784 code bytes at 0x0400. Flash: 0x0400 = 1024 code bytes at 0xC000, then a
  // 0x0100-byte page at 0x1000.
  for (const Case& c : std::vector<Case>{
           {StorageKind::I2C, {"set 40 07 03 F0 00 10", "set 40 07 04 00 03 10"}},
           {StorageKind::Flash, {"set 40 07 C0 00 04 00", "set 40 07 10 00 01 00"}}}) {
    SCOPED_TRACE(storageKindText(c.kind));
    Rig rig(c.kind);
    const std::vector<std::uint8_t> before = rig.mouse.image();
    // patchBytes() is 0x8400 bytes long, enough for either kind.
    ASSERT_TRUE(rig.editor.firmware.loadFile(file("patch.bin", patchBytes())));
    EXPECT_TRUE(rig.editor.firmware.FirmwareLoaded);
    EXPECT_EQ(rig.editor.firmware.lbl_LoadBIN, (dir_ / "patch.bin").string());
    EXPECT_TRUE(rig.mouse.log().empty()) << "loading a file does not talk to the mouse";

    const FirmwareOutcome out = rig.editor.Btn_ProgramClick();
    ASSERT_EQ(out.stage, FirmwareStage::Done) << out.message;
    ASSERT_TRUE(out.plan);
    std::vector<std::string> writes = rig.commands(0x07);
    ASSERT_EQ(writes.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) EXPECT_THAT(writes[i], StartsWith(c.writes[i]));
    // Each block written is read back before the reset.
    const auto log = rig.mouse.log();
    // `reset` keeps the first restart command. Zero also means "not seen yet", and ASSERT_GT then
    // requires the restart to come after the last write.
    std::size_t lastWrite = 0, reset = 0;
    for (std::size_t i = 0; i < log.size(); ++i) {
      if (log[i].direction != LoggedReport::Direction::Set) continue;
      if (isCommand(log[i].bytes, 0x07)) lastWrite = i;
      if (isCommand(log[i].bytes, 0x0E) && reset == 0) reset = i;
    }
    ASSERT_GT(reset, lastWrite);
    std::vector<std::string> readsBetween;
    // The window runs from the last write to the restart, so both blocks must be read back after
    // both are written. substr(0, 21) keeps "set 40 09" plus the four address and length bytes.
    for (std::size_t i = lastWrite; i < reset; ++i)
      if (log[i].direction == LoggedReport::Direction::Set && isCommand(log[i].bytes, 0x09))
        readsBetween.push_back(formatLoggedReport(log[i]).substr(0, 21));
    std::vector<std::string> expectedReads;
    // substr(9) drops "set 40 07" and keeps " 03 F0 00 10". Each expected read therefore names the
    // same address and length as its write.
    for (const std::string& w : c.writes) expectedReads.push_back("set 40 09" + w.substr(9));
    EXPECT_EQ(readsBetween, expectedReads);

    // Comparing the whole image with the plan laid over `before` proves no byte outside the
    // planned blocks moved.
    EXPECT_EQ(rig.mouse.image(), withPlan(before, *out.plan)) << "nothing else changed";
    EXPECT_EQ(rig.mouse.resetCount(), 1);
    EXPECT_EQ(rig.editor.state(), EditorState::Ready);
    // The page's checksum label comes from the mouse as re-read after the restart, and matches the
    // plan's checksum.
    EXPECT_EQ(rig.editor.firmware.PatCodeCk, checksumText(out.plan->checksum));
    EXPECT_EQ(out.checksumAfter, out.plan->checksum);
    EXPECT_THAT(out.message, HasSubstr(checksumText(out.plan->checksum)));
    std::vector<std::uint8_t> backup;
    ASSERT_TRUE(readWholeFile(out.backupPath, backup));
    // The backup is written before any block, so it matches the image taken before the update.
    EXPECT_EQ(backup, before) << "the backup is the mouse as it was";
    EXPECT_EQ(fs::path(out.backupPath).parent_path(), dir_ / "data");

    // The file stays loaded: Update again programs it again.
    EXPECT_TRUE(rig.editor.firmware.FirmwareLoaded);
    // Programming a second time restarts the mouse a second time.
    EXPECT_EQ(rig.editor.Btn_ProgramClick().stage, FirmwareStage::Done);
    EXPECT_EQ(rig.mouse.resetCount(), 2);
    // Opening the Update page unloads it.
    rig.editor.pages.showPage(PageButton::Update);
    EXPECT_FALSE(rig.editor.firmware.FirmwareLoaded);
    EXPECT_EQ(rig.editor.firmware.lbl_LoadBIN, "");
    // Clearing the log first lets the check below prove that the click without a file sends
    // nothing at all.
    rig.mouse.clearLog();
    EXPECT_EQ(rig.editor.Btn_ProgramClick().stage, FirmwareStage::NoMouse);
    EXPECT_TRUE(rig.mouse.log().empty());
  }
}

TEST_F(FirmwareUpdate, TheMousesLedStripBytesStayAndTheFileHeaderIsTakenOnlyWhereItMayBe) {
  Rig rig(StorageKind::I2C);
  const auto before = rig.mouse.image();
  // 800 bytes is the shortest file an EEPROM update takes; see the refusal test.
  auto bytes = patchBytes(800);
  const FirmwareOutcome out = rig.editor.programPatchFile(PatchFile{file("p.bin", bytes), bytes});
  ASSERT_EQ(out.stage, FirmwareStage::Done) << out.message;
  const auto after = rig.mouse.image();
  const std::uint16_t sum = out.plan->checksum;
  // Of the file's 16-byte header, only bytes 2 and 3 reach the mouse. The rest are fixed values
  // and the checksum, high byte first.
  EXPECT_THAT(std::vector<std::uint8_t>(after.begin() + 0x3F0, after.begin() + 0x3F8),
              ElementsAre(0x04, 0x00, bytes[2], bytes[3], 0x00, 0x1A, sum >> 8, sum & 0xFF));
  // Header bytes 8 to 15 are the mouse's own and survive the update.
  EXPECT_TRUE(std::equal(after.begin() + 0x3F8, after.begin() + 0x400, before.begin() + 0x3F8));
}

TEST_F(FirmwareUpdate, RefusedFilesAndLockedMiceWriteNothingAndRestartNothing) {
  struct Case {
    const char* what;
    StorageKind kind;
    std::size_t fileSize;
    bool locked;
    std::string message;
  };
  for (const Case& c :
       std::vector<Case>{{"short EEPROM file", StorageKind::I2C, 799, false,
                          "is 799 bytes long and needs at least 800 bytes"},
                         {"short Flash file", StorageKind::Flash, 0x8000, false,
                          "is 32768 bytes long and needs at least 33792 bytes"},
                         {"locked Flash mouse", StorageKind::Flash, 0x8400, true,
                          "The patch code of this mouse is locked. Nothing was written."}}) {
    SCOPED_TRACE(c.what);
    // The locked case has a full-size file, so only the lock can refuse it. The other cases leave
    // the memory as preset 1 made it.
    Rig rig(c.kind, 1'500'000, [&](std::vector<std::uint8_t>& m) {
      if (c.locked) m[flash::kFlashHeader] = 0x80;
    });
    const auto before = rig.mouse.image();
    const auto bytes = patchBytes(c.fileSize);
    const std::string path = file("p.bin", bytes);
    // The page refuses the short file at once; the update itself refuses it too.
    EXPECT_EQ(rig.editor.firmware.loadFile(path), c.locked);
    EXPECT_EQ(rig.editor.firmware.FirmwareLoaded, c.locked);
    // Clears the messages the page showed while loading, so the single message checked below comes
    // from programPatchFile.
    rig.host.clearMessages();
    const FirmwareOutcome out = rig.editor.programPatchFile(PatchFile{path, bytes});
    EXPECT_EQ(out.stage, FirmwareStage::Refused);
    EXPECT_THAT(rig.host.messages(), ElementsAre(HasSubstr(c.message)));
    EXPECT_THAT(rig.editor.firmware.result, HasSubstr(c.message));
    EXPECT_TRUE(rig.commands(0x07).empty());
    EXPECT_EQ(rig.mouse.resetCount(), 0);
    EXPECT_EQ(rig.mouse.image(), before);
    // A refusal happens before the backup step, so the data folder stays empty.
    EXPECT_TRUE(savedFiles().empty()) << "no backup for an update that cannot happen";
    // After a refusal, the poll, the pages and the updating flag are all back as they were.
    EXPECT_TRUE(rig.host.timerRunning(TimerId::DevTimer));
    EXPECT_FALSE(rig.editor.pagesLocked());
    EXPECT_FALSE(rig.editor.UpdatingUI);
  }
}

TEST_F(FirmwareUpdate, AFailedReadBackWritesOnceMoreThenLeavesTheMouseUnrestarted) {
  for (StorageKind kind : {StorageKind::I2C, StorageKind::Flash}) {
    SCOPED_TRACE(storageKindText(kind));
    Rig rig(kind);
    const auto before = rig.mouse.image();
    // From the first write on, the mouse sends nothing back.
    rig.tap.afterSet = [&](std::span<const std::uint8_t> r) {
      // The switch happens after the first write command, so the backup read before it succeeds
      // and every read-back after it fails.
      if (isCommand(r, 0x07)) rig.mouse.setRefuseFetches(true);
    };
    const auto bytes = patchBytes();
    const FirmwareOutcome out = rig.editor.programPatchFile(PatchFile{file("p.bin", bytes), bytes});
    EXPECT_EQ(out.stage, FirmwareStage::NotVerified);
    // One retry after the first mismatch, then the update gives up without a third attempt.
    EXPECT_EQ(out.write.attempts, 2);
    // 2 blocks written in each of 2 attempts gives 4 write commands.
    EXPECT_EQ(rig.commands(0x07).size(), 4u) << "the plan written twice";
    EXPECT_TRUE(rig.commands(0x0E).empty()) << "no reset";
    EXPECT_EQ(rig.mouse.resetCount(), 0);
    EXPECT_THAT(rig.host.messages(), ElementsAre(AllOf(HasSubstr("was not written correctly"),
                                                       HasSubstr("The mouse was not restarted"),
                                                       HasSubstr(out.backupPath))));
    std::vector<std::uint8_t> backup;
    ASSERT_TRUE(readWholeFile(out.backupPath, backup));
    // The backup path named in the message holds the mouse as it was before the first write.
    EXPECT_EQ(backup, before);
    EXPECT_TRUE(rig.host.timerRunning(TimerId::DevTimer));
    EXPECT_FALSE(rig.editor.UpdatingUI);
  }
}

TEST_F(FirmwareUpdate, TheBackupComesFirstAndWithoutItNothingIsWritten) {
  struct Case {
    const char* what;
    std::function<void(Rig&, FirmwareProgramOptions&)> arrange;
    FirmwareStage stage;
    std::string message;
  };
  for (StorageKind kind : {StorageKind::I2C, StorageKind::Flash}) {
    for (const Case& c : std::vector<Case>{
             {"the data folder's name is a file",
              [&](Rig&, FirmwareProgramOptions&) {
                // A plain file takes the name the data folder would need, so the folder cannot be
                // created there.
                file("blocked", {1});
                ::setenv("QUILL4410_DATA_DIR", (dir_ / "blocked").string().c_str(), 1);
              },
              FirmwareStage::BackupFailed, "The backup of the mouse's configuration could not"},
             {"the backup's own name is a folder",
              [&](Rig&, FirmwareProgramOptions&o) { o.backupPath = dir_.string(); },
              FirmwareStage::BackupFailed, "The backup of the mouse's configuration could not"},
             {"the mouse cannot be read whole",
              [](Rig&rig, FirmwareProgramOptions&) { rig.mouse.setRefuseFetches(true); },
              FirmwareStage::ReadFailed, "could not be read completely"},
         }) {
      SCOPED_TRACE(std::string(storageKindText(kind)) + ": " + c.what);
      Rig rig(kind);
      const auto before = rig.mouse.image();
      FirmwareProgramOptions options;
      // `arrange` may repoint QUILL4410_DATA_DIR; each pass ends by pointing it back at dir_/data,
      // so the next case starts from the normal folder.
      c.arrange(rig, options);
      const auto bytes = patchBytes();
      // The bytes are passed directly, so "p.bin" need not exist on disk. With fetches refused
      // from the start, the whole-memory read for the backup fails, and that is the ReadFailed
      // case.
      const FirmwareOutcome out = rig.editor.programPatchFile(PatchFile{"p.bin", bytes}, options);
      EXPECT_EQ(out.stage, c.stage);
      EXPECT_THAT(rig.host.messages(),
                  ElementsAre(AllOf(HasSubstr(c.message), HasSubstr("Nothing was written."))));
      EXPECT_TRUE(rig.commands(0x07).empty());
      EXPECT_EQ(rig.mouse.resetCount(), 0);
      EXPECT_EQ(rig.mouse.image(), before);
      ::setenv("QUILL4410_DATA_DIR", (dir_ / "data").string().c_str(), 1);
    }
  }
}

TEST_F(FirmwareUpdate, ADryRunReadsAndPlansButWritesNothingAnywhere) {
  for (StorageKind kind : {StorageKind::I2C, StorageKind::Flash}) {
    Rig rig(kind);
    const auto before = rig.mouse.image();
    const auto bytes = patchBytes();
    FirmwareProgramOptions dryRun;
    dryRun.dryRun = true;
    // A dry run still reads the mouse to build the plan, but it saves no backup, shows no message
    // and sends no write.
    const FirmwareOutcome out = rig.editor.programPatchFile(PatchFile{"p.bin", bytes}, dryRun);
    EXPECT_EQ(out.stage, FirmwareStage::Planned);
    ASSERT_TRUE(out.plan);
    EXPECT_EQ(out.plan->writes.size(), 2u);
    EXPECT_TRUE(rig.commands(0x07).empty());
    EXPECT_EQ(rig.mouse.resetCount(), 0);
    EXPECT_EQ(rig.mouse.image(), before);
    EXPECT_TRUE(savedFiles().empty());
    EXPECT_TRUE(rig.host.messages().empty());
  }
}

TEST_F(FirmwareUpdate, ASlowMouseIsNotGivenUpSilently) {
  for (StorageKind kind : {StorageKind::I2C, StorageKind::Flash}) {
    SCOPED_TRACE(storageKindText(kind));
    // The mouse stays away for 9 s after its restart instead of the rig's 1.5 s.
    Rig rig(kind, 9'000'000);
    const auto bytes = patchBytes();
    const FirmwareOutcome out = rig.editor.programPatchFile(PatchFile{"p.bin", bytes});
    EXPECT_EQ(out.stage, FirmwareStage::NotBack);
    EXPECT_THAT(out.message, HasSubstr("Unplug it and plug it in again"));
    EXPECT_THAT(out.message, HasSubstr(out.backupPath));
    // The message is shown to the user as well as returned in the outcome.
    EXPECT_THAT(rig.host.messages(), ::testing::Contains(out.message));
    ASSERT_TRUE(rig.host.timerRunning(TimerId::DevTimer)) << "the presence poll looks again";
    // Moving virtual time on and ticking the poll by hand is enough for it to find the mouse
    // again. It then shows the new checksum, with no further update.
    rig.host.advanceUs(5'000'000);
    rig.editor.DevTimerTimer();
    EXPECT_EQ(rig.editor.state(), EditorState::Ready);
    EXPECT_EQ(rig.editor.firmware.PatCodeCk, checksumText(out.plan->checksum));
  }
}

TEST_F(FirmwareUpdate, TheWriteRunsWithThePollStoppedThePagesLockedAndUpdatingSet) {
  for (StorageKind kind : {StorageKind::I2C, StorageKind::Flash}) {
    Rig rig(kind);
    int samples = 0;
    rig.tap.afterSet = [&](std::span<const std::uint8_t> r) {
      if (!isCommand(r, 0x07)) return;
      // Counting the calls makes sure the checks ran for both block writes and did not pass simply
      // by never running.
      ++samples;
      EXPECT_TRUE(rig.editor.UpdatingUI);
      EXPECT_TRUE(rig.editor.pagesLocked());
      EXPECT_FALSE(rig.host.timerRunning(TimerId::DevTimer));
    };
    const auto bytes = patchBytes();
    EXPECT_EQ(rig.editor.programPatchFile(PatchFile{"p.bin", bytes}).stage, FirmwareStage::Done);
    EXPECT_EQ(samples, 2);
  }
}

TEST_F(FirmwareUpdate, TheEngineerButtonNeedsAMouseAndProgramsTheChosenFile) {
  // No mouse: Str022, and no file dialog.
  HeadlessHost host{HeadlessHost::Time::Virtual};
  // This mouse is given to the editor directly, and the poll never ticks, so the editor has not
  // found it.
  SimulatedMouse absent({.kind = StorageKind::I2C},
                        loadPresetImage(1, StorageKind::I2C, StorageKind::I2C).value(),
                        [&] { return host.nowUs(); });
  Editor lonely(absent, host, EditorConfig{});
  lonely.FormCreate();
  host.clearMessages();
  // A file is queued for the open dialog. The empty log and the single message show the button
  // stops before any dialog or report.
  host.queueOpenFile(file("p.bin", patchBytes()));
  EXPECT_EQ(lonely.Btn_PatchCodeClick().stage, FirmwareStage::NoMouse);
  EXPECT_THAT(host.messages(), ElementsAre("Not find the specified device"));
  EXPECT_THAT(absent.log(), ::testing::IsEmpty());

  for (StorageKind kind : {StorageKind::I2C, StorageKind::Flash}) {
    Rig rig(kind);
    rig.host.queueOpenFile(file("p.bin", patchBytes()));
    const FirmwareOutcome out = rig.editor.Btn_PatchCodeClick();
    EXPECT_EQ(out.stage, FirmwareStage::Done) << out.message;
    // The engineer button programs the file chosen in its own dialog and leaves the Update page's
    // loaded file alone.
    EXPECT_FALSE(rig.editor.firmware.FirmwareLoaded) << "the page's file is not touched";
    EXPECT_EQ(rig.editor.firmware.PatCodeCk, checksumText(out.plan->checksum));
  }
}

TEST_F(FirmwareUpdate, ALoadedFileIsNeitherReplacedByReadsNorWrittenByAPreset) {
  for (StorageKind kind : {StorageKind::I2C, StorageKind::Flash}) {
    SCOPED_TRACE(storageKindText(kind));
    Rig rig(kind);
    const auto bytes = patchBytes();
    ASSERT_TRUE(rig.editor.firmware.loadFile(file("p.bin", bytes)));
    // A preset while the file is loaded keeps the mouse's own patch code.
    const auto before = rig.mouse.image();
    ASSERT_TRUE(rig.editor.presetButtonClick(1));
    // `code` is the patch code's offset in the image, and patchCodeSize gives its length for this
    // kind.
    const std::size_t code = imageMap(kind).patchCode;
    const auto after = rig.mouse.image();
    EXPECT_TRUE(std::equal(after.begin() + code, after.begin() + code + patchCodeSize(kind),
                           before.begin() + code));
    // A fresh read in between; Update still programs the file's bytes.
    ASSERT_TRUE(rig.editor.Btn_Read());
    const FirmwareOutcome out = rig.editor.Btn_ProgramClick();
    ASSERT_EQ(out.stage, FirmwareStage::Done) << out.message;
    // The code starts at file byte 16 for EEPROM (after its header) and at 0x8000 for Flash,
    // matching the planner's tests.
    const std::size_t from = kind == StorageKind::I2C ? 16 : 0x8000;
    const auto now = rig.mouse.image();
    EXPECT_TRUE(std::equal(now.begin() + code, now.begin() + code + patchCodeSize(kind),
                           bytes.begin() + from));
  }
}

}  // namespace
}  // namespace quill
