#pragma once

#include <QHash>
#include <QLabel>
#include <QList>
#include <QTabWidget>
#include <QWidget>
#include <array>
#include <memory>

#include "app/editor.hpp"
#include "resources/engineer_terms.hpp"
#include "resources/language.hpp"
#include "resources/layout_language.hpp"
#include "ui/qt_host.hpp"
#include "ui/skin.hpp"
#include "ui/small_dialogs.hpp"

class QSystemTrayIcon;

namespace quill {

class SimulatedMouse;

/// The title a second start looks for.
inline constexpr const char* kMainWindowTitle = "QUILL4410 Gaming Mouse v1.0";

/// The editor's main window (`TForm1`): six skinned pages and the engineer page. It draws the
/// Editor's view state and forwards the user's actions; the rules live in the Editor.
class MainWindow : public QWidget {
  Q_OBJECT
 public:
  /// `editor`, `host` and `texts` must outlive the window; `sim` is the simulated mouse the
  /// editor runs on, if any.
  MainWindow(Editor& editor, QtHost& host, const LanguageTexts& texts,
             SimulatedMouse* sim = nullptr, QWidget* parent = nullptr);
  ~MainWindow() override;
  /// Restores the window and brings it to the foreground (a second start asked for it).
  void bringToFront();
  Editor& editor() { return *editor_; }
  /// The simulated mouse, when the window runs with one.
  SimulatedMouse* simulatedMouse() { return sim_; }
  /// `ApplyLanguage`: the language's layout, then its texts.
  void ApplyLanguage(int language);
  /// A skinned button by name ("Main_3"), for tests.
  SkinButton* button(const QString& name) const { return buttons_.value(name); }
  QtHost& host() { return host_; }
  /// The page group `gbPage1` ... `gbPage7`.
  QWidget* page(int n) const { return gbPage_[n - 1]; }

 private:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void buildSkinnedPage(int n);
  void buildPicker();
  void buildAssemblyDialog();
  void buildSmallDialogs();
  void redrawSmallDialogs();
  void redrawPicker();
  void redrawAssembly();
  void buildEngineerPage();
  SkinButton* addButton(QWidget* parent, const QString& base, int copy);
  void connectButton(SkinButton* b, const QString& base);
  void onClicked(const QString& base);
  void applyLayout(int language);
  void applyTexts(int language);
  void redraw();
  void setCaption(const QString& base, const QString& text);

  QtHost& host_;
  const LanguageTexts& texts_;
  EngineerTerms terms_ = EngineerTerms::forSystemLocale();
  SimulatedMouse* sim_ = nullptr;
  Editor* editor_;
  QSystemTrayIcon* tray_ = nullptr;

  std::array<QWidget*, 7> gbPage_{};
  std::array<SkinPicture*, 6> base_{};
  std::array<SkinPicture*, 6> panel_{};
  std::array<QLabel*, 5> overlay_{};
  QHash<QString, SkinButton*> buttons_;        // "Main_3" -> button
  QHash<QString, QList<SkinButton*>> copies_;  // "Main" -> its copies
  QHash<QString, QString> captions_;           // "Main" -> caption in the current language
  QList<QLabel*> comboCaptions_;               // IB_ComboKey1 ... 8
  std::array<bool, 8> comboLaidOut_{};         // the layout shows the switch
  QTabWidget* tabs_ = nullptr;
  QWidget* tsGun_ = nullptr;
  QWidget* tsEngineer_ = nullptr;
  QLabel* hintLine_ = nullptr;
  QHash<QString, QWidget*> pickerPanels_;  // "Pnl_Main" -> frame or list
  QHash<QString, QLabel*> pickerRows_;     // "Key_Left" -> its row
  QWidget* assemblyDialog_ = nullptr;      // TForm2
  SmallDialog* nameDialog_ = nullptr;      // TForm3
  SmallDialog* keyDialog_ = nullptr;       // TForm4
  SmallDialog* delayDialog_ = nullptr;     // TForm5
  LayoutStoredValues layoutValues_;
  int pickerFontSize_ = 10;
  bool redrawing_ = false;
};

}  // namespace quill
