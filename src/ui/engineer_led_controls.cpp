/*
 * Builds two LED panels of the engineer page and keeps them in step with the editor's lighting
 * state. EngineerLedControls puts the type, count and effect lists, the effect boxes and the strip
 * lists in one group first on the operator tab. Each user choice calls the matching lighting
 * handler, then redraws from that state. EngineerLedParameters builds the breathing fields and a
 * ten-row palette, sends each typed number to the lighting handlers and corrects a field whose
 * stored value differs. Both redraw on the page's drawn signal, setting values with signals
 * blocked.
 */
#include "ui/engineer_led_controls.hpp"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <optional>

#include "app/editor.hpp"
#include "ui/page_widget.hpp"

namespace quill {

namespace {

// Engineer terms of the controls.
constexpr int kTermGroup = 14, kTermEffect = 15, kTermType = 16, kTermLedNumber = 17,
              kTermFirstType = 18, kTermStripStep = 22, kTermStripLight = 23, kTermHalfLight = 24,
              kTermAllLight = 25, kTermBoxes = 44;

/// Puts the list's entries in place, leaving it alone when they are the same already.
void setItems(QComboBox* list, const QStringList& items) {
  // Compares the current entries with the wanted ones first, so an unchanged list is not cleared
  // and refilled on every draw.
  QStringList now;
  for (int i = 0; i < list->count(); ++i) now << list->itemText(i);
  if (now == items) return;
  list->clear();
  list->addItems(items);
}

// Finds the label by the rule addList names it with: "lbl_" plus the list's name without its first
// three characters, so "cb_LEDNum" finds "lbl_LEDNum". It returns null when no such label exists.
QLabel* buddyOf(QComboBox* list) {
  return list->parentWidget()->findChild<QLabel*>("lbl_" + list->objectName().mid(3));
}

void showWithLabel(QComboBox* list, bool shown) {
  list->setVisible(shown);
  // The caption hides with its list, so no label is left standing alone in the grid.
  if (QLabel* l = buddyOf(list)) l->setVisible(shown);
}

}  // namespace

EngineerLedControls::EngineerLedControls(Editor& editor, const EngineerTerms& terms,
                                         PageWidget& page)
    : QObject(&page), editor_(editor), terms_(terms) {
  setObjectName("EngineerLedControls");
  // Without a ts_Operator child, the group is parented to the page itself.
  QWidget* tab = page.findChild<QWidget*>("ts_Operator");
  if (!tab) tab = &page;
  group_ = new QGroupBox(qs(terms_.Term(kTermGroup)), tab);
  group_->setObjectName("gb_LED");
  // The group goes first in the tab's box layout; a tab without a box layout gets the group as a
  // child only, not laid out.
  if (auto* box = qobject_cast<QBoxLayout*>(tab->layout()))
    box->insertWidget(0, group_, 0, Qt::AlignLeft | Qt::AlignTop);
  // The grid becomes group_'s layout, which addList fetches back through group_->layout(), so it
  // must exist before the first addList.
  auto* grid = new QGridLayout(group_);
  grid->setHorizontalSpacing(8);

  Lighting& l = editor_.lighting;
  // Grid places: type at row 0, columns 0-1; count at row 0, columns 2-3; effects at row 1; the
  // effect boxes at row 2 across four columns; strip count and speed at row 3; strip light at row
  // 4.
  type_ = addList("cb_LEDMode", kTermType, 0, 0);
  for (int t = 0; t < kLedTypeCount; ++t) type_->addItem(qs(terms_.Term(kTermFirstType + t)));
  count_ = addList("cb_LEDNum", kTermLedNumber, 0, 2);
  // The entries run from 1, so index i stands for a count of i + 1.
  for (int c = 1; c <= kNtMaxCount; ++c) count_->addItem(QString::number(c));
  effects_ = addList("cb_BreMode", kTermEffect, 1, 0);
  effects_->setMinimumContentsLength(16);

  auto* boxes = new QGroupBox(qs(terms_.Term(kTermBoxes)), group_);
  boxes->setObjectName("gb_LEDModeSelect");
  auto* boxGrid = new QGridLayout(boxes);
  for (int k = 0; k < kEffectPositions; ++k) {
    auto* box = new QCheckBox(boxes);
    box->setObjectName(QString("cb_Mode%1").arg(k));
    // Four boxes per row: box 5 goes to row 1, column 1.
    boxGrid->addWidget(box, k / 4, k % 4);
    boxes_[static_cast<std::size_t>(k)] = box;
    // The handler gets the box's position and new state; the redraw then shows whatever the
    // handler changed.
    connect(box, &QCheckBox::clicked, this, [this, &l, k](bool checked) {
      l.cb_ModeClick(k, checked);
      draw();
    });
  }
  grid->addWidget(boxes, 2, 0, 1, 4);

  stripCount_ = addList("cb_MCULEDNum", kTermLedNumber, 3, 0);
  // Index 0 stands for 4 LEDs, index 9 for 13.
  for (int c = 4; c <= 13; ++c) stripCount_->addItem(QString::number(c));
  stripSpeed_ = addList("cb_MCULEDStep", kTermStripStep, 3, 2);
  // The speed entries start at 0, so the index equals the step.
  for (int s = 0; s <= 7; ++s) stripSpeed_->addItem(QString::number(s));
  stripLight_ = addList("cb_MCULEDLight", kTermStripLight, 4, 0);
  stripLight_->addItems({qs(terms_.Term(kTermHalfLight)), qs(terms_.Term(kTermAllLight))});

  // activated fires only for a user choice, not for setCurrentIndex, so draw never calls the
  // handlers back.
  connect(type_, &QComboBox::activated, this, [this, &l](int i) {
    l.cb_LEDModeChange(i);
    draw();
  });
  connect(count_, &QComboBox::activated, this, [this, &l](int i) {
    l.cb_LEDNumChange(i);
    draw();
  });
  connect(effects_, &QComboBox::activated, this, [this, &l](int i) {
    l.cb_BreModeChange(i);
    draw();
  });
  connect(stripCount_, &QComboBox::activated, this, [this, &l](int i) {
    // Only the changed part of the strip is filled: {i, {}, {}} changes the count alone.
    l.changeStrip({i, {}, {}});
    draw();
  });
  connect(stripSpeed_, &QComboBox::activated, this, [this, &l](int i) {
    l.changeStrip({{}, i, {}});
    draw();
  });
  connect(stripLight_, &QComboBox::activated, this, [this, &l](int i) {
    // The second entry (all light) becomes true, the half-light entry false.
    l.changeStrip({{}, {}, i == 1});
    draw();
  });
  connect(&page, &PageWidget::drawn, this, &EngineerLedControls::draw);
}

QComboBox* EngineerLedControls::addList(const char* name, int term, int row, int column) {
  // Relies on the constructor having set a QGridLayout on group_ before any call.
  auto* grid = static_cast<QGridLayout*>(group_->layout());
  auto* list = new QComboBox(group_);
  list->setObjectName(name);
  auto* label = new QLabel(qs(terms_.Term(term)), group_);
  // The label's name drops the list's "cb_" prefix, which is what buddyOf looks for.
  label->setObjectName("lbl_" + QString(name).mid(3));
  label->setBuddy(list);
  grid->addWidget(label, row, column);
  grid->addWidget(list, row, column + 1);
  return list;
}

void EngineerLedControls::draw() {
  const Lighting& l = editor_.lighting;
  // Without a known type the whole group is disabled, the effect list emptied and its boxes
  // hidden.
  const bool known = l.type().has_value();
  group_->setEnabled(known);

  // Only the full hidden mode opens the type list: a type change rebuilds the whole mouse.
  type_->setEnabled(editor_.pages.ledModeEnabled);
  if (QLabel* label = buddyOf(type_)) label->setEnabled(editor_.pages.ledModeEnabled);
  {
    const QSignalBlocker block(type_);
    type_->setCurrentIndex(l.cb_LEDMode);
  }

  showWithLabel(count_, l.showLedCount);
  {
    const QSignalBlocker block(count_);
    // A hidden count list keeps no selection (index -1).
    count_->setCurrentIndex(l.showLedCount ? l.cb_LEDNum : -1);
  }

  {
    const QSignalBlocker block(effects_);
    QStringList items;
    for (const std::string& e : l.cb_BreMode) items << qs(e);
    // The entries are put in place before the index is set, since clearing the list would reset
    // it.
    setItems(effects_, known ? items : QStringList());
    effects_->setCurrentIndex(known ? l.cb_BreModeIndex : -1);
  }

  for (int k = 0; k < kEffectPositions; ++k) {
    const auto i = static_cast<std::size_t>(k);
    QCheckBox* box = boxes_[i];
    const QSignalBlocker block(box);
    // A box shows only for a known type at a position the lighting state marks shown; caption and
    // check state are set for hidden boxes too.
    box->setVisible(known && l.modeBoxShown[i]);
    box->setText(qs(l.modeBoxCaption[i]));
    box->setChecked(l.cb_Mode[i]);
  }

  const bool strip = l.showStrip;
  for (QComboBox* list : {stripCount_, stripSpeed_, stripLight_}) showWithLabel(list, strip);
  {
    const QSignalBlocker a(stripCount_), b(stripSpeed_), c(stripLight_);
    // Without a strip the three lists keep no selection.
    stripCount_->setCurrentIndex(strip ? l.cb_MCULEDNum : -1);
    stripSpeed_->setCurrentIndex(strip ? l.cb_MCULEDStep : -1);
    stripLight_->setCurrentIndex(strip ? l.cb_MCULEDLight : -1);
  }
  // New captions and rows take their room at once, not only after the next event round.
  for (QWidget* w : {static_cast<QWidget*>(group_), boxes_[0]->parentWidget()})
    if (w->layout()) w->layout()->activate();
}

}  // namespace quill

namespace quill {

namespace {
// Colour names are one term per palette row from kTermFirstColourName; field captions are three
// per row from kTermFirstColourField, so colour 2 G uses term 70 + 3 + 1 = 74.
constexpr int kTermPalette = 69, kTermFirstColourField = 70, kTermFirstColourName = 126,
              kTermBreath = 101, kTermFirstBreathField = 102;
// The order matches breath_: indexes 0-3 go to edt_BreathChange, index 4 to the step time.
constexpr const char* kBreathNames[] = {"edt_Lower", "edt_Upper", "edt_LowerTime", "edt_UpperTime",
                                        "edt_StepTime"};

/// The number a field's text holds; nothing for text that is no number.
std::optional<long> numberIn(const QString& text) {
  // Empty text fails toLong, so a cleared field writes nothing; a negative value is refused as
  // well.
  bool ok = false;
  const long v = text.toLong(&ok);
  if (!ok || v < 0) return std::nullopt;
  return v;
}

/// Adds `w` to `column`, above the stretch that closes it when there is one.
void place(QBoxLayout* column, QWidget* w) {
  // A trailing stretch keeps the column's groups at the top; with one group and a stretch, n = 2
  // and the new widget goes in at 1.
  const int n = column->count();
  if (n > 0 && column->itemAt(n - 1)->spacerItem())
    column->insertWidget(n - 1, w);
  else
    column->addWidget(w);
}

void showNumber(QLineEdit* edit, long value) {
  const QString text = QString::number(value);
  // A field with focus is left as typed, so a draw during typing does not overwrite it; identical
  // text is also left alone, keeping the cursor.
  if (edit->hasFocus() || edit->text() == text) return;
  const QSignalBlocker quiet(edit);
  edit->setText(text);
}
}  // namespace

EngineerLedParameters::EngineerLedParameters(Editor& editor, const EngineerTerms& terms,
                                             PageWidget& page, QBoxLayout* breathColumn,
                                             QBoxLayout* paletteColumn)
    : QObject(&page), editor_(editor), terms_(terms) {
  setObjectName("EngineerLedParameters");
  Lighting& l = editor_.lighting;
  auto* breath = new QGroupBox(qs(terms_.Term(kTermBreath)));
  breath->setObjectName("gb_LEDBreath");
  auto* grid = new QGridLayout(breath);
  grid->setVerticalSpacing(3);
  // One validator, owned by the group, serves all five fields and lets through up to five digits.
  auto* digits = new QRegularExpressionValidator(QRegularExpression("[0-9]{0,5}"), breath);
  for (int i = 0; i < 5; ++i) {
    auto* e = new QLineEdit(breath);
    e->setObjectName(kBreathNames[i]);
    e->setValidator(digits);
    e->setMaxLength(i == 4 ? 3 : 5);
    e->setFixedWidth(64);
    e->setToolTip(i == 4 ? "Time per brightness step, 0-255" : "0-65535; written at once");
    auto* label = new QLabel(qs(terms_.Term(kTermFirstBreathField + i)), breath);
    label->setBuddy(e);
    grid->addWidget(label, i, 0);
    grid->addWidget(e, i, 1);
    breath_[static_cast<std::size_t>(i)] = e;
    // textEdited comes from the user only, never from showNumber's setText.
    connect(e, &QLineEdit::textEdited, this, [this, &l, i](const QString& s) {
      const std::optional<long> v = numberIn(s);
      if (!v) return;
      // Index 4 is the step time, indexes 0-3 the breath values.
      if (i == 4)
        l.edt_StepTimeChange(*v);
      else
        l.edt_BreathChange(i, *v);
      // The field shows a clamped value at once.
      const long shown = i == 4 ? l.edt_StepTime : l.breath[static_cast<std::size_t>(i)];
      if (shown != *v) {
        const QSignalBlocker quiet(breath_[static_cast<std::size_t>(i)]);
        breath_[static_cast<std::size_t>(i)]->setText(QString::number(shown));
      }
    });
    // Finishing an edit redraws every field from the lighting state.
    connect(e, &QLineEdit::editingFinished, this, &EngineerLedParameters::draw);
  }
  place(breathColumn, breath);

  // The palette has no parent until place() adds it to its column.
  palette_ = new QGroupBox(qs(terms_.Term(kTermPalette)));
  palette_->setObjectName("gb_LEDColor");
  auto* colours = new QGridLayout(palette_);
  colours->setVerticalSpacing(2);
  colours->setHorizontalSpacing(4);
  auto* byte = new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), palette_);
  static constexpr const char* kComponent[] = {"R", "G", "B"};
  for (int c = 0; c < 3; ++c) {
    auto* head = new QLabel(kComponent[c], palette_);
    head->setAlignment(Qt::AlignCenter);
    colours->addWidget(head, 0, 1 + c);
  }
  for (int n = 1; n <= 10; ++n) {
    const auto row = static_cast<std::size_t>(n - 1);
    // Row n: its name in column 0, R, G, B in columns 1-3, its swatch in column 4; row 0 holds the
    // R, G, B heads.
    colours->addWidget(new QLabel(qs(terms_.Term(kTermFirstColourName + n - 1)), palette_), n, 0);
    for (int c = 0; c < 3; ++c) {
      auto* e = new QLineEdit(palette_);
      // Gives names such as edt_Col3G.
      e->setObjectName(QString("edt_Col%1%2").arg(n).arg(kComponent[c]));
      e->setValidator(byte);
      e->setMaxLength(3);
      e->setFixedWidth(40);
      // The field's own caption ("Color1 R:") as its hint, with the range.
      e->setToolTip(qs(terms_.Term(kTermFirstColourField + 3 * (n - 1) + c)) + " 0-255");
      colours->addWidget(e, n, 1 + c);
      colour_[row][static_cast<std::size_t>(c)] = e;
      // The field itself is captured so its own text can be corrected.
      connect(e, &QLineEdit::textEdited, this, [this, &l, n, c, e](const QString& s) {
        const std::optional<long> v = numberIn(s);
        if (!v) return;
        l.edt_ColChange(n, c, *v);
        // The validator lets 256-999 through; the field then shows 255 at once.
        if (*v > 255) {
          const QSignalBlocker quiet(e);
          e->setText("255");
        }
        // The redraw also repaints the row's swatch.
        draw();
      });
      connect(e, &QLineEdit::editingFinished, this, &EngineerLedParameters::draw);
    }
    auto* swatch = new QLabel(palette_);
    swatch->setObjectName(QString("lbl_Col%1").arg(n));
    swatch->setFixedSize(22, 18);
    colours->addWidget(swatch, n, 4);
    swatch_[row] = swatch;
  }
  place(paletteColumn, palette_);
  connect(&page, &PageWidget::drawn, this, &EngineerLedParameters::draw);
}

void EngineerLedParameters::draw() {
  const Lighting& l = editor_.lighting;
  // The breath fields read breath[0] to breath[3] and the fifth the step time; palette fields are
  // refreshed even while the palette is hidden.
  for (std::size_t i = 0; i < 4; ++i) showNumber(breath_[i], l.breath[i]);
  showNumber(breath_[4], l.edt_StepTime);
  palette_->setVisible(l.showPalette);
  for (std::size_t n = 0; n < 10; ++n) {
    const Rgb c = l.palette[n];
    const int parts[] = {c.r, c.g, c.b};
    for (std::size_t k = 0; k < 3; ++k) showNumber(colour_[n][k], parts[k]);
    // The swatch's colour is set through its style sheet on each draw.
    swatch_[n]->setStyleSheet(QString("background-color: rgb(%1, %2, %3); border: 1px solid #555;")
                                  .arg(c.r)
                                  .arg(c.g)
                                  .arg(c.b));
  }
}

}  // namespace quill
