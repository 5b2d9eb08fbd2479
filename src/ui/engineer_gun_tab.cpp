/*
 * Builds the engineer page's gun tab. It holds a list of custom gun codes with their setting
 * selectors, X/Y offsets for ten fire slots, the combo-enable selectors and nine combo slot
 * buttons. User actions go straight to the FireMacros or ButtonMap controller, most followed by
 * `draw()`. `draw()` also runs on the page's drawn signal and copies controller state back with
 * signals blocked, so redrawing never writes. The code column sits left, and the offsets over the
 * combo controls sit in a second column.
 */
#include "ui/engineer_gun_tab.hpp"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTabWidget>

#include "app/editor.hpp"
#include "ui/page_widget.hpp"

namespace quill {

namespace {

// Engineer terms of the controls.
constexpr int kTermOffsets = 148, kTermCodes = 149, kTermKeepLeft = 150, kTermStart = 151,
              kTermNumber = 152, kTermAdd = 153, kTermDelete = 154, kTermFirstColour = 126;

// The rectangle is in the coordinates of the widget's parent.
Rect rectOf(const QWidget* w) {
  return {w->x(), w->y(), w->width(), w->height()};
}

// An out-of-range index clears the selection to -1. For example, 10 in a ten-item list shows
// nothing selected.
void select(QComboBox* list, int index) {
  const QSignalBlocker quiet(list);
  list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

QGridLayout* newGrid(QWidget* box) {
  auto* grid = new QGridLayout(box);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(3);
  grid->setContentsMargins(8, 6, 8, 6);
  return grid;
}

}  // namespace

EngineerGunTab::EngineerGunTab(Editor& editor, const EngineerTerms& terms, PageWidget& page,
                               QWidget* tab, QTabWidget* pageControl)
    : QObject(&page), editor_(editor), terms_(terms), pageControl_(pageControl) {
  setObjectName("EngineerGunTab");
  auto* row = new QHBoxLayout(tab);
  row->setContentsMargins(6, 6, 6, 6);
  first_ = new QVBoxLayout;
  first_->addWidget(buildCodes(tab), 0, Qt::AlignTop);
  row->addLayout(first_);
  second_ = new QVBoxLayout;
  second_->addWidget(buildOffsets(tab));
  second_->addWidget(buildCombo(tab));
  row->addLayout(second_);
  row->addStretch();
  connect(&page, &PageWidget::drawn, this, &EngineerGunTab::draw);
}

QWidget* EngineerGunTab::buildCodes(QWidget* tab) {
  auto* box = new QGroupBox(qs(terms_.Term(kTermCodes)), tab);
  box->setObjectName("gbFireKeySetting");
  QGridLayout* grid = newGrid(box);
  codes_ = new QListWidget(box);
  codes_->setObjectName("LB_ScriptName");
  codes_->setFixedSize(150, 190);
  codes_->setToolTip("The custom gun codes buttons can be given");
  // The list spans eight grid rows so the five selectors and two buttons sit beside it, with row 7
  // taking the spare height.
  grid->addWidget(codes_, 0, 0, 8, 1);

  auto list = [box, grid](int line, const char* name, const QString& caption,
                          const QStringList& items, const char* hint) {
    auto* c = new QComboBox(box);
    c->setObjectName(name);
    c->addItems(items);
    c->setToolTip(hint);
    auto* label = new QLabel(caption, box);
    // Each label is named "lbl_" plus the combo name without its "cb_" prefix, so cb_SOSColor gets
    // lbl_SOSColor. `draw` finds the labels by this rule.
    label->setObjectName("lbl_" + QString(name).mid(3));
    label->setBuddy(c);
    grid->addWidget(label, line, 1);
    grid->addWidget(c, line, 2);
    return c;
  };
  // The list holds "0", nine colour terms and "User Color", which makes 11 entries whose indices
  // are the stored colour values 0 to 10.
  QStringList colours{"0"};
  for (int c = 1; c <= 9; ++c) colours << qs(terms_.Term(kTermFirstColour + c - 1));
  colours << "User Color";
  QStringList slotNumbers;
  // The shown numbers are 1 to 10, but the stored start and number are the zero-based index:
  // choosing "3" stores 2.
  for (int s = 1; s <= 10; ++s) slotNumbers << QString::number(s);
  const QStringList onOff{"Disable", "Enable"};
  type_ = list(0, "cb_SOSType", "Color Code:", onOff,
               "Enable: the code switches the LED colour instead of running fire slots");
  colour_ = list(1, "cb_SOSColor", "Color:", colours, "The colour the code switches to");
  keepLeft_ = list(2, "cb_SOSLB", qs(terms_.Term(kTermKeepLeft)), onOff,
                   "The left button stays held while the slots run");
  start_ = list(3, "cb_SOSStartIndex", qs(terms_.Term(kTermStart)), slotNumbers,
                "The first fire slot the code runs");
  number_ = list(4, "cb_SOSNumber", qs(terms_.Term(kTermNumber)), slotNumbers,
                 "How many fire slots the code runs");
  add_ = new QPushButton(qs(terms_.Term(kTermAdd)), box);
  add_->setObjectName("btn_AddScript");
  add_->setToolTip("Adds the code of these fields to the list (ten at most)");
  remove_ = new QPushButton(qs(terms_.Term(kTermDelete)), box);
  remove_->setObjectName("btn_DelScript");
  remove_->setToolTip("Removes the selected code");
  grid->addWidget(add_, 5, 1, 1, 2);
  grid->addWidget(remove_, 6, 1, 1, 2);
  grid->setRowStretch(7, 1);

  FireMacros& f = editor_.fireMacros;
  connect(type_, &QComboBox::activated, this, [this, &f](int i) {
    // The type change redraws because it switches which selectors are visible.
    f.sos.colourType = i == 1;
    draw();
  });
  // These selectors store the index and nothing more; what they show does not change.
  connect(colour_, &QComboBox::activated, this, [&f](int i) { f.sos.colour = i; });
  connect(keepLeft_, &QComboBox::activated, this, [&f](int i) { f.sos.keepLeft = i == 1; });
  connect(start_, &QComboBox::activated, this, [&f](int i) { f.sos.start = i; });
  connect(number_, &QComboBox::activated, this, [&f](int i) { f.sos.number = i; });
  connect(codes_, &QListWidget::itemClicked, this, [this, &f](QListWidgetItem* item) {
    // Clicking a code lets the controller load it into the selectors, and `draw` then shows them.
    f.LB_ScriptNameClick(codes_->row(item));
    draw();
  });
  connect(add_, &QPushButton::clicked, this, [this, &f] {
    f.btn_AddScriptClick();
    draw();
    // The added code is expected at the list's end, so the list scrolls there.
    codes_->scrollToBottom();
  });
  connect(remove_, &QPushButton::clicked, this, [this, &f] {
    // `draw` keeps this button disabled while no row is current.
    f.btn_DelScriptClick(codes_->currentRow());
    draw();
  });
  return box;
}

QWidget* EngineerGunTab::buildOffsets(QWidget* tab) {
  auto* box = new QGroupBox(qs(terms_.Term(kTermOffsets)), tab);
  box->setObjectName("gbFireOffset");
  QGridLayout* grid = newGrid(box);
  // The validator allows an optional minus and up to three digits, so "-128" and "999" both pass.
  // Range is left to the controller.
  auto* signedByte = new QRegularExpressionValidator(QRegularExpression("-?[0-9]{0,3}"), box);
  grid->addWidget(new QLabel("X:", box), 1, 0);
  grid->addWidget(new QLabel("Y:", box), 2, 0);
  FireMacros& f = editor_.fireMacros;
  for (int n = 1; n <= 10; ++n) {
    auto* head = new QLabel(QString::number(n), box);
    head->setAlignment(Qt::AlignCenter);
    grid->addWidget(head, 0, n);
    // Each slot gets an X edit in grid row 1 and a Y edit in row 2, stored at index n-1 of `x_` or
    // `y_`.
    for (bool y : {false, true}) {
      auto* e = new QLineEdit(box);
      e->setObjectName(QString("edt_%1Offset%2").arg(y ? "Y" : "X").arg(n));
      e->setValidator(signedByte);
      e->setFixedWidth(46);
      e->setToolTip(QString("%1 offset of fire slot %2, -128 to 127").arg(y ? "Y" : "X").arg(n));
      grid->addWidget(e, y ? 2 : 1, n);
      (y ? y_ : x_)[static_cast<std::size_t>(n - 1)] = e;
      connect(e, &QLineEdit::textEdited, this, [this, &f, y, n, e](const QString& s) {
        f.edt_OffsetChange(y, n, s.toStdString());
        // The field shows the clamped value at once; a lone "-" stays as typed.
        const QString shown = qs((y ? f.edt_YOffset : f.edt_XOffset)[std::size_t(n - 1)]);
        if (shown != s) {
          const QSignalBlocker quiet(e);
          e->setText(shown);
        }
      });
      // Leaving an offset field redraws it from the controller, which replaces any lone "-".
      connect(e, &QLineEdit::editingFinished, this, &EngineerGunTab::draw);
    }
  }
  return box;
}

QWidget* EngineerGunTab::buildCombo(QWidget* tab) {
  auto* holder = new QWidget(tab);
  auto* h = new QHBoxLayout(holder);
  h->setContentsMargins(0, 0, 0, 0);
  auto* enable = new QGroupBox("Combo Enable", holder);
  enable->setObjectName("gbComboEnable");
  QGridLayout* grid = newGrid(enable);
  struct Kind {
    const char* name;
    const char* caption;
  };
  // The entries must stay in ComboKind order, because each index k is cast to a ComboKind below.
  static constexpr Kind kKinds[kComboKindCount] = {
      {"cb_MidCom", "Middle Key:"}, {"cb_BackCom", "Backward:"}, {"cb_ForwardCom", "Forward:"},
      {"cb_CPICom", "CPI Loop:"},   {"cb_CPIICom", "CPI +:"},    {"cb_CPIDCom", "CPI -:"},
      {"cb_GunCom", "Fire Macro:"}};
  QStringList values;
  // Each value is shown as two hex digits after a lowercase x: 10 becomes "0a", then "0X0A", then
  // "0x0A".
  for (std::uint8_t v : ButtonMap::kComboEnableValues)
    values << QString("0x%1").arg(v, 2, 16, QChar('0')).toUpper().replace("0X", "0x");
  ButtonMap& b = editor_.buttons;
  for (int k = 0; k < kComboKindCount; ++k) {
    auto* c = new QComboBox(enable);
    c->setObjectName(kKinds[k].name);
    c->addItems(values);
    c->setToolTip("The combo-enable byte every button of this kind carries");
    auto* label = new QLabel(kKinds[k].caption, enable);
    label->setBuddy(c);
    // The seven selectors fill four rows of two label/combo column pairs. For example, k = 5 lands
    // at row 1, columns 2 and 3.
    grid->addWidget(label, k % 4, 2 * (k / 4));
    grid->addWidget(c, k % 4, 2 * (k / 4) + 1);
    comboEnable_[static_cast<std::size_t>(k)] = c;
    const auto kind = static_cast<ComboKind>(k);
    connect(c, &QComboBox::activated, this, [&b, kind](int i) { b.TLRefreshComboEn(kind, i); });
  }
  h->addWidget(enable, 0, Qt::AlignTop);

  comboKeys_ = new QGroupBox("Combo Key", holder);
  comboKeys_->setObjectName("gbComboKey");
  QGridLayout* keys = newGrid(comboKeys_);
  for (int n = 1; n <= 9; ++n) {
    auto* label = new QLabel(QString("%1:").arg(n), comboKeys_);
    auto* button = new QPushButton(comboKeys_);
    // The names are padded to three digits, from btn_ComboKey001 to btn_ComboKey009.
    button->setObjectName(QString("btn_ComboKey%1").arg(n, 3, 10, QChar('0')));
    button->setMinimumWidth(96);
    button->setToolTip(QString("Choose the function of combo slot %1").arg(n));
    // The slots form a 3×3 grid. Slot 5 lands at row 1, columns 2 and 3.
    keys->addWidget(label, (n - 1) / 3, 2 * ((n - 1) % 3));
    keys->addWidget(button, (n - 1) / 3, 2 * ((n - 1) % 3) + 1);
    comboSlots_[static_cast<std::size_t>(n - 1)] = button;
    connect(button, &QPushButton::clicked, this, [this, n, button] {
      // The controller receives the button's, the group's and the page control's rectangles, each
      // relative to its own parent.
      const EngineerButtonPlace place{rectOf(button), rectOf(comboKeys_), rectOf(pageControl_)};
      editor_.buttons.TLShowPnlMain_OnClick(n, place);
    });
  }
  h->addWidget(comboKeys_, 0, Qt::AlignTop);
  h->addStretch();
  return holder;
}

void EngineerGunTab::draw() {
  const FireMacros& f = editor_.fireMacros;
  QStringList names;
  const auto list = f.customList();
  // The names come from positions only, Fire Macro1 to Fire Macro N, not from the codes' contents.
  for (std::size_t i = 0; i < list.size(); ++i) names << QString("Fire Macro%1").arg(i + 1);
  QStringList now;
  for (int i = 0; i < codes_->count(); ++i) now << codes_->item(i)->text();
  {
    const QSignalBlocker quiet(codes_);
    // The list is rebuilt only when the names change, so its scroll position otherwise stays.
    if (now != names) {
      codes_->clear();
      codes_->addItems(names);
    }
    // A stored index past the end of the list clears the selection.
    codes_->setCurrentRow(f.LB_ScriptNameIndex < codes_->count() ? f.LB_ScriptNameIndex : -1);
  }
  // Adding stops once the list holds `kCustomGunCodeCount` codes.
  add_->setEnabled(list.size() < kCustomGunCodeCount);
  remove_->setEnabled(codes_->currentRow() >= 0);

  const CustomGunChoice& s = f.sos;
  select(type_, s.colourType ? 1 : 0);
  select(colour_, s.colour);
  select(keepLeft_, s.keepLeft ? 1 : 0);
  select(start_, s.start);
  select(number_, s.number);
  // "Disable" shows the slot fields, "Enable" the colour.
  const bool slotFields = f.slotFieldsShown();
  for (QComboBox* c : {keepLeft_, start_, number_}) {
    c->setVisible(slotFields);
    // The label is found through the "lbl_" naming rule set in `buildCodes`.
    if (auto* l = c->parentWidget()->findChild<QLabel*>("lbl_" + c->objectName().mid(3)))
      l->setVisible(slotFields);
  }
  colour_->setVisible(!slotFields);
  if (auto* l = colour_->parentWidget()->findChild<QLabel*>("lbl_SOSColor"))
    l->setVisible(!slotFields);

  for (std::size_t i = 0; i < 10; ++i)
    for (auto [edit, text] :
         {std::pair{x_[i], f.edt_XOffset[i]}, std::pair{y_[i], f.edt_YOffset[i]}}) {
      // A focused offset field keeps the user's text until it is left.
      if (edit->hasFocus() || edit->text() == qs(text)) continue;
      const QSignalBlocker quiet(edit);
      edit->setText(qs(text));
    }

  const ButtonMap& b = editor_.buttons;
  // Each stored choice is an index into the hex value list built in `buildCombo`.
  for (std::size_t k = 0; k < comboEnable_.size(); ++k)
    select(comboEnable_[k], b.comboEnableChoice[k]);
  for (std::size_t n = 0; n < comboSlots_.size(); ++n) {
    // A slot button's text is replaced only when it changed.
    const QString text = qs(b.btn_ComboKey[n]);
    if (comboSlots_[n]->text() != text) comboSlots_[n]->setText(text);
  }
}

}  // namespace quill
