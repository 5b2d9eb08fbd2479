#pragma once

#include <QObject>
#include <array>

#include "resources/engineer_terms.hpp"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;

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

}  // namespace quill
