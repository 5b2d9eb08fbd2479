/*
 * Builds and refreshes the Update page. Two skinned buttons hand their clicks to the editor's
 * firmware load and program actions. Three labels show the path caption, the loaded file text and
 * the result. applyTexts stores the button captions and sets the path label. draw copies the
 * editor's page state and firmware state into the widgets on each call, so apart from those
 * captions the page keeps no state of its own.
 */
#include "ui/update_page.hpp"

#include "app/editor.hpp"

namespace quill {

namespace {

// Below the two buttons, as wide as the page's panel leaves room for.
constexpr int kResultX = 250, kResultY = 350, kResultWidth = 600, kResultHeight = 120;

}  // namespace

void UpdatePage::build() {
  // Both buttons start with the same picture. Their hover signals are passed on as the page's own
  // signals.
  for (const char* name : {"LoadBIN", "Program"}) {
    SkinButton* b = addOwnButton(name);
    b->setPicture("KeyS_01");
    connect(b, &SkinButton::entered, this, [this, b] { emit buttonEntered(b); });
    connect(b, &SkinButton::left, this, [this, b] { emit buttonLeft(b); });
  }
  // The buttons are looked up by the names used in the loop above. The lookups must come after
  // that loop has run.
  connect(ownButtons().value("LoadBIN"), &SkinButton::clicked, this,
          [this] { editor_.firmware.Btn_LoadBINClick(); });
  connect(ownButtons().value("Program"), &SkinButton::clicked, this,
          [this] { editor_.Btn_ProgramClick(); });
  path_ = new QLabel(this);
  path_->setObjectName("lbl_BINPath");
  loaded_ = new QLabel(this);
  loaded_->setObjectName("lbl_LoadBIN");
  result_ = new QLabel(this);
  result_->setObjectName("lbl_UpdateResult");
  result_->setWordWrap(true);
  result_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  result_->setGeometry(kResultX, kResultY, kResultWidth, kResultHeight);
}

QList<QLabel*> UpdatePage::fontTargets() const {
  // The page's font and colour hold for its labels as for its buttons.
  return PageWidget::fontTargets() << path_ << loaded_ << result_;
}

void UpdatePage::applyTexts(int language) {
  SkinnedPage::applyTexts(language);
  captions_.insert("LoadBIN", qs(texts_.LanguageText(language, "Str440")));
  captions_.insert("Program", qs(texts_.LanguageText(language, "Str441")));
  path_->setText(qs(texts_.LanguageText(language, "Str442")));
  // adjustSize resizes the label to fit the new language's text.
  path_->adjustSize();
}

void UpdatePage::draw() {
  SkinnedPage::draw();
  const Pages& p = editor_.pages;
  for (SkinButton* b : ownButtons()) {
    const std::string picture = p.picture(b->objectName().toStdString());
    if (!picture.empty()) b->setPicture(qs(picture));
    // The control under the pointer shows the scrolling caption kept in the page state. Every
    // other button shows the caption stored by applyTexts.
    if (b->caption()->objectName().toStdString() == p.hoverControl)
      b->setCaptionText(qs(p.scrolledCaption));
    else
      b->setCaptionText(captions_.value(b->name()));
  }
  const Firmware& f = editor_.firmware;
  loaded_->setText(qs(f.lbl_LoadBIN));
  loaded_->adjustSize();
  // The result label keeps the fixed geometry set in build and wraps its text inside it. The
  // loaded label is resized to fit instead.
  result_->setText(qs(f.result));
}

}  // namespace quill
