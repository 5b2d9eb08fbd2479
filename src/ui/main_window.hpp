#pragma once

#include <QWidget>

#include "ui/app_options.hpp"

namespace quill {

/// The title a second start looks for.
inline constexpr const char* kMainWindowTitle = "QUILL4410 Gaming Mouse v1.0";

/// The editor's main window. It draws the Editor's state and forwards the user's actions.
class MainWindow : public QWidget {
  Q_OBJECT
 public:
  explicit MainWindow(const AppOptions& options, QWidget* parent = nullptr);
  /// Restores the window and brings it to the foreground (a second start asked for it).
  void bringToFront();
};

}  // namespace quill
