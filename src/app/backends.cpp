/*
 * Builds the backends an editor runs on. makeBackend picks either the platform's HID backend or a
 * simulated mouse seeded with the given memory or preset 1. makePointerBackends pairs a
 * pointer-settings store with an applier that pushes those settings to the desktop; each build
 * compiles exactly one of its two versions, one for Windows and one for everything else.
 * pointerApplyNamed turns an option word into the PointerApply that selects the applier.
 */
#include "app/backends.hpp"

#include "device/simulated_mouse.hpp"
#include "device/system_hid.hpp"
#include "image/presets.hpp"
#include "pointer/ini_store.hpp"
#ifdef _WIN32
#include "pointer/registry_store.hpp"
#include "pointer/spi_applier.hpp"
#else
#include "pointer/gnome_applier.hpp"
#include "pointer/x11_applier.hpp"
#endif

#include <cstdlib>

namespace quill {

Backend makeBackend(BackendChoice choice, std::function<std::uint64_t()> clock) {
  Backend b;
  // Without a simulated kind the real HID backend is used, and the preset set is the build's
  // built-in kind; `sim` stays null.
  if (!choice.simulate) {
    b.hid = makeSystemHidBackend();
    b.presetSet = builtInPresetKind();
    return b;
  }
  const StorageKind kind = *choice.simulate;
  // Given memory is moved out of the choice; otherwise preset 1 of the kind is loaded, and if that
  // yields nothing the simulated mouse starts with an empty memory vector.
  std::vector<std::uint8_t> memory =
      choice.simMemory ? std::move(*choice.simMemory)
                       : loadPresetImage(1, kind, kind).value_or(std::vector<std::uint8_t>());
  auto mouse = std::make_unique<SimulatedMouse>(SimulatedMouse::Options{.kind = kind},
                                                std::move(memory), std::move(clock));
  // The raw pointer is taken before ownership moves into `hid`, so `sim` is a non-owning view that
  // is valid only as long as `b.hid` lives.
  b.sim = mouse.get();
  b.hid = std::move(mouse);
  b.presetSet = kind;
  return b;
}

#ifdef _WIN32
PointerBackends makePointerBackends(const std::string& storePath, PointerApply apply) {
  PointerBackends b;
  // The user's own settings live in the registry; a file is kept only when one is named.
  if (storePath.empty())
    b.store = std::make_unique<RegistryPointerStore>();
  else
    b.store = std::make_unique<IniPointerStore>(storePath);
  // On Windows only Auto produces an applier; asking for Gnome or X11 leaves it null and explains
  // why in `notice`.
  switch (apply) {
    case PointerApply::None:
      break;
    case PointerApply::Auto:
      b.applier = std::make_unique<SpiPointerApplier>();
      break;
    case PointerApply::Gnome:
      b.notice = "GNOME's mouse settings are not available on Windows.";
      break;
    case PointerApply::X11:
      b.notice = "No X11 display opens on Windows.";
      break;
  }
  return b;
}
#else
PointerBackends makePointerBackends(const std::string& storePath, PointerApply apply) {
  PointerBackends b;
  // Outside Windows the store is always an INI file, at IniPointerStore's default path when none
  // is named.
  b.store = std::make_unique<IniPointerStore>(storePath.empty() ? IniPointerStore::defaultPath()
                                                                : storePath);
  switch (apply) {
    case PointerApply::None:
      break;
    case PointerApply::Gnome:
      // open() can return null; the explicit choices then leave a notice, so the caller can say
      // why nothing is applied.
      b.applier = GnomePointerApplier::open();
      if (!b.applier) b.notice = "GNOME's mouse settings are not available here.";
      break;
    case PointerApply::X11:
      b.applier = X11PointerApplier::open();
      if (!b.applier) b.notice = "No X11 display opens here.";
      break;
    case PointerApply::Auto: {
      // Under GNOME its settings daemon owns the pointer, on X11 and on Wayland alike.
      const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
      // A value such as "ubuntu:GNOME" matches too, since only a substring is searched. If the
      // GNOME applier is not tried or fails to open, X11 is tried. When neither opens, Auto leaves
      // the applier null without a notice.
      if (desktop && std::string(desktop).find("GNOME") != std::string::npos)
        b.applier = GnomePointerApplier::open();
      if (!b.applier) b.applier = X11PointerApplier::open();
      break;
    }
  }
  return b;
}
#endif

// Matching is exact and case-sensitive: "Auto" or "x11 " give nothing.
std::optional<PointerApply> pointerApplyNamed(std::string_view name) {
  if (name == "none") return PointerApply::None;
  if (name == "auto") return PointerApply::Auto;
  if (name == "gnome") return PointerApply::Gnome;
  if (name == "x11") return PointerApply::X11;
  return std::nullopt;
}

}  // namespace quill
