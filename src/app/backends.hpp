#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/hid_backend.hpp"
#include "image/storage_kind.hpp"
#include "pointer/pointer.hpp"

namespace quill {

class SimulatedMouse;

/// The HID backend an editor runs on, and the preset set that goes with it.
struct Backend {
  std::unique_ptr<HidBackend> hid;
  /// The simulated mouse inside `hid`, when the backend is one; nothing for a real mouse.
  SimulatedMouse* sim = nullptr;
  /// The embedded preset set the editor uses: the build's own, or the simulated mouse's kind.
  StorageKind presetSet = StorageKind::I2C;
};

/// What the window and the command-line tool ask for.
struct BackendChoice {
  /// A simulated mouse of this storage kind instead of the mouse on USB.
  std::optional<StorageKind> simulate;
  /// The simulated mouse's memory; preset 1 of its kind when unset.
  std::optional<std::vector<std::uint8_t>> simMemory;
};

/// The one place that chooses between the platform's HID backend and the simulated mouse.
/// `clock` gives the simulated mouse its time (the host's clock, virtual in tests).
Backend makeBackend(BackendChoice choice, std::function<std::uint64_t()> clock);

/// Which desktop the pointer settings are applied to.
enum class PointerApply { None, Auto, Gnome, X11 };

/// The applier an option value names ("none", "auto", "gnome", "x11"); nothing for another.
std::optional<PointerApply> pointerApplyNamed(std::string_view name);

/// Where the pointer settings are kept and how they reach the desktop.
struct PointerBackends {
  std::unique_ptr<PointerStore> store;
  std::unique_ptr<PointerApplier> applier;  ///< null when none is available or wanted
  /// Why the applier asked for is not there; empty when it is, or none was asked for.
  std::string notice;
};

/// The INI store at `storePath` (the user's configuration folder when empty) and the applier:
/// with `Auto` GNOME's settings on a GNOME desktop, else the X11 pointer control when a display
/// opens, else none.
PointerBackends makePointerBackends(const std::string& storePath, PointerApply apply);

}  // namespace quill
