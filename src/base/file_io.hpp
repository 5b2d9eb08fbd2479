#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quill {

/// Result of a file operation: ok, or a plain message saying what went wrong.
struct FileResult {
  bool ok = false;
  std::string error;
  /// The path names something other than a regular file (a folder, a device, a named pipe).
  bool notRegularFile = false;
  explicit operator bool() const { return ok; }
};

/// Reads a whole file. On failure `error` names the file and the reason.
FileResult readWholeFile(const std::string& path, std::vector<std::uint8_t>& out);

/// Reads at most `limit` bytes from the start of a regular file; a longer file is not read past
/// them. Anything else (a folder, a device such as /dev/zero, a named pipe, a socket) is refused
/// without reading from it and without waiting for a writer. A symbolic link counts as what it
/// points to. `out` is only changed on success.
FileResult readRegularFile(const std::string& path, std::size_t limit,
                           std::vector<std::uint8_t>& out);

/// Writes a whole file through a temporary file in the same folder and a rename, so a failure
/// never leaves half a file behind and an existing file is only replaced by a complete one.
/// A symbolic link is followed: its target is written (through a temporary file beside the
/// target) and the link stays a link.
FileResult writeWholeFile(const std::string& path, const std::vector<std::uint8_t>& data);

/// The file a write to `path` lands on: `path` itself, or where its chain of symbolic links ends
/// (a relative link counts from the link's folder). The target need not exist yet.
std::string resolveWriteTarget(const std::string& path);

}  // namespace quill
