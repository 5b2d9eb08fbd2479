#pragma once

#include <QLabel>
#include <QWidget>
#include <memory>

#include "app/editor.hpp"
#include "device/hid_backend.hpp"
#include "resources/language.hpp"
#include "ui/app_options.hpp"
#include "ui/qt_host.hpp"

namespace quill {

class SimulatedMouse;

/// The title a second start looks for.
inline constexpr const char* kMainWindowTitle = "QUILL4410 Gaming Mouse v1.0";

/// The editor's main window. It draws the Editor's state and forwards the user's actions.
class MainWindow : public QWidget {
  Q_OBJECT
 public:
  explicit MainWindow(const AppOptions& options, QWidget* parent = nullptr);
  ~MainWindow() override;
  /// Restores the window and brings it to the foreground (a second start asked for it).
  void bringToFront();
  Editor& editor() { return *editor_; }
  /// The simulated mouse, when the window runs with one.
  SimulatedMouse* simulatedMouse() { return sim_; }

 private:
  void redraw();

  QtHost host_;
  LanguageTexts texts_ = LanguageTexts::fromResourceStore();
  std::unique_ptr<HidBackend> hid_;
  SimulatedMouse* sim_ = nullptr;
  std::unique_ptr<Editor> editor_;
  QLabel* status_ = nullptr;
};

}  // namespace quill
