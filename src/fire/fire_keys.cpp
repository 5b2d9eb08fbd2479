#include "fire/fire_keys.hpp"

namespace quill {

namespace {
/// Fire key n's count byte in the fire record; its interval follows, high byte first.
constexpr std::size_t fireKeyAt(int n) {
  return 2 + 3 * static_cast<std::size_t>(n - 1);
}
}  // namespace

FireKeySetting FireKeys::fireKey(int n) const {
  FireKeySetting f;
  if (n < 1 || n > 3) return f;
  const auto& rec = ctx_.image.IdFireRecord;
  const std::size_t at = fireKeyAt(n);
  f.count = rec[at] + 1;
  f.interval = rec[at + 1] * 256 + rec[at + 2];
  f.continuous = continuous[static_cast<std::size_t>(n - 1)];
  return f;
}

void FireKeys::setFireContinuous(int n, bool on) {
  if (n < 1 || n > 3) return;
  continuous[static_cast<std::size_t>(n - 1)] = on;
  ctx_.changed(ViewPart::Fire);
}

}  // namespace quill
