#pragma once

namespace quill {

/// What one block read or write with the mouse reports: whether its command was accepted, and
/// how many of its data reports were refused. Each exchange returns its own.
struct BlockResult {
  bool sent = false;
  int refused = 0;
  bool complete() const { return sent && refused == 0; }
};

}  // namespace quill
