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
  /// OK, Cancel and the close box go to the dialog's rules, then `notify` tells the window.
  template <class Rules>
  void connectButtons(Rules& d, std::function<void()> notify) {
    connect(ok_, &QPushButton::clicked, this, [&d, notify] {
      d.IB_ConfirmClick();
      notify();
    });
    connect(cancel_, &QPushButton::clicked, this, [&d, notify] {
      d.IB_CancelClick();
      notify();
    });
    connect(close_, &QPushButton::clicked, this, [&d, notify] {
      d.IB_CloseClick();
      notify();
    });
  }
  /// Text typed into the edit goes to the dialog's rules.
  template <class Rules>
  void connectEdit(Rules& d, std::function<void()> notify) {
    connect(edit_, &QLineEdit::textEdited, this, [&d, notify](const QString& t) {
      d.setText(t.toStdString());
      notify();
    });
  }
  /// Shows or hides the dialog as its rules say and puts their text in the edit.
  void redrawFrom(bool open, const std::string& text, int language, const LanguageTexts& texts,
                  const char* titleKey);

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
