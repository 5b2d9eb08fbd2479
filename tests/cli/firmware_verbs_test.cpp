// The firmware and snapshots verbs on the simulated mouse of both kinds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "base/file_io.hpp"
#include "cli/ctl.hpp"
#include "firmware/patch_file.hpp"
#include "image/image_map.hpp"
#include "image/presets.hpp"
#include "support/ctl_run.hpp"

namespace quill {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

using CtlRun = test::CtlResult;

// Shorthand for running the tool with its output captured.
CtlRun ctl(const std::vector<std::string>& args) {
  return test::runCtlCaptured(args);
}

// Builds a fixed patch file in which byte i is i*5 + i/1024 + 3, cut to its low 8 bits. For i =
// 1025 that is 5125 + 1 + 3 = 5129, which leaves 9. The i/1024 term shifts the pattern from one
// 1024-byte block to the next.
std::vector<std::uint8_t> patchBytes(std::size_t size) {
  std::vector<std::uint8_t> b(size);
  for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<std::uint8_t>(i * 5 + (i >> 10) + 3);
  return b;
}

class FirmwareVerbs : public ::testing::Test {
 protected:
  // Points the data folder, where backups and snapshots go, into the test's own folder.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("quill_fwctl_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ::setenv("QUILL4410_DATA_DIR", (dir_ / "data").string().c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string file(const std::string& name) const { return (dir_ / name).string(); }
  std::string put(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    EXPECT_TRUE(writeWholeFile(file(name), bytes));
    return file(name);
  }
  std::vector<std::uint8_t> bytes(const std::string& name) const {
    std::vector<std::uint8_t> b;
    EXPECT_TRUE(readWholeFile(file(name), b));
    return b;
  }
  fs::path dir_;
};

// One storage kind, with its simulate option and the text that check prints for the first write of
// the patch.
struct KindCase {
  StorageKind kind;
  std::string simulate;
  std::string firstWrite;
};
const std::vector<KindCase> kKinds{
    {StorageKind::I2C, "--simulate=i2c", "16 bytes at 0x03F0"},
    {StorageKind::Flash, "--simulate=flash", "1024 bytes at 0xC000"}};

// check prints the planned writes and whether the mouse can take them, and writes nothing. A file
// one byte shorter than needed exits with 1 and names its length.
TEST_F(FirmwareVerbs, CheckSaysWhatWouldBeWrittenAndWhetherTheMouseCanTakeIt) {
  for (const KindCase& k : kKinds) {
    SCOPED_TRACE(k.simulate);
    const std::string state = put("state.bin", loadPresetImage(1, k.kind, k.kind).value());
    const auto before = bytes("state.bin");
    CtlRun r = ctl({k.simulate, "--sim-state=" + state, "firmware", "check",
                    put("p.bin", patchBytes(0x8400))});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr(k.firstWrite));
    EXPECT_THAT(r.out, HasSubstr("This mouse can take the file."));
    EXPECT_EQ(bytes("state.bin"), before) << "a check writes nothing";

    const std::size_t shortSize = patchFileSizeNeeded(k.kind) - 1;
    r = ctl({k.simulate, "--sim-state=" + state, "firmware", "check",
             put("short.bin", patchBytes(shortSize))});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("is " + std::to_string(shortSize) + " bytes long"));
    EXPECT_THAT(r.out, HasSubstr("This mouse cannot take the file."));
  }
  // A locked Flash mouse.
  auto locked = loadPresetImage(1, StorageKind::Flash, StorageKind::Flash).value();
  // With this header byte set, the simulated Flash mouse reports its patch code as locked, and
  // check exits with 1.
  locked[flash::kFlashHeader] = 0x80;
  CtlRun r = ctl({"--simulate=flash", "--sim-state=" + put("locked.bin", locked), "firmware",
                  "check", put("p.bin", patchBytes(0x8400))});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("The patch code of this mouse is locked. Nothing was written."));
}

// A dry run only checks. A real program run saves a backup, writes the patch code region and
// restarts the mouse.
TEST_F(FirmwareVerbs, ProgramBacksUpWritesAndRestartsOrOnlyChecksOnADryRun) {
  for (const KindCase& k : kKinds) {
    SCOPED_TRACE(k.simulate);
    const std::string state = put("state.bin", loadPresetImage(1, k.kind, k.kind).value());
    const auto before = bytes("state.bin");
    const auto patch = patchBytes(0x8400);
    const std::string p = put("p.bin", patch);

    CtlRun r = ctl({k.simulate, "--sim-state=" + state, "firmware", "program", p, "--dry-run"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("Nothing was written."));
    EXPECT_EQ(bytes("state.bin"), before);
    // The data folder does not exist, so the dry run made no backup there.
    EXPECT_FALSE(fs::exists(dir_ / "data")) << "a dry run saves no backup";

    r = ctl({k.simulate, "--sim-state=" + state, "firmware", "program", p,
             "--backup=" + file("backup.bin")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("Backup:              " + file("backup.bin")));
    EXPECT_THAT(r.out, HasSubstr("the mouse was restarted"));
    EXPECT_EQ(bytes("backup.bin"), before);
    const auto after = bytes("state.bin");
    // The patch code region of the state must equal patchCodeSize bytes of the patch file,
    // starting at byte 16 for I2C or at 0x8000 for Flash.
    const std::size_t code = imageMap(k.kind).patchCode;
    const std::size_t from = k.kind == StorageKind::I2C ? 16 : 0x8000;
    EXPECT_TRUE(std::equal(after.begin() + code, after.begin() + code + patchCodeSize(k.kind),
                           patch.begin() + from));

    // The backup restores the mouse as it was.
    r = ctl({k.simulate, "--sim-state=" + state, "load", file("backup.bin")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(bytes("state.bin"), before);
    // Clearing the data folder lets the dry run of the next kind check again that it does not
    // exist.
    fs::remove_all(dir_ / "data");
  }
}

TEST_F(FirmwareVerbs, WrongCommandLinesAreRefusedBeforeAnythingHappens) {
  // Each line has the wrong count or form of arguments or options; every one must exit with 2 and
  // print the usage.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"firmware"},
                                             {"firmware", "check"},
                                             {"firmware", "flash", "p.bin"},
                                             {"firmware", "check", "a.bin", "b.bin"},
                                             {"firmware", "program"},
                                             {"firmware", "program", "a.bin", "b.bin"},
                                             {"firmware", "program", "a.bin", "--backup="},
                                             {"firmware", "program", "a.bin", "--verify"},
                                             {"snapshots", "extra"}}) {
    std::vector<std::string> line{"--simulate=i2c"};
    line.insert(line.end(), args.begin(), args.end());
    CtlRun r = ctl(line);
    EXPECT_EQ(r.status, 2) << args.size();
    EXPECT_THAT(r.err, HasSubstr("usage: quill4410ctl"));
  }
}

TEST_F(FirmwareVerbs, SnapshotsListsWhatWasSavedAndLoadRestoresIt) {
  for (const KindCase& k : kKinds) {
    SCOPED_TRACE(k.simulate);
    // Each kind starts with no saved snapshots, so the first listing is empty.
    fs::remove_all(dir_ / "data");
    CtlRun r = ctl({"snapshots"});
    EXPECT_EQ(r.status, 0);
    EXPECT_THAT(r.out, HasSubstr("No snapshots or backups"));

    const std::string state = put("state.bin", loadPresetImage(1, k.kind, k.kind).value());
    auto before = bytes("state.bin");
    // Applying a preset leaves a snapshot of the previous image in the data folder, and the
    // listing below finds it there.
    r = ctl({k.simulate, "--sim-state=" + state, "preset", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_NE(bytes("state.bin"), before);

    r = ctl({"snapshots"});
    EXPECT_EQ(r.status, 0);
    const std::string kindName = k.kind == StorageKind::I2C ? "EEPROM" : "Flash";
    EXPECT_THAT(r.out, HasSubstr("snapshot  "));
    EXPECT_THAT(r.out, HasSubstr(kindName));
    // The snapshot path is cut out of the listing, from the start of the data folder path to the
    // end of that line.
    const std::size_t at = r.out.find((dir_ / "data").string());
    ASSERT_NE(at, std::string::npos);
    const std::string snapshot = r.out.substr(at, r.out.find('\n', at) - at);

    // Loading the snapshot brings back the image from before the preset.
    r = ctl({k.simulate, "--sim-state=" + state, "load", snapshot});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(bytes("state.bin"), before) << "restored byte for byte";
  }
}

}  // namespace
}  // namespace quill
