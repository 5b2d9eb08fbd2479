#pragma once

#include <QFrame>
#include <array>
#include <functional>

#include "gunfire/fire_recorder.hpp"
#include "resources/language.hpp"
#include "ui/page_parts.hpp"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMouseEvent;
class QPushButton;

namespace quill {

class Editor;
class SkinButton;
class SkinPicture;

/// The fire-macro page's hidden recorder, shown in the hidden mode over the recoil picture: the
/// slot list `LB_FireMacroName` (one entry per fire slot, named after the preset that plays
/// it), the slot's steps `LB_FireMacro`, Record/Stop `Btn_FireStart`, the delay options
/// `GB_FireDelay` and the step pop-up `Pnl_DevFireContent` with its insert group. Recording
/// takes the left button from the window's capture source (the fire macros subscribe to it).
class FireRecorderPanel : public QFrame {
  Q_OBJECT
 public:
  FireRecorderPanel(Editor& editor, const LanguageTexts& texts, QWidget* parent);

  void draw();
  void applyTexts(int language);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void stepPress(QMouseEvent* event);
  void stepRelease(QMouseEvent* event);
  void onClick(QWidget* w, std::function<void()> action);
  QString text(const char* key) const;

  Editor& editor_;
  const LanguageTexts& texts_;
  int language_ = 1;

  QListWidget* slots_ = nullptr;  // LB_FireMacroName
  QListWidget* steps_ = nullptr;  // LB_FireMacro
  SkinButton* start_ = nullptr;   // Btn_FireStart
  QFrame* delayGroup_ = nullptr;  // GB_FireDelay
  std::array<SkinPicture*, 3> delayRadio_{};
  std::array<QLabel*, 3> delayCaption_{};  // IB_FireRecDelay, IB_FireDelayTime, IB_FireNoDelay
  QLineEdit* delayEdit_ = nullptr;         // Edt_FireDelay
  QLabel* delayUnit_ = nullptr;

  QFrame* popup_ = nullptr;  // Pnl_DevFireContent
  QPushButton* deleteButton_ = nullptr;
  QPushButton* insertButton_ = nullptr;

  QFrame* insertGroup_ = nullptr;     // Gb_FireInsert
  QComboBox* insertList_ = nullptr;   // CB_InsertFire
  QLineEdit* insertDelay_ = nullptr;  // the delay, the repeat count or X
  QLineEdit* insertY_ = nullptr;
  QLabel* insertLabel_ = nullptr;
  QLabel* insertYLabel_ = nullptr;
  QLabel* insertUnit_ = nullptr;
  ClickActions clicks_;
};

}  // namespace quill
