#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "image/edit_context.hpp"
#include "lighting/led_codec.hpp"
#include "lighting/lighting_source.hpp"
#include "resources/engineer_terms.hpp"

namespace quill {

/// A change of the LED strip's lists, applied together as one change.
struct StripChange {
  std::optional<int> countEntry;  ///< `cb_MCULEDNum`: entry 0..9 for "4" ... "13"
  std::optional<int> speed;       ///< `cb_MCULEDStep`: 0..7
  std::optional<bool> allLight;   ///< the brightness list: "All Light" or "Half Light"
};

/// What a strip change did.
enum class StripResult { Written, WriteFailed, NotStored /* no EEPROM, or the editor is busy */ };

/// LED type, effects, breathing, colours and the LED strip: the Breathing Light page and the
/// engineer page's LED controls. The public fields are the view state both pages draw; the
/// handlers are what the user's actions call. Setting a field from code never writes.
class Lighting : public LightingSource {
 public:
  explicit Lighting(EditContext ctx) : ctx_(std::move(ctx)) {}

  const std::string& ledType() const override { return ledType_; }
  /// The type shown; nothing while no mouse (and no image) is shown.
  std::optional<LedType> type() const { return type_; }

  // --- showing the image ------------------------------------------------------------------------
  /// Fills every control from the image, writing nothing: the type and its controls, the effect
  /// boxes from the mask, the effect list, the NT count, the strip, the selected effect, the
  /// breathing fields, the colours, and the page's pictures (they never contradict the fields).
  void refreshFromImage();
  /// The palette and the CPI colours as the working copy holds them, after another subsystem
  /// stored colours there.
  void coloursFromImage();
  /// No mouse: no LED type is known.
  void clear();
  /// `TLRefreshLEDTypeMode`: the identifier, the type's controls and the box captions.
  void TLRefreshLEDTypeMode();
  /// `TLRefreshBreathParameter`: the effect list and the LED buttons from the boxes.
  void TLRefreshBreathParameter();

  // --- effects ----------------------------------------------------------------------------------
  /// An effect box (0..6) clicked: the mask is rebuilt and written, the selection repaired.
  bool cb_ModeClick(int box, bool checked);
  /// `TLRefreshBreathMode`: the effect list and mask from the boxes; writes the mask.
  bool TLRefreshBreathMode();
  /// An entry of the effect list chosen: writes the LED mode byte. A "------" entry does nothing.
  bool cb_BreModeChange(int entry);
  /// Button LED(n), n = 1..7, clicked: selects that effect and writes the LED mode byte.
  bool RGBMode_OnClick(int n);
  /// The NT LED count list (entry 0..7 for 1..8 LEDs) changed: writes the LED mode byte.
  bool cb_LEDNumChange(int countIndex);
  /// The type list changed: switches type, writes the mask and the mode byte, then every
  /// default is rebuilt and written through `onTypeSwitched`.
  bool cb_LEDModeChange(int typeIndex);

  // --- colours ----------------------------------------------------------------------------------
  /// A palette number field: colour n (1..10), component 0 red, 1 green, 2 blue. Values above
  /// 255 become 255.
  bool edt_ColChange(int n, int component, long value);
  /// A CPI colour number field: level n (1..8), component as above.
  bool edt_CPIColChange(int n, int component, long value);
  /// Palette swatch n clicked; `chosen` is what the colour dialog returned (nothing: cancelled).
  bool lbl_ColClick(int n, std::optional<Rgb> chosen);

  // --- breathing --------------------------------------------------------------------------------
  /// A breathing field: 0 Lower, 1 Upper, 2 Lower Delay, 3 Upper Delay. Values above 65535
  /// become 65535.
  bool edt_BreathChange(int field, long value);
  bool edt_LowerChange(long v) { return edt_BreathChange(0, v); }
  bool edt_UpperChange(long v) { return edt_BreathChange(1, v); }
  bool edt_LowerTimeChange(long v) { return edt_BreathChange(2, v); }
  bool edt_UpperTimeChange(long v) { return edt_BreathChange(3, v); }
  /// The Step Delay field; values above 255 become 255.
  bool edt_StepTimeChange(long value);
  /// Step slider position `level` (1..10) clicked: Step Delay becomes 5 x level.
  bool FallTime_OnClick(int level);

  // --- the LED strip (MCU LED, EEPROM only) -----------------------------------------------------
  /// `cb_MCULEDNumChange` with the lists as `change` leaves them.
  StripResult changeStrip(const StripChange& change);
  StripResult cb_MCULEDNumChange() { return changeStrip({}); }
  /// Strip speed slider position p (1..8) clicked.
  StripResult MCULEDStep_OnClick(int p);
  /// The "All Light" and "Half Light" buttons.
  StripResult lbl_MCULED3ControlClick() { return changeStrip({{}, {}, true}); }
  StripResult lbl_MCULED6ControlClick() { return changeStrip({{}, {}, false}); }

  // --- what the window is given -----------------------------------------------------------------
  /// Closes an open key picker before a colour field changes.
  std::function<void()> onClosePopups;
  /// After a type change: rebuild every default (the package list's entry is given) and write
  /// the whole image.
  std::function<void(int package)> onTypeSwitched;
  /// The language of the effect names (the engineer page's).
  EngineerLanguage termLanguage = EngineerLanguage::English;

  // --- view state -------------------------------------------------------------------------------
  int cb_LEDMode = -1;                           ///< the type list: 0 RGB, 1 Sync, 2 NT, 3 MCU LED
  std::array<bool, kEffectPositions> cb_Mode{};  ///< effect boxes checked
  std::array<bool, kEffectPositions> modeBoxShown{};  ///< effect boxes the type has
  std::array<std::string, kEffectPositions> modeBoxCaption;
  std::vector<std::string> cb_BreMode;  ///< the effect list ("------" for a disabled effect)
  int cb_BreModeIndex = -1;             ///< its selected entry, -1 for none
  std::array<bool, kEffectPositions> ledButtonShown{};     ///< LED1 ... LED7 visible
  std::array<bool, kEffectPositions> ledButtonSelected{};  ///< their radio image
  bool stepSliderEnabled = true;

  int cb_LEDNum = 0;  ///< NT: LED count - 1
  /// Which groups the type shows.
  bool showLedCount = false, showStrip = false, showPalette = false, showCpiColours = false,
       showProfileColours = false;
  /// The package list entry the type suggests (display: 1 for RGB, else 0).
  int packageEntry = 0;
  /// False while a type change rebuilds the mouse (the engineer page's tabs are disabled).
  bool engineerTabsEnabled = true;

  std::array<int, vendor::kBreathFieldCount> breath{16, 32767, 1000, 1};  ///< Lower ... Upper Delay
  int edt_StepTime = 8;
  int stepLevelShown = 2;  ///< the step slider's level
  std::array<Rgb, vendor::kLedColourCount> palette{};
  std::array<Rgb, vendor::kCpiLevelCount> cpiColours{};

  int cb_MCULEDStep = -1;   ///< strip speed entry, -1 for none
  int cb_MCULEDNum = -1;    ///< strip count entry (0 = "4" ... 9 = "13"), -1 for none
  int cb_MCULEDLight = -1;  ///< 1 "All Light", 0 "Half Light"
  int stripSpeedShown = 0;  ///< speed slider position 1..8, 0 for none

 private:
  bool writing() const { return !ctx_.state.UpdatingUI; }
  std::string effectName(LedType t, int k) const;
  void showType(LedType t);
  void boxesFromMask(std::uint8_t mask);
  void selectEntryOfCode(int code);
  void markButton(int position);
  bool writeModeByte(std::uint8_t value);
  bool storeColourByte(std::size_t offset, long value);
  std::span<std::uint8_t, ledstrip::kSize> stripSection();

  EditContext ctx_;
  std::string ledType_;
  std::optional<LedType> type_;
};

}  // namespace quill
