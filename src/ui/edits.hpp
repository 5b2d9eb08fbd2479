#pragma once

#include <QLineEdit>

namespace quill {

/// An edit field whose text alignment can be chosen (left at creation).
class TORLAEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit TORLAEdit(QWidget* parent = nullptr);
  void setAlignmentMode(Qt::Alignment a) { setAlignment(a | Qt::AlignVCenter); }
};

/// A hexadecimal number field: typed characters other than hex digits are dropped while
/// `IsFilter` is set; pasted text passes and reads as 0 when it is no number.
class THexEdit : public TORLAEdit {
  Q_OBJECT
 public:
  explicit THexEdit(QWidget* parent = nullptr);
  bool IsFilter = true;
  virtual long long value() const;
  virtual void setValue(long long v);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  virtual bool accepts(char c) const;
};

/// A decimal number field with the same rules.
class TIntEdit : public THexEdit {
  Q_OBJECT
 public:
  explicit TIntEdit(QWidget* parent = nullptr);
  long long value() const override;
  void setValue(long long v) override;

 protected:
  bool accepts(char c) const override;
};

}  // namespace quill
