#pragma once

#include <optional>
#include <string>

#include "resources/layout_text.hpp"

namespace quill {

/// The product options of a build, from section [org] of the layout resource "org". They are
/// read once at start-up and only read after that. Field names are the keys of the section.
///
/// The initial values are those of the shipped resource (without a web address), so options that
/// a broken resource never reaches still behave like the product.
struct LayoutOptions {
  bool Web_Enable = false;  ///< the web button opens `Web`
  std::string Web;          ///< the address the web button opens
  int Web_X = 0;            ///< position of the five web buttons
  int Web_Y = 582;
  int Rev_Manu_ID = 0;        ///< second accepted manufacturer identity byte
  int Rev_Pro_ID = 0;         ///< second accepted product identity byte
  std::string Path;           ///< folder of the PC macro library; empty: the program's folder
  bool TR_Enable = true;      ///< captions scroll while the pointer is on a button
  bool BE_Enable = false;     ///< the button-effect row and its writes
  bool GD_Enable = false;     ///< the gun display of Game Mode
  bool DPILED_Status = true;  ///< sliders mark only the chosen segment (else fill up to it)
  int Gun6_Num = 2;           ///< slot count of fire preset 6, 1 ... 2
  int Gun7_Num = 3;           ///< slot count of fire preset 7, 1 ... 3
  int Num_Order = 1;          ///< 1: the MCU LED step labels count down from left to right
};

inline constexpr const char* kLayoutOptionsResource = "org";
inline constexpr const char* kLayoutOptionsSection = "org";

/// The options and, when reading stopped early, why. Options read before the failing key keep
/// the values read; the others keep their initial values.
struct LayoutOptionsRead {
  LayoutOptions options;
  std::optional<LayoutError> error;
  bool ok() const { return !error.has_value(); }
};

/// Reads section [org] key by key in this order: Web_Enable, Web, Web_X, Web_Y, Rev_Manu_ID,
/// Rev_Pro_ID, Path, TR_Enable, BE_Enable, GD_Enable, DPILED_Status, Gun6_Num, Gun7_Num,
/// Num_Order. Every key must be present; all but Web and Path must be decimal integers. A flag
/// is true exactly when its value is 1. Gun6_Num is held to 1 ... 2, Gun7_Num to 1 ... 3 and
/// Num_Order to 0 ... 1 as each is read. The first missing or non-numeric key stops reading.
[[nodiscard]] LayoutOptionsRead ReadLayoutOptions(const LayoutText& text);

/// The same from the built-in resource "org".
[[nodiscard]] LayoutOptionsRead ReadLayoutOptions();

}  // namespace quill
