#pragma once

#include <cstdint>

#include "image/edit_context.hpp"
#include "tracking/tracking_source.hpp"

namespace quill {

/// CPI levels, the AIM CPI and the report rate: the Advanced page's left half.
class Tracking : public TrackingSource {
 public:
  explicit Tracking(EditContext ctx) : ctx_(std::move(ctx)) {}

  int aimPosition() const override { return aimPosition_; }

  /// The view state as the image holds it: report rate and level count.
  void refreshFromImage();
  /// No mouse: the values a fresh window shows.
  void clear();
  /// The AIM CPI position (1..12) the Advanced page shows.
  void showAimPosition(int position);
  /// The mouse reported its active CPI level (0-7); anything else selects no indicator.
  void levelReported(std::uint8_t level);

  int reportRate = 0;     ///< reports per second; 0 while unknown
  int cpiLevelCount = 8;  ///< `cb_CPISteps` + 1
  /// The active CPI level (0-7) as the mouse last reported it; -1 while unknown.
  int currentCpiLevel = -1;

 private:
  EditContext ctx_;
  int aimPosition_ = 1;
};

}  // namespace quill
