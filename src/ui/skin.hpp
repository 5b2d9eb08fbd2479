#pragma once

#include <QHash>
#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <functional>

namespace quill {

/// The skin pictures of the resource store, decoded the first time they are drawn.
class SkinPictures {
 public:
  /// The picture by name; a null pixmap when there is none.
  const QPixmap& get(const QString& name);
  /// The picture's size without keeping it decoded longer than needed.
  QSize size(const QString& name);

 private:
  QHash<QString, QPixmap> cache_;
};

SkinPictures& skinPictures();

/// A picture control (`Img_...`) that draws a skin picture by name.
class SkinPicture : public QWidget {
  Q_OBJECT
 public:
  explicit SkinPicture(const QString& objectName, QWidget* parent);
  /// Shows another picture; sizes the control to it when `resize` is set.
  void setPicture(const QString& name, bool resize = true);
  const QString& picture() const { return picture_; }

 signals:
  void pressed(QMouseEvent* event);
  void doubleClicked();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QString picture_;
};

/// A skinned button: a picture `Img_<Name>` with a transparent, centred caption `Btn_<Name>`
/// lying on it, which takes the pointer.
class SkinButton : public SkinPicture {
  Q_OBJECT
 public:
  /// `name` without prefix: "Main_3", "LoadBIN".
  SkinButton(const QString& name, QWidget* parent);
  QLabel* caption() const { return caption_; }
  const QString& name() const { return name_; }
  void setCaptionText(const QString& text) { caption_->setText(text); }
  /// Moves the picture and the caption and gives the caption the picture's size.
  void place(int x, int y);

 signals:
  void entered();
  void left();
  void clicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  QString name_;
  QLabel* caption_;
};

}  // namespace quill
