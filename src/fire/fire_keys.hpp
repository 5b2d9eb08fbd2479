#pragma once

#include <array>

#include "fire/fire_source.hpp"
#include "image/edit_context.hpp"

namespace quill {

/// The three rapid-fire keys: their counts and intervals live in the image's fire record, the
/// continuous choice in the pages' boxes.
class FireKeys : public FireKeySource {
 public:
  explicit FireKeys(EditContext ctx) : ctx_(std::move(ctx)) {}

  FireKeySetting fireKey(int n) const override;
  void setFireContinuous(int n, bool on) override;

  /// `cb_Fire1Continue` ... `cb_Fire3Continue`.
  std::array<bool, 3> continuous{};

 private:
  EditContext ctx_;
};

}  // namespace quill
