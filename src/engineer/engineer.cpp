#include "engineer/engineer.hpp"

namespace quill {

void Engineer::refreshFromImage() {
  package = (ctx_.image.VendorSection[vendor::kPackageOptions] >> 7) & 1;
  ctx_.changed(ViewPart::Engineer);
}

void Engineer::identityRead(int vendorId, int productId) {
  vendorIdRead = vendorId;
  productIdRead = productId;
  ctx_.changed(ViewPart::Engineer);
}

void Engineer::testBox(int box, bool checked) {
  if (box < 0 || box >= static_cast<int>(statusTest.size())) return;
  statusTest[static_cast<std::size_t>(box)] = checked;
  ctx_.changed(ViewPart::Engineer);
}

void Engineer::showResult(bool shown) {
  resultShown = shown;
  ctx_.changed(ViewPart::Engineer);
}

}  // namespace quill
