#pragma once

#include <functional>

namespace quill {

/// Which part of the view state changed, so the window redraws that part and not the whole
/// window. Each subsystem names its own; `Frame` is the editor's own state (device, locks,
/// storage kind), which every page shows.
enum class ViewPart {
  Frame,
  Pages,
  Buttons,
  Tracking,
  Fire,
  Lighting,
  Pointer,
  Macros,
  Engineer,
  Firmware,
  Status,
};

/// Told after every change of the view state, with the part that changed.
using ChangeNotifier = std::function<void(ViewPart)>;

}  // namespace quill
