// Loading configuration files through the editor: what is read, what is refused before anything
// reaches the mouse, and what a forced load does.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/editor.hpp"
#include "base/file_io.hpp"
#include "image/checksum.hpp"
#include "image/image_map.hpp"
#include "support/editor_fixture.hpp"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test::EditorRig;
using ::testing::HasSubstr;

// The exact texts the editor is expected to show for a refused load and for a mouse it does not
// accept.
const std::string kLoadError = "Loading .bin is error!";
const std::string kIdentityError = "The mouse manufacturer or product id error";

class TempDir {
 public:
  // Named after the process id so that test processes running at the same time do not share a
  // directory. It is emptied first in case an earlier run left it behind.
  TempDir() : path_(fs::temp_directory_path() / ("quill_load_" + std::to_string(::getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  // A full path for a file inside the directory; the file itself is not created here.
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

std::vector<std::uint8_t> dataBuf(const Editor& editor, StorageKind kind) {
  // Copied into a vector so the buffer can be compared before and after a load.
  const auto buf = editor.image.DataBuf(kind);
  return {buf.begin(), buf.end()};
}

void fixVendorChecksum(std::vector<std::uint8_t>& image, StorageKind kind) {
  // Recomputes the vendor section's checksum after an id byte has been changed. The file is then
  // judged on its identity and not as a damaged section.
  setSectionChecksum(std::span(image).subspan(imageMap(kind).vendorSection, kVendorSectionSize));
}

/// Loads `path` and expects a refusal with `message` that left the mouse, its memory and the
/// editor's image as they were, with the mouse still reachable.
void expectRefused(EditorRig& rig, StorageKind kind, const std::string& path,
                   const std::string& message) {
  // Snapshots of the mouse and the editor are taken first, so that anything a refused load changed
  // shows up below.
  const auto mouseBefore = rig.mouse.image();
  const auto bufBefore = dataBuf(rig.editor, kind);
  rig.host.clearMessages();
  rig.mouse.clearLog();
  EXPECT_FALSE(rig.editor.loadConfigurationFile(path));
  // Exactly one message is expected, and it must be the given one.
  EXPECT_THAT(rig.host.messages(), ::testing::ElementsAre(message));
  EXPECT_TRUE(rig.mouse.log().empty()) << "nothing may reach the mouse";
  EXPECT_EQ(rig.mouse.image(), mouseBefore);
  EXPECT_EQ(rig.mouse.resetCount(), 0);
  EXPECT_EQ(dataBuf(rig.editor, kind), bufBefore);
  // Found and accepted again, as after a restart.
  rig.host.clearMessages();
  // A new search after the refusal has to find the mouse and accept it again without showing any
  // message.
  rig.editor.ReFindDev();
  EXPECT_EQ(rig.editor.state(), EditorState::Ready);
  EXPECT_TRUE(rig.host.messages().empty());
}

#if !defined(_WIN32)  // named pipes and /dev/zero
// Six sources are refused: a file cut short just before the kind byte, 100 bytes, a named pipe, a
// folder, /dev/zero, and a symlink to /dev/zero. Each one is either not a regular file or too
// short to hold the kind byte.
TEST(LoadFile, OnlyARegularFileHoldingTheKindByteIsRead) {
  TempDir dir;
  for (StorageKind kind : {StorageKind::I2C, StorageKind::Flash}) {
    SCOPED_TRACE(storageKindText(kind));
    EditorRig rig(kind);
    rig.editor.DevTimerTimer();
    ASSERT_EQ(rig.editor.state(), EditorState::Ready);
    const auto good = rig.mouse.image();
    const std::size_t kindAt = storageKindByteAddress(kind);

    const std::string name = std::string(storageKindText(kind));
    ASSERT_TRUE(writeWholeFile(dir.file(name + "_short.bin"),
                               std::vector<std::uint8_t>(good.begin(), good.begin() + kindAt)));
    ASSERT_TRUE(writeWholeFile(dir.file(name + "_100.bin"), std::vector<std::uint8_t>(100, 0xE0)));
    // A pipe with no writer; the load is expected to refuse it like the others.
    ASSERT_EQ(::mkfifo(dir.file(name + "_pipe.bin").c_str(), 0600), 0);
    fs::create_directory(dir.file(name + "_folder.bin"));
    fs::create_symlink("/dev/zero", dir.file(name + "_zero.bin"));

    for (const std::string& path :
         {dir.file(name + "_short.bin"), dir.file(name + "_100.bin"), dir.file(name + "_pipe.bin"),
          dir.file(name + "_folder.bin"), std::string("/dev/zero"), dir.file(name + "_zero.bin")}) {
      SCOPED_TRACE(path);
      expectRefused(rig, kind, path, kLoadError);
    }
  }
}
#endif

// A file three times the image's size, padded with 0xEE. Only the first image.size() bytes may
// reach the mouse.
TEST(LoadFile, ALongerFileIsReadOnlyAsFarAsTheImage) {
  TempDir dir;
  for (StorageKind kind : {StorageKind::I2C, StorageKind::Flash}) {
    SCOPED_TRACE(storageKindText(kind));
    EditorRig rig(kind);
    rig.editor.DevTimerTimer();
    auto image = rig.mouse.image();
    // Makes the file differ from the mouse, so the comparison below can show that the load was
    // actually written.
    image[imageMap(kind).reservedBlock] ^= 0x5A;  // a change the load must carry to the mouse
    std::vector<std::uint8_t> file = image;
    file.resize(3 * image.size(), 0xEE);
    ASSERT_TRUE(writeWholeFile(dir.file("long.bin"), file));
    ASSERT_TRUE(rig.editor.loadConfigurationFile(dir.file("long.bin")));
    EXPECT_EQ(rig.mouse.image(), image);
    EXPECT_EQ(rig.editor.state(), EditorState::Ready);
  }
}

// A case with a reason is refused, and the judgement's message must contain that reason. A case
// with an empty reason is loaded and restarts the mouse. The config sets 0x12/0x34 as the layout's
// alternative identity, so the fourth case is accepted.
TEST(LoadFile, AFileThatWouldLockTheEditorOutIsRefused) {
  using Edit = std::function<void(std::vector<std::uint8_t>&, StorageKind)>;
  struct Case {
    const char* name;
    Edit edit;
    const char* reason;  // empty: loaded
  } cases[] = {
      {"foreign identity bytes", [](auto& f, StorageKind k) { f[idFireRecordAddress(k)] ^= 0x01; },
       "another product"},
      {"foreign vendor id",
       [](auto& f, StorageKind k) {
         // Byte 0 of the vendor section holds the vendor id and byte 3 the product id, as the case
         // names say. The checksum is then fixed.
         f[imageMap(k).vendorSection + 0] ^= 0x40;
         fixVendorChecksum(f, k);
       },
       "does not look for"},
      {"foreign product id",
       [](auto& f, StorageKind k) {
         f[imageMap(k).vendorSection + 3] ^= 0x02;
         fixVendorChecksum(f, k);
       },
       "does not look for"},
      {"the layout's alternative identity",
       [](auto& f, StorageKind k) {
         f[idFireRecordAddress(k)] = 0x12;
         f[idFireRecordAddress(k) + 1] = 0x34;
       },
       ""},
      // Its checksum fails, so it goes out as the default with the searched identifiers.
      {"damaged vendor section with a foreign vendor id",
       [](auto& f, StorageKind k) { f[imageMap(k).vendorSection + 1] ^= 0x01; }, ""},
  };
  TempDir dir;
  for (StorageKind kind : {StorageKind::I2C, StorageKind::Flash}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(storageKindText(kind)) + ": " + c.name);
      EditorConfig config;
      config.revManuId = 0x12;
      config.revProId = 0x34;
      EditorRig rig(kind, std::nullopt, config);
      rig.editor.DevTimerTimer();
      ASSERT_EQ(rig.editor.state(), EditorState::Ready);
      const auto own = rig.mouse.image();
      auto file = own;
      c.edit(file, kind);
      ASSERT_TRUE(writeWholeFile(dir.file("case.bin"), file));
      // A reason that is not empty means this case must be refused.
      if (*c.reason) {
        rig.host.clearMessages();
        // The expected message is taken from judgeImageIdentity on the same file, and the check
        // inside also requires that the judgement refuses it.
        expectRefused(rig, kind, dir.file("case.bin"), [&] {
          // The reason shown is the one the judgement gives.
          const auto refusal = judgeImageIdentity(file, kind, rig.editor.acceptedIdentities());
          EXPECT_TRUE(refusal.has_value());
          return refusal ? refusal->message() : std::string();
        }());
        continue;
      }
      rig.host.clearMessages();
      ASSERT_TRUE(rig.editor.loadConfigurationFile(dir.file("case.bin")));
      // An accepted load resets the mouse exactly once.
      EXPECT_EQ(rig.mouse.resetCount(), 1);
      EXPECT_EQ(rig.editor.state(), EditorState::Ready) << "found and accepted after the restart";
      // The restart shows its own removal message; no refusal and no identity error.
      EXPECT_THAT(rig.host.messages(), ::testing::Not(::testing::Contains(kIdentityError)));
      EXPECT_THAT(rig.host.messages(),
                  ::testing::Not(::testing::Contains(HasSubstr("this editor"))));
      const auto now = rig.mouse.image();
      const std::size_t id = idFireRecordAddress(kind);
      EXPECT_EQ(now[id], file[id]);
      EXPECT_EQ(now[id + 1], file[id + 1]);
      // The first four bytes, from which the editor builds its searched identifiers, stay the
      // mouse's own and are not taken from the file.
      EXPECT_TRUE(std::equal(own.begin(), own.begin() + 4, now.begin()))
          << "the mouse keeps the identifiers the editor searches for";
    }
  }
}

// A forced load with LoadCheck::Skip writes the refused file anyway. Its first message joins the
// refusal to kForcedLoadWarning. After the reset, the editor refuses the mouse with the identity
// error and shows NoDevice.
TEST(LoadFile, ARefusedFileIsWrittenWhenForcedAfterAWarning) {
  TempDir dir;
  for (StorageKind kind : {StorageKind::I2C, StorageKind::Flash}) {
    SCOPED_TRACE(storageKindText(kind));
    EditorRig rig(kind);
    rig.editor.DevTimerTimer();
    auto file = rig.mouse.image();
    const std::size_t id = idFireRecordAddress(kind);
    file[id] ^= 0x01;
    ASSERT_TRUE(writeWholeFile(dir.file("foreign.bin"), file));
    const auto refusal = judgeImageIdentity(file, kind, rig.editor.acceptedIdentities());
    ASSERT_TRUE(refusal.has_value());

    rig.host.clearMessages();
    EXPECT_TRUE(rig.editor.loadConfigurationFile(dir.file("foreign.bin"), LoadCheck::Skip));
    const auto messages = rig.host.messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), refusal->message() + " " + kForcedLoadWarning);
    EXPECT_EQ(rig.mouse.image(), file) << "written as the file has it";
    EXPECT_EQ(rig.mouse.resetCount(), 1);
    // And, as warned, the editor no longer accepts the mouse.
    EXPECT_THAT(messages, ::testing::Contains(kIdentityError));
    EXPECT_TRUE(rig.editor.NoDevice);
  }
}

}  // namespace
}  // namespace quill
