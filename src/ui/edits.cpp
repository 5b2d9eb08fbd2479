/*
 * Implements the edit field family. THexEdit and TIntEdit parse and format their text through the
 * hex and int helpers, and the single `keyPressEvent` filters typed characters through the virtual
 * `accepts`. TIntEdit therefore overrides only the parsing, the formatting and the character test.
 */
#include "ui/edits.hpp"

#include <QKeyEvent>

#include "app/edit_values.hpp"

namespace quill {

TORLAEdit::TORLAEdit(QWidget* parent) : QLineEdit(parent) {
  setAlignmentMode(Qt::AlignLeft);
}

THexEdit::THexEdit(QWidget* parent) : TORLAEdit(parent) {}

long long THexEdit::value() const {
  return hexEditValue(text().toStdString());
}
void THexEdit::setValue(long long v) {
  setText(QString::fromStdString(hexEditText(v)));
}
bool THexEdit::accepts(char c) const {
  return hexEditAccepts(c);
}

void THexEdit::keyPressEvent(QKeyEvent* event) {
  const QString t = event->text();
  // Only typed characters are filtered: editing keys and shortcuts (paste among them) pass.
  const bool typed = t.size() == 1 && t[0].isPrint() && !(event->modifiers() & Qt::ControlModifier);
  // Characters above ASCII are refused before the narrowing cast. Without that check, U+0131 would
  // reach `accepts` as 0x31, the character '1'.
  if (IsFilter && typed && (t[0].unicode() > 0x7F || !accepts(static_cast<char>(t[0].unicode())))) {
    event->ignore();
    return;
  }
  TORLAEdit::keyPressEvent(event);
}

TIntEdit::TIntEdit(QWidget* parent) : THexEdit(parent) {}

long long TIntEdit::value() const {
  return intEditValue(text().toStdString());
}
void TIntEdit::setValue(long long v) {
  setText(QString::fromStdString(intEditText(v)));
}
bool TIntEdit::accepts(char c) const {
  return intEditAccepts(c);
}

}  // namespace quill
