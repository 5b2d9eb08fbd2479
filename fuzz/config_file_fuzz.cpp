// Fuzz target for configuration files: the kind-byte check of the load path, the bytes a load
// would write (unpack with every failed section rebuilt, then pack), the identity judgement that
// guards the mouse, and the decoder that shows an image field by field.
//
// Input: byte 0 chooses the situation, the rest is the file.
//   bit 0     storage kind of the mouse (0 EEPROM, 1 Flash)
//   bits 1-2  LED type the defaults are built for ("RGB", "Sync", "NT", "MCULED")
//   bit 3     package selection
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "image/checksum.hpp"
#include "image/config_file.hpp"
#include "image/config_image.hpp"
#include "image/image_decoder.hpp"
#include "image/image_map.hpp"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

constexpr std::array<const char*, 4> kLedTypes = {"RGB", "Sync", "NT", "MCULED"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t situation = data[0];
  const std::span<const std::uint8_t> file(data + 1, size - 1);
  const quill::StorageKind kind =
      situation & 1 ? quill::StorageKind::Flash : quill::StorageKind::I2C;

  const bool fits = quill::configurationFileFitsKind(file, kind);

  quill::ConfigImage current({0x12, 0x34, 0x56, 0x78});
  current.defaults.storageKind = kind;
  current.defaults.ledType = kLedTypes[(situation >> 1) & 3];
  current.defaults.package = (situation >> 3) & 1;
  // The image the file is laid over: a recognisable pattern, so kept bytes can be told apart.
  auto before = current.DataBuf(kind);
  for (std::size_t i = 0; i < before.size(); ++i) before[i] = static_cast<std::uint8_t>(i * 7);
  const std::vector<std::uint8_t> untouched(before.begin(), before.end());

  // Every input is unpacked, whatever its kind byte: a read from a broken mouse is just as wild.
  const std::vector<std::uint8_t> loaded = quill::imageAsLoaded(current, file, kind);
  check(loaded.size() == quill::imageSize(kind));
  check(std::equal(untouched.begin(), untouched.end(), current.DataBuf(kind).begin()));
  // The identity record is never rebuilt: where the file reaches it, it goes out as the file has
  // it.
  const std::size_t id = quill::idFireRecordAddress(kind);
  for (std::size_t i = id; i < id + quill::kIdFireRecordSize; ++i)
    check(loaded[i] == (i < file.size() ? file[i] : untouched[i]));

  // A file that fits goes out still carrying its kind byte, so it can be saved and loaded again.
  if (fits) check(loaded[quill::storageKindByteAddress(kind)] == quill::storageKindCode(kind));

  // What is written holds only sections that pass their checks.
  quill::ConfigImage written = current;
  written.setDataBuf(kind, loaded);
  check(written.UnpackImage(kind).allPassed());

  quill::AcceptedIdentities accepted;
  accepted.identity = {static_cast<std::uint8_t>(situation), 0x3A};
  accepted.alternativeManufacturer = 0;
  accepted.alternativeProduct = 0;
  accepted.searched = {{0x1234, 0x5678}, {0, 0}};
  const auto refusal = quill::judgeImageIdentity(loaded, kind, accepted);
  if (refusal) {
    check(!refusal->message().empty());
  } else {
    // Accepted means the identity check and the search will both find the mouse.
    const bool own = loaded[id] == accepted.identity[0] && loaded[id + 1] == accepted.identity[1];
    check(own || (loaded[id] == 0 && loaded[id + 1] == 0));
    check(loaded[0] == 0x12 && loaded[1] == 0x34 && loaded[2] == 0x56 && loaded[3] == 0x78);
  }
  // A short image never reads past its end.
  (void)quill::judgeImageIdentity(file, kind, accepted);

  for (const quill::DecodedField& f : quill::decodeImage(written, kind))
    check(!f.section.empty() && !f.field.empty());
  return 0;
}
