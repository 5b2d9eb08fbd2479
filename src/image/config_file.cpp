/*
 * Checks whether a configuration file suits a storage kind, works out the image a load would
 * really write, and decides whether that image would still let the editor find and accept the
 * mouse. The load preview replays the file through a scratch copy of the image, using its unpack
 * and pack. The identity judgement then compares the identity bytes and the USB identifiers in the
 * result with the accepted sets, and a refusal turns into a user message naming the offending
 * bytes.
 */
#include "image/config_file.hpp"

#include <algorithm>
#include <cstdio>

#include "image/image_map.hpp"

namespace quill {

namespace {

// Upper-case hex padded with zeros to `digits`; the 16-byte buffer holds any 32-bit value at the 2
// or 4 digits used here.
std::string hex(std::uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, static_cast<unsigned>(value));
  return text;
}

// A wanted value outside 0-255, such as the -1 default, matches no byte, so a layout without an
// alternative identity accepts only the build's own bytes.
bool sameByte(std::uint8_t b, int wanted) {
  return wanted >= 0 && wanted <= 0xFF && b == wanted;
}

}  // namespace

bool configurationFileFitsKind(std::span<const std::uint8_t> file, StorageKind kind) {
  const std::size_t at = storageKindByteAddress(kind);
  return file.size() > at && file[at] == storageKindCode(kind);
}

// Works on a copy, so `current` is untouched. Unpacking rebuilds every failing section from the
// copy's defaults, and packing writes it back, so the result holds the repaired bytes rather than
// the raw file.
std::vector<std::uint8_t> imageAsLoaded(const ConfigImage& current,
                                        std::span<const std::uint8_t> file, StorageKind kind) {
  ConfigImage scratch = current;
  scratch.setDataBuf(kind, file);
  scratch.UnpackImage(kind);
  scratch.PackImage(kind);
  const auto buf = std::as_const(scratch).DataBuf(kind);
  return {buf.begin(), buf.end()};
}

std::string IdentityRefusal::message() const {
  if (fault == IdentityFault::ForeignIdentity)
    return "The file comes from another product (identity bytes " + hex(first, 2) + " " +
           hex(second, 2) + "): after loading it this editor would refuse the mouse.";
  return "The file would give the mouse the USB identifiers " + hex(first, 4) + ":" +
         hex(second, 4) + ", which this editor does not look for.";
}

std::optional<IdentityRefusal> judgeImageIdentity(std::span<const std::uint8_t> image,
                                                  StorageKind kind,
                                                  const AcceptedIdentities& accepted) {
  const std::size_t id = idFireRecordAddress(kind);
  // Too short to hold both identity bytes: refused as foreign, with 0 and 0 as the offending pair.
  if (image.size() < id + 2) return IdentityRefusal{IdentityFault::ForeignIdentity, 0, 0};
  const std::uint8_t manufacturer = image[id], product = image[id + 1];
  const bool own = manufacturer == accepted.identity[0] && product == accepted.identity[1];
  const bool alternative = sameByte(manufacturer, accepted.alternativeManufacturer) &&
                           sameByte(product, accepted.alternativeProduct);
  if (!own && !alternative)
    return IdentityRefusal{IdentityFault::ForeignIdentity, manufacturer, product};

  const std::size_t v = imageMap(kind).vendorSection;
  // Big-endian: the high byte sits at `kVendorIdHigh` and the low byte at section offset 1, so
  // 0x12 then 0x34 gives 0x1234; the product id is read the same way from offset 3.
  const std::uint32_t vid = image[v + vendor::kVendorIdHigh] * 256u + image[v + 1];
  const std::uint32_t pid = image[v + vendor::kProductIdHigh] * 256u + image[v + 3];
  const bool searched =
      std::any_of(accepted.searched.begin(), accepted.searched.end(), [&](const auto& ids) {
        // A pair with a zero never matches, even when the image also holds a zero id.
        return ids.first != 0 && ids.second != 0 && ids.first == vid && ids.second == pid;
      });
  if (!searched) return IdentityRefusal{IdentityFault::UnsearchedIdentifiers, vid, pid};
  return std::nullopt;
}

}  // namespace quill
