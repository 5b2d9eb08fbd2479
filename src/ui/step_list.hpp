#pragma once

#include <QListWidget>
#include <QPixmap>
#include <QStyledItemDelegate>

#include "macros/macro_steps.hpp"

namespace quill {

/// Height of a row in the recording pages' lists.
inline constexpr int kStepRowHeight = 20;

/// The picture of a step type: 20 x 20, drawn once.
QPixmap stepIcon(int type);

/// Draws a step as the step lists show it: its picture stretched to the row, its text 35 pixels
/// in. Each item carries its type in `Qt::UserRole`.
class StepDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override;
  QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override;
};

/// Fills a step list with the steps of `lines` (line 0, the delay option, is not a step) and
/// selects `selected` (-1: none). The items are made anew only when the steps changed, so the
/// list keeps its scrolling.
void showSteps(QListWidget* list, const MacroLines& lines, int selected);

/// Enables or disables a control and lets it look so: a disabled skinned button or list is
/// drawn faded, as its own pictures and colours would otherwise look the same either way.
void setEnabledLook(QWidget* w, bool enabled);

}  // namespace quill
