#include "app/backends.hpp"

#include "device/simulated_mouse.hpp"
#include "device/system_hid.hpp"
#include "image/presets.hpp"

namespace quill {

Backend makeBackend(BackendChoice choice, std::function<std::uint64_t()> clock) {
  Backend b;
  if (!choice.simulate) {
    b.hid = makeSystemHidBackend();
    b.presetSet = builtInPresetKind();
    return b;
  }
  const StorageKind kind = *choice.simulate;
  std::vector<std::uint8_t> memory =
      choice.simMemory ? std::move(*choice.simMemory)
                       : loadPresetImage(1, kind, kind).value_or(std::vector<std::uint8_t>());
  auto mouse = std::make_unique<SimulatedMouse>(SimulatedMouse::Options{.kind = kind},
                                                std::move(memory), std::move(clock));
  b.sim = mouse.get();
  b.hid = std::move(mouse);
  b.presetSet = kind;
  return b;
}

}  // namespace quill
