#pragma once

// A simulated mouse on virtual time with a device link over it: the fixture most tests start
// from, changing the one thing they are about.
#include <memory>
#include <string>
#include <vector>

#include "app/headless_host.hpp"
#include "device/device_link.hpp"
#include "device/simulated_mouse.hpp"

namespace quill::test {

/// An image whose every byte says where it is, so a misplaced byte shows.
inline std::vector<std::uint8_t> patternImage(StorageKind kind) {
  std::vector<std::uint8_t> img(imageSize(kind));
  for (std::size_t i = 0; i < img.size(); ++i) img[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8));
  return img;
}

/// The log as text lines, "set 40 09 ...", for readable assertions.
inline std::vector<std::string> logLines(SimulatedMouse& mouse) {
  std::vector<std::string> lines;
  for (const LoggedReport& r : mouse.log()) lines.push_back(formatLoggedReport(r));
  return lines;
}

struct SimRig {
  explicit SimRig(StorageKind kind = StorageKind::I2C,
                  SimulatedMouse::Options options = SimulatedMouse::Options{})
      : host(HeadlessHost::Time::Virtual),
        mouse((options.kind = kind, options), patternImage(kind), [this] { return host.nowUs(); }),
        link(mouse, host) {}

  bool open() {
    bool ok = link.OpenMouse(0x1209, 0x0001);
    mouse.clearLog();
    return ok;
  }

  HeadlessHost host;
  SimulatedMouse mouse;
  DeviceLink link;
};

}  // namespace quill::test
