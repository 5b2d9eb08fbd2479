#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <array>

#include "resources/engineer_terms.hpp"
#include "ui/page_widget.hpp"

class QBoxLayout;
class QPushButton;

namespace quill {

/// The engineer page (`gbPage7`): a plain page of standard controls with its own navigation
/// strip `Img_Logo4`, the tabs `ts_Operator`, `ts_Gun`, `ts_Engineer` and the hint line.
class EngineerPage : public PageWidget {
  Q_OBJECT
 public:
  EngineerPage(Editor& editor, const LanguageTexts& texts, QWidget* parent);

 signals:
  void closeRequested();
  /// A mouse button went down on the strip: the window is dragged.
  void stripPressed(QMouseEvent* event);

 protected:
  void build() override;
  void draw() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  /// The CPI groups (levels, their values and colours, AIM CPI, report rate) and the fire keys,
  /// as one row of `ts_Operator`.
  QWidget* buildTracking(QWidget* parent);
  QWidget* buildFire(QWidget* parent);
  void drawTracking();
  void drawFire();
  /// The LED breathing fields on `ts_Engineer`, the palette into `paletteColumn`.
  void addLedParameters(QWidget* engineerTab, QBoxLayout* paletteColumn);

  struct CpiRow {
    QLabel* label = nullptr;
    QComboBox* value = nullptr;  // cb_CPIn
    QLabel* colourLabel = nullptr;
    std::array<QLineEdit*, 3> colour{};  // edt_CPInR, G, B
    std::array<QLabel*, 3> colourCaption{};
    QLabel* swatch = nullptr;  // cs_DPInCol
  };
  struct FireRow {
    QComboBox* count = nullptr;     // cb_FireNCount
    QLineEdit* interval = nullptr;  // edt_FireNTime
    QCheckBox* continuous = nullptr;
  };
  QComboBox* cpiSteps_ = nullptr;
  QComboBox* currentCpi_ = nullptr;
  std::array<CpiRow, 8> cpiRows_{};
  QComboBox* aim_ = nullptr;
  QComboBox* reportRate_ = nullptr;
  std::array<FireRow, 3> fireRows_{};

  EngineerTerms terms_ = EngineerTerms::forSystemLocale();
  QTabWidget* tabs_ = nullptr;
  QPushButton* patchCode_ = nullptr;   ///< `Btn_PatchCode`, shown in the hidden mode
  QPushButton* defaults_ = nullptr;    ///< `Btn_Default`, shown in the hidden mode
  QPushButton* importBase_ = nullptr;  ///< `Btn_ImportBaseMacro`, shown in the hidden mode
  QPushButton* importGun_ = nullptr;   ///< `Btn_ImportGunMacro`, shown in the hidden mode
  QLabel* result_ = nullptr;           ///< `Img_Result`
  QLabel* error_ = nullptr;            ///< `Img_Error`
  bool defaultsFailed_ = false;
  QLineEdit* checksum_ = nullptr;   ///< `edt_PatCodeCk`
  QLabel* fieldMessage_ = nullptr;  ///< why the last change was refused
  QList<QObject*> dragAreas_;
  QLabel* hintLine_ = nullptr;
};

}  // namespace quill
