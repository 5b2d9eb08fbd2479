#include "device/hidapi_backend.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "base/file_io.hpp"

namespace quill {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The mouse's hidraw node as the kernel shows it: the pointer collection (report 1, with a
// resolution multiplier feature report 2) and the vendor collection in one descriptor.
const Bytes kMouseNode = {
    0x05, 0x01,        // Usage Page (Generic Desktop)
    0x09, 0x02,        // Usage (Mouse)
    0xA1, 0x01,        // Collection (Application)
    0x85, 0x01,        //   Report ID (1)
    0x09, 0x01,        //   Usage (Pointer)
    0xA1, 0x00,        //   Collection (Physical)
    0x05, 0x09,        //     Usage Page (Button)
    0x19, 0x01,        //     Usage Minimum (1)
    0x29, 0x05,        //     Usage Maximum (5)
    0x15, 0x00,        //     Logical Minimum (0)
    0x25, 0x01,        //     Logical Maximum (1)
    0x95, 0x05,        //     Report Count (5)
    0x75, 0x01,        //     Report Size (1)
    0x81, 0x02,        //     Input: buttons, 5 bits
    0x95, 0x01,        //     Report Count (1)
    0x75, 0x03,        //     Report Size (3)
    0x81, 0x01,        //     Input (Constant): padding, 3 bits
    0x05, 0x01,        //     Usage Page (Generic Desktop)
    0x09, 0x30,        //     Usage (X)
    0x09, 0x31,        //     Usage (Y)
    0x16, 0x01, 0x80,  //     Logical Minimum (-32767)
    0x26, 0xFF, 0x7F,  //     Logical Maximum (32767)
    0x75, 0x10,        //     Report Size (16)
    0x95, 0x02,        //     Report Count (2)
    0x81, 0x06,        //     Input (Relative): X and Y, 32 bits
    0x09, 0x38,        //     Usage (Wheel)
    0x15, 0x81,        //     Logical Minimum (-127)
    0x25, 0x7F,        //     Logical Maximum (127)
    0x75, 0x08,        //     Report Size (8)
    0x95, 0x01,        //     Report Count (1)
    0x81, 0x06,        //     Input (Relative): wheel, 8 bits -> report 1 is 6 bytes
    0xC0,              //   End Collection
    0x85, 0x02,        //   Report ID (2)
    0x09, 0x48,        //   Usage (Resolution Multiplier)
    0x15, 0x00,        //   Logical Minimum (0)
    0x25, 0x01,        //   Logical Maximum (1)
    0x75, 0x02,        //   Report Size (2)
    0x95, 0x01,        //   Report Count (1)
    0xB1, 0x02,        //   Feature: 2 bits
    0x75, 0x06,        //   Report Size (6)
    0xB1, 0x01,        //   Feature (Constant): padding -> report 2 is 1 byte
    0xC0,              // End Collection
    0x06, 0x00, 0xFF,  // Usage Page (Vendor Defined 0xFF00)
    0x09, 0x01,        // Usage (1)
    0xA1, 0x01,        // Collection (Application)
    0x15, 0x00,        //   Logical Minimum (0)
    0x26, 0xFF, 0x00,  //   Logical Maximum (255)
    0x75, 0x08,        //   Report Size (8)
    0x95, 0x07,        //   Report Count (7)
    0x85, 0x40,        //   Report ID (0x40)
    0x09, 0x02,        //   Usage (2)
    0xB1, 0x02,        //   Feature: command, 7 bytes
    0x85, 0x41,        //   Report ID (0x41)
    0x09, 0x03,        //   Usage (3)
    0xB1, 0x02,        //   Feature: data, 7 bytes
    0x85, 0x42,        //   Report ID (0x42)
    0x95, 0x03,        //   Report Count (3)
    0x09, 0x04,        //   Usage (4)
    0x81, 0x02,        //   Input: status, 3 bytes
    0xC0,              // End Collection
};

/// A folder laid out like /sys/class/hidraw, removed again after the test.
class FakeSysfs : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("quill-sysfs-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "dev");  // stays empty: the nodes themselves never open
  }
  void TearDown() override {
    std::error_code ignored;  // a leftover temporary folder harms nothing
    fs::remove_all(root_, ignored);
  }

  void addNodeFile(const std::string& node, const std::string& name, const Bytes& content) {
    const fs::path folder = root_ / "class" / "hidraw" / node / "device";
    fs::create_directories(folder);
    ASSERT_TRUE(writeWholeFile((folder / name).string(), content));
  }
  void addUevent(const std::string& node, const std::string& text) {
    addNodeFile(node, "uevent", Bytes(text.begin(), text.end()));
  }
  std::string devicePath(const std::string& node) const { return (root_ / "dev" / node).string(); }

  fs::path root_;
};

TEST_F(FakeSysfs, MouseNodeGivesTheCapabilitiesOfItsVendorCollection) {
  addNodeFile("hidraw7", "report_descriptor", kMouseNode);
  std::optional<Bytes> bytes = readHidrawReportDescriptor(devicePath("hidraw7"), root_);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, kMouseNode);

  DescriptorParse parse = parseReportDescriptor(*bytes);
  ASSERT_TRUE(parse.ok()) << describe(parse.error);
  // The whole node's longest input report is the pointer's (7 bytes); Windows would show the
  // vendor collection apart, with its 4-byte status report.
  EXPECT_EQ(parse.descriptor.lengths.input, 7);
  HidCaps caps = hidrawNodeCaps(parse.descriptor);
  EXPECT_EQ(caps.featureReportLength, 8);
  EXPECT_EQ(caps.inputReportLength, 4);
}

TEST_F(FakeSysfs, NodeWithoutFeatureReportsGivesItsWholeLengths) {
  const Bytes keyboardAndMedia = {
      0x05, 0x01, 0x09, 0x06, 0xA1, 0x01,  // Generic Desktop, Keyboard, Collection (Application)
      0x85, 0x01, 0x75, 0x08, 0x95, 0x08,  //   Report ID (1), Report Size (8), Report Count (8)
      0x81, 0x00,                          //   Input: 8 bytes
      0xC0,                                // End Collection
      0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01,  // Consumer, Consumer Control, Collection
      0x85, 0x02, 0x75, 0x10, 0x95, 0x01,  //   Report ID (2), Report Size (16), Report Count (1)
      0x81, 0x00,                          //   Input: 2 bytes
      0xC0,                                // End Collection
  };
  DescriptorParse parse = parseReportDescriptor(keyboardAndMedia);
  ASSERT_TRUE(parse.ok());
  HidCaps caps = hidrawNodeCaps(parse.descriptor);
  EXPECT_EQ(caps.featureReportLength, 0);
  EXPECT_EQ(caps.inputReportLength, 9);
}

TEST_F(FakeSysfs, DescriptorOnlyForHidrawNodesThatExist) {
  addNodeFile("hidraw7", "report_descriptor", kMouseNode);
  // Files that a path naming something other than a hidraw node would reach.
  addNodeFile("hidraw1x", "report_descriptor", kMouseNode);
  fs::create_directories(root_ / "class" / "device");
  ASSERT_TRUE(
      writeWholeFile((root_ / "class" / "device" / "report_descriptor").string(), kMouseNode));
  for (const std::string& path :
       {devicePath("hidraw8"), devicePath("hidraw1x"), devicePath("hidraw"), devicePath(".."),
        std::string("1-2:1.0"), std::string()}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(readHidrawReportDescriptor(path, root_));
  }
}

TEST_F(FakeSysfs, IdentifiersFromTheUeventFile) {
  addUevent("hidraw2",
            "DRIVER=hid-generic\nHID_ID=0003:00001209:00000001\nHID_NAME=Gaming Mouse\n");
  std::optional<HidAttributes> attrs = readHidrawAttributes(devicePath("hidraw2"), root_);
  ASSERT_TRUE(attrs);
  EXPECT_EQ(attrs->vendorId, 0x1209);
  EXPECT_EQ(attrs->productId, 0x0001);
}

TEST_F(FakeSysfs, MalformedUeventGivesNoIdentifiers) {
  const std::string cases[] = {
      "DRIVER=hid-generic\n",                 // no HID_ID line
      "HID_ID=0003:00001209\n",               // product missing
      "HID_ID=0003:00011209:00000001\n",      // vendor above 16 bits
      "HID_ID=0003:0000120G:00000001\n",      // not hexadecimal
      "HID_ID=0003::00000001\n",              // vendor empty
      "HID_ID=0003:00001209:00000001 extra",  // trailing text
      "\n",                                   // nothing but an empty line
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    addUevent("hidraw3", text);
    EXPECT_FALSE(readHidrawAttributes(devicePath("hidraw3"), root_));
  }
}

TEST_F(FakeSysfs, ANodeLeadsToItsKernelDeviceUntilThatDeviceIsReplaced) {
  const fs::path devices = root_ / "devices";
  fs::create_directories(devices / "0003:1209:0001.0005");
  fs::create_directories(devices / "0003:1209:0001.0006");
  const fs::path node = root_ / "class" / "hidraw" / "hidraw4";
  fs::create_directories(node);
  fs::create_directory_symlink(devices / "0003:1209:0001.0005", node / "device");
  const std::optional<fs::path> before = hidrawNodeDevice(devicePath("hidraw4"), root_);
  ASSERT_TRUE(before);
  EXPECT_EQ(hidrawNodeDevice(devicePath("hidraw4"), root_), before) << "asked twice, same answer";

  // Unplugged and plugged again between two looks: same node name, a new kernel device.
  fs::remove(node / "device");
  EXPECT_FALSE(hidrawNodeDevice(devicePath("hidraw4"), root_)) << "gone";
  fs::create_directory_symlink(devices / "0003:1209:0001.0006", node / "device");
  const std::optional<fs::path> after = hidrawNodeDevice(devicePath("hidraw4"), root_);
  ASSERT_TRUE(after);
  EXPECT_NE(after, before);
  EXPECT_FALSE(hidrawNodeDevice(devicePath("hidraw9"), root_));
  EXPECT_FALSE(hidrawNodeDevice("1-2:1.0", root_));
}

// hidapi itself, on whatever this machine has: no hardware is needed for these.
TEST(HidapiBackend, ListsEachNodeOnceAndRefusesWhatItDidNotOpen) {
  HidapiBackend hid;
  ASSERT_TRUE(hid.available());
  std::vector<std::string> paths = hid.enumerate();
  EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()).size(), paths.size());

  EXPECT_FALSE(hid.open("/nonexistent/hidraw99", HidAccess::Query).valid());
  EXPECT_FALSE(hid.open("/nonexistent/hidraw99", HidAccess::ReadWrite).valid());

  const HidHandle never{12345};
  Bytes report{0x40, 0x0D, 0, 0, 0, 0, 0, 0};
  EXPECT_FALSE(hid.attributes(never));
  EXPECT_FALSE(hid.caps(never));
  EXPECT_FALSE(hid.setFeature(never, report));
  EXPECT_FALSE(hid.getFeature(never, report));
  EXPECT_EQ(hid.readInput(never, report, 0), ReadResult::Error);
  EXPECT_FALSE(hid.alive(never));
  hid.close(never);  // nothing to close: no effect
}

}  // namespace
}  // namespace quill
