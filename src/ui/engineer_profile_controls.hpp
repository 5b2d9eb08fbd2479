#pragma once

#include <QObject>
#include <array>

#include "resources/engineer_terms.hpp"

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace quill {

class Editor;
class PageWidget;

/// The profile and combination settings of the engineer page's `ts_Operator` tab: the active
/// profile `cb_Profile`, its colour `cb_ProfileColor`, the button effect `cb_BtnEFT`, the colours
/// of the profile-switch keys `cb_Profile1Color` ... `cb_Profile3Color`, the switches `cb_RTZ`,
/// `cb_AXY`, `cb_CC` with the offset `edt_OffSet`, and the ways to switch the LED mode and Game
/// Mode (`cb_ChangeLEDModeFun`, `cb_ChangeFireFun`, `cb_IsGunFireMode`). Every choice the user
/// makes goes to the button map's handler; drawing sets the controls without running one.
class EngineerProfileControls : public QObject {
  Q_OBJECT
 public:
  EngineerProfileControls(Editor& editor, const EngineerTerms& terms, PageWidget& page,
                          QBoxLayout* into);
  void draw();

 private:
  QComboBox* addList(int row, const char* name, const QString& caption, const QStringList& items,
                     const char* hint);

  Editor& editor_;
  EngineerTerms terms_;
  QWidget* group_ = nullptr;
  QComboBox* profile_ = nullptr;              // cb_Profile
  QComboBox* profileColour_ = nullptr;        // cb_ProfileColor
  QComboBox* effect_ = nullptr;               // cb_BtnEFT
  std::array<QComboBox*, 3> switchColour_{};  // cb_Profile1Color ...
  QComboBox* returnToZero_ = nullptr;         // cb_RTZ
  QComboBox* adjustXY_ = nullptr;             // cb_AXY
  QComboBox* changeColour_ = nullptr;         // cb_CC
  QLineEdit* offset_ = nullptr;               // edt_OffSet
  QComboBox* ledSwitch_ = nullptr;            // cb_ChangeLEDModeFun
  QComboBox* gameSwitch_ = nullptr;           // cb_ChangeFireFun
  QCheckBox* gunSwitch_ = nullptr;            // cb_IsGunFireMode
};

}  // namespace quill
