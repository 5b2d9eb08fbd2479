#pragma once

#include <string>

#include "image/edit_context.hpp"
#include "lighting/lighting_source.hpp"

namespace quill {

/// LED type, effects, breathing, colours and the LED strip: the Breathing Light page.
class Lighting : public LightingSource {
 public:
  explicit Lighting(EditContext ctx) : ctx_(std::move(ctx)) {}

  const std::string& ledType() const override { return ledType_; }

  /// The view state as the image holds it: the LED type from the LED mode byte.
  void refreshFromImage();
  /// No mouse: no LED type is known.
  void clear();

 private:
  EditContext ctx_;
  std::string ledType_;
};

}  // namespace quill
