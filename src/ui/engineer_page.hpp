#pragma once

#include <QTabWidget>

#include "resources/engineer_terms.hpp"
#include "ui/page_widget.hpp"

namespace quill {

/// The engineer page (`gbPage7`): a plain page of standard controls with its own navigation
/// strip `Img_Logo4`, the tabs `ts_Operator`, `ts_Gun`, `ts_Engineer` and the hint line.
class EngineerPage : public PageWidget {
  Q_OBJECT
 public:
  EngineerPage(Editor& editor, const LanguageTexts& texts, QWidget* parent);

 signals:
  void closeRequested();
  /// A mouse button went down on the strip: the window is dragged.
  void stripPressed(QMouseEvent* event);

 protected:
  void build() override;
  void draw() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  EngineerTerms terms_ = EngineerTerms::forSystemLocale();
  QTabWidget* tabs_ = nullptr;
  QLabel* hintLine_ = nullptr;
};

}  // namespace quill
