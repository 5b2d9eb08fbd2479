#pragma once

#include <QObject>
#include <array>

#include "resources/engineer_terms.hpp"

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace quill {

class Editor;
class PageWidget;

/// The engineer page's LED controls on its `ts_Operator` tab: the LED type list `cb_LEDMode`
/// (open in the full hidden mode only), the NT LED count `cb_LEDNum`, the effect list
/// `cb_BreMode`, the effect boxes `cb_Mode0` ... `cb_Mode6` and, for MCU LED strips, the strip's
/// count, speed and brightness lists. They draw from the lighting controller's view state each
/// time the page draws, and hand every choice the user makes to its handler.
class EngineerLedControls : public QObject {
  Q_OBJECT
 public:
  /// Places the controls on `page`'s `ts_Operator` tab; they live as long as the page.
  EngineerLedControls(Editor& editor, const EngineerTerms& terms, PageWidget& page);

  void draw();

 private:
  QComboBox* addList(const char* name, int term, int row, int column);

  Editor& editor_;
  EngineerTerms terms_;
  QGroupBox* group_ = nullptr;
  QComboBox* type_ = nullptr;     // cb_LEDMode
  QComboBox* count_ = nullptr;    // cb_LEDNum
  QComboBox* effects_ = nullptr;  // cb_BreMode
  std::array<QCheckBox*, 7> boxes_{};
  QComboBox* stripCount_ = nullptr;  // cb_MCULEDNum
  QComboBox* stripSpeed_ = nullptr;  // cb_MCULEDStep
  QComboBox* stripLight_ = nullptr;  // cb_MCULEDLight
};

/// The engineer page's LED parameters on its `ts_Engineer` tab: the breathing fields
/// `edt_Lower`, `edt_Upper`, `edt_LowerTime`, `edt_UpperTime`, `edt_StepTime` and the colour
/// palette `edt_Col1R` ... `edt_Col10B` with its swatches `lbl_Col1` ... `lbl_Col10`. Each number
/// typed goes to the lighting controller's handler; text that is no number writes nothing.
class EngineerLedParameters : public QObject {
  Q_OBJECT
 public:
  /// Puts the two groups into `into` (a column of `ts_Engineer`).
  EngineerLedParameters(Editor& editor, const EngineerTerms& terms, PageWidget& page,
                        QBoxLayout* breathColumn, QBoxLayout* paletteColumn);
  void draw();

 private:
  Editor& editor_;
  EngineerTerms terms_;
  std::array<QLineEdit*, 5> breath_{};  // Lower, Upper, Lower Delay, Upper Delay, Step Delay
  QGroupBox* palette_ = nullptr;
  std::array<std::array<QLineEdit*, 3>, 10> colour_{};
  std::array<QLabel*, 10> swatch_{};
};

}  // namespace quill
