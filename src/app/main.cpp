// Program entry of quill4410-editor: one running copy, the application title, the main window.
#include <QApplication>
#include <QMessageBox>
#include <cstdio>

#include "ui/app_options.hpp"
#include "ui/main_window.hpp"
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
  return QApplication::exec();
}
