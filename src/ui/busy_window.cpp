#include "ui/busy_window.hpp"

#include <QBuffer>

#include "resources/resource_store.hpp"

namespace quill {

BusyWindow::BusyWindow()
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool),
      label_(new QLabel(this)) {
  setObjectName("TFormLoadingUI");
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFixedSize(206, 196);
  label_->setGeometry(3, 2, 200, 192);
  if (auto bytes = findResource("WaitGif")) {
    auto* buffer = new QBuffer(this);
    buffer->setData(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes->data()),
                                            static_cast<qsizetype>(bytes->size())));
    buffer->open(QIODevice::ReadOnly);
    movie_ = new QMovie(buffer, "gif", this);
    label_->setMovie(movie_);
  }
}

void BusyWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!movie_) return;
  if (movie_->state() == QMovie::NotRunning)
    movie_->start();
  else
    movie_->setPaused(false);
}

void BusyWindow::hideEvent(QHideEvent* event) {
  // Paused rather than stopped: a movie read from memory cannot start over once stopped.
  if (movie_ && movie_->state() == QMovie::Running) movie_->setPaused(true);
  QWidget::hideEvent(event);
}

}  // namespace quill
