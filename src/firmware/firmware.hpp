#pragma once

#include <string>

#include "image/edit_context.hpp"

namespace quill {

/// Patch code: the Update page and the engineer page's checksum field.
class Firmware {
 public:
  explicit Firmware(EditContext ctx) : ctx_(std::move(ctx)) {}

  /// The stored checksum of the image's patch code, after a read.
  void refreshFromImage(StorageKind kind);

  /// `edt_PatCodeCk`: the stored patch checksum as four hex digits; empty before a read.
  std::string PatCodeCk;

 private:
  EditContext ctx_;
};

}  // namespace quill
