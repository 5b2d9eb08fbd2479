#include "macros/macro_editor.hpp"

#include <algorithm>

#include "base/hex_text.hpp"

namespace quill {

namespace {

constexpr const char* kContentError = "Macro Content Error";
constexpr const char* kDamagedStep = "Step %1 of this macro is damaged; nothing was saved.";

// std::stoi throws for text with no leading number or outside the int range; both give 0, which
// the callers' clamps then raise, so an empty delay becomes 1.
int toInt(const std::string& text) {
  try {
    return std::stoi(text);
  } catch (...) {
    return 0;  // the fields are clamped as they change, so this is only a fallback
  }
}

}  // namespace

// --- insert group and pop-ups -------------------------------------------------------------------

InsertGroup::Panel InsertGroup::panel() const {
  // The two choices of each pair share one panel; the default branch covers DelayFront and
  // DelayBack.
  switch (choice()) {
    case InsertChoice::KeyFront:
    case InsertChoice::KeyBack:
      return Panel::Key;
    case InsertChoice::AxisFront:
    case InsertChoice::AxisBack:
      return Panel::Axis;
    case InsertChoice::RepeatStart:
    case InsertChoice::RepeatStop:
      return Panel::Repeat;
    default:
      return Panel::Delay;
  }
}

const char* InsertGroup::background() const {
  // The Repeat panel has no picture of its own and shares the delay background.
  switch (panel()) {
    case Panel::Key:
      return "InsertKeyBase";
    case Panel::Axis:
      return "InsertXYBase";
    default:
      return "InsertDelayBase";
  }
}

void MacroPopups::showAt(PopupPanel panel, int pointerX, int pointerY, int panelHeight,
                         int windowHeight) {
  shown = panel;
  x = pointerX;
  // Flips above the pointer when the panel would pass the window bottom: pointer y 500, panel 200
  // and window 600 give 700 > 600, so y becomes 300.
  y = pointerY + panelHeight > windowHeight ? pointerY - panelHeight : pointerY;
}

// --- showing
// --------------------------------------------------------------------------------------

void MacroEditor::clear() {
  mmo_macro.clear();
  mmo_wrscript.clear();
  LB_macroIndex = -1;
  LB_macroTopIndex = 0;
  source_ = Source::None;
  // With entry_ at -1 and no source, editable() stays false until a library entry is shown again.
  entry_ = -1;
  insert.visible = false;
  changed();
}

void MacroEditor::showCode(std::span<const std::uint8_t> code) {
  const DecodedMacro d = decodeMacro(code);
  mmo_macro = d.lines;
  mmo_wrscript = encodeHexText(mmo_macro);
  Gb_Delay = d.option;
  // Edt_Delay is replaced only for the Default option; otherwise the previous text stays.
  if (d.option == DelayOption::Default) Edt_Delay = std::to_string(d.defaultDelay);
}

void MacroEditor::showLibraryEntry(int index) {
  // Clearing first means an out-of-range index leaves nothing shown and nothing editable.
  clear();
  if (index < 0 || static_cast<std::size_t>(index) >= library_.count()) return;
  source_ = Source::Library;
  entry_ = index;
  const LibraryEntry& e = library_.entries()[static_cast<std::size_t>(index)];
  // An entry that cannot be walked shows the steps up to the byte that stops the walk.
  const std::size_t length = e.codeLength().value_or(kMaxMacroCodeSize);
  // A length of 0 or 1 shows no steps.
  if (length > 1) showCode(std::span<const std::uint8_t>(e.code).first(length));
  changed();
}

void MacroEditor::showMouseMacro(std::span<const std::uint8_t> code) {
  clear();
  source_ = Source::Mouse;
  if (code.size() > 1) showCode(code);
  changed();
}

void MacroEditor::reloadEntry() {
  // Drops the model before decoding the stored code again, so steps not yet applied are lost; the
  // selection is left to the caller, which also signals the change.
  mmo_macro.clear();
  mmo_wrscript.clear();
  if (!editable()) return;
  const LibraryEntry& e = library_.entries()[static_cast<std::size_t>(entry_)];
  const std::size_t length = e.codeLength().value_or(kMaxMacroCodeSize);
  if (length > 1) showCode(std::span<const std::uint8_t>(e.code).first(length));
}

void MacroEditor::selectStep(int index) {
  // An index outside the step list clears the selection instead of keeping the old one.
  LB_macroIndex = index >= 0 && static_cast<std::size_t>(index) < stepCount() ? index : -1;
  changed();
}

// --- delay options
// --------------------------------------------------------------------------------

void MacroEditor::chooseDelayOption(DelayOption option) {
  Gb_Delay = option;
  changed();
}

void MacroEditor::setDelayText(std::string_view text) {
  // Ignored unless the Default option is chosen.
  if (Gb_Delay != DelayOption::Default) return;
  Edt_Delay = clampNumberText(text, 1, 65535);
  changed();
}

// --- changes
// --------------------------------------------------------------------------------------

bool MacroEditor::apply(MacroLines lines, int selection) {
  if (!editable()) return false;
  // An empty list still gets its option line, so the stored code is just the terminator.
  if (lines.empty()) lines.push_back("00");
  // A line that is no step would be dropped by the encoder and the macro stored short.
  if (const std::optional<std::size_t> bad = damagedStep(lines)) {
    std::string message = kDamagedStep;
    message.replace(message.find("%1"), 2, std::to_string(*bad + 1));
    host_.message(message);
    return false;
  }
  // Encoding fails when the code would pass kMaxMacroCodeSize bytes; the model is still untouched
  // at this point.
  const std::optional<std::vector<std::uint8_t>> code = encodeMacro(lines);
  if (!code) {
    host_.message(text("Str103"));
    return false;
  }
  // From here the change is committed to the model even if the library reports a problem below;
  // onLibraryResult is told only for results other than Done.
  mmo_macro = std::move(lines);
  mmo_wrscript = encodeHexText(mmo_macro);
  LB_macroIndex =
      selection >= 0 && static_cast<std::size_t>(selection) < stepCount() ? selection : -1;
  const LibraryResult r = library_.setCode(static_cast<std::size_t>(entry_), *code);
  if (r != LibraryResult::Done && onLibraryResult) onLibraryResult(r);
  changed();
  return true;
}

bool MacroEditor::Btn_DelClick() {
  if (!editable() || LB_macroIndex < 0 || static_cast<std::size_t>(LB_macroIndex) >= stepCount())
    return false;
  std::optional<MacroLines> lines =
      linesWithoutStep(mmo_macro, static_cast<std::size_t>(LB_macroIndex));
  if (!lines) {
    host_.messageBoxOk(kContentError);
    return false;
  }
  // The selection moves to the step before the deleted one, or stays 0 when the first is deleted;
  // apply turns it into -1 if no step is left.
  return apply(std::move(*lines), std::max(LB_macroIndex - 1, 0));
}

void MacroEditor::Btn_EditClick() {
  if (!editable() || LB_macroIndex < 0 || static_cast<std::size_t>(LB_macroIndex) >= stepCount())
    return;
  const std::size_t s = static_cast<std::size_t>(LB_macroIndex) + 1;
  // stepType reads the line's leading digit: 0 is a delay, 1 a press, 2 a release; any other type
  // opens no dialog.
  const int type = stepType(mmo_macro[s]);
  const int selection = LB_macroIndex;
  if (type == 0) {
    // The dialogs confirm later, so each callback checks again that the entry is editable and that
    // line s still exists before replacing it on a copy of the memo.
    delayDialog_.onConfirm = [this, s, selection](const std::string& ms) {
      if (!editable() || s >= mmo_macro.size()) return;
      MacroLines lines = mmo_macro;
      lines[s] = "0 " + ms;
      apply(std::move(lines), selection);
    };
    delayDialog_.FormCreate();
  } else if (type == 1 || type == 2) {
    keyDialog_.onConfirm = [this, s, type, selection](const std::string&,
                                                      const std::string& result) {
      if (!editable() || s >= mmo_macro.size()) return;
      MacroLines lines = mmo_macro;
      lines[s] = (type == 1 ? "1 " : "2 ") + result;
      apply(std::move(lines), selection);
    };
    keyDialog_.FormCreate(type == 1);
  }
  changed();
}

void MacroEditor::Btn_InsertClick() {
  if (!editable()) return;
  // The scroll position and selection are kept so Cancel can bring them back after discarding
  // recorded steps.
  insert.rememberedTop = LB_macroTopIndex;
  insert.rememberedSelection = LB_macroIndex;
  insert.visible = true;
  insert.CB_Insert = 0;
  changed();
}

void MacroEditor::CB_InsertChange(int choice) {
  // Out-of-range choices are ignored, so this setter never stores a value outside InsertChoice.
  if (choice < 0 || choice >= kInsertChoiceCount) return;
  insert.CB_Insert = choice;
  changed();
}

void MacroEditor::setInsertDelayText(std::string_view text) {
  insert.Edt_InsertDelay = clampNumberText(text, 1, 65535);
  changed();
}

void MacroEditor::setAxisText(bool x, std::string_view text) {
  (x ? insert.edt_XAxisValue : insert.edt_YAxisValue) = clampAxisText(text);
  changed();
}

void MacroEditor::setRepeatText(std::string_view text) {
  // For the stop marker the field is shown but changes are ignored.
  if (!insert.repeatEnabled()) return;
  insert.edt_Repeat = clampNumberText(text, 0, 255);
  changed();
}

void MacroEditor::chooseInsertDelayOption(DelayOption option) {
  insert.delayOption = option;
  changed();
}

std::size_t MacroEditor::recordedStepsLine() const {
  const std::size_t selected = LB_macroIndex < 0 ? stepCount() : std::size_t(LB_macroIndex);
  const std::size_t line = selected + 1;
  const bool after = insert.choice() == InsertChoice::KeyBack && LB_macroIndex >= 0;
  return std::max<std::size_t>(1, after ? line + 1 : line);
}

void MacroEditor::insertRecordedLines(const MacroLines& lines) {
  if (!insert.visible || insert.panel() != InsertGroup::Panel::Key) return;
  if (mmo_macro.empty()) mmo_macro.push_back("00");
  // Clamping to the memo size turns a position past the end into an append.
  const std::size_t at = std::min(recordedStepsLine(), mmo_macro.size());
  mmo_macro.insert(mmo_macro.begin() + static_cast<std::ptrdiff_t>(at), lines.begin(), lines.end());
  changed();
}

bool MacroEditor::Btn_OKClick() {
  if (!insert.visible || !editable()) return false;
  const InsertChoice choice = insert.choice();
  if (insert.panel() == InsertGroup::Panel::Key) {
    // Recorded steps are in the model already: keep them.
    if (!apply(mmo_macro, LB_macroIndex)) {
      // On failure the recorded lines, already in the model, are thrown away by decoding the
      // stored entry again.
      reloadEntry();
      changed();
      return false;
    }
    insert.visible = false;
    changed();
    return true;
  }
  // The remaining choices insert relative to a selected step, so nothing happens without one.
  if (LB_macroIndex < 0) return false;
  std::string line;
  bool after = false;
  switch (choice) {
    case InsertChoice::DelayFront:
    case InsertChoice::DelayBack:
      // The values are clamped again here because an axis field can hold a lone minus, which reads
      // as 0.
      line = "0 " + std::to_string(std::clamp(toInt(insert.Edt_InsertDelay), 1, 65535));
      after = choice == InsertChoice::DelayBack;
      break;
    case InsertChoice::AxisFront:
    case InsertChoice::AxisBack: {
      const int x = std::clamp(toInt(insert.edt_XAxisValue), -128, 127);
      const int y = std::clamp(toInt(insert.edt_YAxisValue), -128, 127);
      // Axis values are stored as two's-complement bytes: x -3 and y 5 make "3 04FD05".
      line = "3 04" + hex2(static_cast<std::uint8_t>(x)) + hex2(static_cast<std::uint8_t>(y));
      after = choice == InsertChoice::AxisBack;
      break;
    }
    case InsertChoice::RepeatStart:
      line = "7 FD" + hex2(static_cast<std::uint8_t>(std::clamp(toInt(insert.edt_Repeat), 0, 255)));
      break;
    case InsertChoice::RepeatStop:
      line = "8 FC";
      after = true;
      break;
    default:
      return false;
  }
  const int selection = LB_macroIndex + (after ? 1 : 0);
  MacroLines lines = mmo_macro;
  lines.insert(lines.begin() + selection + 1, line);
  if (!apply(std::move(lines), selection)) return false;
  insert.visible = false;
  changed();
  return true;
}

void MacroEditor::Btn_CancelClick() {
  if (!insert.visible) return;
  insert.visible = false;
  // Decoding the stored entry again throws away steps recorded into the group that OK never
  // applied.
  reloadEntry();
  LB_macroTopIndex = insert.rememberedTop;
  ++topIndexRestores;
  LB_macroIndex =
      insert.rememberedSelection < static_cast<int>(stepCount()) ? insert.rememberedSelection : -1;
  changed();
}

}  // namespace quill
