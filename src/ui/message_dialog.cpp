/*
 * Builds a modal message box: one word-wrapped text over a right-aligned OK button, in the named
 * font when one is given.
 */
#include "ui/message_dialog.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quill {

MessageDialog::MessageDialog(const QString& title, const QString& text, const QString& fontFamily,
                             QWidget* parent)
    : QDialog(parent), text_(new QLabel(this)), ok_(new QPushButton("OK", this)) {
  setObjectName("MessageDialog");
  setWindowTitle(title);
  // An empty family name leaves the dialog on its inherited font.
  if (!fontFamily.isEmpty()) setFont(QFont(fontFamily));
  // The texts carry a carriage return where a line ends.
  text_->setText(QString(text).replace('\r', '\n'));
  text_->setWordWrap(true);
  text_->setMinimumWidth(280);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok_);
  layout->addLayout(row);
  // OK is the default button, so Enter accepts the dialog just as a click does.
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace quill
