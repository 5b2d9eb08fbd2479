/*
 * Reads the per-language layout resources "org1" … "org3" against one fixed, ordered table of
 * entries built once by buildSpecs. For each entry of a picked family, readEntry pulls that
 * entry's keys through a LayoutKeyReader in table order. The first failure ends the whole read, so
 * table order decides which entries survive a bad key. Each fully read entry goes into
 * LanguageLayout::entries and, when store knows its name, into LanguageLayout::stored.
 * layoutEntryKeys lists the same keys without reading them and must stay in step with readEntry.
 */
#include "resources/layout_language.hpp"

#include <algorithm>

namespace quill {

namespace {

using K = LayoutEntryKind;
using F = LayoutFamily;

std::vector<LayoutEntrySpec> buildSpecs() {
  std::vector<LayoutEntrySpec> s;
  // add appends in call order, and that order is the order in which keys are read and applied. An
  // entry added without a control keeps an empty control name.
  auto add = [&](std::string name, K kind, F family, std::string control = {}) {
    s.push_back(LayoutEntrySpec{std::move(name), kind, family, std::move(control)});
  };
  auto n = [](int i) { return std::to_string(i); };

  // A: window buttons.
  add("Size_A", K::FontSize, F::A, "Btn_Confirm");
  add("Color_A", K::Colour, F::A, "Btn_Confirm");
  add("Btn_A2", K::Button, F::A, "Confirm1");
  add("Btn_A3", K::Button, F::A, "Confirm2");
  add("Btn_A5", K::Button, F::A, "Confirm3");
  add("Btn_A4", K::Button, F::A, "Exit");
  add("Btn_A6", K::Button, F::A, "Mini");

  // B: page, command and language buttons.
  add("Size_B", K::FontSize, F::B, "Btn_Main");
  add("Color_B", K::Colour, F::B, "Btn_Main");
  add("Btn_Space_F", K::Value, F::B);
  add("Btn_Space_B", K::Value, F::B);
  add("Btn_B1", K::Button, F::B, "Main");
  add("Btn_B2", K::Button, F::B, "Switch");
  add("Btn_B3", K::Button, F::B, "Fixed");
  add("Btn_B4", K::Button, F::B, "Adv");
  add("Btn_B5", K::Button, F::B, "Breath");
  add("Btn_B11", K::Button, F::B, "Macro");
  add("Btn_B12", K::Button, F::B, "Update");
  add("Btn_B6", K::Button, F::B, "Save");
  add("Btn_B7", K::Button, F::B, "Load");
  add("Btn_B8", K::Button, F::B, "Lang1");
  add("Btn_B9", K::Button, F::B, "Lang2");
  add("Btn_B10", K::Button, F::B, "Lang3");

  // C: page 1.
  add("Size_C", K::FontSize, F::C, "Key1");
  add("Color_C", K::Colour, F::C, "Key1");
  add("P1", K::Point, F::C, "Img_P1");
  // Entry Key<k> places the label Key<keyLabelForEntry(k)>. Key2 gets control Key4, Key4 gets
  // Key2, and Key10 keeps Key10.
  for (int k = 1; k <= 12; ++k) add("Key" + n(k), K::Button, F::C, "Key" + n(keyLabelForEntry(k)));
  for (int c = 1; c <= 8; ++c) add("ComboKey" + n(c), K::Button, F::C, "ComboKey" + n(c));

  // G: key picker.
  add("Size_G", K::FontSize, F::G, "Pnl_Main");
  add("Color_G", K::Colour, F::G, "Pnl_Main");
  add("Color_G_Back", K::Colour, F::G, "Pnl_Main");
  add("Color_G_Border", K::Colour, F::G, "Pnl_Main");
  add("Color_G_SF", K::Colour, F::G);
  add("Color_G_SP", K::Colour, F::G);
  add("M_L_W", K::Value, F::G, "Pnl_Main");
  add("SP_L_W", K::Value, F::G, "Pnl_Special");
  add("O_L_W", K::Value, F::G, "Pnl_MseKey");

  // D: Advanced page.
  add("Size_D", K::FontSize, F::D, "lbl_Spd1");
  add("Color_D_Selected", K::Colour, F::D, "lbl_AIMDPI");
  add("Color_D_notSelected", K::Colour, F::D, "lbl_Spd1");
  add("Color_D_Back", K::Colour, F::D, "Edt_Repeat1");
  add("Color_D_Border", K::Colour, F::D, "Edt_Repeat1");
  add("P2", K::Point, F::D, "Img_P2");
  // For each fire key the order is Cnt, Delay, Continue, so all three of FK1's entries are read
  // before any of FK2's.
  for (int f = 1; f <= 3; ++f) {
    add("FK" + n(f) + "Cnt", K::Point, F::D, "Edt_Repeat" + n(f));
    add("FK" + n(f) + "Delay", K::Point, F::D, "Edt_DelayTime" + n(f));
    add("FK" + n(f) + "Continue", K::Point, F::D, "Img_Fire" + n(f) + "Continue");
  }
  for (int r = 1; r <= 4; ++r) add("Rep" + n(r), K::Point, F::D, "Img_Rep" + n(r));
  add("Spd", K::Slider, F::D, "Img_Spd");
  add("IsControl", K::Point, F::D, "Img_IsControl");
  add("DbSpd", K::Slider, F::D, "Img_DbSpd");
  add("ScrSpd", K::Slider, F::D, "Img_ScrSpd");
  add("IsScreen", K::Point, F::D, "Img_IsScreen");
  add("DPI_Orientation", K::Value, F::D);
  // Each DPI level adds five entries in a row, so DPI1's keys all come before DPI2_Color; d runs 1
  // … 8, giving 40 entries.
  for (int d = 1; d <= 8; ++d) {
    add("DPI" + n(d) + "_Color", K::Point, F::D, "Img_DPI" + n(d) + "Col");
    add("DPI" + n(d) + "_Check", K::Point, F::D, "Img_DPI" + n(d));
    add("DPI" + n(d), K::Point, F::D, "lbl_DPI" + n(d));
    add("DPI" + n(d) + "_Value", K::Point, F::D, "lbl_DPI" + n(d) + "Value");
    add("DPI" + n(d) + "_Steps", K::Slider, F::D, "Img_DPI" + n(d) + "_");
  }
  add("AIMDPI", K::Point, F::D, "lbl_AIMDPI");
  add("AIMDPI_Value", K::Point, F::D, "lbl_AIMDPIValue");
  add("AIMDPI_Steps", K::Slider, F::D, "Img_AIMDPI_");

  // E: Breathing Light page.
  add("Size_E", K::FontSize, F::E, "lbl_Fall1");
  add("Color_E", K::Colour, F::E, "lbl_Fall1");
  add("P3", K::Point, F::E, "Img_P3");
  add("StepTime", K::Slider, F::E, "Img_MCULEDStep_");
  for (int m = 1; m <= 7; ++m) add("LEDMode" + n(m), K::Point, F::E, "Img_LED" + n(m));
  add("LED3Control", K::Point, F::E, "Img_MCULED3Control");
  add("LED6Control", K::Point, F::E, "Img_MCULED6Control");

  // F: Macro page.
  add("Size_F", K::FontSize, F::F, "Btn_New");
  add("Color_F", K::Colour, F::F, "Btn_New");
  add("Color_F_LBack", K::Colour, F::F, "LB_PCMacroName");
  add("Color_F_LBorder", K::Colour, F::F, "Edt_Delay");
  add("Color_F_Font", K::Colour, F::F, "Btn_NewMacro");
  add("Color_F_Back", K::Colour, F::F, "Btn_NewMacro");
  add("P4", K::Point, F::F, "Img_P4");
  add("PCMacroName", K::Bounds, F::F, "LB_PCMacroName");
  add("MseMacroName", K::Bounds, F::F, "LB_MacroName");
  add("MacroContent", K::Bounds, F::F, "LB_macro");
  add("MacroNameHeight", K::Value, F::F);
  add("BtnNew", K::Point, F::F, "New");
  add("BtnStart", K::Point, F::F, "Start");
  add("DelayTime", K::Point, F::F, "Gb_Delay");
  add("RecDelay", K::Rows, F::F, "LED_RecDelay");
  add("DelayEdit", K::Point, F::F, "Edt_Delay");
  add("Insert", K::Point, F::F, "Gb_Insert");
  add("InsertList", K::Point, F::F, "CB_Insert");
  add("InsertRecDelay", K::Rows, F::F, "LED_InsertRecDelay");
  add("InsertDelayEdit", K::Point, F::F, "Edt_InsertDelay");
  add("InsertAxisEdit", K::Point, F::F, "edt_YAxisValue");
  add("InsertBtnStart", K::Point, F::F, "InsertStart");
  add("InsertBtnOK", K::Point, F::F, "OK");
  add("InsertBtnCancel", K::Point, F::F, "Cancel");

  // I: Update page.
  add("Size_I", K::FontSize, F::I, "lbl_LoadBIN");
  add("Color_I", K::Colour, F::I, "lbl_LoadBIN");
  add("P5", K::Point, F::I, "Img_P5");
  add("lbl_BINPath", K::Point, F::I, "lbl_BINPath");
  add("lbl_LoadBin", K::Point, F::I, "lbl_LoadBIN");
  add("Btn_LoadBin", K::Point, F::I, "LoadBIN");
  add("Btn_Program", K::Point, F::I, "Program");

  // J: fire macro page.
  add("Size_J", K::FontSize, F::J, "Edt_FireCnt1");
  add("Color_J", K::Colour, F::J, "Btn_FireConfirm");
  add("Color_J_Font", K::Colour, F::J, "Edt_FireCnt1");
  add("Color_J_Back", K::Colour, F::J, "Edt_FireCnt1");
  add("Color_J_Border", K::Colour, F::J, "Edt_FireCnt1");
  add("P6", K::Point, F::J, "Img_P6");
  for (int g = 1; g <= 7; ++g) add("Fire" + n(g), K::Point, F::J, "Fire" + n(g));
  for (int g = 1; g <= 5; ++g) add("GunMode" + n(g), K::Point, F::J, "Img_GunMode" + n(g));
  add("IsHasLK", K::Point, F::J, "Img_FireSelLeft");
  for (int p = 1; p <= 3; ++p) add("FireCnt" + n(p), K::Point, F::J, "Edt_FireCnt" + n(p));
  for (int p = 1; p <= 3; ++p) add("FireX" + n(p), K::Point, F::J, "Edt_FireX" + n(p));
  for (int p = 1; p <= 3; ++p)
    add("FireX" + n(p) + "_Offset", K::Point, F::J, "Edt_FireX" + n(p) + "Offset");
  for (int p = 1; p <= 3; ++p) add("FireY" + n(p), K::Point, F::J, "Edt_FireY" + n(p));
  for (int p = 1; p <= 3; ++p)
    add("FireY" + n(p) + "_Offset", K::Point, F::J, "Edt_FireY" + n(p) + "Offset");
  for (int p = 1; p <= 3; ++p) add("FireTime" + n(p), K::Point, F::J, "Edt_FireTime" + n(p));
  for (int p = 1; p <= 3; ++p) add("FireColor" + n(p), K::Point, F::J, "Img_FireColor" + n(p));
  add("FireConfirm", K::Point, F::J, "FireConfirm");
  add("FireCancel", K::Point, F::J, "FireExit");

  // K: key-combination dialog.
  add("Size_K", K::FontSize, F::K);
  add("Color_K", K::Colour, F::K);
  add("Color_K_AK", K::Colour, F::K, "Edt_Assembly");
  add("AKT", K::Point, F::K);
  add("AKC", K::Field, F::K, "Edt_Assembly");
  add("MK_C", K::Point, F::K, "CB_Ctrl");
  add("MK_S", K::Point, F::K, "CB_Shift");
  add("MK_A", K::Point, F::K, "CB_Alt");
  add("MK_W", K::Point, F::K, "CB_Win");
  add("AK_Cfm", K::Point, F::K, "IB_Confirm");
  add("AK_Clear", K::Point, F::K, "IB_Cancel");
  add("AK_Close", K::Point, F::K, "IB_Close");

  // L: macro-name, key and delay dialogs.
  add("Size_L", K::FontSize, F::L);
  add("Color_L", K::Colour, F::L);
  add("Color_L_MN", K::Colour, F::L);
  add("MNT", K::Point, F::L);
  add("MNC", K::Field, F::L);
  add("MN_Cfm", K::Point, F::L);
  add("MN_Clear", K::Point, F::L);
  add("MN_Close", K::Point, F::L);
  return s;
}

bool isDialogFamily(LayoutFamily f) {
  return f == F::K || f == F::L;
}

int clampComponent(int c) {
  // std::clamp maps -5 to 0 and 300 to 255, so each component fits its byte in value().
  return std::clamp(c, 0, 255);
}

// Reads one entry's keys in order; false when the reader stopped on one of them.
bool readEntry(LayoutKeyReader& r, const LayoutEntrySpec& spec, LayoutEntry& e) {
  const std::string& s = spec.name;
  // get leaves field untouched when readInt yields nothing, and it reports success from the
  // reader's own failed() state, so the reader decides whether a missing key stops reading. The &&
  // chains below then skip every key after a failure.
  auto get = [&](const std::string& key, int& field) {
    if (auto v = r.readInt(key)) field = *v;
    return !r.failed();
  };
  switch (spec.kind) {
    case K::FontSize:
    case K::Value:
      return get(s, e.value);
    case K::Colour:
      return get(s + "_R", e.colour.r) && get(s + "_G", e.colour.g) && get(s + "_B", e.colour.b);
    case K::Button: {
      // enable starts at 0 and only exactly 1 enables. Btn_A2_Enable=2 disables the button. A
      // disabled button reads no _X or _Y, so those keys may be absent without stopping the read.
      int enable = 0;
      if (!get(s + "_Enable", enable)) return false;
      e.enabled = enable == 1;
      return !e.enabled || (get(s + "_X", e.x) && get(s + "_Y", e.y));
    }
    case K::Point:
      return get(s + "_X", e.x) && get(s + "_Y", e.y);
    case K::Slider:
      return get(s + "_X", e.x) && get(s + "_Y", e.y) && get(s + "_D", e.d);
    case K::Bounds:
      return get(s + "_X", e.x) && get(s + "_Y", e.y) && get(s + "_H", e.h) && get(s + "_W", e.w);
    case K::Rows:
      return get(s + "_X", e.x) && get(s + "_Y", e.y) && get(s + "_H", e.h);
    case K::Field:
      return get(s + "_X", e.x) && get(s + "_Y", e.y) && get(s + "_W", e.w);
  }
  // A kind outside the cases reads no key and stops the read.
  return false;
}

void store(LayoutStoredValues& v, const LayoutEntry& e) {
  // Only the names tested here reach LanguageLayout::stored; any other entry is kept only in
  // entries. A stored field whose entry was never read keeps its default from LayoutStoredValues.
  const std::string& n = e.name();
  if (n == "Btn_B2")
    v.Btn_B2_Enable = e.enabled;
  else if (n == "Btn_B3")
    v.Btn_B3_Enable = e.enabled;
  else if (n == "ComboKey8")
    v.ComboKey8_Enable = e.enabled;
  else if (n == "Color_D_Selected")
    v.Color_D_Selected = e.colour;
  else if (n == "Color_D_notSelected")
    v.Color_D_notSelected = e.colour;
  else if (n == "DPI_Orientation")
    v.DPI_Orientation = e.value;
  else if (n == "Color_F")
    v.Color_F = e.colour;
  else if (n == "Color_F_LBack")
    v.Color_F_LBack = e.colour;
  else if (n == "Color_F_Font")
    v.Color_F_Font = e.colour;
  else if (n == "Color_F_Back")
    v.Color_F_Back = e.colour;
  else if (n == "MacroNameHeight")
    v.MacroNameHeight = e.value;
  else if (n == "Size_G")
    v.Size_G = e.value;
  else if (n == "Color_G")
    v.Color_G = e.colour;
  else if (n == "Color_G_Border")
    v.Color_G_Border = e.colour;
  else if (n == "Color_G_Back")
    v.Color_G_Back = e.colour;
  else if (n == "Color_G_SF")
    v.Color_G_SF = e.colour;
  else if (n == "Color_G_SP")
    v.Color_G_SP = e.colour;
}

// pick chooses the families to read. Entries of other families are skipped before readEntry, so
// their keys are never asked of the reader. e.spec points into the static table of
// layoutEntrySpecs, which lives for the whole program, so the entries may outlive this call.
template <typename Pick>
LanguageLayout readFamilies(const LayoutText& text, int language, Pick pick) {
  LanguageLayout out;
  out.language = language;
  LayoutKeyReader r(text, languageLayoutName(language));
  for (const LayoutEntrySpec& spec : layoutEntrySpecs()) {
    if (!pick(spec.family)) continue;
    LayoutEntry e;
    e.spec = &spec;
    // An entry that fails part-way is dropped: it is neither stored nor appended. entries
    // therefore hold only complete entries, and everything read before the failure stays.
    if (!readEntry(r, spec, e)) break;
    store(out.stored, e);
    out.entries.push_back(e);
  }
  // The error is taken from the reader whether or not the loop stopped early.
  out.error = r.error();
  return out;
}

// Gives a layout with no entries, default stored values and a MissingResource error that carries
// the resource name in two fields.
LanguageLayout missingResource(int language) {
  LanguageLayout out;
  out.language = language;
  const std::string name = languageLayoutName(language);
  out.error = LayoutError{LayoutError::Kind::MissingResource, name, name, {}, {}};
  return out;
}

}  // namespace

std::uint32_t LayoutColour::value() const {
  // For example, r = 1, g = 2, b = 3 gives 1 + 512 + 196608 = 197121.
  return static_cast<std::uint32_t>(clampComponent(r)) +
         256u * static_cast<std::uint32_t>(clampComponent(g)) +
         65536u * static_cast<std::uint32_t>(clampComponent(b));
}

std::span<const LayoutEntrySpec> layoutEntrySpecs() {
  // Built on the first call as a function-local static, whose initialisation C++ runs once even
  // across threads. Every later call returns a span over the same vector.
  static const std::vector<LayoutEntrySpec> specs = buildSpecs();
  return specs;
}

// These key lists and the reads in readEntry must stay in the same order, kind by kind; a Slider
// named Spd gives Spd_X, Spd_Y, Spd_D.
std::vector<std::string> layoutEntryKeys(const LayoutEntrySpec& spec) {
  const std::string& s = spec.name;
  switch (spec.kind) {
    case K::FontSize:
    case K::Value:
      return {s};
    case K::Colour:
      return {s + "_R", s + "_G", s + "_B"};
    case K::Button:
      return {s + "_Enable", s + "_X", s + "_Y"};
    case K::Point:
      return {s + "_X", s + "_Y"};
    case K::Slider:
      return {s + "_X", s + "_Y", s + "_D"};
    case K::Bounds:
      return {s + "_X", s + "_Y", s + "_H", s + "_W"};
    case K::Rows:
      return {s + "_X", s + "_Y", s + "_H"};
    case K::Field:
      return {s + "_X", s + "_Y", s + "_W"};
  }
  return {};
}

// Concatenates layoutEntryKeys over the whole table, so Buttons contribute _X and _Y whether
// enabled or not.
std::vector<std::string> layoutKeyList() {
  std::vector<std::string> keys;
  for (const LayoutEntrySpec& spec : layoutEntrySpecs())
    for (std::string& k : layoutEntryKeys(spec)) keys.push_back(std::move(k));
  return keys;
}

int keyLabelForEntry(int k) {
  // The entries run down the columns of a three-by-three grid whose labels run along its rows;
  // entries 10 to 12 place their own labels.
  static constexpr int kLabel[12] = {1, 4, 7, 2, 5, 8, 3, 6, 9, 10, 11, 12};
  // For example, k = 4 gives kLabel[3] = 2, while k = 0 or 13 gives 0 rather than reading outside
  // the table.
  return (k >= 1 && k <= 12) ? kLabel[k - 1] : 0;
}

const LayoutEntry* LanguageLayout::find(std::string_view name) const {
  // A linear scan that returns the first entry whose name matches exactly, so each lookup costs
  // one pass over entries.
  for (const LayoutEntry& e : entries)
    if (e.name() == name) return &e;
  return nullptr;
}

std::string languageLayoutName(int language) {
  // The same string serves as the resource name for loadLayoutText and as the section name given
  // to LayoutKeyReader.
  return "org" + std::to_string(language);
}

LanguageLayout ReadLanguageLayout(const LayoutText& text, int language) {
  // Families K and L are excluded here; their entries are left for ReadDialogLayout.
  return readFamilies(text, language, [](LayoutFamily f) { return !isDialogFamily(f); });
}

LanguageLayout ReadLanguageLayout(int language) {
  // A resource that loadLayoutText does not yield gives missingResource's error instead of a read.
  if (auto text = loadLayoutText(languageLayoutName(language)))
    return ReadLanguageLayout(*text, language);
  return missingResource(language);
}

LanguageLayout ReadDialogLayout(const LayoutText& text, int language, LayoutFamily family) {
  // A non-dialog family returns an empty layout with no error, so ok() is true even though nothing
  // was read.
  if (!isDialogFamily(family)) {
    LanguageLayout out;
    out.language = language;
    return out;
  }
  return readFamilies(text, language, [family](LayoutFamily f) { return f == family; });
}

LanguageLayout ReadDialogLayout(int language, LayoutFamily family) {
  // The resource is loaded before the family is checked, so a missing resource reports
  // MissingResource even for a non-dialog family.
  if (auto text = loadLayoutText(languageLayoutName(language)))
    return ReadDialogLayout(*text, language, family);
  return missingResource(language);
}

}  // namespace quill
