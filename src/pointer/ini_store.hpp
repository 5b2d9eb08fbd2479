#pragma once

#include <string>

#include "pointer/pointer.hpp"

namespace quill {

/// The pointer settings kept in an INI file: a `[Mouse]` and a `[Desktop]` section with the
/// values as decimal text. A missing file reads as empty sections; every write rewrites the file
/// whole through a temporary file, keeping lines it does not own. A file that cannot be read, or
/// is no text, does not open: nothing is read from it or written to it.
class IniPointerStore : public PointerStore {
 public:
  explicit IniPointerStore(std::string path) : path_(std::move(path)) {}

  /// `$XDG_CONFIG_HOME/quill4410/pointer.ini`, or under `$HOME/.config` when that is unset;
  /// empty when neither is set.
  static std::string defaultPath();

  std::optional<PointerValues> read(PointerKey key) override;
  bool write(PointerKey key,
             const std::vector<std::pair<std::string, std::string>>& values) override;
  std::string lastError() const override { return error_; }
  const std::string& path() const { return path_; }

 private:
  /// The file's lines; an empty list for a missing file; nothing when it does not open.
  std::optional<std::vector<std::string>> lines();

  std::string path_;
  std::string error_;
};

}  // namespace quill
