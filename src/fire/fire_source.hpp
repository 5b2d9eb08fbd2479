#pragma once

namespace quill {

/// One fire key's settings as the key codes and names use them.
struct FireKeySetting {
  int count = 2;
  int interval = 16;
  bool continuous = false;
  friend bool operator==(const FireKeySetting&, const FireKeySetting&) = default;
};

/// What the button map reads of the fire keys (and the one thing naming a code sets).
struct FireKeySource {
  virtual ~FireKeySource() = default;
  /// Fire key n (1..3) as its settings stand.
  virtual FireKeySetting fireKey(int n) const = 0;
  /// Naming a fire-key code sets that key's continuous box (`cb_Fire1Continue` ...).
  virtual void setFireContinuous(int n, bool on) = 0;
};

}  // namespace quill
