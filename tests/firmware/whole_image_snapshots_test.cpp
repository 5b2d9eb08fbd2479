// Every whole-image write (a preset, the defaults, a configuration file) first saves what the
// mouse holds, and afterwards says when the mouse holds something else than what was written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/editor.hpp"
#include "base/file_io.hpp"
#include "firmware/saved_images.hpp"
#include "image/image_map.hpp"
#include "support/editor_fixture.hpp"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test::EditorRig;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Each test gets a fresh folder under the system temp directory, named from the process id and the
// test's name. QUILL4410_DATA_DIR points at its data subfolder, and the tests expect every
// snapshot to land there.
class Snapshots : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("quill_snap_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Removing first clears leftovers of an earlier run with the same name, so listSavedImages
    // sees only what this test makes.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
    ::setenv("QUILL4410_DATA_DIR", (dir_ / "data").string().c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

/// One whole-image write, as the user starts it.
struct WholeWrite {
  const char* what;
  std::function<bool(EditorRig&, const std::string& folder)> run;
};

// The three writes are built anew on each call. The load case writes preset 3's memory for the
// mouse's kind to other.bin in the given folder, outside data. It dereferences storageKind(), so
// the editor must already know the kind when it runs.
std::vector<WholeWrite> wholeWrites() {
  return {{"preset 2",
           [](EditorRig& rig, const std::string&) { return rig.editor.presetButtonClick(2); }},
          {"defaults",
           [](EditorRig& rig, const std::string&) { return rig.editor.Btn_DefaultClick(); }},
          {"load", [](EditorRig& rig, const std::string& folder) {
             const StorageKind kind = *rig.editor.storageKind();
             const std::string path = folder + "/other.bin";
             EXPECT_TRUE(writeWholeFile(path, test::presetMemory(kind, 3)));
             return rig.editor.loadConfigurationFile(path);
           }}};
}

TEST_F(Snapshots, EachWholeImageWriteLeavesASnapshotThatLoadRestoresByteForByte) {
  for (StorageKind kind : {StorageKind::I2C, StorageKind::Flash}) {
    for (const WholeWrite& w : wholeWrites()) {
      SCOPED_TRACE(std::string(storageKindText(kind)) + ", " + w.what);
      EditorRig rig(kind);
      // Every test ticks the timer before any write; the load case relies on storageKind() having
      // a value by then.
      rig.editor.DevTimerTimer();
      // A mouse that differs from every preset.
      auto mine = rig.mouse.image();
      // Flipping bits of a byte the write does not check makes this mouse differ from every preset
      // and the defaults. The write must then change the mouse, so the snapshot can be told apart
      // from the result.
      mine[idFireRecordAddress(kind) + 5] ^= 0x5A;  // a fire-key byte, not checked
      rig.mouse.setImage(mine);
      // Reading first makes the editor hold what the mouse holds before the write.
      ASSERT_TRUE(rig.editor.Btn_Read());
      const auto before = rig.mouse.image();
      rig.host.clearMessages();

      ASSERT_TRUE(w.run(rig, dir_.string()));
      // lastWriteDiffered stays false because the mouse read back what was written.
      EXPECT_FALSE(rig.editor.lastWriteDiffered());
      EXPECT_NE(rig.mouse.image(), before) << "the write changed the mouse";
      const std::string snapshot = rig.editor.lastSnapshotPath();
      ASSERT_FALSE(snapshot.empty());
      EXPECT_EQ(fs::path(snapshot).parent_path(), dir_ / "data");
      std::vector<std::uint8_t> saved;
      ASSERT_TRUE(readWholeFile(snapshot, saved));
      // The snapshot holds the image from before the write, not the one after it.
      EXPECT_EQ(saved, before);
      const auto listed = listSavedImages((dir_ / "data").string(), SavedImageUse::Snapshot);
      ASSERT_FALSE(listed.empty());
      // listed.back() can only be this case's snapshot because the data folder is emptied at the
      // end of each case.
      EXPECT_EQ(listed.back().path, snapshot);
      EXPECT_EQ(listed.back().kind, kind);

      ASSERT_TRUE(rig.editor.loadConfigurationFile(snapshot));
      EXPECT_EQ(rig.mouse.image(), before) << "restored byte for byte";
      // Emptying data lets the next case find only its own snapshot. The editor has to make the
      // folder again for that case's snapshot to land in it.
      fs::remove_all(dir_ / "data");
    }
  }
}

TEST_F(Snapshots, WithoutASnapshotNothingIsWritten) {
  for (StorageKind kind : {StorageKind::I2C, StorageKind::Flash}) {
    for (const WholeWrite& w : wholeWrites()) {
      SCOPED_TRACE(std::string(storageKindText(kind)) + ", " + w.what);
      EditorRig rig(kind);
      rig.editor.DevTimerTimer();
      const auto before = rig.mouse.image();
      // The data folder's name is taken by a file.
      ASSERT_TRUE(writeWholeFile((dir_ / "blocked").string(), {1}));
      ::setenv("QUILL4410_DATA_DIR", (dir_ / "blocked").string().c_str(), 1);
      rig.host.clearMessages();
      rig.mouse.clearLog();
      // The write must fail before touching the mouse. It shows exactly one message naming both
      // the missing snapshot and that nothing was written, sends no 0x07 reports, causes no reset
      // and leaves the image unchanged.
      EXPECT_FALSE(w.run(rig, dir_.string()));
      EXPECT_THAT(rig.host.messages(),
                  ElementsAre(AllOf(HasSubstr("No snapshot"), HasSubstr("Nothing was written."))));
      EXPECT_TRUE(rig.commands(0x07).empty());
      EXPECT_EQ(rig.mouse.resetCount(), 0);
      EXPECT_EQ(rig.mouse.image(), before);
      // The editor is left as it was before the attempt: Ready, with pages unlocked and its device
      // timer running.
      EXPECT_EQ(rig.editor.state(), EditorState::Ready);
      EXPECT_FALSE(rig.editor.pagesLocked());
      EXPECT_TRUE(rig.host.timerRunning(TimerId::DevTimer));
      ::setenv("QUILL4410_DATA_DIR", (dir_ / "data").string().c_str(), 1);
    }
  }
}

TEST_F(Snapshots, AMouseThatHoldsSomethingElseAfterItsRestartIsReportedWithTheSnapshot) {
  for (StorageKind kind : {StorageKind::I2C, StorageKind::Flash}) {
    for (const WholeWrite& w : wholeWrites()) {
      SCOPED_TRACE(std::string(storageKindText(kind)) + ", " + w.what);
      EditorRig rig(kind);
      rig.editor.DevTimerTimer();
      // While the mouse restarts, one byte of its reserved block does not hold.
      bool changed = false;
      // The hook runs each time the editor waits but acts once, and only after the mouse has been
      // reset. One byte of the reserved block then changes after the write, so the check after the
      // restart finds exactly one byte differing.
      rig.host.setOnWait([&] {
        if (changed || rig.mouse.resetCount() == 0) return;
        auto m = rig.mouse.image();
        m[imageMap(kind).reservedBlock + 3] ^= 0xFF;
        rig.mouse.setImage(m);
        changed = true;
      });
      rig.host.clearMessages();
      EXPECT_FALSE(w.run(rig, dir_.string()));
      // The write reports failure. Its message gives the count of differing bytes and the
      // snapshot's path, so the earlier image can be loaded back.
      EXPECT_TRUE(rig.editor.lastWriteDiffered());
      EXPECT_THAT(rig.host.messages(),
                  ::testing::Contains(AllOf(HasSubstr("holds 1 byte other than what was written"),
                                            HasSubstr(rig.editor.lastSnapshotPath()))));
      EXPECT_EQ(rig.editor.state(), EditorState::Ready);
    }
  }
}

}  // namespace
}  // namespace quill
