#include "tracking/tracking.hpp"

namespace quill {

void Tracking::refreshFromImage() {
  const auto& v = ctx_.image.VendorSection;
  reportRate = kReportRates[(v[vendor::kChipOptions] >> 4) & 0x03];
  cpiLevelCount = v[vendor::kCpiSteps] + 1;
  ctx_.changed(ViewPart::Tracking);
}

void Tracking::clear() {
  reportRate = 0;
  cpiLevelCount = 8;
  ctx_.changed(ViewPart::Tracking);
}

void Tracking::showAimPosition(int position) {
  if (position < 1 || position > 12) return;
  aimPosition_ = position;
  ctx_.changed(ViewPart::Tracking);
}

void Tracking::levelReported(std::uint8_t level) {
  currentCpiLevel = level < vendor::kCpiLevelCount ? level : -1;
  ctx_.changed(ViewPart::Tracking);
}

}  // namespace quill
