#pragma once

#include <QObject>
#include <array>

#include "resources/engineer_terms.hpp"

class QBoxLayout;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace quill {

class Editor;
class PageWidget;

/// The engineer page's `ts_Gun` tab: the custom gun codes (`LB_ScriptName` with the code fields
/// `cb_SOSType`, `cb_SOSColor`, `cb_SOSLB`, `cb_SOSNumber`, `cb_SOSStartIndex` and the buttons
/// `btn_AddScript`, `btn_DelScript`), the fire slots' pointer offsets `edt_XOffset1` ...
/// `edt_YOffset10`, the combo-enable selectors `cb_MidCom` ... `cb_GunCom` and the combo slots
/// `btn_ComboKey001` ... `btn_ComboKey009`. The fire macros and the button map own what they do.
class EngineerGunTab : public QObject {
  Q_OBJECT
 public:
  EngineerGunTab(Editor& editor, const EngineerTerms& terms, PageWidget& page, QWidget* tab,
                 QTabWidget* pageControl);
  void draw();
  /// The tab's two columns, for groups other owners place on this tab.
  QBoxLayout* firstColumn() const { return first_; }
  QBoxLayout* secondColumn() const { return second_; }

 private:
  QWidget* buildCodes(QWidget* tab);
  QWidget* buildOffsets(QWidget* tab);
  QWidget* buildCombo(QWidget* tab);

  Editor& editor_;
  EngineerTerms terms_;
  QTabWidget* pageControl_;
  QBoxLayout* first_ = nullptr;
  QBoxLayout* second_ = nullptr;
  QListWidget* codes_ = nullptr;   // LB_ScriptName
  QComboBox* type_ = nullptr;      // cb_SOSType
  QComboBox* colour_ = nullptr;    // cb_SOSColor
  QComboBox* keepLeft_ = nullptr;  // cb_SOSLB
  QComboBox* number_ = nullptr;    // cb_SOSNumber
  QComboBox* start_ = nullptr;     // cb_SOSStartIndex
  QPushButton* add_ = nullptr;     // btn_AddScript
  QPushButton* remove_ = nullptr;  // btn_DelScript
  std::array<QLineEdit*, 10> x_{}, y_{};
  std::array<QComboBox*, 7> comboEnable_{};
  QGroupBox* comboKeys_ = nullptr;  // gbComboKey
  std::array<QPushButton*, 9> comboSlots_{};
};

}  // namespace quill
