/*
 * Builds and drives the key picker's view state: thirteen panels with their rows, row slots,
 * sizes, highlights, and which panel opens beside which row as the pointer moves. The constructor
 * fills each panel from the picker item table and fixed headings, numbers the rows in order, sets
 * widths and applies a default layout. applyLayout later resizes panels and moves four
 * `Pnl_Special` rows, so whether a row shows depends on both its slot and its panel's height.
 * Pointer events enter through rowMouseEnter and rowMouseLeave, which pick the handler by row kind
 * and panel; headings open a first-level panel beside `Pnl_Main` or a second-level one beside
 * `Pnl_Special`, closing the others at that level first.
 */
#include "buttons/key_picker.hpp"

#include <utility>

#include "buttons/key_codes.hpp"

namespace quill {

namespace {

// Indexed by the enumerator's value in the constructor, so this order must match `PickerPanel`
// exactly.
constexpr const char* kPanelNames[kPickerPanelCount] = {
    "Pnl_Main",    "Pnl_MseKey", "Pnl_Special", "Pnl_Media",    "Pnl_WWW", "Pnl_MyPC", "Pnl_CPIKey",
    "Pnl_FireKey", "Pnl_ACPI",   "Pnl_Profile", "Pnl_AdjustXY", "LB_Name", "LB_Script"};

// Panels opened from `Pnl_Main` headings; closeSubPanels closes these and then the second level.
constexpr PickerPanel kFirstLevel[] = {
    PickerPanel::MseKey, PickerPanel::Special,   PickerPanel::Media,     PickerPanel::WWW,
    PickerPanel::MyPC,   PickerPanel::MacroList, PickerPanel::ScriptList};
// Panels opened from `Pnl_Special` headings.
constexpr PickerPanel kSecondLevel[] = {PickerPanel::CPIKey, PickerPanel::FireKey,
                                        PickerPanel::ACPI, PickerPanel::Profile,
                                        PickerPanel::AdjustXY};

PickerRow heading(const char* name, int number, const char* key) {
  PickerRow r;
  r.name = name;
  r.kind = RowKind::Heading;
  r.heading = number;
  r.textKey = key;
  return r;
}

PickerRow special(const char* name, RowKind kind, const char* key) {
  PickerRow r;
  r.name = name;
  r.kind = kind;
  r.textKey = key;
  return r;
}

// Dereferences the lookup without a check, so the number must be in the item table.
PickerRow itemRow(int number) {
  const PickerItem* it = findPickerItem(number);
  PickerRow r;
  r.name = it->row;
  r.kind = RowKind::Item;
  r.item = number;
  r.textKey = it->nameKey;
  return r;
}

// Inclusive range over consecutive item numbers, e.g. Left..Forward gives the five rows 900 to
// 904.
std::vector<PickerRow> itemRows(int first, int last) {
  std::vector<PickerRow> rows;
  for (int n = first; n <= last; ++n) rows.push_back(itemRow(n));
  return rows;
}

void numberRows(std::vector<PickerRow>& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i].position = static_cast<int>(i);
}

}  // namespace

// The row's bottom must fit inside the height less a two-pixel border: with height 170, slot 6
// ends at 168 and shows, slot 7 ends at 192 and is clipped; with 194 slot 7 fits exactly.
bool PickerPanelView::rowVisible(const PickerRow& row) const {
  return visible && row.shown && (row.position + 1) * KeyPicker::kRowHeight <= rect.height - 2;
}

Rect PickerPanelView::rowRect(const PickerRow& row) const {
  return {rect.left, rect.top + row.position * KeyPicker::kRowHeight, rect.width,
          KeyPicker::kRowHeight};
}

KeyPicker::KeyPicker() {
  for (int i = 0; i < kPickerPanelCount; ++i) {
    panels_[i].id = static_cast<PickerPanel>(i);
    panels_[i].name = kPanelNames[i];
  }
  auto& main = panel(PickerPanel::Main).rows;
  main = {heading("Key_Standard", 1, "Str201"),
          heading("Key_Special", 2, "Str202"),
          heading("Key_Media", 3, "Str203"),
          heading("Key_WWW", 4, "Str204"),
          heading("Key_MyPC", 5, "Str207"),
          special("Key_Assembly", RowKind::Assembly, "Str205"),
          heading("Key_Macro", 6, "Str206"),
          special("Key_FireMacro", RowKind::FireMacro, "Str208"),
          heading("Key_TLFireMacro", 13, "Str208")};
  // numberRows puts the last row in slot 8; the next line moves it back to slot 7.
  numberRows(main);
  main.back().position = 7;  // shares its slot with Key_FireMacro; one of them shows

  panel(PickerPanel::MseKey).rows = itemRows(item::Left, item::Forward);
  auto& sp = panel(PickerPanel::Special).rows;
  sp = {heading("Key_CPIKey", 7, "Str220"),
        heading("Key_Fire", 8, "Str230"),
        heading("Key_ACPIKey", 9, "Str240"),
        heading("Key_ProfileKey", 10, "Str250"),
        itemRow(item::Aim),
        itemRow(item::LedMode),
        itemRow(item::LedSwitch),
        itemRow(item::ReportRate),
        itemRow(item::KeyOff),
        itemRow(item::FireMacroKey),
        itemRow(item::FireMacroOff),
        heading("Key_AdjustXY", 12, "Str267"),
        itemRow(item::ButtonEffect)};
  panel(PickerPanel::Media).rows = itemRows(item::PlayPause, item::Mute);
  panel(PickerPanel::WWW).rows = itemRows(item::WwwHome, item::WwwFavorites);
  panel(PickerPanel::MyPC).rows = itemRows(item::Computer, item::Desktop);
  panel(PickerPanel::CPIKey).rows = itemRows(item::CpiLoop, item::CpiDown);
  panel(PickerPanel::FireKey).rows = itemRows(item::Fire1, item::Fire3);
  panel(PickerPanel::ACPI).rows = itemRows(item::PowerDown, item::WakeUp);
  panel(PickerPanel::Profile).rows = itemRows(item::Profile1, item::ProfileLoop);
  panel(PickerPanel::AdjustXY).rows = itemRows(item::AdjustXYFn, item::AdjustXYSwitch);
  // Starts at 1 so that Main's adjusted last slot is not renumbered.
  for (int i = 1; i < kPickerPanelCount; ++i) numberRows(panels_[i].rows);
  setWidths(190, 166, 154);
  applyLayout(PickerLayout{});
}

// No heading uses 11, so it falls through to `Main` like any unknown number.
PickerPanel KeyPicker::headingPanel(int h) {
  switch (h) {
    case 1:
      return PickerPanel::MseKey;
    case 2:
      return PickerPanel::Special;
    case 3:
      return PickerPanel::Media;
    case 4:
      return PickerPanel::WWW;
    case 5:
      return PickerPanel::MyPC;
    case 6:
      return PickerPanel::MacroList;
    case 7:
      return PickerPanel::CPIKey;
    case 8:
      return PickerPanel::FireKey;
    case 9:
      return PickerPanel::ACPI;
    case 10:
      return PickerPanel::Profile;
    case 12:
      return PickerPanel::AdjustXY;
    case 13:
      return PickerPanel::ScriptList;
    default:
      return PickerPanel::Main;
  }
}

void KeyPicker::setWidths(int main, int special, int other) {
  for (PickerPanelView& p : panels_) p.rect.width = other;
  panel(PickerPanel::Main).rect.width = main;
  panel(PickerPanel::Special).rect.width = special;
}

// The lists size by their entries, the panels by their rows, each with two border pixels: five
// mouse rows give 5 * 24 + 2 = 122.
int KeyPicker::panelHeight(PickerPanel p) const {
  const PickerPanelView& v = panel(p);
  if (p == PickerPanel::MacroList || p == PickerPanel::ScriptList)
    return static_cast<int>(v.items.size()) * listItemHeight + 2;
  return static_cast<int>(v.rows.size()) * kRowHeight + 2;
}

void KeyPicker::applyLayout(const PickerLayout& l) {
  layout_ = l;
  const bool gun = l.gameMode && l.gunDisplay;
  // Every height is first set from the content count; Main, Special and Profile are then
  // overridden below.
  for (PickerPanelView& p : panels_) p.rect.height = panelHeight(p.id);
  panel(PickerPanel::Main).rect.height = l.engineer || gun ? 194 : 170;

  // Without the gun display the button-effect row takes the tenth slot, pushing the fire-macro
  // rows below the panel's edge.
  const bool effectUp = !l.engineer && !gun && l.buttonEffect;
  // Slots 0 to 8 hold four headings and five items. At height 218 (no gun display, no button
  // effect) slots up to 8 fit, since 9 * 24 = 216; at 242 slot 9 fits too, so the button-effect
  // row shows there and the fire-macro rows at 10 and 11 are clipped.
  for (PickerRow& r : panel(PickerPanel::Special).rows) {
    if (r.item == item::ButtonEffect) r.position = effectUp ? 9 : 12;
    if (r.item == item::FireMacroKey) r.position = effectUp ? 10 : 9;
    if (r.item == item::FireMacroOff) r.position = effectUp ? 11 : 10;
    if (r.heading == 12) r.position = effectUp ? 12 : 11;
  }
  // At 314 all thirteen slots fit (13 * 24 = 312); at 290 slots up to 11 fit, leaving the
  // button-effect row at 12 clipped.
  int special;
  if (l.engineer)
    special = 314;
  else if (gun)
    special = l.buttonEffect ? 314 : 290;
  else
    special = l.buttonEffect ? 242 : 218;
  panel(PickerPanel::Special).rect.height = special;

  // Height 98 fits all four profile rows, 50 fits two, and 0 keeps the panel from opening at all
  // (see showBeside).
  int profile = 98;
  if (!l.engineer && !l.gameButton)
    profile = 0;
  else if (!l.engineer && !l.thirdButton)
    profile = 50;
  panel(PickerPanel::Profile).rect.height = profile;
}

// Returns the first match in panel order, then row order; `in` is written only when a row is
// found.
const PickerRow* KeyPicker::findRow(std::string_view name, PickerPanel* in) const {
  for (const PickerPanelView& p : panels_)
    for (const PickerRow& r : p.rows)
      if (r.name == name) {
        if (in) *in = p.id;
        return &r;
      }
  return nullptr;
}

PickerRow* KeyPicker::rowByName(std::string_view name, PickerPanel* in) {
  // The const lookup is reused; casting away const is sound here because this overload is reached
  // only through a non-const object.
  return const_cast<PickerRow*>(std::as_const(*this).findRow(name, in));
}

// Headings live in `Pnl_Main` and `Pnl_Special`; the panel that holds the heading is reported
// through `in`.
PickerRow* KeyPicker::headingRow(int h, PickerPanel* in) {
  for (PickerPanelView& p : panels_)
    for (PickerRow& r : p.rows)
      if (r.kind == RowKind::Heading && r.heading == h) {
        if (in) *in = p.id;
        return &r;
      }
  return nullptr;
}

void KeyPicker::closeAll() {
  for (PickerPanelView& p : panels_) {
    p.visible = false;
    for (PickerRow& r : p.rows) r.hovered = false;
  }
}

void KeyPicker::closeSubPanels() {
  for (PickerPanel p : kFirstLevel) panel(p).visible = false;
  closeSecondLevel();
}

void KeyPicker::closeSecondLevel() {
  for (PickerPanel p : kSecondLevel) panel(p).visible = false;
}

// Closing everything first drops sub-panels and highlights left from an earlier opening; the
// source picks which of the two rows sharing slot 7 shows.
void KeyPicker::openMain(bool engineerSource, int left, int top) {
  closeAll();
  PickerPanelView& m = panel(PickerPanel::Main);
  for (PickerRow& r : m.rows) {
    if (r.name == "Key_FireMacro") r.shown = !engineerSource;
    if (r.name == "Key_TLFireMacro") r.shown = engineerSource;
  }
  m.rect.left = left;
  m.rect.top = top;
  m.visible = true;
}

// Lists are resized from their current entries on each opening, since the entries can change
// between openings.
void KeyPicker::showBeside(PickerPanel sub, PickerPanel parent, const PickerRow& row) {
  PickerPanelView& s = panel(sub);
  const PickerPanelView& p = panel(parent);
  if (sub == PickerPanel::MacroList || sub == PickerPanel::ScriptList)
    s.rect.height = panelHeight(sub);
  if (s.rect.height <= 0) return;  // a panel the layout gives no rows stays closed
  const Rect r = p.rowRect(row);
  // Placed two pixels right of the row; if that overflows the window, it flips to two pixels left
  // of the parent panel.
  s.rect.left = r.right() + 2;
  if (s.rect.left + s.rect.width > windowWidth) s.rect.left = p.rect.left - s.rect.width - 2;
  s.rect.top = r.top;
  // If it would pass the window's bottom, its bottom is aligned with the row's bottom: a row at
  // 600 to 624 with a 98-pixel panel gives top 526.
  if (s.rect.top + s.rect.height > windowHeight) s.rect.top = r.bottom() - s.rect.height;
  s.visible = true;
}

void KeyPicker::setHover(std::string_view name, bool on) {
  if (PickerRow* r = rowByName(name)) r->hovered = on;
}

void KeyPicker::KeyByTagMouseEnter(int h) {
  PickerPanel in = PickerPanel::Main;
  PickerRow* row = headingRow(h, &in);
  // Ignores a heading whose panel is closed, so events from a hidden panel open nothing.
  if (!row || !panel(in).visible) return;
  row->hovered = true;
  const PickerPanel sub = headingPanel(h);
  if (in == PickerPanel::Main) {
    closeSubPanels();
    // An empty macro or script list is not shown, though the other sub-panels have already been
    // closed.
    if ((sub == PickerPanel::MacroList || sub == PickerPanel::ScriptList) &&
        panel(sub).items.empty())
      return;
    showBeside(sub, PickerPanel::Main, *row);
  } else {
    closeSecondLevel();
    showBeside(sub, PickerPanel::Special, *row);
  }
}

void KeyPicker::KeyByTagMouseLeave(int h) {
  if (PickerRow* row = headingRow(h, nullptr)) row->hovered = false;
}

void KeyPicker::KeyStatusMouseEnter(std::string_view row) {
  setHover(row, true);
}

void KeyPicker::KeyStatus_AMouseEnter(std::string_view row) {
  setHover(row, true);
  closeSubPanels();
}

void KeyPicker::KeyStatus_BMouseEnter(std::string_view row) {
  setHover(row, true);
  closeSecondLevel();
}

void KeyPicker::KeyStatusMouseLeave(std::string_view row) {
  setHover(row, false);
}

// Assembly and Fire Macro rows close every sub-panel, item rows of `Pnl_Special` close only the
// second level, and other item rows only take the highlight.
void KeyPicker::rowMouseEnter(std::string_view name) {
  PickerPanel in = PickerPanel::Main;
  const PickerRow* r = findRow(name, &in);
  if (!r) return;
  if (r->kind == RowKind::Heading)
    KeyByTagMouseEnter(r->heading);
  else if (r->kind == RowKind::Assembly || r->kind == RowKind::FireMacro)
    KeyStatus_AMouseEnter(name);
  else if (in == PickerPanel::Special)
    KeyStatus_BMouseEnter(name);
  else
    KeyStatusMouseEnter(name);
}

// Leaving never closes a panel; only the highlight is cleared.
void KeyPicker::rowMouseLeave(std::string_view name) {
  const PickerRow* r = findRow(name);
  if (!r) return;
  if (r->kind == RowKind::Heading)
    KeyByTagMouseLeave(r->heading);
  else
    KeyStatusMouseLeave(name);
}

}  // namespace quill
