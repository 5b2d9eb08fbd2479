#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "resources/layout_text.hpp"

namespace quill {

/// A colour of a layout resource, three keys 0 ... 255.
struct LayoutColour {
  int r = 0;
  int g = 0;
  int b = 0;
  /// R + 256 x G + 65536 x B; a component outside 0 ... 255 counts as the nearest bound.
  std::uint32_t value() const;
  friend bool operator==(const LayoutColour&, const LayoutColour&) = default;
};

/// How an entry of a per-language layout is written: the keys it consists of, in reading order.
enum class LayoutEntryKind : std::uint8_t {
  FontSize,  ///< one key, the entry name itself ("Size_A"): a font size in points
  Value,     ///< one key, the entry name itself ("M_L_W", "DPI_Orientation")
  Colour,    ///< name_R, name_G, name_B
  Button,    ///< name_Enable, then name_X, name_Y only when Enable is 1
  Point,     ///< name_X, name_Y
  Slider,    ///< name_X, name_Y, name_D: a row of segments D pixels apart
  Bounds,    ///< name_X, name_Y, name_H, name_W
  Rows,      ///< name_X, name_Y, name_H: three choices one under the other, H apart
  Field,     ///< name_X, name_Y, name_W
};

/// The families of a layout resource, by the letter of their Size_ key.
enum class LayoutFamily : char {
  A = 'A',  ///< window buttons
  B = 'B',  ///< page, command and language buttons
  C = 'C',  ///< page 1
  G = 'G',  ///< key picker
  D = 'D',  ///< Advanced page
  E = 'E',  ///< Breathing Light page
  F = 'F',  ///< Macro page
  I = 'I',  ///< Update page
  J = 'J',  ///< fire macro page
  K = 'K',  ///< key-combination dialog
  L = 'L',  ///< macro-name, key and delay dialogs
};

/// One entry of the per-language layout: its name (the stem of its keys), how it is written, its
/// family and the control it lays out first ("Btn_A2" lays out the skinned button "Confirm1",
/// "Key2" the page-1 label "Key4", "P1" the picture "Img_P1"). For skinned buttons the control
/// is the name without "Img_"/"Btn_" and copy suffix; the window adds them.
struct LayoutEntrySpec {
  std::string name;
  LayoutEntryKind kind;
  LayoutFamily family;
  std::string control;
};

/// Every entry of a per-language layout in the order the resource is read and applied:
/// families A, B, C, G, D, E, F, I, J, then K and L (read by the dialogs themselves).
std::span<const LayoutEntrySpec> layoutEntrySpecs();

/// The keys an entry consists of, in reading order (a Button lists Enable, X and Y).
std::vector<std::string> layoutEntryKeys(const LayoutEntrySpec& spec);

/// Every key of a per-language layout, in order (families A ... J, K, L).
std::vector<std::string> layoutKeyList();

/// The page-1 label that layout entry Key<k> places (k = 1 ... 12); 0 for any other k.
int keyLabelForEntry(int k);

/// One entry as read. Only the fields of its kind are meaningful.
struct LayoutEntry {
  const LayoutEntrySpec* spec = nullptr;
  bool enabled = true;  ///< Button: Enable was 1 (x and y are read only then)
  int x = 0;
  int y = 0;
  int w = 0;      ///< Bounds, Field
  int h = 0;      ///< Bounds; Rows: the step between choices
  int d = 0;      ///< Slider: the gap between segments
  int value = 0;  ///< FontSize, Value
  LayoutColour colour;

  const std::string& name() const { return spec->name; }
};

/// Values of the layout that other parts of the editor read (the window applies the rest).
struct LayoutStoredValues {
  bool Btn_B2_Enable = true;         ///< Game Mode button shown (picker profile panel)
  bool Btn_B3_Enable = true;         ///< Third Mode button shown (picker profile panel)
  bool ComboKey8_Enable = false;     ///< gun-key switch of page 1 may be shown
  LayoutColour Color_D_Selected;     ///< label colour of a CPI level in use
  LayoutColour Color_D_notSelected;  ///< label colour of a CPI level not in use
  int DPI_Orientation = 1;           ///< 0: CPI segments stack upwards, 1: run to the right
  LayoutColour Color_F;              ///< macro page font colour (recording and insert states)
  LayoutColour Color_F_LBack;        ///< background of the macro lists (list drawing)
  LayoutColour Color_F_Font;         ///< normal font colour of the macro pages' text buttons
  LayoutColour Color_F_Back;         ///< normal background of the macro pages' text buttons
  int MacroNameHeight = 20;   ///< item height of the five macro lists, row height of their handlers
  int Size_G = 10;            ///< font size of the picker entries, headings and the two lists
  LayoutColour Color_G;       ///< picker entry font colour (restored on pointer-leave)
  LayoutColour Color_G_Back;  ///< picker panel and list background (list drawing)
  LayoutColour Color_G_Border;  ///< border of the picker panels and the two lists
  LayoutColour Color_G_SF;      ///< font colour of the picker entry under the pointer
  LayoutColour Color_G_SP;      ///< background of the picker entry under the pointer
};

/// A per-language layout as read: its entries in reading order, the stored values, and when
/// reading stopped early, why. Entries hold exactly what was read before the failing key, so
/// applying them and then reporting the error leaves what came before it applied.
struct LanguageLayout {
  int language = 0;
  std::vector<LayoutEntry> entries;
  LayoutStoredValues stored;
  std::optional<LayoutError> error;

  bool ok() const { return !error.has_value(); }
  /// The entry with that name (compared exactly), when it was read.
  const LayoutEntry* find(std::string_view name) const;
};

/// Resource and section name of language n's layout: "org1" ... "org3".
std::string languageLayoutName(int language);

/// Reads families A, B, C, G, D, E, F, I and J of section [org<language>], key by key in order.
/// Stops at the first key that is read and missing or not a decimal integer.
LanguageLayout ReadLanguageLayout(const LayoutText& text, int language);
/// The same from the built-in resource "org<language>".
LanguageLayout ReadLanguageLayout(int language);

/// Reads one dialog family (K or L) of section [org<language>], for the dialogs that read it
/// when they open. `family` must be K or L; any other family reads nothing.
LanguageLayout ReadDialogLayout(const LayoutText& text, int language, LayoutFamily family);
LanguageLayout ReadDialogLayout(int language, LayoutFamily family);

}  // namespace quill
