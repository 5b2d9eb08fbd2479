#pragma once

// An Editor over a simulated mouse on virtual time, started as the window starts it.
#include <memory>
#include <string>
#include <vector>

#include "app/editor.hpp"
#include "app/headless_host.hpp"
#include "device/simulated_mouse.hpp"
#include "image/presets.hpp"
#include "support/sim_fixture.hpp"

namespace quill::test {

/// Preset 1 of the kind, as the simulated mouse starts with it.
inline std::vector<std::uint8_t> presetMemory(StorageKind kind, int n = 1) {
  return loadPresetImage(n, kind, kind).value();
}

struct EditorRig {
  explicit EditorRig(StorageKind kind = StorageKind::I2C,
                     std::optional<StorageKind> presetSet = std::nullopt,
                     EditorConfig config = EditorConfig{})
      : mouse({.kind = kind}, presetMemory(kind), [this] { return host.nowUs(); }),
        editor(mouse, host, (config.presetSet = presetSet.value_or(kind), config)) {
    editor.FormCreate();
  }

  /// Plugs the mouse in (if it is not) and lets the presence poll find it.
  void plugAndPoll() {
    mouse.plug();
    editor.DevTimerTimer();
  }

  /// Reports of the given command code that went to the mouse, as text lines.
  std::vector<std::string> commands(int code) {
    std::vector<std::string> out;
    for (const LoggedReport& r : mouse.log())
      if (r.direction == LoggedReport::Direction::Set && r.bytes[0] == 0x40 && r.bytes[1] == code)
        out.push_back(formatLoggedReport(r));
    return out;
  }

  HeadlessHost host{HeadlessHost::Time::Virtual};
  SimulatedMouse mouse;
  Editor editor;
};

}  // namespace quill::test
