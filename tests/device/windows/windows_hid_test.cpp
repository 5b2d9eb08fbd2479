// The Windows HID backend on a machine without the mouse (wine has no HID devices): whatever it
// is given, it answers plainly and sends nothing.
#include "device/windows_hid.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace quill {
namespace {

TEST(WindowsHid, PathsThatOpenNothingGiveInvalidHandles) {
  WindowsHidBackend hid;
  for (const std::string& path : hid.enumerate()) EXPECT_FALSE(path.empty());
  for (const char* path : {"", "\\\\?\\hid#vid_1209&pid_0001#nothing", "no such device"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(hid.open(path, HidAccess::Query).valid());
    EXPECT_FALSE(hid.open(path, HidAccess::ReadWrite).valid());
  }
}

TEST(WindowsHid, EveryCallOnAHandleThatIsNotOpenFails) {
  WindowsHidBackend hid;
  std::array<std::uint8_t, 8> report{0x41};
  for (HidHandle h : {kInvalidHandle, HidHandle{1}, HidHandle{~0ull}}) {
    SCOPED_TRACE(h.id);
    EXPECT_EQ(hid.attributes(h), std::nullopt);
    EXPECT_EQ(hid.caps(h), std::nullopt);
    EXPECT_FALSE(hid.setFeature(h, report));
    EXPECT_FALSE(hid.getFeature(h, report));
    EXPECT_EQ(hid.readInput(h, report, 0), ReadResult::Error);
    EXPECT_FALSE(hid.alive(h));
    hid.close(h);
  }
}

}  // namespace
}  // namespace quill
