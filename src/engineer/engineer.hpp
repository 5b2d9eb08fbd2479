#pragma once

#include <array>

#include "image/edit_context.hpp"

namespace quill {

/// The engineer page: chip and sensor options, identifiers, USB text and controller memory.
class Engineer {
 public:
  explicit Engineer(EditContext ctx) : ctx_(std::move(ctx)) {}

  /// The view state as the image holds it: the package option.
  void refreshFromImage();
  /// The identity bytes the mouse reported (`edt_VendorID_Rd`, `edt_ProductID_Rd`).
  void identityRead(int vendorId, int productId);
  /// A mouse button of the test group is held (true) or released.
  void testBox(int box, bool checked);
  /// `Img_Result`: shown after the restore-defaults button wrote the mouse.
  void showResult(bool shown);

  int vendorIdRead = 0, productIdRead = 0;
  int package = 0;           ///< `cb_Package`
  bool resultShown = false;  ///< `Img_Result`
  /// `cb_CPITest`, `cb_CPIITest`, `cb_CPIDTest`, `cb_ProfileTest`.
  std::array<bool, 4> statusTest{};

 private:
  EditContext ctx_;
};

}  // namespace quill
