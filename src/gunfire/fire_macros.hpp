#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gunfire/fire_recorder.hpp"
#include "gunfire/fire_slots.hpp"
#include "image/edit_context.hpp"

namespace quill {

/// What the fire macros ask of the rest of the editor. Unset hooks do nothing.
struct FireMacroHooks {
  /// The user-page button (1..12) the key picker was opened for.
  std::function<int()> editedButton;
  /// Puts a Game Mode button's gun code into the image (no write) and shows `name` on it.
  std::function<void(int button, const std::array<std::uint8_t, 4>& code, const std::string& name)>
      storeGunCode;
  /// Whether the image is being read (a Confirm then stops before writing).
  std::function<bool()> reading;
  /// Back to the main page (Confirm and Cancel).
  std::function<void()> leavePage;
  /// Around the slot import's write: the presence poll stopped and the busy window shown.
  std::function<void()> beforeWrites;
  std::function<void()> afterWrites;
  /// The custom gun codes changed: the button map names gun codes and lists them anew.
  std::function<void()> gunCodesChanged;
  /// A fire colour changed the LED palette's working copy.
  std::function<void()> coloursChanged;
  /// Where the hidden recorder hears the left button; none: events enter only by `leftButton`.
  std::function<CaptureSource*()> captureSource;
  /// Whether another recording runs (one at a time).
  std::function<bool()> recordingElsewhere;
};

/// One row of the page: a slot of the chosen preset. Each edit holds the text the page shows.
struct FirePart {
  bool visible = false;
  int slot = -1;  ///< 0..9
  std::string Edt_FireCnt = "0", Edt_FireX = "0", Edt_FireY = "0", Edt_FireTime = "0";
  std::string Edt_FireXOffset = "0", Edt_FireYOffset = "0";
  SlotFields fields;  ///< values as last shown, and where they live in the slot
};

/// Which field of a part an edit changes.
enum class FireField { Count, X, Y, Delay, XOffset, YOffset };

/// The text a part's edit for `f` holds.
const std::string& fieldText(const FirePart& p, FireField f);
std::string& fieldText(FirePart& p, FireField f);

/// Fire macros and gun presets: the ten 24-byte fire slots (working copy in the image, copied to
/// the device copy on Confirm), the seven presets of the fire-macro page, the gun codes buttons
/// get from them, the slot-file import, the custom gun codes kept in "Fire Macro.bin" and the
/// per-slot pointer offsets of the engineer tab.
class FireMacros : public LeftButtonSink {
 public:
  FireMacros(EditContext ctx, FireMacroHooks hooks = {});
  ~FireMacros() override;
  FireMacros(const FireMacros&) = delete;
  FireMacros& operator=(const FireMacros&) = delete;

  // --- options --------------------------------------------------------------------------------
  /// Slot counts of presets 6 and 7 (`Gun6_Num`, `Gun7_Num`), clamped to 1..2 and 1..3.
  void setGunNumbers(int gun6, int gun7);
  int gun6Num() const { return gun6Num_; }
  int gun7Num() const { return gun7Num_; }

  // --- the fire-macro page ----------------------------------------------------------------------
  /// `rb_Fire1` ... `rb_Fire7`: the chosen preset 1..7.
  int selected() const { return selected_; }
  /// `cb_FireSelLeft`: codes keep the left button held while the slots run.
  bool keepLeft = true;
  /// The three rows; part 1 always shows, part 2 for presets 6 and 7, part 3 for preset 7.
  std::array<FirePart, 3> parts;
  /// "GunN_02" for the chosen preset, "GunN_01" for the others (n = 1..7).
  std::string presetPicture(int preset) const;
  /// "CbS_E" with keep-left on, "CbS_D" off.
  std::string keepLeftPicture() const { return keepLeft ? "CbS_E" : "CbS_D"; }
  /// The preset's name in the current language (Str600 ... Str606).
  std::string presetName(int preset) const;

  /// `Key_FireMacroClick`: the page opens with preset 1 chosen.
  void opened();
  /// `Btn_Fire1Click` ... `Btn_Fire7Click`: shows the preset's slots. Positions are found anew
  /// for each choice, so a field the slot lacks writes nothing.
  void selectPreset(int preset);
  /// A field of part 1..3 took `text`: clamped, shown clamped and written into the slot (the
  /// offsets into the user section). A lone "-" in a signed field stays and writes nothing.
  void fieldChanged(int part, FireField field, std::string_view text);
  /// `lbl_FireSelLeft`.
  void lbl_FireSelLeftClick();
  /// Digits and Backspace; "-" as well for the signed fields.
  static bool fieldKeyAccepted(FireField field, char c);
  /// Colour of part 1..3: LED colour slot + 1 of the palette.
  std::array<std::uint8_t, 3> partColour(int part) const;
  /// `IB_FireColor1` ...: the chosen colour of part 1..3 into the LED colour of its slot.
  void setPartColour(int part, std::uint8_t r, std::uint8_t g, std::uint8_t b);

  /// The gun code the edited button gets for the chosen preset; `lastByte` is kept from the
  /// button's current gun code.
  std::array<std::uint8_t, 4> presetCode(std::uint8_t lastByte) const;
  /// `Btn_FireConfirmClick`: the edited button gets the preset's code when Game Mode is being
  /// edited, then the slots, colours, user section, profiles, fire record and slot block are
  /// written. False when a write failed or no mouse is open.
  bool Btn_FireConfirmClick();
  /// The same for Game Mode button `button` (1..12), whatever mode is being edited.
  bool confirmOntoGameButton(int button);
  /// Confirm's writes without a button: colours, user section, profiles, fire record, slots.
  bool writeToMouse() { return confirm(0, false); }
  /// `Btn_FireExitClick`: back to the main page; the edits stay in the working copy.
  void Btn_FireExitClick();

  // --- the slot file ----------------------------------------------------------------------------
  /// `Btn_ImportGunMacroClick`: asks for a file and imports it.
  bool Btn_ImportGunMacroClick();
  /// Reads 240 bytes as the ten slots and writes them to the mouse. A shorter or unreadable file
  /// says so and changes nothing.
  bool importSlots(const std::string& path);
  /// Writes the ten working slots to `path` whole.
  bool exportSlots(const std::string& path);
  /// Working slots as the image holds them.
  const FireSlotBlock& workingSlots() const;

  // --- custom gun codes (the engineer tab "Gun Confirm") --------------------------------------
  /// Loads "Fire Macro.bin" from the folder of the PC macro library (`orgPath` from the layout,
  /// else the user's data folder): present, the custom codes are in use.
  void loadCustomGunCodes(const std::string& orgPath, const std::string& dataDir = {});
  /// Where the codes are kept.
  const std::string& customFilePath() const { return customPath_; }
  /// Whether the file was there at start-up: gun codes are then named after the custom list.
  bool customInUse() const { return customInUse_; }
  const GunCodes& customCodes() const { return custom_; }
  /// The codes that are not all zero, in order, as "Fire Macro" + position names them.
  std::vector<std::array<std::uint8_t, 4>> customList() const;
  /// `cb_SOSType`, `cb_SOSColor`, `cb_SOSLB`, `cb_SOSNumber`, `cb_SOSStartIndex`.
  CustomGunChoice sos;
  /// `LB_ScriptName`: the selected entry; -1 for none.
  int LB_ScriptNameIndex = -1;
  /// `cb_SOSType` "Disable" shows the slot fields, "Enable" the colour field.
  bool slotFieldsShown() const { return !sos.colourType; }
  /// `btn_AddScript`: appends the code of the fields while fewer than ten exist. False when the
  /// list is full or the file could not be written.
  bool btn_AddScriptClick();
  /// `LB_ScriptNameClick`: the fields from entry `index`.
  void LB_ScriptNameClick(int index);
  /// `btn_DelScript`: removes entry `index`. False for no entry or a failed file write.
  bool btn_DelScriptClick(int index);

  // --- offsets on the engineer tab ------------------------------------------------------------
  /// `edt_XOffset1` ... `edt_XOffset10`, `edt_YOffset1` ...: index n - 1.
  std::array<std::string, kFireMacroSlotCount> edt_XOffset, edt_YOffset;
  /// Offset field n (1..10) took `text`: -128..127, written at once (not while reading).
  void edt_OffsetChange(bool y, int n, std::string_view text);

  // --- the hidden recorder ---------------------------------------------------------------------
  /// `LB_FireMacroName`: the slot (0..9) a recording goes into.
  int recordSlot = 0;
  /// `IB_FireRecDelay`, `IB_FireDelayTime`, `IB_FireNoDelay`, with `Edt_FireDelay` in ms.
  FireDelayMode fireDelayMode = FireDelayMode::Recorded;
  std::string Edt_FireDelay = "10";
  bool recording() const { return recorder_.recording(); }
  /// `Btn_FireStart`: starts a recording into `recordSlot` (the slot is cleared) with the
  /// capture listening, or stops it and puts the steps into the slot. A capture that cannot
  /// start says why and the slot stays as it was.
  void Btn_FireStartClick();
  /// The pointer entered (true) or left (false) Record/Stop: left clicks there start and stop
  /// the recording and are not part of it.
  void setOverRecordButton(bool over) { link_.setOverRecordButton(over); }
  /// A left-button press or release from the capture while recording; a step that does not fit
  /// the slot ends the recording with the steps that did.
  void leftButton(bool down, std::uint64_t ms) override;
  /// `LB_FireMacroName`: chooses the slot recordings and the step list work on.
  void chooseRecordSlot(int slot);
  /// `LB_FireMacro`: the steps of the chosen slot, and the selected one (-1 for none).
  MacroLines recordSlotLines() const;
  int LB_FireMacroIndex = -1;
  void selectFireStep(int index);
  /// `Btn_FireDel`: removes the selected step, the left button's press and release together;
  /// a press or release without its partner is a content error and nothing changes.
  bool Btn_FireDelClick();
  /// `Btn_FireInsert`'s OK: puts the chosen step before or after the selected one. A step that
  /// would take the slot past its 24 bytes is refused with a message; nothing changes.
  bool insertFireStep(FireInsert what, int delay, int x, int y, int count);
  /// Whether the last recording stopped because the slot was full.
  bool recordingOverflowed() const { return recorder_.overflowed(); }

  // --- showing the image ------------------------------------------------------------------------
  /// After a read: the offsets of the engineer tab and the page's chosen preset.
  void refreshFromImage();

  bool lastWriteOk() const { return lastWriteOk_; }

 private:
  bool confirm(int button, bool storeCode);
  void stopRecording();
  void releaseCapture();
  void showPart(int part);
  void writeField(int part, FireField field, int value);
  int offsetOf(int slot, bool y) const;
  bool writeCustomFile();
  void changed() const { ctx_.changed(ViewPart::Macros); }

  EditContext ctx_;
  FireMacroHooks hooks_;
  int selected_ = 1;
  int gun6Num_ = 2, gun7Num_ = 3;
  bool filling_ = false;
  GunCodes custom_{};
  bool customInUse_ = false;
  std::string customPath_;
  bool lastWriteOk_ = true;
  FireRecorder recorder_;
  LeftButtonCapture link_{*this};
  CaptureSource* subscribedTo_ = nullptr;
};

}  // namespace quill
