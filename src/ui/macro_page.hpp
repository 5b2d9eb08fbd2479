#pragma once

#include <QColor>
#include <QFrame>
#include <QHash>
#include <QList>
#include <array>
#include <functional>

#include "macros/macro_editor.hpp"
#include "ui/page_parts.hpp"
#include "ui/page_widget.hpp"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace quill {

/// Page 4 (`gbPage4`), Macro: the PC macro library (`LB_PCMacroName`), the mouse's macros
/// (`LB_MacroName`), the steps of the macro shown (`LB_macro`) with its bytes (`mmo_wrscript`),
/// the recording delay options (`Gb_Delay`), the insert group (`Gb_Insert`) and the three pop-up
/// panels. It draws from the Macros controller's view state and forwards every action to it.
class MacroPage : public SkinnedPage {
  Q_OBJECT
 public:
  MacroPage(Editor& editor, const LanguageTexts& texts, QWidget* parent);

 protected:
  void build() override;
  void draw() override;
  void applyLayoutEntry(const LayoutEntry& e) override;
  void applyTexts(int language) override;
  QList<QLabel*> fontTargets() const override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct DelayChoices {
    std::array<SkinPicture*, 3> radio{};
    std::array<QLabel*, 3> caption{};
  };

  QListWidget* makeList(const QString& name);
  QFrame* makePopup(const QString& name, const QList<QPair<QString, std::function<void()>>>& rows);
  QPushButton* popupButton(const QString& name) const;
  /// Record and Stop: the click, and the pointer over it for the recorder.
  void wireRecordButton(SkinButton* b, std::function<void()> action);
  void placeRows(DelayChoices& c, int x, int y, int h);
  void onClick(QWidget* w, std::function<void()> action);
  void listPress(MacroList list, QListWidget* w, QMouseEvent* event);
  void listRelease(MacroList list, QMouseEvent* event);
  QListWidget* listOf(MacroList list) const;

  void drawLists();
  void drawDelayGroup();
  void drawInsertGroup();
  void drawPopups();

  QListWidget* library_ = nullptr;  // LB_PCMacroName
  QListWidget* mouse_ = nullptr;    // LB_MacroName
  QListWidget* steps_ = nullptr;    // LB_macro
  QPlainTextEdit* hex_ = nullptr;   // mmo_wrscript

  QFrame* delayGroup_ = nullptr;  // Gb_Delay
  DelayChoices delay_;
  QLineEdit* delayEdit_ = nullptr;  // Edt_Delay
  QLabel* delayUnit_ = nullptr;

  QFrame* insertGroup_ = nullptr;  // Gb_Insert
  SkinPicture* insertBase_ = nullptr;
  QComboBox* insertList_ = nullptr;  // CB_Insert
  DelayChoices insertDelay_;
  QLineEdit* insertDelayEdit_ = nullptr;  // Edt_InsertDelay
  QLabel* insertDelayLabel_ = nullptr;    // lbl_Delay
  QLabel* insertDelayUnit_ = nullptr;     // lbl_s_A
  QLineEdit* xEdit_ = nullptr;            // edt_XAxisValue
  QLineEdit* yEdit_ = nullptr;            // edt_YAxisValue
  QLineEdit* repeatEdit_ = nullptr;       // edt_Repeat
  QLabel* xLabel_ = nullptr;
  QLabel* yLabel_ = nullptr;
  QLabel* repeatLabel_ = nullptr;

  QFrame* libraryPopup_ = nullptr;  // Pnl_PCMacro
  QFrame* mousePopup_ = nullptr;
  QFrame* stepPopup_ = nullptr;  // Pnl_DevContent
  QHash<QString, QPushButton*> popupButtons_;
  ClickActions clicks_;
  int shownTopRestores_ = 0;  // the editor's scroll-back requests the list has followed
  // The layout's colours of the page's lists, fields and text buttons.
  QColor listBack_{31, 31, 31};
  QColor fieldBorder_{58, 68, 84};
  QColor fontColour_{226, 232, 240};
  QColor buttonBack_{34, 40, 50};
  void restyle();
};

}  // namespace quill
