/*
 * Builds the engineer page's fields from `engineerFields()` and keeps them in step with the
 * Engineer controller. The constructor fills whichever of the `ts_Operator` and `ts_Engineer` tabs
 * it finds. Every field goes through `addField`, which creates a label plus a combo box or edit,
 * records the pair in `controls_` and sends user edits to the controller. After each page draw,
 * `draw()` copies the controller's values back into the controls with their signals blocked, so
 * redrawing never writes to the mouse. Messages for refused or failed changes go to the optional
 * message label.
 */
#include "ui/engineer_fields_view.hpp"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "app/editor.hpp"
#include "ui/edits.hpp"
#include "ui/page_widget.hpp"

namespace quill {

namespace {

// Indices into `terms_` for the captions of the USB and test groups, the VID/PID hex labels and
// the profile box.
constexpr int kTermUsbGroup = 63, kTermVidHex = 65, kTermPidHex = 67, kTermTestGroup = 146,
              kTermProfile = 147;

// Every box given to `addField` must come from here, because `gridOf` assumes the box's layout is
// this grid.
QGroupBox* group(const QString& caption, const QString& name, QWidget* parent) {
  auto* box = new QGroupBox(caption, parent);
  box->setObjectName(name);
  auto* grid = new QGridLayout(box);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(3);
  grid->setContentsMargins(8, 6, 8, 6);
  return box;
}

// The static_cast holds only for boxes made by `group`.
QGridLayout* gridOf(QWidget* box) {
  return static_cast<QGridLayout*>(box->layout());
}

}  // namespace

EngineerFieldsView::EngineerFieldsView(Editor& editor, const EngineerTerms& terms, PageWidget& page,
                                       QBoxLayout* operatorColumn, QLabel* message)
    : QObject(&page), editor_(editor), terms_(terms), message_(message) {
  setObjectName("EngineerFieldsView");
  // A tab missing from the page is skipped, and its fields are never built or drawn.
  if (QWidget* op = page.findChild<QWidget*>("ts_Operator")) buildOperator(op, operatorColumn);
  if (QWidget* eng = page.findChild<QWidget*>("ts_Engineer")) buildEngineer(eng);
  // The fields are refreshed after every page draw.
  connect(&page, &PageWidget::drawn, this, &EngineerFieldsView::draw);
}

QString EngineerFieldsView::caption(const EngineerField& f) const {
  // A negative term means the field carries its own caption text.
  if (f.term >= 0) return qs(terms_.Term(f.term));
  return qs(f.caption);
}

void EngineerFieldsView::addField(const EngineerField& f, QWidget* box, int row, int column) {
  QGridLayout* grid = gridOf(box);
  auto* label = new QLabel(caption(f), box);
  label->setObjectName("lbl_" + qs(f.name()));
  grid->addWidget(label, row, column);
  // `Control` keeps a pointer to `f`, and the handlers below capture `f` by reference, so the
  // field table must outlive this view.
  Control c{&f};
  Engineer& e = editor_.engineer;
  // For example, a Choice field at byte 5 with bits 3 to 2 gets the hint "Bits 3-2 of byte 5;
  // written to the mouse at once".
  const QString where = f.kind == FieldKind::Identity ? QString("identity byte %1").arg(f.offset)
                                                      : QString("byte %1").arg(f.offset);
  QString hint;
  switch (f.kind) {
    case FieldKind::Choice:
      hint = QString("Bits %1-%2 of %3; written to the mouse at once")
                 .arg(f.highBit)
                 .arg(f.lowBit)
                 .arg(where);
      break;
    case FieldKind::Register:
      hint = QString("%1 (%2), hexadecimal; above FF is written as FF").arg(qs(f.name()), where);
      break;
    case FieldKind::Identifier:
      hint = "Four hexadecimal digits; takes effect when the mouse is plugged in again";
      break;
    case FieldKind::Text:
      hint = "Up to 16 printable ASCII characters; takes effect when the mouse is plugged in again";
      break;
    case FieldKind::Identity:
      hint = QString("%1, 0-255 (255 matches every design)").arg(where);
      break;
  }
  if (f.kind == FieldKind::Choice) {
    c.choice = new QComboBox(box);
    c.choice->setObjectName(qs(f.control));
    c.choice->setToolTip(hint);
    for (const FieldChoice& choice : f.choices) c.choice->addItem(qs(choice.text));
    label->setBuddy(c.choice);
    grid->addWidget(c.choice, row, column + 1, 1, 2);
    // `activated` comes from the user only: drawing never writes.
    connect(c.choice, &QComboBox::activated, this, [this, &f, &e](int i) {
      const FieldChange change = e.chooseOption(f, i);
      if (!change.message.empty()) say(qs(change.message), true);
    });
  } else {
    // Identity fields take decimal and Text fields take any characters. Every other kind takes
    // hex.
    QLineEdit* edit = f.kind == FieldKind::Identity ? new TIntEdit(box)
                      : f.kind == FieldKind::Text   ? new TORLAEdit(box)
                                                    : new THexEdit(box);
    edit->setObjectName(qs(f.control));
    edit->setToolTip(hint);
    edit->setMaxLength(f.digits);
    // Width grows with the digit count: 4 digits give 16 + 9·4 = 52 pixels.
    edit->setFixedWidth(f.kind == FieldKind::Text ? 150 : 16 + 9 * f.digits);
    label->setBuddy(edit);
    // Register fields put a "0x" label in the middle cell, so their edits line up in the third
    // column.
    if (f.kind == FieldKind::Register) {
      auto* prefix = new QLabel("0x", box);
      grid->addWidget(prefix, row, column + 1, Qt::AlignRight);
      grid->addWidget(edit, row, column + 2);
    } else {
      grid->addWidget(edit, row, column + 1, 1, 2, Qt::AlignLeft);
    }
    c.edit = edit;
    connect(edit, &QLineEdit::textEdited, this, [this, &f, &e, edit](const QString& text) {
      const FieldChange change = e.editText(f, text.toStdString());
      // The controller may show a different text than was typed. It is set with signals blocked so
      // this handler is not entered again.
      if (change.shownText) {
        const QSignalBlocker quiet(edit);
        edit->setText(qs(*change.shownText));
      }
      // A refused or failed change shows its message as a fault, and a written change clears the
      // message. Any other outcome leaves the message as it was.
      if (change.outcome == FieldChange::Outcome::Refused ||
          change.outcome == FieldChange::Outcome::Failed)
        say(qs(change.message), true);
      else if (change.written())
        say({}, false);
    });
    // Leaving the field shows what the mouse holds: a refused or unfinished entry goes away.
    connect(edit, &QLineEdit::editingFinished, this, [this, c] { drawControl(c); });
  }
  // `draw` walks the controls in this build order.
  controls_.push_back(c);
}

void EngineerFieldsView::buildOperator(QWidget* tab, QBoxLayout* column) {
  auto* box = new QWidget(tab);
  box->setObjectName("EngineerOperatorFields");
  auto* v = new QVBoxLayout(box);
  v->setContentsMargins(0, 0, 0, 0);

  auto* usb = group(qs(terms_.Term(kTermUsbGroup)), "gbUSBDesc", box);
  int row = 0;
  for (const EngineerField& f : engineerFields()) {
    // The USB group takes every operator field except Choice and Identity fields, which go to the
    // sensor group below.
    if (f.tab != EngineerTab::Operator || f.kind == FieldKind::Choice) continue;
    if (f.kind == FieldKind::Identity) continue;
    addField(f, usb, row, 0);
    // An Identifier field named "VID" gets the VID hex term; any other Identifier gets the PID
    // term, in the fourth column.
    if (f.kind == FieldKind::Identifier)
      gridOf(usb)->addWidget(
          new QLabel(qs(terms_.Term(f.name() == "VID" ? kTermVidHex : kTermPidHex)), usb), row, 3);
    ++row;
  }
  v->addWidget(usb);

  auto* sensor = group({}, "gbSensorIdentity", box);
  row = 0;
  for (const EngineerField& f : engineerFields())
    if (f.tab == EngineerTab::Operator &&
        (f.kind == FieldKind::Choice || f.kind == FieldKind::Identity))
      addField(f, sensor, row++, 0);
  v->addWidget(sensor);

  auto* tests = group(qs(terms_.Term(kTermTestGroup)), "gbCPITest", box);
  // The four boxes are stored in `tests_` in this order, which is the order of `statusTest` in
  // `draw`.
  const QString names[] = {"cb_CPITest", "cb_CPIITest", "cb_CPIDTest", "cb_ProfileTest"};
  const QString captions[] = {"CPI", "CPI +", "CPI -", qs(terms_.Term(kTermProfile))};
  for (int i = 0; i < 4; ++i) {
    auto* b = new QCheckBox(captions[i], tests);
    b->setObjectName(names[i]);
    // The mouse's own buttons tick these boxes; the user only watches them.
    b->setAttribute(Qt::WA_TransparentForMouseEvents);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip("Ticked while the mouse button is held; the mouse reports it");
    gridOf(tests)->addWidget(b, 0, i);
    tests_[static_cast<std::size_t>(i)] = b;
  }
  v->addWidget(tests);
  v->addStretch();
  // Without an operator column, the box goes into the tab's layout only if that layout is a box
  // layout.
  if (column)
    column->addWidget(box, 0, Qt::AlignTop);
  else if (auto* l = qobject_cast<QBoxLayout*>(tab->layout()))
    l->addWidget(box);
}

void EngineerFieldsView::buildEngineer(QWidget* tab) {
  auto* row = new QHBoxLayout(tab);
  row->setContentsMargins(6, 6, 6, 6);
  std::vector<QVBoxLayout*> columns;
  for (int i = 0; i < 2; ++i) {
    columns.push_back(new QVBoxLayout);
    row->addLayout(columns.back());
  }
  // The option groups in two columns: bytes 4, 5 and 8 left, bytes 6 and 7 right.
  QGroupBox* current = nullptr;
  int line = 0;
  for (const EngineerField& f : engineerFields()) {
    if (f.kind != FieldKind::Choice || f.tab != EngineerTab::Engineer) continue;
    // A new group box starts whenever the group name differs from the previous Choice field's.
    // Fields of one group must therefore be adjacent in the table, or the group appears twice.
    if (!current || current->title() != qs(f.group)) {
      current = group(qs(f.group), "gbOption" + QString::number(f.offset), tab);
      // The column is chosen by the offset of the group's first field.
      const bool right = f.offset == 6 || f.offset == 7;
      columns[right ? 1 : 0]->addWidget(current);
      line = 0;
    }
    addField(f, current, line++);
  }
  auto* led = group("LED Init", "gbLEDInit", tab);
  line = 0;
  for (const EngineerField& f : engineerFields())
    if (f.kind == FieldKind::Register && f.group == "LED Init") addField(f, led, line++);
  columns[1]->addWidget(led);
  for (QVBoxLayout* c : columns) c->addStretch();

  auto* right = new QVBoxLayout;
  auto* registers = group("XData", "gbRegisters", tab);
  int n = 0;
  constexpr int kRows = 16;
  for (const EngineerField& f : engineerFields()) {
    if (f.kind != FieldKind::Register || f.group != "XData") continue;
    // Registers fill 16-row columns, each three grid cells wide (label, "0x", edit). Register n =
    // 16 lands at row 0, column 3.
    addField(f, registers, n % kRows, 3 * (n / kRows));
    ++n;
  }
  right->addWidget(registers);
  right->addWidget(buildXData(tab));
  right->addStretch();
  row->addLayout(right);
  row->addStretch();
}

// Builds the XDATA tools. The address and value edits mirror their text into the controller's
// strings. Read redraws only when `btn_XDataReadClick` returns true, while Write and Changed XData
// do not redraw from here.
QWidget* EngineerFieldsView::buildXData(QWidget* parent) {
  auto* holder = new QWidget(parent);
  auto* h = new QHBoxLayout(holder);
  h->setContentsMargins(0, 0, 0, 0);
  auto* box = group("XData", "gbXData", holder);
  QGridLayout* grid = gridOf(box);
  Engineer& e = editor_.engineer;
  xdataAddress_ = new THexEdit(box);
  xdataAddress_->setObjectName("edt_XDataAddr");
  xdataAddress_->setMaxLength(4);
  xdataAddress_->setFixedWidth(60);
  xdataValue_ = new THexEdit(box);
  xdataValue_->setObjectName("edt_XDataValue");
  xdataValue_->setMaxLength(2);
  xdataValue_->setFixedWidth(40);
  grid->addWidget(new QLabel("XData Address:", box), 0, 0);
  grid->addWidget(xdataAddress_, 0, 1);
  grid->addWidget(new QLabel("XData Value:", box), 0, 2);
  grid->addWidget(xdataValue_, 0, 3);
  auto* read = new QPushButton("Read", box);
  read->setObjectName("btn_XDataRead");
  auto* write = new QPushButton("Write", box);
  write->setObjectName("btn_XDataWrite");
  grid->addWidget(read, 0, 4);
  grid->addWidget(write, 0, 5);
  connect(xdataAddress_, &QLineEdit::textEdited, this,
          [&e](const QString& s) { e.xdataAddress = s.toStdString(); });
  connect(xdataValue_, &QLineEdit::textEdited, this,
          [&e](const QString& s) { e.xdataValue = s.toStdString(); });
  connect(read, &QPushButton::clicked, this, [this, &e] {
    if (e.btn_XDataReadClick()) draw();
  });
  connect(write, &QPushButton::clicked, this, [&e] { e.btn_XDataWriteClick(); });
  h->addWidget(box);
  auto* changed = new QPushButton("Changed XData", holder);
  changed->setObjectName("btn_ChangeXData");
  connect(changed, &QPushButton::clicked, this, [&e] { e.btn_ChangeXDataClick(); });
  h->addWidget(changed, 0, Qt::AlignVCenter);
  // The identity bytes the mouse reported, for the factory's eyes only.
  vendorIdRead_ = new QLineEdit(holder);
  vendorIdRead_->setObjectName("edt_VendorID_Rd");
  productIdRead_ = new QLineEdit(holder);
  productIdRead_->setObjectName("edt_ProductID_Rd");
  // Both fields stay hidden but are still refilled by every `draw`.
  for (QLineEdit* r : {vendorIdRead_, productIdRead_}) {
    r->setReadOnly(true);
    r->hide();
  }
  h->addStretch();
  return holder;
}

// Nothing happens without a message label. The "fault" property is set as well as the colour, so
// the style can be queried later.
void EngineerFieldsView::say(const QString& text, bool fault) {
  if (!message_) return;
  message_->setText(text);
  message_->setProperty("fault", fault);
  message_->setStyleSheet(fault ? "color: #ffb4a8;" : "color: #d8dde6;");
}

// A combo takes its index from `choiceIndex`. An edit is reset only when its text differs, so an
// unchanged field keeps its cursor.
void EngineerFieldsView::drawControl(const Control& c) {
  const Engineer& e = editor_.engineer;
  if (c.choice) {
    const QSignalBlocker quiet(c.choice);
    c.choice->setCurrentIndex(e.choiceIndex(*c.field));
    return;
  }
  const QString text = qs(e.fieldText(*c.field));
  if (c.edit->text() != text) {
    const QSignalBlocker quiet(c.edit);
    c.edit->setText(text);
  }
}

void EngineerFieldsView::draw() {
  const Engineer& e = editor_.engineer;
  for (const Control& c : controls_) {
    // The field being typed in keeps its text: it shows the image again when it is left.
    if (c.edit && c.edit->hasFocus()) continue;
    drawControl(c);
  }
  // Each of the four test boxes reads the `statusTest` entry of the same index.
  for (std::size_t i = 0; i < tests_.size(); ++i) tests_[i]->setChecked(e.statusTest[i]);
  for (auto [edit, text] :
       {std::pair{xdataAddress_, e.xdataAddress}, std::pair{xdataValue_, e.xdataValue}}) {
    // The XDATA edits follow the same rule: a focused or already matching field is left alone.
    if (edit->hasFocus() || edit->text() == qs(text)) continue;
    const QSignalBlocker quiet(edit);
    edit->setText(qs(text));
  }
  // The identity bytes are shown as decimal numbers.
  vendorIdRead_->setText(QString::number(e.vendorIdRead));
  productIdRead_->setText(QString::number(e.productIdRead));
}

}  // namespace quill
