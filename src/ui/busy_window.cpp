#include "ui/busy_window.hpp"

#include <QBuffer>

#include "resources/resource_store.hpp"

namespace quill {

BusyWindow::BusyWindow()
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool),
      label_(new QLabel(this)) {
  // A borderless, always-on-top window whose only content is the turning animation; its
  // background is transparent so only the animation shows.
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
    movie_->start();
  }
}

}  // namespace quill
