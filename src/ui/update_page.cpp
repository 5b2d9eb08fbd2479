#include "ui/update_page.hpp"

#include "app/editor.hpp"

namespace quill {

void UpdatePage::build() {
  for (const char* name : {"LoadBIN", "Program"}) {
    SkinButton* b = addOwnButton(name);
    b->setPicture("KeyS_01");
    connect(b, &SkinButton::entered, this, [this, b] { emit buttonEntered(b); });
    connect(b, &SkinButton::left, this, [this, b] { emit buttonLeft(b); });
  }
  path_ = new QLabel(this);
  path_->setObjectName("lbl_BINPath");
  loaded_ = new QLabel(this);
  loaded_->setObjectName("lbl_LoadBIN");
}

QList<QLabel*> UpdatePage::fontTargets() const {
  // The page's font and colour hold for its labels as for its buttons.
  return PageWidget::fontTargets() << path_ << loaded_;
}

void UpdatePage::applyTexts(int language) {
  SkinnedPage::applyTexts(language);
  captions_.insert("LoadBIN", qs(texts_.LanguageText(language, "Str440")));
  captions_.insert("Program", qs(texts_.LanguageText(language, "Str441")));
  path_->setText(qs(texts_.LanguageText(language, "Str442")));
  path_->adjustSize();
}

void UpdatePage::draw() {
  SkinnedPage::draw();
  const Pages& p = editor_.pages;
  for (SkinButton* b : ownButtons()) {
    const std::string picture = p.picture(b->objectName().toStdString());
    if (!picture.empty()) b->setPicture(qs(picture));
    if (b->caption()->objectName().toStdString() == p.hoverControl)
      b->setCaptionText(qs(p.scrolledCaption));
    else
      b->setCaptionText(captions_.value(b->name()));
  }
}

}  // namespace quill
