/*
 * Checks how a configuration file is judged before it is written to a mouse. The first question is
 * whether its storage-kind byte sits where the kind expects. The second is whether the identity
 * bytes and USB identifiers in the image that would actually be written are ones the editor
 * accepts. Each case starts from preset 1 and applies one edit. imageAsLoaded then merges the
 * edited file with an editor image read from the same preset, and the merged bytes are judged
 * against the preset's own identity. Other tests pin the refusal texts and the edge rules for
 * out-of-range alternatives, zero identifier pairs and images too short to hold the identity
 * record.
 */
#include "image/config_file.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "image/checksum.hpp"
#include "image/image_map.hpp"
#include "image/presets.hpp"

namespace quill {
namespace {

std::vector<std::uint8_t> preset(StorageKind kind) {
  // Loads preset 1 in the form of the given kind; value() assumes the preset is present.
  return loadPresetImage(1, kind, kind).value();
}

/// The image an editor holds after reading a mouse that carries preset 1.
ConfigImage readImage(StorageKind kind) {
  const auto p = preset(kind);
  // The constructor takes the first four bytes, which are the vendor section's identifier bytes,
  // so defaults built later carry the preset's own identifiers.
  ConfigImage image({p[0], p[1], p[2], p[3]});
  image.defaults.storageKind = kind;
  image.setDataBuf(kind, p);
  image.UnpackImage(kind);
  return image;
}

/// What the editor accepts: the preset's identity, an alternative 0x5A 0xA5, and the preset's
/// USB identifiers as the only pair searched.
AcceptedIdentities acceptedFor(StorageKind kind) {
  const auto p = preset(kind);
  const std::size_t id = idFireRecordAddress(kind);
  // The searched pair joins bytes 0-1 and 2-3 high byte first, so 12 09 00 01 becomes
  // 0x1209:0x0001. The second pair holds zeros and so matches nothing.
  return {{p[id], p[id + 1]}, 0x5A, 0xA5, {{p[0] * 256u + p[1], p[2] * 256u + p[3]}, {0, 0}}};
}

void fixVendorChecksum(std::vector<std::uint8_t>& file, StorageKind kind) {
  const std::size_t v = imageMap(kind).vendorSection;
  // Recomputes the vendor checksum after an edit. Without this, the section would be replaced by
  // defaults on loading and the edited identifiers would never reach the judgment.
  setSectionChecksum(std::span(file).subspan(v, kVendorSectionSize));
}

TEST(ConfigurationFile, KindByteMustBeInPlace) {
  const auto eeprom = preset(StorageKind::I2C);
  const auto flash = preset(StorageKind::Flash);
  EXPECT_TRUE(configurationFileFitsKind(eeprom, StorageKind::I2C));
  EXPECT_FALSE(configurationFileFitsKind(eeprom, StorageKind::Flash));
  EXPECT_TRUE(configurationFileFitsKind(flash, StorageKind::Flash));
  EXPECT_FALSE(configurationFileFitsKind(flash, StorageKind::I2C));
  // Just long enough to hold the kind byte, and one byte too short.
  EXPECT_TRUE(configurationFileFitsKind(std::span(eeprom).first(0x1F0), StorageKind::I2C));
  EXPECT_FALSE(configurationFileFitsKind(std::span(eeprom).first(0x1EF), StorageKind::I2C));
  // For Flash the record starts at 0x6000, which puts the kind byte at 0x600B.
  EXPECT_TRUE(configurationFileFitsKind(std::span(flash).first(0x600C), StorageKind::Flash));
  EXPECT_FALSE(configurationFileFitsKind(std::span(flash).first(0x600B), StorageKind::Flash));
}

TEST(ConfigurationFile, IdentityJudgedOnTheBytesThatWouldBeWritten) {
  using Edit = std::function<void(std::vector<std::uint8_t>&, StorageKind)>;
  struct Case {
    const char* name;
    Edit edit;
    std::optional<IdentityFault> fault;
    const char* inMessage;
  } cases[] = {
      {"the mouse's own file", [](auto&, StorageKind) {}, std::nullopt, ""},
      {"foreign manufacturer byte",
       [](auto& f, StorageKind k) { f[idFireRecordAddress(k)] ^= 0x01; },
       IdentityFault::ForeignIdentity, "another product"},
      {"foreign product byte",
       [](auto& f, StorageKind k) { f[idFireRecordAddress(k) + 1] ^= 0x80; },
       IdentityFault::ForeignIdentity, "another product"},
      {"the layout's alternative identity",
       [](auto& f, StorageKind k) {
         f[idFireRecordAddress(k)] = 0x5A;
         f[idFireRecordAddress(k) + 1] = 0xA5;
       },
       std::nullopt, ""},
      {"half of the alternative identity",
       [](auto& f, StorageKind k) { f[idFireRecordAddress(k)] = 0x5A; },
       IdentityFault::ForeignIdentity, "5A"},
      {"foreign vendor id, checksum kept valid",
       [](auto& f, StorageKind k) {
         f[imageMap(k).vendorSection + 1] ^= 0x01;
         fixVendorChecksum(f, k);
       },
       IdentityFault::UnsearchedIdentifiers, "does not look for"},
      {"foreign product id, checksum kept valid",
       [](auto& f, StorageKind k) {
         f[imageMap(k).vendorSection + 3] ^= 0x10;
         fixVendorChecksum(f, k);
       },
       IdentityFault::UnsearchedIdentifiers, "does not look for"},
      // A vendor section that fails its checksum goes out as the default, which carries the
      // identifiers the editor searches for: the foreign vendor id never reaches the mouse.
      {"damaged vendor section with a foreign vendor id",
       [](auto& f, StorageKind k) { f[imageMap(k).vendorSection] ^= 0xFF; }, std::nullopt, ""},
  };
  for (StorageKind kind : {StorageKind::I2C, StorageKind::Flash}) {
    const ConfigImage current = readImage(kind);
    const auto before =
        std::vector<std::uint8_t>(current.DataBuf(kind).begin(), current.DataBuf(kind).end());
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(storageKindText(kind)) + ": " + c.name);
      auto file = preset(kind);
      c.edit(file, kind);
      // imageAsLoaded builds the bytes that loading this file into current would produce. The
      // judgment therefore sees what would go to the mouse, not the raw file.
      const auto written = imageAsLoaded(current, file, kind);
      ASSERT_EQ(written.size(), imageSize(kind));
      const auto refusal = judgeImageIdentity(written, kind, acceptedFor(kind));
      ASSERT_EQ(refusal.has_value(), c.fault.has_value());
      if (refusal) {
        EXPECT_EQ(refusal->fault, *c.fault);
        EXPECT_NE(refusal->message().find(c.inMessage), std::string::npos) << refusal->message();
      }
      EXPECT_TRUE(std::equal(before.begin(), before.end(), current.DataBuf(kind).begin()))
          << "judging must leave the editor's image alone";
    }
  }
}

TEST(ConfigurationFile, RefusalsNameTheOffendingBytes) {
  // Identity bytes print as two upper-case hex digits each, and USB identifiers as four.
  EXPECT_EQ((IdentityRefusal{IdentityFault::ForeignIdentity, 0x12, 0xFE}).message(),
            "The file comes from another product (identity bytes 12 FE): after loading it this "
            "editor would refuse the mouse.");
  EXPECT_EQ((IdentityRefusal{IdentityFault::UnsearchedIdentifiers, 0x1209, 0xBEEF}).message(),
            "The file would give the mouse the USB identifiers 1209:BEEF, which this editor does "
            "not look for.");
}

TEST(ConfigurationFile, AnAlternativeOutsideByteRangeMatchesNothing) {
  const StorageKind kind = StorageKind::I2C;
  auto file = preset(kind);
  // Zero identity bytes match neither the preset's identity nor the alternative until the
  // alternative itself becomes 0 and 0.
  file[idFireRecordAddress(kind)] = 0x00;
  file[idFireRecordAddress(kind) + 1] = 0x00;
  AcceptedIdentities accepted = acceptedFor(kind);
  // 256 would match byte 0 if it were cut to eight bits.
  accepted.alternativeManufacturer = 256;
  accepted.alternativeProduct = 0;
  EXPECT_TRUE(judgeImageIdentity(file, kind, accepted).has_value());
  accepted.alternativeManufacturer = 0;
  // With the alternative at 0 and 0, the 00 00 identity is accepted.
  EXPECT_FALSE(judgeImageIdentity(file, kind, accepted).has_value());
  // A pair with a zero is never searched, so it accepts nothing either.
  file[0] = file[1] = 0;
  accepted.searched = {{0, accepted.searched[0].second}};
  ASSERT_TRUE(judgeImageIdentity(file, kind, accepted).has_value());
  EXPECT_EQ(judgeImageIdentity(file, kind, accepted)->fault, IdentityFault::UnsearchedIdentifiers);
  // An image too short to hold the identity record is never accepted.
  EXPECT_TRUE(judgeImageIdentity(std::span(file).first(0x1E5), kind, accepted).has_value());
}

}  // namespace
}  // namespace quill
