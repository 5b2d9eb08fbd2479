/*
 * Builds and draws page 1: twelve key buttons that report hover and click to the editor's button
 * map, and eight combination switches, each paired with a clickable caption. A switch shows only
 * when the layout places it (comboLaidOut_) and the map also asks for it. The captions take clicks
 * through this page's event filter, which sends the switch number to the same handler the switch
 * button uses.
 */
#include "ui/mode_page.hpp"

#include <QEvent>

#include "app/editor.hpp"

namespace quill {

ModePage::ModePage(Editor& editor, const LanguageTexts& texts, QWidget* parent)
    : SkinnedPage(1, editor, texts, parent) {}

void ModePage::build() {
  for (int k = 1; k <= 12; ++k) {
    SkinButton* b = addOwnButton(QString("Key%1").arg(k));
    connect(b, &SkinButton::entered, this, [this, k] { editor_.buttons.ButtonTypeCMouseEnter(k); });
    connect(b, &SkinButton::left, this, [this, k] { editor_.buttons.ButtonTypeCMouseLeave(k); });
    connect(b, &SkinButton::clicked, this, [this, k, b] {
      // The rectangle goes to the editor in window coordinates, not page coordinates.
      const QPoint at = b->mapTo(window(), QPoint(0, 0));
      editor_.buttons.ShowPnlMain_OnClick(k, Rect{at.x(), at.y(), b->width(), b->height()});
    });
  }
  for (int c = 1; c <= 8; ++c) {
    SkinButton* b = addOwnButton(QString("ComboKey%1").arg(c));
    b->setPicture("CbS_D");
    connect(b, &SkinButton::clicked, this, [this, c] { editor_.buttons.IB_ComboKeyClick(c); });
    auto* caption = new QLabel(this);
    caption->setObjectName(QString("IB_ComboKey%1").arg(c));
    caption->setCursor(Qt::PointingHandCursor);
    caption->installEventFilter(this);
    comboCaptions_.append(caption);
  }
}

void ModePage::applyLayoutEntry(const LayoutEntry& e) {
  SkinnedPage::applyLayoutEntry(e);
  const QString control = qs(e.spec->control);
  if (e.spec->kind == LayoutEntryKind::Button && control.startsWith("ComboKey")) {
    // "ComboKey" is eight characters long, so mid(8) gives the switch number: "ComboKey3" gives 3.
    // A name with no number gives 0, which the range check skips.
    const int c = control.mid(8).toInt();
    if (c >= 1 && c <= comboCaptions_.size()) {
      comboLaidOut_[c - 1] = e.enabled;
      comboCaptions_[c - 1]->setVisible(e.enabled);
      // The caption sits 22 to the right of the switch and 2 above it.
      comboCaptions_[c - 1]->setGeometry(e.x + 22, e.y - 2, 320, 20);
    }
  }
}

QList<QLabel*> ModePage::fontTargets() const {
  QList<QLabel*> labels;
  for (int k = 1; k <= 12; ++k)
    if (SkinButton* b = ownButtons().value(QString("Key%1").arg(k))) labels << b->caption();
  return labels + comboCaptions_;
}

void ModePage::draw() {
  SkinnedPage::draw();
  const ButtonMap& map = editor_.buttons;
  for (int k = 1; k <= 12; ++k) {
    SkinButton* b = ownButtons().value(QString("Key%1").arg(k));
    // An empty picture name falls back to "KeyS_01".
    b->setPicture(qs(map.keyPicture[k - 1].empty() ? "KeyS_01" : map.keyPicture[k - 1]));
    b->setCaptionText(qs(map.keyCaption(k)));
    b->caption()->setEnabled(map.keyEnabled[k - 1]);
  }
  for (int c = 1; c <= comboCaptions_.size(); ++c) {
    SkinButton* b = ownButtons().value(QString("ComboKey%1").arg(c));
    b->setPicture(qs(map.comboSwitchPicture(c)));
    // Both must agree: a switch the layout leaves out stays hidden even when the map wants it
    // shown.
    const bool shown = comboLaidOut_[c - 1] && map.comboSwitchVisible(c);
    b->setVisible(shown);
    comboCaptions_[c - 1]->setVisible(shown);
    comboCaptions_[c - 1]->setText(qs(map.comboSwitchCaption(c)));
  }
}

bool ModePage::eventFilter(QObject* watched, QEvent* event) {
  if (auto* label = qobject_cast<QLabel*>(watched); label &&
                                                    event->type() == QEvent::MouseButtonRelease &&
                                                    label->objectName().startsWith("IB_ComboKey")) {
    // "IB_ComboKey" is eleven characters long, so "IB_ComboKey5" gives switch 5. Returning true
    // stops the release here.
    editor_.buttons.IB_ComboKeyClick(label->objectName().mid(11).toInt());
    return true;
  }
  return SkinnedPage::eventFilter(watched, event);
}

}  // namespace quill
