#include "ui/busy_window.hpp"

#include <QBitmap>
#include <QBuffer>
#include <QImageReader>
#include <QPainterPath>
#include <QRegion>

#include "resources/resource_store.hpp"

namespace quill {

namespace {
constexpr int kWidth = 206, kHeight = 196;
constexpr int kPictureLeft = 3, kPictureTop = 2;
}  // namespace

BusyWindow::BusyWindow()
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool),
      label_(new QLabel(this)) {
  setObjectName("TFormLoadingUI");
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFixedSize(kWidth, kHeight);
  label_->setGeometry(kPictureLeft, kPictureTop, 200, 192);
  QRegion shape(0, 0, kWidth, kHeight);
  if (auto bytes = findResource("WaitGif")) {
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes->data()),
                                                    static_cast<qsizetype>(bytes->size()));
    auto* buffer = new QBuffer(this);
    buffer->setData(data);
    buffer->open(QIODevice::ReadOnly);
    movie_ = new QMovie(buffer, "gif", this);
    label_->setMovie(movie_);
    // The first frame's opaque pixels give the shape; without a desktop compositor the
    // transparent corners would show black.
    QBuffer firstFrame;
    firstFrame.setData(data);
    firstFrame.open(QIODevice::ReadOnly);
    const QImage first = QImageReader(&firstFrame, "gif").read();
    if (first.hasAlphaChannel())
      shape = QRegion(QBitmap::fromImage(first.createAlphaMask()))
                  .translated(kPictureLeft, kPictureTop);
  }
  if (shape == QRegion(0, 0, kWidth, kHeight)) {
    // A picture without transparency: round the corners as the skin's frames are.
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, kWidth, kHeight), 24, 24);
    shape = QRegion(path.toFillPolygon().toPolygon());
  }
  setMask(shape);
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
