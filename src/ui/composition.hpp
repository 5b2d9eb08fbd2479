#pragma once

#include <memory>

#include "app/backends.hpp"
#include "app/editor.hpp"
#include "device/hid_backend.hpp"
#include "macros/input_capture.hpp"
#include "resources/language.hpp"
#include "ui/app_options.hpp"
#include "ui/qt_host.hpp"

namespace quill {

class SimulatedMouse;

/// What the window runs on: the host, the backend (the mouse on USB or a simulated one) and the
/// Editor over them, with the language texts both share. Built by `compose`; the window is given
/// its parts and must go before it.
struct Composition {
  QtHost host;
  LanguageTexts texts = LanguageTexts::fromResourceStore();
  std::unique_ptr<HidBackend> hid;
  SimulatedMouse* sim = nullptr;
  /// The pointer settings' store and applier; they outlive the Editor that uses them.
  PointerBackends pointer;
  /// What recording captures from; it outlives the Editor whose recorder subscribes to it.
  std::unique_ptr<CaptureHub> capture;
  std::unique_ptr<Editor> editor;
};

/// Builds host, backend and Editor for the given options; the Editor's language texts follow
/// the language its pages show.
std::unique_ptr<Composition> compose(const AppOptions& options);

}  // namespace quill
