#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

/// A rectangle in window pixels.
struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int right() const { return left + width; }
  int bottom() const { return top + height; }
};

/// The panels of the key picker and its two lists.
enum class PickerPanel {
  Main,        ///< `Pnl_Main`
  MseKey,      ///< `Pnl_MseKey`
  Special,     ///< `Pnl_Special`
  Media,       ///< `Pnl_Media`
  WWW,         ///< `Pnl_WWW`
  MyPC,        ///< `Pnl_MyPC`
  CPIKey,      ///< `Pnl_CPIKey`
  FireKey,     ///< `Pnl_FireKey`
  ACPI,        ///< `Pnl_ACPI`
  Profile,     ///< `Pnl_Profile`
  AdjustXY,    ///< `Pnl_AdjustXY`
  MacroList,   ///< `LB_Name`, the device macros
  ScriptList,  ///< `LB_Script`, the fire macros of the engineer page
};
inline constexpr int kPickerPanelCount = 13;

/// What a row of a panel does.
enum class RowKind {
  Heading,    ///< opens a sub-panel or list while the pointer is on it
  Item,       ///< assigns its item's function when clicked
  Assembly,   ///< `Key_Assembly`: opens the assembly-key dialog
  FireMacro,  ///< `Key_FireMacro`: opens the fire-macro page
};

struct PickerRow {
  std::string name;  ///< control name, "Key_Standard", "Key_Left"
  RowKind kind = RowKind::Item;
  int heading = 0;       ///< heading number 1..13 for headings
  int item = 0;          ///< picker item number for item rows
  std::string textKey;   ///< language key of its text ("Str201")
  int position = 0;      ///< row slot in its panel, from the top
  bool shown = true;     ///< false for the Fire Macro row the current source does not use
  bool hovered = false;  ///< drawn opaque in the layout's selection colours
};

struct PickerPanelView {
  PickerPanel id = PickerPanel::Main;
  std::string name;  ///< "Pnl_Main", "LB_Name"
  bool visible = false;
  Rect rect;  ///< left and top in the window; the height clips the rows below it
  std::vector<PickerRow> rows;
  std::vector<std::string> items;  ///< entries of the two lists
  /// Whether the row lies inside the panel's height and is used by the current source.
  bool rowVisible(const PickerRow& row) const;
  /// The row's rectangle inside the window.
  Rect rowRect(const PickerRow& row) const;
};

/// Which panel layout the picker uses: the user page with the shown profile, or the engineer
/// page where every row shows.
struct PickerLayout {
  bool gameMode = false;      ///< Game Mode is the shown profile
  bool gunDisplay = false;    ///< the `GD_Enable` option
  bool buttonEffect = false;  ///< the `BE_Enable` option
  bool gameButton = true;     ///< the layout shows the Game Mode button (`Btn_B2`)
  bool thirdButton = true;    ///< the layout shows the Third Mode button (`Btn_B3`)
  bool engineer = false;      ///< set by the Engineer page button
};

/// The key picker as view state: panels, rows, positions, heights and hover. It knows where
/// things go and what opens what; what a click assigns is the button map's.
class KeyPicker {
 public:
  static constexpr int kRowHeight = 24;

  KeyPicker();

  const std::array<PickerPanelView, kPickerPanelCount>& panels() const { return panels_; }
  const PickerPanelView& panel(PickerPanel p) const { return panels_[static_cast<int>(p)]; }
  PickerPanelView& panel(PickerPanel p) { return panels_[static_cast<int>(p)]; }
  /// The row with that control name in any panel; null when none.
  const PickerRow* findRow(std::string_view name, PickerPanel* in = nullptr) const;
  /// Panel that a heading opens; `Main` for a number that is no heading.
  static PickerPanel headingPanel(int heading);

  // --- geometry ---------------------------------------------------------------------------------
  int windowWidth = 1030;
  int windowHeight = 662;
  int listItemHeight = 20;  ///< the layout's macro name height
  /// Panel widths of the layout: `M_L_W`, `SP_L_W` and `O_L_W` (lists use the last).
  void setWidths(int main, int special, int other);
  /// Heights and row slots for the shown profile and options, or for the engineer page.
  void applyLayout(const PickerLayout& layout);
  const PickerLayout& layout() const { return layout_; }

  // --- opening and closing ----------------------------------------------------------------------
  bool isOpen() const { return panel(PickerPanel::Main).visible; }
  /// Closes every panel and list and clears the highlights.
  void closeAll();
  /// Opens `Pnl_Main` at (left, top) with the Fire Macro row of the source.
  void openMain(bool engineerSource, int left, int top);
  /// Closes every panel but `Pnl_Main`.
  void closeSubPanels();
  /// Closes the panels opened from `Pnl_Special`.
  void closeSecondLevel();

  // --- pointer ----------------------------------------------------------------------------------
  /// `KeyByTagMouseEnter`: highlights the heading and opens what it opens beside its row.
  void KeyByTagMouseEnter(int heading);
  /// `KeyByTagMouseLeave`: the heading returns to normal; what it opened stays.
  void KeyByTagMouseLeave(int heading);
  /// Highlight of an item row (`KeyStatusMouseEnter`).
  void KeyStatusMouseEnter(std::string_view row);
  /// The User-defined and Fire Macro rows: highlight and close every sub-panel.
  void KeyStatus_AMouseEnter(std::string_view row);
  /// Item rows of `Pnl_Special`: highlight and close the second-level panels.
  void KeyStatus_BMouseEnter(std::string_view row);
  void KeyStatusMouseLeave(std::string_view row);
  /// Runs the enter or leave handler that the row uses.
  void rowMouseEnter(std::string_view row);
  void rowMouseLeave(std::string_view row);

 private:
  PickerRow* rowByName(std::string_view name, PickerPanel* in = nullptr);
  PickerRow* headingRow(int heading, PickerPanel* in);
  void setHover(std::string_view row, bool on);
  void showBeside(PickerPanel sub, PickerPanel parent, const PickerRow& row);
  int panelHeight(PickerPanel p) const;

  std::array<PickerPanelView, kPickerPanelCount> panels_;
  PickerLayout layout_;
};

}  // namespace quill
