#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engineer/engineer_fields.hpp"
#include "image/config_file.hpp"
#include "image/edit_context.hpp"

namespace quill {

/// What the engineer page needs of the editor besides its context.
struct EngineerHooks {
  /// One byte of the controller's XDATA memory; nothing when the read failed.
  std::function<std::optional<std::uint8_t>(std::uint16_t)> readXData;
  /// The identities and USB identifiers the editor finds and accepts a mouse under.
  std::function<AcceptedIdentities()> accepted;
  /// Closes the key picker (`HideAllMenu`).
  std::function<void()> closePicker;
};

/// How a write that would lock the editor out of the mouse is decided.
enum class LockoutCheck {
  Ask,     ///< the window asks the user, naming what will happen
  Refuse,  ///< refused with the reason (the command line without --force)
  Force    ///< written without asking (the command line with --force)
};

/// The result of one change on the engineer page.
struct FieldChange {
  enum class Outcome {
    Written,  ///< stored in the working copy and sent
    Nothing,  ///< nothing to write (incomplete text, the program filling the page)
    Refused,  ///< bad input or a lock-out not confirmed: nothing stored or sent
    Failed    ///< stored in the working copy, but the mouse did not take it
  };
  Outcome outcome = Outcome::Nothing;
  /// Why it was refused or failed, in one sentence for the user.
  std::string message;
  /// The text the field shows now, when it is not what was typed ("FF" for a clamped value).
  std::optional<std::string> shownText;
  /// Refused because the editor would no longer find or accept the mouse afterwards.
  bool lockout = false;
  bool written() const { return outcome == Outcome::Written; }
};

/// The engineer page: chip and sensor options, identifiers, USB text and controller memory.
/// Every field's value lives in the image's working copy; this controller reads it from there,
/// and every change is stored there and sent to the mouse at once, so a later write of a whole
/// section carries it too.
class Engineer {
 public:
  explicit Engineer(EditContext ctx, EngineerHooks hooks = {})
      : ctx_(std::move(ctx)), hooks_(std::move(hooks)) {}

  void setHooks(EngineerHooks hooks) { hooks_ = std::move(hooks); }

  /// The view state as the image holds it: the package option.
  void refreshFromImage();
  /// The identity bytes the mouse reported (`edt_VendorID_Rd`, `edt_ProductID_Rd`).
  void identityRead(int vendorId, int productId);
  /// A mouse button of the test group is held (true) or released.
  void testBox(int box, bool checked);
  /// `Img_Result`: shown after the restore-defaults button wrote the mouse.
  void showResult(bool shown);

  // --- reading the fields from the working copy ---------------------------------------------
  /// The field's value as the image holds it (the bit field, byte, 16-bit value or identity).
  std::uint32_t fieldValue(const EngineerField& f) const;
  /// The selector entry shown for the image's value; -1 when none.
  int choiceIndex(const EngineerField& f) const;
  /// The field as the page shows it: the entry's text, hex digits, decimal digits or the text.
  std::string fieldText(const EngineerField& f) const;

  // --- changes ----------------------------------------------------------------------------------
  /// A selector's entry was chosen: the bits of its byte are stored and the byte is written.
  FieldChange chooseOption(const EngineerField& f, int choice);
  /// A field's text changed (registers, LED Init, identifiers, USB text, identity bytes).
  FieldChange editText(const EngineerField& f, std::string_view text,
                       LockoutCheck lockout = LockoutCheck::Ask);
  /// The command line's change: an entry's text or a number for a selector, the field's own
  /// notation for the others. Checked whole before anything is written: values out of the
  /// field's range are refused, not clamped.
  FieldChange setField(const EngineerField& f, std::string_view value, LockoutCheck lockout);

  /// Whether the key rows 10-12 of the three profiles are shown (the "RGB LED" package).
  bool keyRows10To12Shown() const { return package == 1; }

  // --- XDATA tools ----------------------------------------------------------------------------
  /// `btn_XDataReadClick`: reads the byte at `xdataAddress` into `xdataValue`. A failed read
  /// keeps the value's text and says so.
  bool btn_XDataReadClick();
  /// `btn_XDataWriteClick`: writes `xdataValue` at `xdataAddress`.
  bool btn_XDataWriteClick();
  /// `btn_ChangeXDataClick`: the three writes of `kChangedXData`, in order.
  bool btn_ChangeXDataClick();

  int vendorIdRead = 0, productIdRead = 0;
  int package = 0;           ///< `cb_Package`
  bool resultShown = false;  ///< `Img_Result`
  /// `cb_CPITest`, `cb_CPIITest`, `cb_CPIDTest`, `cb_ProfileTest`.
  std::array<bool, 4> statusTest{};
  std::string xdataAddress{kInitialXDataAddress};  ///< `edt_XDataAddr`
  std::string xdataValue;                          ///< `edt_XDataValue`

 private:
  FieldChange writeRegister(const EngineerField& f, std::uint32_t value, bool clamped);
  FieldChange writeIdentifier(const EngineerField& f, std::uint16_t value, LockoutCheck lockout);
  FieldChange writeText(const EngineerField& f, std::string_view text);
  FieldChange writeIdentity(const EngineerField& f, std::uint32_t value, bool clamped,
                            LockoutCheck lockout);
  /// Whether the user lets a write go ahead that `risk` describes.
  bool allowLockout(const std::string& risk, LockoutCheck lockout, FieldChange& refusal);
  void closePicker() const {
    if (hooks_.closePicker) hooks_.closePicker();
  }

  EditContext ctx_;
  EngineerHooks hooks_;
};

}  // namespace quill
