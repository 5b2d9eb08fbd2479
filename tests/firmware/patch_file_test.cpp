// The rules of a patch-code update: which file bytes go where, the header bytes the mouse keeps,
// refused files and mice, and the write with its read-back.
#include "firmware/patch_file.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "base/file_io.hpp"
#include "image/checksum.hpp"
#include "image/image_map.hpp"

namespace quill {
namespace {

using ::testing::HasSubstr;

/// A file of `size` bytes whose every byte says where it is.
PatchFile patternFile(std::size_t size) {
  PatchFile f{"patch.bin", std::vector<std::uint8_t>(size)};
  // i*13 repeats every 256 bytes, and i>>8 shifts each 256-byte run by one. For example, byte 0 is
  // 0x00 while byte 256 is (3328 + 1) & 0xFF = 0x01.
  for (std::size_t i = 0; i < size; ++i) f.bytes[i] = static_cast<std::uint8_t>(i * 13 + (i >> 8));
  return f;
}

/// A mouse's image with recognisable header bytes.
ConfigImage mouseImage() {
  // Each region gets its own byte range: patch header 0x10+, flash header 0x30+, profile sections
  // 0x40*p+i, reserved block 0xEE. A byte in the plan then shows which region it came from.
  ConfigImage image;
  for (std::size_t i = 0; i < image.PatchHeader.size(); ++i)
    image.PatchHeader[i] = static_cast<std::uint8_t>(0x10 + i);
  for (std::size_t i = 0; i < image.FlashHeader.size(); ++i)
    image.FlashHeader[i] = static_cast<std::uint8_t>(0x30 + i);
  for (int p = 0; p < 3; ++p)
    for (std::size_t i = 0; i < kProfileSectionSize; ++i)
      image.profileSection(p)[i] = static_cast<std::uint8_t>(0x40 * p + i);
  image.ReservedBlock.fill(0xEE);
  return image;
}

TEST(PatchPlan, EepromTakesTheFileHeaderWithFixedFieldsChecksumAndTheMousesLedBytes) {
  PatchFile file = patternFile(800);
  // 784 code bytes summing to 0x7169: 0x71 bytes of 0xFF would be too many; spread it instead.
  std::fill(file.bytes.begin() + 16, file.bytes.end(), 0x00);
  std::size_t left = 0x7169;
  // Each step takes min(left, 0xFF). 113 bytes of 0xFF make 28815, and a 114th byte of 0xDA (218)
  // brings the sum to 0x7169 = 29033; the remaining code bytes stay zero.
  for (std::size_t i = 16; left > 0; ++i) {
    const std::size_t b = std::min<std::size_t>(left, 0xFF);
    file.bytes[i] = static_cast<std::uint8_t>(b);
    left -= b;
  }
  const ConfigImage mouse = mouseImage();
  PatchPlanResult r = planPatchWrite(file, mouse, StorageKind::I2C);
  ASSERT_TRUE(r.plan) << r.refusal;
  const PatchPlan& plan = *r.plan;
  EXPECT_EQ(plan.checksum, 0x7033);
  // 04 00 | file bytes 2-3 | 00 1A | checksum high, low | the mouse's bytes 8-15.
  const std::vector<std::uint8_t> header{0x04, 0x00, file.bytes[2], file.bytes[3], 0x00, 0x1A,
                                         0x70, 0x33, 0x18,          0x19,          0x1A, 0x1B,
                                         0x1C, 0x1D, 0x1E,          0x1F};
  EXPECT_EQ(plan.header, header);
  ASSERT_EQ(plan.writes.size(), 2u);
  // The header block goes first, then the 784 code bytes at 0x0400, both unchanged from the header
  // and file.
  EXPECT_EQ(plan.writes[0].address, 0x03F0);
  EXPECT_EQ(plan.writes[0].bytes, header);
  EXPECT_EQ(plan.writes[1].address, 0x0400);
  EXPECT_EQ(plan.writes[1].bytes,
            std::vector<std::uint8_t>(file.bytes.begin() + 16, file.bytes.end()));
}

TEST(PatchPlan, FlashWritesTheCodeThenTheHeaderPageWithValidProfileChecksums) {
  // Longer than needed: bytes past 0x83FF are not used.
  const PatchFile file = patternFile(0x9000);
  ConfigImage mouse = mouseImage();
  // The Flash code is file bytes 0x8000 to 0x83FF, 1024 bytes.
  const std::vector<std::uint8_t> code(file.bytes.begin() + 0x8000, file.bytes.begin() + 0x8400);
  PatchPlanResult r = planPatchWrite(file, mouse, StorageKind::Flash);
  ASSERT_TRUE(r.plan) << r.refusal;
  const PatchPlan& plan = *r.plan;
  EXPECT_EQ(plan.checksum, patchCodeChecksum(code));
  ASSERT_EQ(plan.writes.size(), 2u);
  EXPECT_EQ(plan.writes[0].address, 0xC000);
  EXPECT_EQ(plan.writes[0].bytes, code);
  EXPECT_EQ(plan.writes[1].address, 0x1000);
  const std::vector<std::uint8_t>& page = plan.writes[1].bytes;
  ASSERT_EQ(page.size(), 256u);
  // Header: the mouse's bytes 0-7 and 16-23, the patch fields and the checksum between.
  std::vector<std::uint8_t> header(mouse.FlashHeader.begin(), mouse.FlashHeader.end());
  const std::vector<std::uint8_t> fields{0xC0,
                                         0x00,
                                         0x04,
                                         0x00,
                                         0x00,
                                         0x1A,
                                         static_cast<std::uint8_t>(plan.checksum >> 8),
                                         static_cast<std::uint8_t>(plan.checksum & 0xFF)};
  std::copy(fields.begin(), fields.end(), header.begin() + 8);
  EXPECT_EQ(std::vector<std::uint8_t>(page.begin(), page.begin() + 24), header);
  EXPECT_EQ(plan.header, header);
  for (std::size_t p = 0; p < 3; ++p) {
    // The three 49-byte profile sections start at page bytes 24, 73 and 122, ending at 171. Each
    // keeps the mouse's bytes except its last, which must make the section checksum valid.
    std::span<const std::uint8_t> section(page.data() + 24 + 49 * p, 49);
    EXPECT_TRUE(sectionChecksumValid(section)) << "profile " << p + 1;
    EXPECT_TRUE(
        std::equal(section.begin(), section.end() - 1, mouse.profileSection(int(p)).begin()));
  }
  // Bytes 171 to 211 come from the mouse's reserved block (0xEE here); from 212 to the end of the
  // 256-byte page, zeros.
  EXPECT_TRUE(
      std::all_of(page.begin() + 171, page.begin() + 212, [](auto b) { return b == 0xEE; }));
  EXPECT_TRUE(std::all_of(page.begin() + 212, page.end(), [](auto b) { return b == 0; }));
}

struct SizeCase {
  StorageKind kind;
  std::size_t size;
  bool accepted;
};

TEST(PatchPlan, AFileShorterThanTheKindNeedsIsRefusedWithItsSize) {
  const ConfigImage mouse = mouseImage();
  // Each kind is tried just below and at its minimum: 800 for EEPROM, 0x8400 for Flash. An
  // 800-byte file is refused for Flash.
  for (const SizeCase& c : std::vector<SizeCase>{{StorageKind::I2C, 0, false},
                                                 {StorageKind::I2C, 799, false},
                                                 {StorageKind::I2C, 800, true},
                                                 {StorageKind::Flash, 800, false},
                                                 {StorageKind::Flash, 0x83FF, false},
                                                 {StorageKind::Flash, 0x8400, true}}) {
    SCOPED_TRACE(std::to_string(c.size));
    PatchPlanResult r = planPatchWrite(patternFile(c.size), mouse, c.kind);
    EXPECT_EQ(r.plan.has_value(), c.accepted);
    if (!c.accepted) {
      EXPECT_THAT(r.refusal, HasSubstr("is " + std::to_string(c.size) + " bytes long"));
      EXPECT_THAT(r.refusal, HasSubstr(std::to_string(patchFileSizeNeeded(c.kind))));
      EXPECT_THAT(r.refusal, HasSubstr("Nothing was written."));
    }
  }
}

TEST(PatchPlan, OnlyALockedFlashMouseIsRefusedForItsLock) {
  ConfigImage mouse = mouseImage();
  // 0x80 in the first flash header byte is the lock; the next checks show 0x81 is not.
  mouse.FlashHeader[0] = 0x80;
  PatchPlanResult r = planPatchWrite(patternFile(0x8400), mouse, StorageKind::Flash);
  EXPECT_FALSE(r.plan);
  EXPECT_EQ(r.refusal, "The patch code of this mouse is locked. Nothing was written.");
  // Any other first byte is no lock, and an EEPROM header has none.
  mouse.FlashHeader[0] = 0x81;
  EXPECT_TRUE(planPatchWrite(patternFile(0x8400), mouse, StorageKind::Flash).plan);
  // The same byte in the EEPROM patch header does not stop an EEPROM plan.
  mouse.PatchHeader[0] = 0x80;
  EXPECT_TRUE(planPatchWrite(patternFile(800), mouse, StorageKind::I2C).plan);
}

class PatchFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is named only by process id, so TearDown removes it after each test.
    dir_ = std::filesystem::temp_directory_path() / ("quill_patch_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string write(const std::string& name, std::size_t size) {
    const std::string path = (dir_ / name).string();
    EXPECT_TRUE(writeWholeFile(path, std::vector<std::uint8_t>(size, 0x5A)));
    return path;
  }
  std::filesystem::path dir_;
};

TEST_F(PatchFileOnDisk, UnreadableAndOversizedFilesAreRefusedSayingWhy) {
  // A file of exactly kMaxPatchFileSize is accepted; one byte more is refused, and the message
  // gives both numbers (1048577 and 1048576).
  const std::string largest = write("largest.bin", kMaxPatchFileSize);
  PatchFileRead ok = readPatchFile(largest);
  ASSERT_TRUE(ok.file) << ok.error;
  EXPECT_EQ(ok.file->bytes.size(), kMaxPatchFileSize);
  EXPECT_EQ(ok.file->path, largest);

  PatchFileRead big = readPatchFile(write("big.bin", kMaxPatchFileSize + 1));
  EXPECT_FALSE(big.file);
  EXPECT_THAT(big.error, HasSubstr("1048577 bytes long"));
  EXPECT_THAT(big.error, HasSubstr("at most 1048576 bytes"));

  PatchFileRead missing = readPatchFile((dir_ / "missing.bin").string());
  EXPECT_FALSE(missing.file);
  EXPECT_THAT(missing.error, HasSubstr("missing.bin"));

  // A folder is refused for its type, not for its size.
  PatchFileRead folder = readPatchFile(dir_.string());
  EXPECT_FALSE(folder.file);
  EXPECT_THAT(folder.error, HasSubstr("not a regular file"));
}

/// Persistent memory that can misread: `badReads` read-backs return a changed byte.
class FlakyPort : public DevicePort {
 public:
  // Addresses never written read as 0, because operator[] inserts a zero for a missing key.
  std::map<std::uint16_t, std::uint8_t> memory;
  int badReads = 0;
  int writes = 0;
  bool refuseReads = false;

  // The buffer is always filled from memory first. A refused read then overwrites it with 0xFF and
  // returns 1 in the second field. A bad read flips the low bit of the middle byte and uses up one
  // of `badReads`.
  BlockResult readMemory(std::uint16_t address, std::span<std::uint8_t> buffer, bool) override {
    for (std::size_t i = 0; i < buffer.size(); ++i)
      buffer[i] = memory[static_cast<std::uint16_t>(address + i)];
    if (refuseReads) {
      std::fill(buffer.begin(), buffer.end(), 0xFF);
      return {true, 1};
    }
    if (badReads > 0) {
      --badReads;
      buffer[buffer.size() / 2] ^= 0x01;
    }
    return {true, 0};
  }
  BlockResult writeMemory(std::uint16_t address, std::span<const std::uint8_t> data) override {
    // Counts blocks, not bytes, so one attempt of a two-block plan adds 2.
    ++writes;
    for (std::size_t i = 0; i < data.size(); ++i)
      memory[static_cast<std::uint16_t>(address + i)] = data[i];
    return {true, 0};
  }
  // Calls outside reading and writing memory return false or an empty result.
  bool writeSetting(std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t) override {
    return false;
  }
  bool writeSetting4(std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t,
                     std::uint8_t) override {
    return false;
  }
  bool writeSettingBlock(std::uint8_t, std::span<const std::uint8_t>) override { return false; }
  BlockResult readSettings(std::uint16_t, std::span<std::uint8_t>) override { return {}; }
  bool writeXData(std::uint16_t, std::uint8_t) override { return false; }
};

struct VerifyCase {
  const char* what;
  int badReads;
  bool refuseReads;
  bool verified;
  int attempts;
};

TEST(PatchWrite, AMismatchIsWrittenOnceMoreAndThenReported) {
  for (const VerifyCase& c : std::vector<VerifyCase>{
           {"reads back right", 0, false, true, 1},
           {"one misread, right the second time", 1, false, true, 2},
           {"misreads both times", 4, false, false, 2},
           {"the read-back is refused", 0, true, false, 2},
       }) {
    SCOPED_TRACE(c.what);
    for (StorageKind kind : {StorageKind::I2C, StorageKind::Flash}) {
      // A 0x8400-byte file is long enough for both kinds, so the same file gives an EEPROM plan
      // and a Flash plan.
      const PatchPlan plan = *planPatchWrite(patternFile(0x8400), mouseImage(), kind).plan;
      FlakyPort port;
      // Four bad reads spoil the read-back of both blocks in both attempts when each block is read
      // once per attempt.
      port.badReads = c.badReads;
      port.refuseReads = c.refuseReads;
      const PatchWriteReport r = writeAndVerify(port, plan);
      EXPECT_EQ(r.verified, c.verified);
      EXPECT_EQ(r.attempts, c.attempts);
      EXPECT_EQ(port.writes, 2 * c.attempts) << "every block of the plan, once per attempt";
      EXPECT_EQ(r.differingBytes == 0, c.verified);
      // The faults are only on the read side, so whatever the verdict, the memory holds every
      // planned byte.
      for (const MemoryWrite& w : plan.writes)
        for (std::size_t i = 0; i < w.bytes.size(); ++i)
          ASSERT_EQ(port.memory[static_cast<std::uint16_t>(w.address + i)], w.bytes[i]);
    }
  }
}

}  // namespace
}  // namespace quill
