/*
 * Small builders for page widgets, plus ClickActions, which lets plain widgets run an action on a
 * left click. add() stores the action and makes the owner watch the widget. The owner's
 * eventFilter must pass events to handle(), which runs the action on release.
 */
#include "ui/page_parts.hpp"

#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

namespace quill {

QLabel* makeLabel(const QString& name, QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setAttribute(Qt::WA_TranslucentBackground);
  return l;
}

QLabel* clickLabel(const QString& name, QWidget* parent) {
  QLabel* l = makeLabel(name, parent);
  l->setCursor(Qt::PointingHandCursor);
  return l;
}

QLineEdit* makeEdit(const QString& name, QWidget* parent, int width) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->resize(width, 20);
  return e;
}

std::optional<QColor> askColour(const QColor& initial, QWidget* owner) {
  const QColor c = QColorDialog::getColor(initial, owner);
  // An invalid colour means the dialog was cancelled.
  if (!c.isValid()) return std::nullopt;
  return c;
}

void ClickActions::add(QWidget* w, QObject* watcher, std::function<void()> action) {
  actions_.insert(w, std::move(action));
  w->installEventFilter(watcher);
}

bool ClickActions::handle(QObject* watched, QEvent* event) const {
  // Only a left-button release counts; presses, moves and other buttons return false so the
  // owner's filter can go on with them.
  if (event->type() != QEvent::MouseButtonRelease ||
      static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
    return false;
  const auto it = actions_.constFind(watched);
  // A switched-off control takes no click (its event still passes through here).
  if (it == actions_.constEnd() || !static_cast<QWidget*>(watched)->isEnabled()) return false;
  // Copied: the action may redraw the page and so change this set.
  const std::function<void()> action = it.value();
  action();
  return true;
}

}  // namespace quill
