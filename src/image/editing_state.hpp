#pragma once

#include <functional>
#include <optional>

#include "image/storage_kind.hpp"

namespace quill {

/// What every subsystem reads of the editor's state while it edits the image. The Editor owns
/// it and sets it; controllers read it, and set `UpdatingUI` only around their own refreshes.
struct EditingState {
  /// The open mouse's storage kind; empty while no mouse is open.
  std::optional<StorageKind> storageKind;
  /// The mode (profile) edited: 1 Office, 2 Game, 3 Third (`rb_1` ... `rb_3`).
  int mode = 1;
  /// The program fills the controls itself: change handlers do not write.
  bool UpdatingUI = false;
  /// The no-device state is shown (preset 1, pages locked).
  bool NoDevice = false;
  bool pagesLocked = false;
  /// Whether the mouse's handles are open; set by the Editor.
  std::function<bool()> mouseOpen = [] { return false; };
};

}  // namespace quill
