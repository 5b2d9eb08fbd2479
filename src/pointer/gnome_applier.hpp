#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pointer/pointer.hpp"

namespace quill {

/// GNOME's mouse settings (`org.gnome.desktop.peripherals.mouse`) through the `gsettings` tool:
/// the pointer speed as `speed` (-1..1, sensitivity 10 is 0), enhance pointer precision as
/// `accel-profile` ('adaptive' or 'flat'), the double-click time as `double-click`. GNOME keeps
/// no wheel lines: those are kept in the store only. Only values that differ are set, and every
/// one set is read back, because the tool reports success even when nothing was saved.
class GnomePointerApplier : public PointerApplier {
 public:
  /// The applier when the `gsettings` tool and the schema are there; null otherwise.
  static std::unique_ptr<GnomePointerApplier> open();

  std::string name() const override { return "GNOME"; }
  DesktopPointer current() override;
  bool setMouseSpeed(int sensitivity) override;
  bool setMouse(int threshold1, int threshold2, int acceleration) override;
  bool setDoubleClickTime(int ms) override;
  bool setWheelScrollLines(int) override { return true; }
  std::string lastError() const override { return error_; }

  /// `speed` of a sensitivity, and back.
  static double speedOf(int sensitivity);
  static int sensitivityOf(double speed);

 private:
  GnomePointerApplier() = default;
  /// The key's value as the tool prints it; nothing when it failed.
  std::optional<std::string> get(const std::string& key);
  /// Sets the key unless it already holds `value`, then reads it back.
  bool set(const std::string& key, const std::string& value);

  std::string error_;
};

/// Runs a program found on PATH with `args`; its standard output, or nothing when it could not
/// run or did not exit with 0.
std::optional<std::string> runProgram(const std::vector<std::string>& args);

}  // namespace quill
