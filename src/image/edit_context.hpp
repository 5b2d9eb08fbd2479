#pragma once

#include "base/host.hpp"
#include "base/text_lookup.hpp"
#include "base/view_part.hpp"
#include "image/config_image.hpp"
#include "image/editing_state.hpp"
#include "image/live_settings.hpp"

namespace quill {

/// What each subsystem's controller is given by the Editor: the image and its working copies,
/// the typed live writes and the image transfers, the host, the editing state, the language
/// texts and the change notification. A controller changes only its own view state and the
/// image fields it owns.
struct EditContext {
  ConfigImage& image;
  LiveSettings& live;
  ImageIo& io;
  Host& host;
  EditingState& state;
  TextLookup text;
  ChangeNotifier notify;

  void changed(ViewPart part) const {
    if (notify) notify(part);
  }
};

}  // namespace quill
