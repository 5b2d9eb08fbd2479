/*
 * Implements pages that build their widgets on first show: ensureBuilt runs build, then
 * afterBuild, then any language waiting for it. redraw draws only a built, visible page; otherwise
 * it marks the page stale, and showEvent draws it next time. applyLanguage stores the layout and
 * language and applies them once the page is built, layout entries first, then texts. SkinnedPage
 * adds the background and panel pictures, the lock overlay of pages 1-5, and the shared buttons
 * kept above it.
 */
#include "ui/page_widget.hpp"

#include <QMouseEvent>

#include "app/editor.hpp"

namespace quill {

QColor colourOf(const LayoutColour& c) {
  return QColor(c.r, c.g, c.b);
}

QString qs(std::string_view s) {
  // Takes the view by length, so it need not end in a null.
  return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

PageWidget::PageWidget(int number, Editor& editor, const LanguageTexts& texts, QWidget* parent)
    : QWidget(parent), editor_(editor), texts_(texts), number_(number) {
  setObjectName(QString("gbPage%1").arg(number));
  // Pages start hidden; the first show builds the page through showEvent.
  hide();
}

void PageWidget::ensureBuilt() {
  if (built_) return;
  built_ = true;
  build();
  afterBuild();
  // A language given before the first build is applied now, once the widgets it names exist.
  applyPending();
  // Marks the new widgets undrawn, so the showEvent that follows draws them.
  stale_ = true;
  // Widgets added to a page that shows already must be shown by hand.
  if (isVisible())
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (!w->testAttribute(Qt::WA_WState_ExplicitShowHide)) w->show();
}

std::optional<LayoutFamily> PageWidget::family() const {
  // The layout family whose font and colour each page's captions take.
  constexpr LayoutFamily kFamilies[] = {LayoutFamily::C, LayoutFamily::D, LayoutFamily::E,
                                        LayoutFamily::F, LayoutFamily::I, LayoutFamily::J};
  // Pages 1 to 6 map in order to families C, D, E, F, I, J; any other number has none.
  if (number_ >= 1 && number_ <= 6) return kFamilies[number_ - 1];
  return std::nullopt;
}

void PageWidget::redraw(ViewPart) {
  if (!built_ || !isVisible()) {
    // A hidden or unbuilt page only notes that it is out of date.
    stale_ = true;
    return;
  }
  stale_ = false;
  ++redraws_;
  draw();
  emit drawn();
}

void PageWidget::showEvent(QShowEvent* event) {
  ensureBuilt();
  QWidget::showEvent(event);
  if (stale_) {
    stale_ = false;
    ++redraws_;
    draw();
    emit drawn();
  }
}

void PageWidget::applyLanguage(int language, std::shared_ptr<const LanguageLayout> layout) {
  language_ = language;
  layout_ = std::move(layout);
  languagePending_ = true;
  // Before the first build, the layout and language wait in languagePending_ for ensureBuilt.
  if (built_) applyPending();
  stale_ = true;
  if (built_ && isVisible()) redraw(ViewPart::Pages);
}

void PageWidget::applyPending() {
  if (!languagePending_) return;
  languagePending_ = false;
  if (layout_)
    for (const LayoutEntry& e : layout_->entries) applyLayoutEntry(e);
  applyTexts(language_);
}

SkinButton* PageWidget::addOwnButton(const QString& name) {
  auto* b = new SkinButton(name, this);
  ownButtons_.insert(name, b);
  return b;
}

QList<QLabel*> PageWidget::fontTargets() const {
  QList<QLabel*> labels;
  for (SkinButton* b : ownButtons_) labels << b->caption();
  return labels;
}

void PageWidget::applyLayoutEntry(const LayoutEntry& e) {
  const LayoutEntrySpec& spec = *e.spec;
  const QString control = qs(spec.control);
  switch (spec.kind) {
    case LayoutEntryKind::Button:
      if (SkinButton* b = ownButtons_.value(control)) {
        // A Button entry both decides visibility and places the button; a disabled entry hides it
        // without moving it.
        b->setVisible(e.enabled);
        if (e.enabled) b->place(e.x, e.y);
      }
      break;
    case LayoutEntryKind::Point:
      if (SkinButton* b = ownButtons_.value(control))
        b->place(e.x, e.y);
      else if (!control.isEmpty())
        for (QWidget* w : findChildren<QWidget*>(control)) w->move(e.x, e.y);
      break;
    case LayoutEntryKind::FontSize:
      // Only entries of this page's family apply, so a page with no family takes no font size or
      // colour.
      if (spec.family != family()) break;
      for (QLabel* l : fontTargets()) {
        QFont f = l->font();
        f.setPointSize(e.value);
        l->setFont(f);
      }
      break;
    case LayoutEntryKind::Colour:
      // The colour entry must also be named "Color_" followed by the family's value taken as a
      // character.
      if (spec.family != family() ||
          qs(spec.name) != QString("Color_") + QChar(static_cast<char>(spec.family)))
        break;
      for (QLabel* l : fontTargets()) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, colourOf(e.colour));
        l->setPalette(p);
      }
      break;
    default:
      break;
  }
}

void PageWidget::applyTexts(int language) {
  const QString family = qs(texts_.fontName(language));
  for (QLabel* l : fontTargets()) {
    QFont f = l->font();
    f.setFamily(family);
    l->setFont(f);
  }
}

// --- skinned pages ---------------------------------------------------------------------------

SkinnedPage::SkinnedPage(int number, Editor& editor, const LanguageTexts& texts, QWidget* parent)
    : PageWidget(number, editor, texts, parent) {
  base_ = new SkinPicture(QString("Img_Base_%1").arg(number), this);
  panel_ = new SkinPicture(QString("Img_P%1").arg(number), this);
  connect(base_, &SkinPicture::pressed, this, &SkinnedPage::backgroundPressed);
  connect(base_, &SkinPicture::doubleClicked, this, &SkinnedPage::backgroundDoubleClicked);
  // Pages above 5 get no overlay, so setLocked does nothing on them.
  if (number <= 5) {
    // The overlay that locks the page's content while no mouse is ready; the window's own
    // buttons stay above it so the window can still be closed, moved and translated.
    overlay_ = new QLabel(this);
    overlay_->setObjectName(QString("Disable_All_%1").arg(number));
    overlay_->setStyleSheet("background-color: rgba(8, 10, 14, 140);");
  }
}

void SkinnedPage::addSharedButton(SkinButton* b) {
  shared_ << b;
}

void SkinnedPage::setLocked(bool locked) {
  if (!overlay_) return;
  overlay_->setGeometry(rect());
  overlay_->setVisible(locked);
}

void SkinnedPage::afterBuild() {
  // The overlay is raised above the built content, then the shared buttons above the overlay.
  if (overlay_) overlay_->raise();
  for (SkinButton* b : shared_) b->raise();
}

void SkinnedPage::draw() {
  base_->setGeometry(rect());
  panel_->setPicture(qs(editor_.pages.panelPicture(number())));
}

void SkinnedPage::applyTexts(int language) {
  PageWidget::applyTexts(language);
  // The background picture depends on the language: language 2 gives "L2_BackGround".
  base_->setPicture(QString("L%1_BackGround").arg(language), false);
}

}  // namespace quill
