#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace quill {

/// The message dialog (`RefreshFormMessagDialog`): one text and one OK button, modal, in the
/// language's font.
class MessageDialog : public QDialog {
  Q_OBJECT
 public:
  MessageDialog(const QString& title, const QString& text, const QString& fontFamily,
                QWidget* parent);
  QLabel* text() const { return text_; }
  QPushButton* okButton() const { return ok_; }

 private:
  QLabel* text_;
  QPushButton* ok_;
};

}  // namespace quill
