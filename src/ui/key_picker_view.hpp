#pragma once

#include <QHash>
#include <QLabel>
#include <QObject>
#include <QWidget>

#include "resources/language.hpp"
#include "resources/layout_language.hpp"

namespace quill {

class Editor;

/// The key picker: its panels (`Pnl_Main`, `Pnl_MseKey`, ... and the two name lists) lie on the
/// window wherever the button map opens them. They are created the first time one opens.
class KeyPickerView : public QObject {
  Q_OBJECT
 public:
  KeyPickerView(Editor& editor, const LanguageTexts& texts, QWidget* window);
  /// Draws the panels from the button map's view state.
  void redraw();
  /// The key picker part of the language's layout (family G).
  void setLayout(const LanguageLayout& layout);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();

  Editor& editor_;
  const LanguageTexts& texts_;
  QWidget* window_;
  bool built_ = false;
  QHash<QString, QWidget*> panels_;  // "Pnl_Main" -> frame or list
  QHash<QString, QLabel*> rows_;     // "Key_Left" -> its row
  LayoutStoredValues values_;
  int fontSize_ = 10;
};

}  // namespace quill
