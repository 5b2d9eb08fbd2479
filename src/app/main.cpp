// Program entry of quill4410-editor: one running copy, the application title, the main window.
#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <memory>

#include "ui/app_options.hpp"
#include "ui/main_window.hpp"
#include "ui/sim_window.hpp"
#include "ui/single_instance.hpp"

int main(int argc, char** argv) {
  quill::AppOptions options = quill::parseAppOptions(argc, argv);
  if (options.help) {
    std::fputs(quill::appUsage(), stdout);
    return 0;
  }
  if (!options.error.empty()) {
    std::fprintf(stderr, "quill4410-editor: %s\n\n%s", options.error.c_str(), quill::appUsage());
    return 2;
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName("quill4410-editor");
  QApplication::setApplicationDisplayName("Gaming Mouse");

  quill::SingleInstance instance(QString::fromUtf8(quill::kMainWindowTitle));
  if (instance.activateRunning()) return 0;

  quill::MainWindow window(options);
  instance.listen([&window] { window.bringToFront(); });
  window.show();
  // With a simulated mouse, its window stands beside the editor's. It goes before the editor's
  // window, whose mouse it works on.
  std::unique_ptr<quill::SimWindow> simWindow;
  if (quill::SimulatedMouse* mouse = window.simulatedMouse()) {
    simWindow = std::make_unique<quill::SimWindow>(*mouse, &window);
    simWindow->placeBeside(window);
    simWindow->show();
  }
  return QApplication::exec();
}
