#pragma once

#include <QColor>
#include <QHash>
#include <QString>
#include <functional>
#include <optional>

class QEvent;
class QLabel;
class QLineEdit;
class QObject;
class QWidget;

namespace quill {

/// A see-through label named `name` (a caption the skin or the page fills in).
QLabel* makeLabel(const QString& name, QWidget* parent);
/// A see-through label under a pointing hand: a caption that takes clicks.
QLabel* clickLabel(const QString& name, QWidget* parent);
/// A line edit named `name`, `width` wide and 20 high.
QLineEdit* makeEdit(const QString& name, QWidget* parent, int width);

/// The colour dialog: the chosen colour, nothing when cancelled.
std::optional<QColor> askColour(const QColor& initial, QWidget* owner);

/// Left-button clicks on plain widgets (labels, pictures), each running its action. The owner
/// watches the widgets and passes their events to `handle` first.
class ClickActions {
 public:
  /// Runs `action` on a left-button release over `w`; `watcher` gets `w`'s events.
  void add(QWidget* w, QObject* watcher, std::function<void()> action);
  /// Whether `event` was a click on an enabled widget of this set (its action has then run).
  bool handle(QObject* watched, QEvent* event) const;

 private:
  QHash<QObject*, std::function<void()>> actions_;
};

}  // namespace quill
