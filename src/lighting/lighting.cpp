#include "lighting/lighting.hpp"

#include "image/led_type.hpp"

namespace quill {

void Lighting::refreshFromImage() {
  ledType_ = ledTypeFromModeByte(ctx_.image.UserSection[user::kLedMode]);
  ctx_.changed(ViewPart::Lighting);
}

void Lighting::clear() {
  ledType_.clear();
  ctx_.changed(ViewPart::Lighting);
}

}  // namespace quill
