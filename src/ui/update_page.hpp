#pragma once

#include "ui/page_widget.hpp"

namespace quill {

/// Page 5 (`gbPage5`), Update: loading and programming patch code. Load File asks for the file
/// and shows its path; Update programs it (the busy window shows while it runs) and the result
/// shows below the buttons.
class UpdatePage : public SkinnedPage {
  Q_OBJECT
 public:
  UpdatePage(Editor& editor, const LanguageTexts& texts, QWidget* parent)
      : SkinnedPage(5, editor, texts, parent) {}

 signals:
  /// The pointer enters or leaves one of the page's skinned buttons.
  void buttonEntered(SkinButton* b);
  void buttonLeft(SkinButton* b);

 protected:
  void build() override;
  void draw() override;
  void applyTexts(int language) override;
  QList<QLabel*> fontTargets() const override;

 private:
  QLabel* path_ = nullptr;    // lbl_BINPath
  QLabel* loaded_ = nullptr;  // lbl_LoadBIN
  QLabel* result_ = nullptr;  // lbl_UpdateResult
  QHash<QString, QString> captions_;
};

}  // namespace quill
