#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quill {

/// A device macro as the macro picker (`LB_Name`) lists it.
struct MacroListEntry {
  std::string name;
  std::uint16_t address = 0;  ///< device address of the first byte of its byte code
};

/// A fire macro of the engineer page's script list (`LB_Script`).
struct ScriptEntry {
  std::string name;
  std::string code;  ///< eight hex digits
};

/// What the button map reads of the macros.
struct MacroSource {
  virtual ~MacroSource() = default;
  /// The macro picker's entries in list order.
  virtual std::vector<MacroListEntry> deviceMacros() const = 0;
  /// The ten custom gun codes when "Fire Macro.bin" was present at start-up; nothing when the
  /// custom list is not in use.
  virtual std::optional<std::array<std::string, 10>> customGunCodes() const = 0;
  /// The engineer page's fire-macro list.
  virtual std::vector<ScriptEntry> fireScripts() const = 0;
};

}  // namespace quill
