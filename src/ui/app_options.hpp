#pragma once

#include <optional>
#include <string>

#include "app/backends.hpp"
#include "image/storage_kind.hpp"

namespace quill {

/// Where recording takes keys and mouse buttons from: the editor's own window while it has the
/// focus, or the whole screen (X11 raw events; raw input and the mouse hook on Windows).
enum class CaptureChoice { Window, Global };

/// What the editor's command line asks for. The editor itself keeps no settings; these options
/// only exist to try it without hardware.
struct AppOptions {
  std::optional<StorageKind> simulate;  ///< run against a simulated mouse of this kind
  bool help = false;
  /// Where the pointer settings are kept; the user's configuration folder when empty.
  std::string pointerStore;
  /// The macro library's folder; the user's data folder when empty.
  std::string dataDir;
  /// Which desktop the pointer settings are applied to.
  PointerApply pointerApply = PointerApply::Auto;
  CaptureChoice capture = CaptureChoice::Window;
  /// Tests only: the window's waits run on a virtual clock (never set from the command line).
  bool virtualTime = false;
  std::string error;  ///< set when the command line could not be understood
};

AppOptions parseAppOptions(int argc, char** argv);
const char* appUsage();

}  // namespace quill
