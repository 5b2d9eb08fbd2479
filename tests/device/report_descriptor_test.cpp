#include "device/report_descriptor.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace quill {
namespace {

using Bytes = std::vector<std::uint8_t>;

// --- descriptors of ordinary devices -------------------------------------------------------------

// The boot keyboard: 8-byte input report, 1-byte LED output report, no report IDs.
const Bytes kBootKeyboard = {
    0x05, 0x01,  // Usage Page (Generic Desktop)
    0x09, 0x06,  // Usage (Keyboard)
    0xA1, 0x01,  // Collection (Application)
    0x05, 0x07,  //   Usage Page (Keyboard/Keypad)
    0x19, 0xE0,  //   Usage Minimum (Left Control)
    0x29, 0xE7,  //   Usage Maximum (Right GUI)
    0x15, 0x00,  //   Logical Minimum (0)
    0x25, 0x01,  //   Logical Maximum (1)
    0x75, 0x01,  //   Report Size (1)
    0x95, 0x08,  //   Report Count (8)
    0x81, 0x02,  //   Input (Data, Variable, Absolute): modifier bits, 8 bits
    0x95, 0x01,  //   Report Count (1)
    0x75, 0x08,  //   Report Size (8)
    0x81, 0x01,  //   Input (Constant): reserved byte, 8 bits
    0x95, 0x05,  //   Report Count (5)
    0x75, 0x01,  //   Report Size (1)
    0x05, 0x08,  //   Usage Page (LEDs)
    0x19, 0x01,  //   Usage Minimum (Num Lock)
    0x29, 0x05,  //   Usage Maximum (Kana)
    0x91, 0x02,  //   Output (Data, Variable, Absolute): LED bits, 5 bits
    0x95, 0x01,  //   Report Count (1)
    0x75, 0x03,  //   Report Size (3)
    0x91, 0x01,  //   Output (Constant): padding, 3 bits
    0x95, 0x06,  //   Report Count (6)
    0x75, 0x08,  //   Report Size (8)
    0x15, 0x00,  //   Logical Minimum (0)
    0x25, 0x65,  //   Logical Maximum (101)
    0x05, 0x07,  //   Usage Page (Keyboard/Keypad)
    0x19, 0x00,  //   Usage Minimum (0)
    0x29, 0x65,  //   Usage Maximum (101)
    0x81, 0x00,  //   Input (Data, Array): six key codes, 48 bits
    0xC0,        // End Collection
};

// The boot mouse: 3-byte input report, no report IDs, a physical collection inside.
const Bytes kBootMouse = {
    0x05, 0x01,  // Usage Page (Generic Desktop)
    0x09, 0x02,  // Usage (Mouse)
    0xA1, 0x01,  // Collection (Application)
    0x09, 0x01,  //   Usage (Pointer)
    0xA1, 0x00,  //   Collection (Physical)
    0x05, 0x09,  //     Usage Page (Button)
    0x19, 0x01,  //     Usage Minimum (1)
    0x29, 0x03,  //     Usage Maximum (3)
    0x15, 0x00,  //     Logical Minimum (0)
    0x25, 0x01,  //     Logical Maximum (1)
    0x95, 0x03,  //     Report Count (3)
    0x75, 0x01,  //     Report Size (1)
    0x81, 0x02,  //     Input (Data, Variable, Absolute): buttons, 3 bits
    0x95, 0x01,  //     Report Count (1)
    0x75, 0x05,  //     Report Size (5)
    0x81, 0x01,  //     Input (Constant): padding, 5 bits
    0x05, 0x01,  //     Usage Page (Generic Desktop)
    0x09, 0x30,  //     Usage (X)
    0x09, 0x31,  //     Usage (Y)
    0x15, 0x81,  //     Logical Minimum (-127)
    0x25, 0x7F,  //     Logical Maximum (127)
    0x75, 0x08,  //     Report Size (8)
    0x95, 0x02,  //     Report Count (2)
    0x81, 0x06,  //     Input (Data, Variable, Relative): X and Y, 16 bits
    0xC0,        //   End Collection
    0xC0,        // End Collection
};

// A gamepad: 16 buttons, four axes and a hat switch in a 7-byte input report; items with 2-byte
// data and a unit.
const Bytes kGamepad = {
    0x05, 0x01,        // Usage Page (Generic Desktop)
    0x09, 0x05,        // Usage (Game Pad)
    0xA1, 0x01,        // Collection (Application)
    0xA1, 0x00,        //   Collection (Physical)
    0x05, 0x09,        //     Usage Page (Button)
    0x19, 0x01,        //     Usage Minimum (1)
    0x29, 0x10,        //     Usage Maximum (16)
    0x15, 0x00,        //     Logical Minimum (0)
    0x25, 0x01,        //     Logical Maximum (1)
    0x95, 0x10,        //     Report Count (16)
    0x75, 0x01,        //     Report Size (1)
    0x81, 0x02,        //     Input (Data, Variable, Absolute): buttons, 16 bits
    0x05, 0x01,        //     Usage Page (Generic Desktop)
    0x09, 0x30,        //     Usage (X)
    0x09, 0x31,        //     Usage (Y)
    0x09, 0x32,        //     Usage (Z)
    0x09, 0x35,        //     Usage (Rz)
    0x15, 0x81,        //     Logical Minimum (-127)
    0x25, 0x7F,        //     Logical Maximum (127)
    0x75, 0x08,        //     Report Size (8)
    0x95, 0x04,        //     Report Count (4)
    0x81, 0x02,        //     Input (Data, Variable, Absolute): axes, 32 bits
    0x09, 0x39,        //     Usage (Hat Switch)
    0x15, 0x00,        //     Logical Minimum (0)
    0x25, 0x07,        //     Logical Maximum (7)
    0x35, 0x00,        //     Physical Minimum (0)
    0x46, 0x3B, 0x01,  //     Physical Maximum (315)
    0x65, 0x14,        //     Unit (Degrees)
    0x75, 0x04,        //     Report Size (4)
    0x95, 0x01,        //     Report Count (1)
    0x81, 0x42,        //     Input (Data, Variable, Absolute, Null State): hat, 4 bits
    0x65, 0x00,        //     Unit (None)
    0x81, 0x03,        //     Input (Constant, Variable): padding, 4 bits
    0xC0,              //   End Collection
    0xC0,              // End Collection
};

// A keyboard with media keys: two top-level collections told apart by report IDs.
const Bytes kKeyboardWithMediaKeys = {
    0x05, 0x01,        // Usage Page (Generic Desktop)
    0x09, 0x06,        // Usage (Keyboard)
    0xA1, 0x01,        // Collection (Application)
    0x85, 0x01,        //   Report ID (1)
    0x05, 0x07,        //   Usage Page (Keyboard/Keypad)
    0x19, 0xE0,        //   Usage Minimum (Left Control)
    0x29, 0xE7,        //   Usage Maximum (Right GUI)
    0x15, 0x00,        //   Logical Minimum (0)
    0x25, 0x01,        //   Logical Maximum (1)
    0x75, 0x01,        //   Report Size (1)
    0x95, 0x08,        //   Report Count (8)
    0x81, 0x02,        //   Input (Data, Variable, Absolute): modifiers, 8 bits
    0x95, 0x01,        //   Report Count (1)
    0x75, 0x08,        //   Report Size (8)
    0x81, 0x01,        //   Input (Constant): reserved, 8 bits
    0x95, 0x05,        //   Report Count (5)
    0x75, 0x01,        //   Report Size (1)
    0x05, 0x08,        //   Usage Page (LEDs)
    0x19, 0x01,        //   Usage Minimum (Num Lock)
    0x29, 0x05,        //   Usage Maximum (Kana)
    0x91, 0x02,        //   Output (Data, Variable, Absolute): LEDs, 5 bits
    0x95, 0x01,        //   Report Count (1)
    0x75, 0x03,        //   Report Size (3)
    0x91, 0x01,        //   Output (Constant): padding, 3 bits
    0x95, 0x06,        //   Report Count (6)
    0x75, 0x08,        //   Report Size (8)
    0x25, 0x65,        //   Logical Maximum (101)
    0x05, 0x07,        //   Usage Page (Keyboard/Keypad)
    0x19, 0x00,        //   Usage Minimum (0)
    0x29, 0x65,        //   Usage Maximum (101)
    0x81, 0x00,        //   Input (Data, Array): key codes, 48 bits
    0xC0,              // End Collection
    0x05, 0x0C,        // Usage Page (Consumer)
    0x09, 0x01,        // Usage (Consumer Control)
    0xA1, 0x01,        // Collection (Application)
    0x85, 0x02,        //   Report ID (2)
    0x15, 0x00,        //   Logical Minimum (0)
    0x26, 0xFF, 0x03,  //   Logical Maximum (1023)
    0x19, 0x00,        //   Usage Minimum (0)
    0x2A, 0xFF, 0x03,  //   Usage Maximum (1023)
    0x75, 0x10,        //   Report Size (16)
    0x95, 0x01,        //   Report Count (1)
    0x81, 0x00,        //   Input (Data, Array): one consumer code, 16 bits
    0xC0,              // End Collection
};

// The mouse's vendor collection: command and data feature reports of seven bytes, and the status
// input report of three.
const Bytes kMouseVendorCollection = {
    0x06, 0x00, 0xFF,  // Usage Page (Vendor Defined 0xFF00)
    0x09, 0x01,        // Usage (1)
    0xA1, 0x01,        // Collection (Application)
    0x15, 0x00,        //   Logical Minimum (0)
    0x26, 0xFF, 0x00,  //   Logical Maximum (255)
    0x75, 0x08,        //   Report Size (8)
    0x95, 0x07,        //   Report Count (7)
    0x85, 0x40,        //   Report ID (0x40): command
    0x09, 0x02,        //   Usage (2)
    0xB1, 0x02,        //   Feature (Data, Variable, Absolute): 56 bits
    0x85, 0x41,        //   Report ID (0x41): data
    0x09, 0x03,        //   Usage (3)
    0xB1, 0x02,        //   Feature (Data, Variable, Absolute): 56 bits
    0x85, 0x42,        //   Report ID (0x42): status
    0x95, 0x03,        //   Report Count (3)
    0x09, 0x04,        //   Usage (4)
    0x81, 0x02,        //   Input (Data, Variable, Absolute): 24 bits
    0xC0,              // End Collection
};

struct KnownCase {
  const char* name;
  Bytes bytes;
  bool usesReportIds;
  ReportLengths lengths;  // input, output, feature
  std::vector<TopLevelCollection> collections;
};

void PrintTo(const KnownCase& c, std::ostream* os) {
  *os << c.name;
}

class KnownDescriptorTest : public ::testing::TestWithParam<KnownCase> {};

TEST_P(KnownDescriptorTest, GivesTheReportLengthsOfTheWindowsCapabilities) {
  const KnownCase& c = GetParam();
  DescriptorParse parse = parseReportDescriptor(c.bytes);
  ASSERT_TRUE(parse.ok()) << describe(parse.error) << " at " << parse.errorOffset;
  EXPECT_EQ(parse.descriptor.usesReportIds, c.usesReportIds);
  EXPECT_EQ(parse.descriptor.lengths, c.lengths);
  ASSERT_EQ(parse.descriptor.collections.size(), c.collections.size());
  for (std::size_t i = 0; i < c.collections.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(parse.descriptor.collections[i].usagePage, c.collections[i].usagePage);
    EXPECT_EQ(parse.descriptor.collections[i].usage, c.collections[i].usage);
    EXPECT_EQ(parse.descriptor.collections[i].lengths, c.collections[i].lengths);
  }
}

INSTANTIATE_TEST_SUITE_P(
    OrdinaryDevices, KnownDescriptorTest,
    ::testing::Values(
        // Without report IDs the buffer still starts with a zero ID byte: 8 + 1 and 1 + 1.
        KnownCase{"BootKeyboard", kBootKeyboard, false, {9, 2, 0}, {{0x01, 0x06, {9, 2, 0}}}},
        KnownCase{"BootMouse", kBootMouse, false, {4, 0, 0}, {{0x01, 0x02, {4, 0, 0}}}},
        KnownCase{"Gamepad", kGamepad, false, {8, 0, 0}, {{0x01, 0x05, {8, 0, 0}}}},
        KnownCase{"KeyboardWithMediaKeys",
                  kKeyboardWithMediaKeys,
                  true,
                  {9, 2, 0},
                  {{0x01, 0x06, {9, 2, 0}}, {0x0C, 0x01, {3, 0, 0}}}},
        KnownCase{"MouseVendorCollection",
                  kMouseVendorCollection,
                  true,
                  {4, 0, 8},
                  {{0xFF00, 0x01, {4, 0, 8}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Small descriptors that each pin one counting rule.
INSTANTIATE_TEST_SUITE_P(
    CountingRules, KnownDescriptorTest,
    ::testing::Values(KnownCase{"EmptyHasNoReports", {}, false, {0, 0, 0}, {}},
                      KnownCase{"BitsRoundUpToWholeBytes",
                                {
                                    0xA1, 0x01,  // Collection (Application)
                                    0x75, 0x0A,  //   Report Size (10)
                                    0x95, 0x01,  //   Report Count (1)
                                    0x81, 0x02,  //   Input: 10 bits -> 2 bytes
                                    0xC0,        // End Collection
                                },
                                false,
                                {3, 0, 0},
                                {{0, 0, {3, 0, 0}}}},
                      KnownCase{"LargestReportIdWins",
                                {
                                    0xA1, 0x01,  // Collection (Application)
                                    0x75, 0x08,  //   Report Size (8)
                                    0x85, 0x01,  //   Report ID (1)
                                    0x95, 0x02,  //   Report Count (2)
                                    0x81, 0x02,  //   Input: report 1, 2 bytes
                                    0x85, 0x02,  //   Report ID (2)
                                    0x95, 0x05,  //   Report Count (5)
                                    0x81, 0x02,  //   Input: report 2, 5 bytes
                                    0x85, 0x01,  //   Report ID (1)
                                    0x95, 0x01,  //   Report Count (1)
                                    0x81, 0x02,  //   Input: report 1 again, now 3 bytes
                                    0xB1, 0x02,  //   Feature: report 1, 1 byte (kinds count apart)
                                    0xC0,        // End Collection
                                },
                                true,
                                {6, 0, 2},
                                {{0, 0, {6, 0, 2}}}},
                      KnownCase{"PopRestoresReportSizeAndId",
                                {
                                    0x85, 0x01,  // Report ID (1)
                                    0x75, 0x08,  // Report Size (8)
                                    0x95, 0x01,  // Report Count (1)
                                    0xA4,        // Push
                                    0x85, 0x02,  //   Report ID (2)
                                    0x75, 0x20,  //   Report Size (32)
                                    0xB4,        // Pop: report 1, 8-bit fields again
                                    0xA1, 0x01,  // Collection (Application)
                                    0x81, 0x02,  //   Input: report 1, 1 byte
                                    0xC0,        // End Collection
                                },
                                true,
                                {2, 0, 0},
                                {{0, 0, {2, 0, 0}}}},
                      KnownCase{"LongAndReservedItemsAreSteppedOver",
                                {
                                    0xFE, 0x02, 0x10, 0xA1,
                                    0x01,        // Long item, 2 data bytes that look like items
                                    0x0D, 0xC0,  // Reserved item type, 1 data byte
                                    0xA1, 0x01,  // Collection (Application)
                                    0x75, 0x08,  //   Report Size (8)
                                    0x95, 0x03,  //   Report Count (3)
                                    0x81, 0x02,  //   Input: 3 bytes
                                    0xC0,        // End Collection
                                },
                                false,
                                {4, 0, 0},
                                {{0, 0, {4, 0, 0}}}},
                      KnownCase{"FourByteUsageNamesItsOwnPage",
                                {
                                    0x05, 0x01,                    // Usage Page (Generic Desktop)
                                    0x0B, 0x01, 0x00, 0x00, 0xFF,  // Usage (0xFF00:0001)
                                    0xA1, 0x01,                    // Collection (Application)
                                    0xC0,                          // End Collection
                                },
                                false,
                                {0, 0, 0},
                                {{0xFF00, 0x01, {0, 0, 0}}}},
                      KnownCase{"ItemsOutsideCollectionsCountForTheWhole",
                                {
                                    0x75, 0x08,  // Report Size (8)
                                    0x95, 0x02,  // Report Count (2)
                                    0xB1, 0x02,  // Feature: 2 bytes, in no collection
                                },
                                false,
                                {0, 0, 3},
                                {}},
                      KnownCase{"LongestReportAllowed",
                                {
                                    0x75, 0x08,        // Report Size (8)
                                    0x96, 0xFE, 0xFF,  // Report Count (65534)
                                    0xA1, 0x01,        // Collection (Application)
                                    0x81, 0x02,        //   Input: 65534 bytes
                                    0xC0,              // End Collection
                                },
                                false,
                                {65535, 0, 0},
                                {{0, 0, {65535, 0, 0}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- malformed descriptors -----------------------------------------------------------------------

struct MalformedCase {
  const char* name;
  Bytes bytes;
  DescriptorError error;
  std::size_t offset;
};

void PrintTo(const MalformedCase& c, std::ostream* os) {
  *os << c.name;
}

class MalformedDescriptorTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedDescriptorTest, FailsAtTheOffendingItem) {
  const MalformedCase& c = GetParam();
  DescriptorParse parse = parseReportDescriptor(c.bytes);
  EXPECT_EQ(parse.error, c.error) << describe(parse.error);
  EXPECT_EQ(parse.errorOffset, c.offset);
  EXPECT_TRUE(parse.descriptor.collections.empty()) << "no half-parsed result";
  EXPECT_EQ(parse.descriptor.lengths, ReportLengths{});
}

Bytes pushes(int count) {
  return Bytes(static_cast<std::size_t>(count), 0xA4);
}

Bytes manyLongInputs() {
  Bytes b = {
      0x75, 0xFF,  // Report Size (255)
      0x95, 0xFF,  // Report Count (255): 65025 bits, 8129 bytes per Input
      0xA1, 0x01,  // Collection (Application)
  };
  for (int i = 0; i < 9; ++i) b.insert(b.end(), {0x81, 0x02});  // the 9th passes 65534 bytes
  b.push_back(0xC0);
  return b;
}

INSTANTIATE_TEST_SUITE_P(
    Corruption, MalformedDescriptorTest,
    ::testing::Values(
        MalformedCase{"ShortItemCut",
                      {
                          0x05, 0x01,  // Usage Page (Generic Desktop)
                          0x09, 0x02,  // Usage (Mouse)
                          0xA1, 0x01,  // Collection (Application)
                          0x75,        // Report Size with its data byte missing
                      },
                      DescriptorError::TruncatedItem,
                      6},
        MalformedCase{"FourByteItemCut",
                      {0x27, 0xFF, 0xFF},  // Logical Maximum, 4 data bytes announced, 2 present
                      DescriptorError::TruncatedItem,
                      0},
        MalformedCase{
            "LongItemLengthPastTheEnd",
            {0xFE, 0x10, 0x00, 0x01, 0x02},  // Long item, 16 data bytes announced, 2 present
            DescriptorError::TruncatedItem,
            0},
        MalformedCase{"LongItemHeaderCut",
                      {
                          0x05, 0x01,  // Usage Page (Generic Desktop)
                          0xFE, 0x05,  // Long item without its tag byte
                      },
                      DescriptorError::TruncatedItem,
                      2},
        MalformedCase{"PopWithoutPush",
                      {
                          0x05, 0x01,  // Usage Page (Generic Desktop)
                          0xB4,        // Pop
                      },
                      DescriptorError::PopWithoutPush,
                      2},
        MalformedCase{"PopOnceTooOften",
                      {
                          0xA4,  // Push
                          0xB4,  // Pop
                          0xB4,  // Pop: nothing left
                      },
                      DescriptorError::PopWithoutPush,
                      2},
        MalformedCase{"PushTooDeep", pushes(kMaxDescriptorPushDepth + 1),
                      DescriptorError::PushTooDeep, kMaxDescriptorPushDepth},
        MalformedCase{"HugeReportSizeAndCount",
                      {
                          0x77, 0xFF, 0xFF, 0xFF, 0xFF,  // Report Size (4294967295)
                          0x97, 0xFF, 0xFF, 0xFF, 0xFF,  // Report Count (4294967295)
                          0xA1, 0x01,                    // Collection (Application)
                          0x81, 0x02,                    //   Input: about 2^64 bits
                          0xC0,                          // End Collection
                      },
                      DescriptorError::ReportTooLong,
                      12},
        MalformedCase{"ReportGrowsPastTheLimit", manyLongInputs(), DescriptorError::ReportTooLong,
                      6 + 8 * 2},
        MalformedCase{"OneByteOverTheLongestReport",
                      {
                          0x75, 0x08,        // Report Size (8)
                          0x96, 0xFF, 0xFF,  // Report Count (65535): 65536 with the ID byte
                          0xA1, 0x01,        // Collection (Application)
                          0x81, 0x02,        //   Input
                          0xC0,              // End Collection
                      },
                      DescriptorError::ReportTooLong,
                      7},
        MalformedCase{"ReportIdZero", {0x85, 0x00}, DescriptorError::InvalidReportId, 0},
        MalformedCase{"ReportIdWithoutData", {0x84}, DescriptorError::InvalidReportId, 0},
        MalformedCase{"ReportIdAbove255",
                      {0x86, 0x00, 0x01},  // Report ID (256)
                      DescriptorError::InvalidReportId,
                      0},
        MalformedCase{"EndCollectionFirst", {0xC0}, DescriptorError::EndWithoutCollection, 0},
        MalformedCase{"EndCollectionOnceTooOften",
                      {
                          0xA1, 0x01,  // Collection (Application)
                          0xC0,        // End Collection
                          0xC0,        // End Collection: none open
                      },
                      DescriptorError::EndWithoutCollection,
                      3},
        MalformedCase{"CollectionLeftOpen",
                      {
                          0x05, 0x01,  // Usage Page (Generic Desktop)
                          0xA1, 0x01,  // Collection (Application)
                          0xA1, 0x00,  //   Collection (Physical)
                          0xC0,        //   End Collection; the application one stays open
                      },
                      DescriptorError::CollectionNotClosed,
                      2}),
    [](const auto& info) { return std::string(info.param.name); });

// A descriptor cut anywhere either parses or fails on the cut, never reading past it.
TEST(ReportDescriptor, EveryCutOfARealDescriptorEndsCleanly) {
  for (const Bytes* whole :
       {&kBootKeyboard, &kBootMouse, &kGamepad, &kKeyboardWithMediaKeys, &kMouseVendorCollection}) {
    for (std::size_t len = 0; len < whole->size(); ++len) {
      SCOPED_TRACE(len);
      // A copy of exactly `len` bytes, so a read past the cut shows under the address sanitizer.
      const Bytes cut(whole->begin(), whole->begin() + static_cast<std::ptrdiff_t>(len));
      DescriptorParse parse = parseReportDescriptor(cut);
      if (parse.ok()) continue;
      EXPECT_TRUE(parse.error == DescriptorError::TruncatedItem ||
                  parse.error == DescriptorError::CollectionNotClosed)
          << describe(parse.error);
      EXPECT_LT(parse.errorOffset, len);
    }
  }
}

}  // namespace
}  // namespace quill
