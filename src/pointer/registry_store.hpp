#pragma once

#include <string>

#include "pointer/pointer.hpp"

namespace quill {

/// The pointer settings where Windows keeps them: the current user's "Control Panel\Mouse" and
/// "Control Panel\Desktop" keys, values as decimal text (REG_SZ). Keys are opened, never created.
class RegistryPointerStore : public PointerStore {
 public:
  /// `root` is the key under HKEY_CURRENT_USER that holds "Mouse" and "Desktop"; tests point it
  /// at a key of their own.
  explicit RegistryPointerStore(std::string root = "Control Panel") : root_(std::move(root)) {}

  /// Every text value of the key; numbers kept as DWORD are given as decimal text too.
  std::optional<PointerValues> read(PointerKey key) override;
  /// When one value cannot be written, those written before it get their old values back.
  bool write(PointerKey key,
             const std::vector<std::pair<std::string, std::string>>& values) override;
  std::string lastError() const override { return error_; }

  /// "Control Panel\Mouse" and the like: the key's path under HKEY_CURRENT_USER.
  std::string keyPath(PointerKey key) const;

 private:
  std::string root_;
  std::string error_;
};

}  // namespace quill
