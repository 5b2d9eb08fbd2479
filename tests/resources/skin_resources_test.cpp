// The built-in pictures, the busy animation and the PC macro library seed, checked from the
// resource store the program reads them from.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "resources/resource_store.hpp"

namespace quill {
namespace {

struct Size {
  int w;
  int h;
  friend bool operator==(const Size&, const Size&) = default;
};

std::uint32_t be32(std::span<const std::uint8_t> b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
         (std::uint32_t{b[at + 2]} << 8) | std::uint32_t{b[at + 3]};
}

// Width and height from a PNG's signature and first chunk, which must be IHDR.
std::optional<Size> pngSize(std::span<const std::uint8_t> b) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (b.size() < 33) return std::nullopt;
  for (int i = 0; i < 8; ++i)
    if (b[i] != kSignature[i]) return std::nullopt;
  if (be32(b, 8) != 13 || b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R')
    return std::nullopt;
  return Size{static_cast<int>(be32(b, 16)), static_cast<int>(be32(b, 20))};
}

// Every picture name the window loads, with its size.
std::vector<std::pair<std::string, Size>> pictureTable() {
  std::vector<std::pair<std::string, Size>> t;
  auto add = [&](const std::string& name, Size s) { t.emplace_back(name, s); };
  auto states = [&](const std::string& stem, std::initializer_list<const char*> suffixes, Size s) {
    for (const char* x : suffixes) add(stem + x, s);
  };
  for (int lang = 1; lang <= 3; ++lang) {
    const std::string l = "L" + std::to_string(lang) + "_";
    add(l + "BackGround", {1030, 662});
    add(l + "Back1", {700, 420});
    add(l + "Back2", {806, 381});
    add(l + "Back3", {812, 387});
    add(l + "Back4", {812, 387});
    add(l + "Back5", {720, 650});
  }
  add("Update", {540, 102});
  states("BtnS", {"_01", "_02", "_03"}, {100, 30});
  states("SetS", {"_01", "_02", "_03"}, {100, 30});
  states("ExitS", {"_01", "_02", "_03"}, {34, 35});
  states("MiniS", {"_01", "_02"}, {34, 33});
  states("KeyS", {"_01", "_02"}, {170, 30});
  states("WebS", {"_01", "_02", "_03"}, {220, 78});
  states("MacroS", {"_01", "_02", "_03"}, {110, 27});
  states("MacroBtnS", {"_01", "_02", "_03"}, {44, 27});
  states("Bar1", {"_D", "_E"}, {26, 18});
  states("Bar2", {"_D", "_E"}, {20, 18});
  states("CbS", {"_D", "_E"}, {16, 16});
  states("RdS", {"_D", "_E"}, {15, 15});
  add("Col_F", {23, 23});
  for (int g = 1; g <= 7; ++g) states("Gun" + std::to_string(g), {"_01", "_02"}, {120, 56});
  add("GunMode1", {120, 56});
  add("GunMode2", {52, 52});
  add("GunMode3", {42, 42});
  add("GunMode4", {52, 52});
  add("GunMode5", {62, 62});
  add("InsertDelayBase", {207, 162});
  add("InsertKeyBase", {207, 162});
  add("InsertXYBase", {207, 162});
  add("Msg", {530, 200});
  add("AppIcon", {256, 256});
  return t;
}

TEST(SkinPictures, EveryPictureIsThereAtItsSize) {
  const auto table = pictureTable();
  for (const auto& [name, size] : table) {
    const auto bytes = findResource(name);
    ASSERT_TRUE(bytes) << name << " is missing";
    const auto got = pngSize(*bytes);
    ASSERT_TRUE(got) << name << " is not a PNG";
    EXPECT_EQ(*got, size) << name << " is " << got->w << "x" << got->h;
  }
  // Names are found without regard to case, as the window asks for them.
  EXPECT_TRUE(findResource("l2_background"));
}

TEST(SkinPictures, PngHeaderReaderRejectsWhatIsNotAPng) {
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0,
                                   13,   'I', 'H', 'D', 'R',  0,    0,    4,    6, 0, 0,
                                   0,    3,   8,   6,   0,    0,    0,    0,    0, 0, 0};
  ASSERT_TRUE(pngSize(png));
  EXPECT_EQ(*pngSize(png), (Size{1030, 3}));
  auto broken = png;
  broken[1] = 'J';
  EXPECT_FALSE(pngSize(broken));
  broken = png;
  broken[12] = 'X';  // first chunk not IHDR
  EXPECT_FALSE(pngSize(broken));
  EXPECT_FALSE(pngSize(std::span(png).first(20)));
}

// Walks the blocks of a GIF: counts its frames and notes the looping extension.
struct GifInfo {
  int width = 0;
  int height = 0;
  int frames = 0;
  bool loops = false;
  bool complete = false;  // ended with the trailer, every block inside the data
};

GifInfo walkGif(std::span<const std::uint8_t> b) {
  GifInfo g;
  if (b.size() < 13 || std::string(b.begin(), b.begin() + 6) != "GIF89a") return g;
  g.width = b[6] | (b[7] << 8);
  g.height = b[8] | (b[9] << 8);
  std::size_t at = 13;
  if (b[10] & 0x80) at += 3u * (2u << (b[10] & 7));
  auto skipSubBlocks = [&]() {
    while (at < b.size() && b[at] != 0) at += 1u + b[at];
    if (at >= b.size()) return false;
    ++at;
    return true;
  };
  while (at < b.size()) {
    const std::uint8_t tag = b[at++];
    if (tag == 0x3B) {
      g.complete = at == b.size();
      return g;
    }
    if (tag == 0x21) {
      if (at + 1 >= b.size()) return g;
      const std::uint8_t label = b[at++];
      if (label == 0xFF && at + 12 <= b.size() &&
          std::string(b.begin() + at + 1, b.begin() + at + 12) == "NETSCAPE2.0")
        g.loops = true;
      if (!skipSubBlocks()) return g;
    } else if (tag == 0x2C) {
      if (at + 9 > b.size()) return g;
      const std::uint8_t flags = b[at + 8];
      at += 9;
      if (flags & 0x80) at += 3u * (2u << (flags & 7));
      ++at;  // LZW minimum code size
      if (at > b.size() || !skipSubBlocks()) return g;
      ++g.frames;
    } else {
      return g;
    }
  }
  return g;
}

TEST(SkinPictures, BusyAnimationIsALoopingGif) {
  const auto bytes = findResource("WaitGif");
  ASSERT_TRUE(bytes);
  const GifInfo g = walkGif(*bytes);
  EXPECT_EQ(g.width, 200);
  EXPECT_EQ(g.height, 192);
  EXPECT_GT(g.frames, 1);
  EXPECT_TRUE(g.loops);
  EXPECT_TRUE(g.complete);
  // A truncated file is not taken for a complete one.
  EXPECT_FALSE(walkGif(bytes->first(bytes->size() / 2)).complete);
}

TEST(MacroLibrarySeed, HoldsOneHundredEntriesNoneInUse) {
  constexpr std::size_t kEntries = 100, kEntrySize = 16 + 256;
  const auto bytes = findResource("PCMacroData");
  ASSERT_TRUE(bytes);
  ASSERT_EQ(bytes->size(), 27200u);
  ASSERT_EQ(kEntries * kEntrySize, bytes->size());
  for (std::size_t e = 0; e < kEntries; ++e) {
    const auto entry = bytes->subspan(e * kEntrySize, kEntrySize);
    // In use when the first or the second byte of the name is not zero.
    EXPECT_EQ(entry[0], 0) << "entry " << e;
    EXPECT_EQ(entry[1], 0) << "entry " << e;
    // Nothing else is left behind either: the seed is the empty library.
    std::size_t nonZero = 0;
    for (std::uint8_t x : entry) nonZero += x != 0;
    EXPECT_EQ(nonZero, 0u) << "entry " << e;
  }
}

}  // namespace
}  // namespace quill
