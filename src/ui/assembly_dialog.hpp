#pragma once

#include <QWidget>

#include "resources/language.hpp"

namespace quill {

class Editor;

/// The assembly-key dialog (`TForm2`): up to two keys typed into `Edt_Assembly` and four
/// modifier boxes make a keyboard combination. It draws the button map's dialog state; its
/// widgets are created the first time it opens.
class AssemblyDialog : public QWidget {
  Q_OBJECT
 public:
  AssemblyDialog(Editor& editor, const LanguageTexts& texts, QWidget* mainWindow);
  /// Shows, hides and fills the dialog from the view state.
  void redraw();

 private:
  void build();
  void applyLanguage(int language);

  Editor& editor_;
  const LanguageTexts& texts_;
  QWidget* mainWindow_;
  bool built_ = false;
};

}  // namespace quill
