// Program entry of quill4410-editor: one running copy, then backend, host and Editor composed
// and given to the main window.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <memory>

#include "ui/app_options.hpp"
#include "ui/composition.hpp"
#include "ui/main_window.hpp"
#include "ui/sim_window.hpp"
#include "ui/single_instance.hpp"

namespace {
// With QUILL_REPORT_STARTUP set, prints the wall-clock time at which the main window has first
// been exposed and painted, for bench/startup.sh.
struct FirstExposeReport : QObject {
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
      watched->removeEventFilter(this);
      QTimer::singleShot(0, [] {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        std::printf("startup exposed_us=%lld\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
        std::fflush(stdout);
      });
    }
    return false;
  }
};
}  // namespace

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
  // No display name: the platform would append it to every window title, which must stay
  // exactly as the editor sets them. The language's title names the application instead.
  QApplication::setApplicationName("quill4410-editor");
  // Lets Wayland desktops match the window to its menu entry and icon.
  QGuiApplication::setDesktopFileName("org.quill4410.editor");

  quill::SingleInstance instance(QString::fromUtf8(quill::kMainWindowTitle));
  if (instance.activateRunning()) return 0;

  const std::unique_ptr<quill::Composition> parts = quill::compose(options);
  quill::MainWindow window(*parts->editor, parts->host, parts->texts, parts->sim);
  instance.listen([&window] { window.bringToFront(); });
  window.show();
  FirstExposeReport startupReport;
  if (qEnvironmentVariableIsSet("QUILL_REPORT_STARTUP") && window.windowHandle())
    window.windowHandle()->installEventFilter(&startupReport);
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
