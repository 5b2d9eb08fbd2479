/*
 * Loads skin pictures from the resource store into one process-wide cache and provides widgets
 * that draw them. get decodes a PNG once and caches the result, even a null one, so a missing name
 * is not looked up again. size reads the PNG header so layout can size widgets before anything is
 * decoded. SkinPicture paints its picture and forwards presses. SkinButton lays a transparent
 * label over it and turns the label's pointer events into entered, left and clicked signals.
 */
#include "ui/skin.hpp"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <iterator>

#include "resources/resource_store.hpp"

namespace quill {

const QPixmap& SkinPictures::get(const QString& name) {
  auto it = cache_.find(name);
  if (it != cache_.end()) return *it;
  QPixmap pixmap;
  if (auto bytes = findResource(name.toStdString()))
    pixmap.loadFromData(bytes->data(), static_cast<uint>(bytes->size()), "PNG");
  // A missing or undecodable picture is cached as a null pixmap.
  return *cache_.insert(name, pixmap);
}

QSize SkinPictures::size(const QString& name) {
  auto it = cache_.find(name);
  if (it != cache_.end()) return it->size();
  // The PNG header holds the size: no need to decode a picture that is not shown yet.
  if (auto bytes = findResource(name.toStdString()); bytes && bytes->size() >= 24) {
    const auto& b = *bytes;
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::equal(std::begin(kSignature), std::end(kSignature), b.begin()) &&
        std::equal(b.begin() + 12, b.begin() + 16, "IHDR")) {
      auto be32 = [&](std::size_t at) {
        // The four bytes are combined big-endian, as PNG stores them.
        return (int(b[at]) << 24) | (int(b[at + 1]) << 16) | (int(b[at + 2]) << 8) | int(b[at + 3]);
      };
      return QSize(be32(16), be32(20));
    }
  }
  return get(name).size();
}

SkinPictures& skinPictures() {
  // The cache is created on first use and shared by all skin widgets.
  static SkinPictures pictures;
  return pictures;
}

SkinPicture::SkinPicture(const QString& objectName, QWidget* parent) : QWidget(parent) {
  setObjectName(objectName);
}

void SkinPicture::setPicture(const QString& name, bool resize) {
  // Setting the same name again neither resizes nor repaints.
  if (name == picture_) return;
  picture_ = name;
  if (resize) {
    const QSize s = skinPictures().size(name);
    // An unknown picture has an empty size and leaves the widget as it was.
    if (!s.isEmpty()) this->resize(s);
  }
  update();
}

void SkinPicture::paintEvent(QPaintEvent*) {
  if (picture_.isEmpty()) return;
  const QPixmap& p = skinPictures().get(picture_);
  if (p.isNull()) return;
  QPainter painter(this);
  painter.drawPixmap(0, 0, p);
}

void SkinPicture::mousePressEvent(QMouseEvent* event) {
  emit pressed(event);
}

void SkinPicture::mouseDoubleClickEvent(QMouseEvent*) {
  emit doubleClicked();
}

SkinButton::SkinButton(const QString& name, QWidget* parent)
    : SkinPicture("Img_" + name, parent), name_(name), caption_(new QLabel(this)) {
  caption_->setObjectName("Btn_" + name);
  caption_->setAlignment(Qt::AlignCenter);
  caption_->setAttribute(Qt::WA_TranslucentBackground);
  caption_->setCursor(Qt::PointingHandCursor);
  caption_->installEventFilter(this);
}

void SkinButton::place(int x, int y) {
  move(x, y);
}

void SkinButton::resizeEvent(QResizeEvent*) {
  // The caption always covers the whole picture, so place only needs to move the widget.
  caption_->setGeometry(rect());
}

bool SkinButton::eventFilter(QObject* watched, QEvent* event) {
  if (watched == caption_) {
    switch (event->type()) {
      case QEvent::Enter:
        emit entered();
        break;
      case QEvent::Leave:
        emit left();
        break;
      case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        // A release counts as a click only for the left button inside the caption, so dragging off
        // cancels. Every release on the caption is consumed.
        if (me->button() == Qt::LeftButton && caption_->rect().contains(me->position().toPoint()))
          emit clicked();
        return true;
      }
      default:
        break;
    }
  }
  return SkinPicture::eventFilter(watched, event);
}

}  // namespace quill
