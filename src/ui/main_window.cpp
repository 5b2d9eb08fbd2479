#include "ui/main_window.hpp"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace quill {

MainWindow::MainWindow(const AppOptions& options, QWidget* parent) : QWidget(parent) {
  setObjectName("TForm1");
  setWindowTitle(QString::fromUtf8(kMainWindowTitle));
  resize(1030, 662);
  auto* layout = new QVBoxLayout(this);
  auto* label =
      new QLabel(options.simulate ? tr("Simulated mouse") : tr("Looking for the mouse"), this);
  label->setAlignment(Qt::AlignCenter);
  layout->addWidget(label);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect s = screen->geometry();
    move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
  }
}

void MainWindow::bringToFront() {
  setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  show();
  raise();
  activateWindow();
}

}  // namespace quill
