#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>

#include "resources/language.hpp"

namespace quill {

/// The look shared by the small dialogs of the macro editor (macro name, one key, delay time):
/// the "Msg" picture with a title, one edit field and OK / Cancel buttons, laid out by the
/// language's dialog layout. Each dialog is a class of its own over it.
class SmallDialog : public QWidget {
  Q_OBJECT
 public:
  SmallDialog(const QString& objectName, QWidget* parent);
  /// Texts, font and positions of a language: the title's text, Str511 "OK" and Str512
  /// "Cancel".
  void applyLanguage(int language, const LanguageTexts& texts, const char* titleKey);
  /// Shows it centred on `over`.
  void showOver(QWidget* over);
  QLineEdit* edit() const { return edit_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }
  QPushButton* closeButton() const { return close_; }
  /// Keys pressed in the edit go here instead of being typed, when set.
  std::function<bool(QKeyEvent*)> onKey;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* title_;
  QLineEdit* edit_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QPushButton* close_;
};

}  // namespace quill
