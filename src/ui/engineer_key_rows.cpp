/*
 * Builds the three profile groups of twelve key buttons side by side and keeps them in step with
 * the editor's button map. A click hands the key's id and the on-screen rectangles of the button,
 * its group and the tab control to the button controller. Each page draw shows or hides keys 10-12
 * and refreshes every caption.
 */
#include "ui/engineer_key_rows.hpp"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "app/editor.hpp"
#include "ui/page_widget.hpp"

namespace quill {

namespace {
constexpr int kTermFirstProfile = 142;  ///< "Office Mode", "Gaming Mode", "Profile 3"
constexpr int kColumns = 3;
constexpr int kFirstOptionalButton = 10;  ///< buttons 10-12 exist with the RGB LED package

// The position is relative to the widget's parent; the size is the widget's own.
Rect rectOf(const QWidget* w) {
  return {w->x(), w->y(), w->width(), w->height()};
}
}  // namespace

EngineerKeyRows::EngineerKeyRows(Editor& editor, const EngineerTerms& terms, PageWidget& page,
                                 QBoxLayout* into, QTabWidget* pageControl)
    : QObject(&page), editor_(editor), pageControl_(pageControl) {
  setObjectName("EngineerKeyRows");
  auto* row = new QHBoxLayout;
  row->setSpacing(4);
  for (int p = 1; p <= 3; ++p) {
    auto* box = new QGroupBox(qs(terms.Term(kTermFirstProfile + p - 1)));
    box->setObjectName(QString("gbProfile%1").arg(p));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    for (int k = 1; k <= 12; ++k) {
      // Profile digit, then the key as two digits: profile 2, key 7 gives "207", so names run
      // btn_Key201 ... btn_Key212.
      const QString number = QString("%1%2").arg(p).arg(k, 2, 10, QChar('0'));
      auto* label = new QLabel(QString("%1:").arg(k), box);
      label->setObjectName("lbl_Key" + number);
      auto* button = new QPushButton(box);
      button->setObjectName("btn_Key" + number);
      button->setMinimumWidth(60);
      button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
      button->setToolTip(QString("Choose the function of button %1 in this profile").arg(k));
      // Keys fill three columns row by row, each column using two grid columns (label, button):
      // key 7 gives r = 2, c = 0, so its label goes to (2, 0) and its button to (2, 1).
      const int r = (k - 1) / kColumns, c = (k - 1) % kColumns;
      grid->addWidget(label, r, 2 * c);
      grid->addWidget(button, r, 2 * c + 1);
      labels_[p - 1][k - 1] = label;
      buttons_[p - 1][k - 1] = button;
      // Same digits as the object name: profile 3, key 12 gives 312.
      const int id = p * 100 + k;
      connect(button, &QPushButton::clicked, this, [this, id, button, box] {
        // The rectangles are read at click time, so they follow the layout as it stands then.
        EngineerButtonPlace place{rectOf(button), rectOf(box), rectOf(pageControl_)};
        editor_.buttons.TLShowPnlMain_OnClick(id, place);
      });
    }
    groups_[p - 1] = box;
    row->addWidget(box, 1, Qt::AlignTop);
  }
  into->addLayout(row);
  // Every page draw refreshes the keys.
  connect(&page, &PageWidget::drawn, this, &EngineerKeyRows::draw);
}

void EngineerKeyRows::draw() {
  const bool allRows = editor_.engineer.keyRows10To12Shown();
  for (int p = 0; p < 3; ++p)
    for (int k = 0; k < 12; ++k) {
      // k is zero-based, so keys 1-9 always show and keys 10-12 only when keyRows10To12Shown is
      // true.
      const bool shown = k + 1 < kFirstOptionalButton || allRows;
      QPushButton* b = buttons_[p][k];
      b->setVisible(shown);
      labels_[p][k]->setVisible(shown);
      const QString text = qs(editor_.buttons.btn_Key[p][k]);
      // Setting only a changed caption spares a relayout on each draw.
      if (b->text() != text) b->setText(text);
    }
}

}  // namespace quill
