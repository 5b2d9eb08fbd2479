#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quill {

/// Result of a file operation: ok, or a plain message saying what went wrong.
struct FileResult {
  bool ok = false;
  std::string error;
  explicit operator bool() const { return ok; }
};

/// Reads a whole file. On failure `error` names the file and the reason.
FileResult readWholeFile(const std::string& path, std::vector<std::uint8_t>& out);

/// Writes a whole file through a temporary file in the same folder and a rename, so a failure
/// never leaves half a file behind and an existing file is only replaced by a complete one.
FileResult writeWholeFile(const std::string& path, const std::vector<std::uint8_t>& data);

}  // namespace quill
