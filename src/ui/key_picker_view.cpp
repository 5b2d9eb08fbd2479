/*
 * Shows the key picker's panels on the window, following the button map's picker state. The
 * widgets are created the first time any panel is visible. Two name-list panels become
 * QListWidgets and every other panel becomes a frame of QLabel rows, each indexed by object name.
 * redraw() places, colours and fills each visible panel from its view and hides the rest. Hover
 * and release on rows go through eventFilter to the picker and map, and a hover redraws at once.
 */
#include "ui/key_picker_view.hpp"

#include <QEvent>
#include <QFrame>
#include <QListWidget>

#include "app/editor.hpp"
#include "ui/page_widget.hpp"

namespace quill {

KeyPickerView::KeyPickerView(Editor& editor, const LanguageTexts& texts, QWidget* window)
    : QObject(window), editor_(editor), texts_(texts), window_(window) {}

void KeyPickerView::setLayout(const LanguageLayout& layout) {
  // Keeps the layout's stored colours. A "Size_G" entry replaces the default row font size of 10.
  values_ = layout.stored;
  if (const LayoutEntry* g = layout.find("Size_G")) fontSize_ = g->value;
}

void KeyPickerView::build() {
  // The flag is set before the widgets exist, so redraw never builds twice.
  built_ = true;
  for (const PickerPanelView& panel : editor_.buttons.picker.panels()) {
    const QString name = qs(panel.name);
    if (panel.id == PickerPanel::MacroList || panel.id == PickerPanel::ScriptList) {
      auto* list = new QListWidget(window_);
      list->setObjectName(name);
      list->hide();
      const bool macros = panel.id == PickerPanel::MacroList;
      // A clicked item's row goes to the macro or script click of the button map, then the panels
      // are redrawn.
      connect(list, &QListWidget::itemClicked, this, [this, list, macros](QListWidgetItem* item) {
        const int row = list->row(item);
        if (macros)
          editor_.buttons.LB_NameClick(row);
        else
          editor_.buttons.LB_ScriptClick(row);
        redraw();
      });
      panels_.insert(name, list);
      continue;
    }
    auto* frame = new QFrame(window_);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::Box);
    frame->hide();
    for (const PickerRow& row : panel.rows) {
      auto* label = new QLabel(frame);
      label->setObjectName(qs(row.name));
      label->setAutoFillBackground(true);
      label->setCursor(Qt::PointingHandCursor);
      // Each row label is watched so hover and click reach eventFilter.
      label->installEventFilter(this);
      // Rows are indexed by object name, which is how eventFilter and redraw find them.
      rows_.insert(label->objectName(), label);
    }
    panels_.insert(name, frame);
  }
}

void KeyPickerView::redraw() {
  const ButtonMap& map = editor_.buttons;
  // Nothing is created while every panel is closed.
  if (!built_) {
    bool anyOpen = false;
    for (const PickerPanelView& panel : map.picker.panels()) anyOpen = anyOpen || panel.visible;
    if (!anyOpen) return;
    build();
  }
  const QColor font = colourOf(values_.Color_G), back = colourOf(values_.Color_G_Back);
  const QColor hoverFont = colourOf(values_.Color_G_SF);
  const QColor hoverBack = colourOf(values_.Color_G_SP);
  const QString family = qs(texts_.fontName(editor_.pages.language()));
  for (const PickerPanelView& panel : map.picker.panels()) {
    QWidget* w = panels_.value(qs(panel.name));
    // A panel name with no widget is skipped.
    if (!w) continue;
    if (!panel.visible) {
      w->hide();
      continue;
    }
    w->setGeometry(panel.rect.left, panel.rect.top, panel.rect.width, panel.rect.height);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, back);
    pal.setColor(QPalette::Base, back);
    pal.setColor(QPalette::Text, font);
    pal.setColor(QPalette::WindowText, font);
    w->setPalette(pal);
    // Background filling is turned on so the Window colour is actually painted.
    w->setAutoFillBackground(true);
    if (auto* list = qobject_cast<QListWidget*>(w)) {
      QStringList items;
      for (const std::string& item : panel.items) items << qs(item);
      QStringList shown;
      for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
      // The items are replaced only when they differ from the shown ones, which leaves an
      // unchanged list as it is.
      if (shown != items) {
        list->clear();
        list->addItems(items);
      }
    } else {
      for (const PickerRow& row : panel.rows) {
        QLabel* label = rows_.value(qs(row.name));
        if (!label) continue;
        label->setVisible(panel.rowVisible(row));
        // Each row sits at its position times kRowHeight and spans the panel's width; position 3
        // starts at 3 × kRowHeight.
        label->setGeometry(0, row.position * KeyPicker::kRowHeight, panel.rect.width,
                           KeyPicker::kRowHeight);
        label->setText(qs(map.rowCaption(row)));
        label->setFont(QFont(family, fontSize_));
        QPalette lp = label->palette();
        // A hovered row takes the hover colours; the others take the panel colours.
        lp.setColor(QPalette::Window, row.hovered ? hoverBack : back);
        lp.setColor(QPalette::WindowText, row.hovered ? hoverFont : font);
        label->setPalette(lp);
      }
    }
    w->show();
    // The panel is raised so it lies over the page's other widgets.
    w->raise();
  }
}

bool KeyPickerView::eventFilter(QObject* watched, QEvent* event) {
  auto* label = qobject_cast<QLabel*>(watched);
  // The hash lookup must return this very label, so only rows built here are handled.
  if (label && rows_.value(label->objectName()) == label) {
    const std::string name = label->objectName().toStdString();
    ButtonMap& map = editor_.buttons;
    if (event->type() == QEvent::Enter) map.picker.rowMouseEnter(name);
    if (event->type() == QEvent::Leave) map.picker.rowMouseLeave(name);
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) redraw();
    // A release of any mouse button clicks the row, reports the change and is consumed.
    if (event->type() == QEvent::MouseButtonRelease) {
      map.rowClick(name);
      map.changed();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace quill
