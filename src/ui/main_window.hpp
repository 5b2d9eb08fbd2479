#pragma once

#include <QHash>
#include <QList>
#include <QWidget>
#include <array>

#include "app/editor.hpp"
#include "resources/language.hpp"
#include "ui/page_widget.hpp"
#include "ui/qt_host.hpp"
#include "ui/skin.hpp"

class QSystemTrayIcon;

namespace quill {

class SimulatedMouse;
class SkinnedPage;
class KeyPickerView;
class AssemblyDialog;
class NameDialog;
class KeyDialog;
class DelayInputDialog;

/// The title a second start looks for.
inline constexpr const char* kMainWindowTitle = "QUILL4410 Gaming Mouse v1.0";

/// The editor's main window (`TForm1`): the frame and its page stack. It holds the window's
/// shape, the buttons every skinned page shares, page switching and the language; each page and
/// each dialog is a class of its own that draws the part of the Editor's view state it shows.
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
  Editor& editor() { return editor_; }
  /// The simulated mouse, when the window runs with one.
  SimulatedMouse* simulatedMouse() { return sim_; }
  /// `ApplyLanguage`: the language's layout, then its texts.
  void ApplyLanguage(int language);
  /// A skinned button by name ("Main_3"), for tests.
  SkinButton* button(const QString& name) const { return buttons_.value(name); }
  QtHost& host() { return host_; }
  /// The page `gbPage1` ... `gbPage7`.
  PageWidget* page(int n) const { return pages_[n - 1]; }
  /// The application's name where the desktop shows one (the tray icon): the language's title.
  const QString& applicationTitle() const { return applicationTitle_; }

 private:
  void closeEvent(QCloseEvent* event) override;
  void onViewChanged(ViewPart part);
  void redrawFrame();
  void redrawPages(std::initializer_list<int> numbers, ViewPart part);
  void redrawDialogs();
  void addSharedButtons(SkinnedPage* page, int copy);
  void onClicked(const QString& base);
  void applyLayout(const LanguageLayout& layout);
  void applyTexts(int language);
  void setCaption(const QString& base, const QString& text);
  void startMove();

  Editor& editor_;
  QtHost& host_;
  const LanguageTexts& texts_;
  SimulatedMouse* sim_;
  QSystemTrayIcon* tray_ = nullptr;
  QString applicationTitle_;

  std::array<PageWidget*, 7> pages_{};
  QHash<QString, SkinButton*> buttons_;        // "Main_3" -> button
  QHash<QString, QList<SkinButton*>> copies_;  // "Main" -> its copies
  QHash<QString, QString> captions_;           // "Main" -> caption in the current language
  KeyPickerView* picker_ = nullptr;
  AssemblyDialog* assembly_ = nullptr;
  NameDialog* nameDialog_ = nullptr;         // TForm3
  KeyDialog* keyDialog_ = nullptr;           // TForm4
  DelayInputDialog* delayDialog_ = nullptr;  // TForm5
  bool redrawing_ = false;
};

}  // namespace quill
