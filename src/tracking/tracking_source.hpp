#pragma once

namespace quill {

/// What the button map reads of the tracking settings.
struct TrackingSource {
  virtual ~TrackingSource() = default;
  /// The AIM CPI value position (1..12) that new AIM Key codes carry.
  virtual int aimPosition() const = 0;
};

}  // namespace quill
