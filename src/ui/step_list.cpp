/*
 * Draws and fills the step lists of the recording pages. stepIcon paints a 20 x 20 picture for a
 * step type and keeps it in a cache that lasts for the whole process. StepDelegate reads each
 * item's type from Qt::UserRole, fetches that picture and draws the item's text beside it at a
 * fixed row height. showSteps turns MacroLines into texts and types through stepLook and rebuilds
 * the items only when they differ. setEnabledLook pairs enabling a widget with a fade that it adds
 * and removes itself.
 */
#include "ui/step_list.hpp"

#include <QGraphicsOpacityEffect>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>

namespace quill {

QPixmap stepIcon(int type) {
  // Keyed by type, so each type is painted only on its first call. Every later call returns the
  // stored pixmap.
  static QHash<int, QPixmap> cache;
  if (const auto it = cache.constFind(type); it != cache.constEnd()) return *it;
  // The canvas starts fully transparent, so only the shapes below show. All coordinates below fall
  // within 0..20.
  QPixmap pm(20, 20);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor blue(0x3A, 0x9B, 0xDC), green(0x4C, 0xC3, 0x8A), amber(0xF0, 0xA2, 0x3B),
      violet(0xA8, 0x7B, 0xE0), grey(0x9A, 0xA4, 0xB2);
  // Types 0 to 8 have their own shapes. Any other value, negative ones included, gets the grey
  // square in default, which is cached under that value as well.
  switch (type) {
    case 0: {  // a clock
      p.setPen(QPen(grey, 1.6));
      p.drawEllipse(QRectF(3, 3, 14, 14));
      p.drawLine(QPointF(10, 10), QPointF(10, 5.5));
      p.drawLine(QPointF(10, 10), QPointF(13.5, 11.5));
      break;
    }
    case 1:    // key down
    case 2: {  // key up
      // Both arrows share the line from x 4 to x 16 at y 10. For down (1), the stem covers y 3..10
      // and the tip is at y 17. For up (2), the stem covers y 10..17 and the tip is at y 3.
      const bool down = type == 1;
      p.setPen(Qt::NoPen);
      p.setBrush(down ? green : amber);
      QPainterPath arrow;
      if (down) {
        arrow.addRect(8, 3, 4, 7);
        arrow.moveTo(4, 10);
        arrow.lineTo(16, 10);
        arrow.lineTo(10, 17);
      } else {
        arrow.addRect(8, 10, 4, 7);
        arrow.moveTo(4, 10);
        arrow.lineTo(16, 10);
        arrow.lineTo(10, 3);
      }
      arrow.closeSubpath();
      // simplified() merges the stem rectangle and the head triangle into one outline. With no pen
      // set, the arrow is drawn as a single filled shape.
      p.drawPath(arrow.simplified());
      break;
    }
    case 3:
    case 4:
    case 5:
    // Types 3 to 6 are all pointer moves and share one picture.
    case 6: {  // a pointer move: a cross of arrows
      p.setPen(QPen(blue, 1.8));
      p.drawLine(QPointF(10, 3), QPointF(10, 17));
      p.drawLine(QPointF(3, 10), QPointF(17, 10));
      p.setPen(Qt::NoPen);
      p.setBrush(blue);
      p.drawPolygon(QPolygonF({QPointF(10, 1), QPointF(13, 5), QPointF(7, 5)}));
      p.drawPolygon(QPolygonF({QPointF(10, 19), QPointF(13, 15), QPointF(7, 15)}));
      p.drawPolygon(QPolygonF({QPointF(1, 10), QPointF(5, 7), QPointF(5, 13)}));
      p.drawPolygon(QPolygonF({QPointF(19, 10), QPointF(15, 7), QPointF(15, 13)}));
      break;
    }
    case 7:
    case 8: {  // the brackets around a repeated block
      p.setPen(QPen(violet, 2.0));
      // Type 7 opens the block: a bracket on the left with a triangle pointing right. Type 8
      // closes it: a bracket on the right with a small square.
      if (type == 7) {
        p.drawPolyline(QPolygonF({QPointF(9, 3), QPointF(5, 3), QPointF(5, 17), QPointF(9, 17)}));
        p.setPen(Qt::NoPen);
        p.setBrush(violet);
        p.drawPolygon(QPolygonF({QPointF(10, 6), QPointF(16, 10), QPointF(10, 14)}));
      } else {
        p.drawPolyline(
            QPolygonF({QPointF(11, 3), QPointF(15, 3), QPointF(15, 17), QPointF(11, 17)}));
        p.setPen(Qt::NoPen);
        p.setBrush(violet);
        p.drawRect(QRectF(5, 7, 5, 6));
      }
      break;
    }
    default:
      p.setPen(QPen(grey, 1.4));
      p.drawRect(QRectF(4, 4, 12, 12));
      break;
  }
  // The painter is ended before the pixmap is stored and returned, so both the cache and the
  // caller get the finished picture.
  p.end();
  cache.insert(type, pm);
  return pm;
}

void StepDelegate::paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const {
  const bool selected = o.state & QStyle::State_Selected;
  if (selected) p->fillRect(o.rect, o.palette.highlight());
  const QPixmap icon = stepIcon(i.data(Qt::UserRole).toInt());
  // The picture is scaled to a square as tall as the row. At kStepRowHeight (20) it is drawn at
  // its own size, from x+4 to x+24, which leaves a gap before the text starts at x+35.
  p->drawPixmap(QRect(o.rect.x() + 4, o.rect.y(), o.rect.height(), o.rect.height()), icon);
  p->setPen(selected ? o.palette.highlightedText().color() : o.palette.text().color());
  p->setFont(o.font);
  p->drawText(o.rect.adjusted(35, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
              i.data(Qt::DisplayRole).toString());
}

QSize StepDelegate::sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const {
  // The width comes from the base delegate and the height is fixed. Every row is therefore
  // kStepRowHeight tall, whatever the font is.
  return {QStyledItemDelegate::sizeHint(o, i).width(), kStepRowHeight};
}

void showSteps(QListWidget* list, const MacroLines& lines, int selected) {
  QStringList texts;
  QList<int> types;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const StepLook look = stepLook(lines[i]);
    texts << QString::fromStdString(look.text);
    types << look.type;
  }
  // The list counts as the same only if it has as many items and each item matches in both text
  // and type. The loop stops at the first difference.
  bool same = list->count() == texts.size();
  for (int i = 0; same && i < texts.size(); ++i)
    same =
        list->item(i)->text() == texts[i] && list->item(i)->data(Qt::UserRole).toInt() == types[i];
  // Blocks the list's signals until the function returns. Clearing, refilling and setting the
  // current row then reach no connected slots.
  const QSignalBlocker block(list);
  if (!same) {
    list->clear();
    for (int i = 0; i < texts.size(); ++i)
      (new QListWidgetItem(texts[i], list))->setData(Qt::UserRole, types[i]);
  }
  list->setCurrentRow(selected);
  // A selected value of -1 clears the current row. The selection is cleared as well, so nothing
  // stays highlighted.
  if (selected < 0) list->clearSelection();
}

void setEnabledLook(QWidget* w, bool enabled) {
  w->setEnabled(enabled);
  if (enabled) {
    // Only an opacity effect is removed, which is the kind this function adds. Any other effect
    // stays in place.
    if (qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect())) w->setGraphicsEffect(nullptr);
  } else if (!w->graphicsEffect()) {
    // Parented to the widget. Setting another effect, or nullptr as above, deletes this one.
    auto* fade = new QGraphicsOpacityEffect(w);
    fade->setOpacity(0.4);
    w->setGraphicsEffect(fade);
  }
}

}  // namespace quill
