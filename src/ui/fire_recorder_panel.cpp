/*
 * Builds and refreshes a frame that drives the editor's fire macros. It shows a list of fire
 * slots, the chosen slot's steps, a Record button, three delay options with a fixed-delay field,
 * and a right-click pop-up that opens an insert group. Widget events call into FireMacros, and
 * draw() reads that state back into every widget. The lists never select on their own: eventFilter
 * takes their mouse events, and draw() sets the current rows. applyTexts stores the language that
 * text() uses, so it runs before captions can show.
 */
#include "ui/fire_recorder_panel.hpp"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "app/editor.hpp"
#include "ui/skin.hpp"
#include "ui/step_list.hpp"
#include "ui/window_capture.hpp"

namespace quill {

namespace {

// Inside the panel: the two lists side by side, Record and the options in the right column.
constexpr QRect kSlotList(8, 8, 176, 184);
// The step list starts at x 192, which is 8 + 176 + 8: one 8-pixel gap to the right of the slot
// list.
constexpr QRect kStepList(192, 8, 176, 184);
// Ten rows of 18 pixels take 180 of the list's 184 pixels, so SlotDelegate's row height keeps
// every slot visible.
constexpr int kSlotRow = 18;  // the ten slots without a scroll bar
// The right column starts at 374 (192 + 176 + 6). Record, the delay group and the insert group are
// placed inside its 160 pixels.
constexpr int kColumn = 374, kColumnWidth = 160;
// The delay group and the insert group share this size and the point (kColumn, 44), so either one
// fills the same place.
constexpr QSize kGroup(kColumnWidth, 150);

// These names build the object names "LED_Fire…" and "IB_Fire…". Index k here must match
// kDelayModes[k].
constexpr const char* kDelayNames[3] = {"RecDelay", "DelayTime", "NoDelay"};
// draw() lights radio k only when fireDelayMode equals kDelayModes[k], so this order must follow
// kDelayNames.
constexpr FireDelayMode kDelayModes[3] = {FireDelayMode::Recorded, FireDelayMode::Fixed,
                                          FireDelayMode::None};
// These are text keys in combo-box order. A combo index is cast straight to FireInsert, so entry k
// must belong to the enum value k.
constexpr const char* kInsertTexts[kFireInsertCount] = {"Str410", "Str411", "Str450",
                                                        "Str451", "Str456", "Str457"};

QString qs(const std::string& s) {
  return QString::fromStdString(s);
}

// Builds the shared setup of both lists. Uniform item sizes let the view take every row's height
// from one row.
QListWidget* makeList(const QString& name, QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setObjectName(name);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setFocusPolicy(Qt::NoFocus);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setUniformItemSizes(true);
  return list;
}

/// The slot list's rows: text only, low enough for all ten.
class SlotDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Keeps the base delegate's width but forces every row to kSlotRow pixels.
  QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override {
    return {QStyledItemDelegate::sizeHint(o, i).width(), kSlotRow};
  }
};

/// A smaller font for a caption whose text is wider than `width`.
void fitCaption(QLabel* c, int width) {
  // Restarts from 9 points on every call, so a shorter text in a later language grows back to 9
  // points. The loop then lowers the size one point at a time and stops at a 6-point floor, even
  // if the text is still too wide.
  QFont f = c->font();
  f.setPointSize(9);
  while (f.pointSize() > 6 && QFontMetrics(f).horizontalAdvance(c->text()) > width)
    f.setPointSize(f.pointSize() - 1);
  c->setFont(f);
}

// An unchanged text is left alone so a field being typed in keeps its cursor. Code-made changes
// run with the edit's signals blocked.
void showText(QLineEdit* e, const QString& t) {
  if (e->text() == t) return;
  const QSignalBlocker block(e);
  e->setText(t);
}

int number(const QLineEdit* e) {
  // QString::toInt gives 0 when the text is not a number, so an empty field or a lone "-" reads as
  // 0.
  return e->text().toInt();  // the fields take digits and "-" only; the core clamps
}

}  // namespace

FireRecorderPanel::FireRecorderPanel(Editor& editor, const LanguageTexts& texts, QWidget* parent)
    : QFrame(parent), editor_(editor), texts_(texts) {
  setObjectName("Pnl_FireRecorder");
  FireMacros& fm = editor_.fireMacros;

  // Both lists get a viewport event filter, so all their mouse input reaches eventFilter before
  // the view sees it.
  slots_ = makeList("LB_FireMacroName", this);
  slots_->setGeometry(kSlotList);
  slots_->setItemDelegate(new SlotDelegate(slots_));
  // No vertical scroll bar is needed because the ten fixed-height rows fit the list's height.
  slots_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  slots_->viewport()->installEventFilter(this);
  steps_ = makeList("LB_FireMacro", this);
  steps_->setGeometry(kStepList);
  steps_->setItemDelegate(new StepDelegate(steps_));
  steps_->viewport()->installEventFilter(this);

  start_ = new SkinButton("FireStart", this);
  start_->setPicture("MacroS_01");
  // Centres Record in the column: x = 374 + (160 − button width) / 2.
  start_->place(kColumn + (kColumnWidth - start_->width()) / 2, 8);
  WindowCapture::markRecordButton(start_);
  // Hovering swaps the button picture and tells the fire macros whether the pointer is over
  // Record.
  connect(start_, &SkinButton::entered, this, [this, &fm] {
    start_->setPicture("MacroS_02");
    fm.setOverRecordButton(true);
  });
  connect(start_, &SkinButton::left, this, [this, &fm] {
    start_->setPicture("MacroS_01");
    fm.setOverRecordButton(false);
  });
  // Before recording starts or stops, the pop-up and the insert group are closed.
  connect(start_, &SkinButton::clicked, this, [this, &fm] {
    popup_->hide();
    insertGroup_->hide();
    fm.Btn_FireStartClick();
  });

  delayGroup_ = new QFrame(this);
  delayGroup_->setObjectName("GB_FireDelay");
  delayGroup_->setGeometry(QRect(QPoint(kColumn, 44), kGroup));
  // Each option gets a radio picture and a caption. Both call the same lambda, registered through
  // onClick.
  for (int k = 0; k < 3; ++k) {
    delayRadio_[k] = new SkinPicture(QString("LED_Fire%1").arg(kDelayNames[k]), delayGroup_);
    delayRadio_[k]->setPicture("RdS_D");
    // The fixed delay's field sits under its option, between the second and third rows.
    const int y = 4 + 24 * k + (k == 2 ? 26 : 0);
    // From the formula, row 0 sits at y 4, row 1 at 28 and row 2 at 78. The 26 extra pixels make
    // room for the field at y 52.
    delayRadio_[k]->move(6, y);
    delayCaption_[k] = makeLabel(QString("IB_Fire%1").arg(kDelayNames[k]), delayGroup_);
    delayCaption_[k]->setGeometry(26, y - 2, 132, 19);
    const FireDelayMode mode = kDelayModes[k];
    // A click is ignored while recording. Otherwise it stores the mode and re-selects the current
    // preset, so the change is passed on.
    const auto choose = [&fm, mode] {
      if (fm.recording()) return;
      fm.fireDelayMode = mode;
      fm.selectPreset(fm.selected());  // tells the window
    };
    onClick(delayRadio_[k], choose);
    onClick(delayCaption_[k], choose);
  }
  delayEdit_ = makeEdit("Edt_FireDelay", delayGroup_, 40);
  delayEdit_->move(26, 52);
  delayUnit_ = makeLabel("lbl_FireDelayUnit", delayGroup_);
  delayUnit_->setGeometry(72, 54, 60, 16);
  // textEdited fires only for typing, not for draw()'s showText. The typed value is kept within 1
  // to 65535 by clampNumberText before it is stored.
  connect(delayEdit_, &QLineEdit::textEdited, this, [&fm](const QString& t) {
    fm.Edt_FireDelay = clampNumberText(t.toStdString(), 1, 65535);
    fm.selectPreset(fm.selected());
  });

  // The step pop-up: Delete and Insert.
  popup_ = new QFrame(parent);
  // The pop-up's parent is the panel's own parent. This lets it open at the pointer anywhere on
  // the page, and stepRelease positions it in that parent's coordinates.
  popup_->setObjectName("Pnl_DevFireContent");
  auto* column = new QVBoxLayout(popup_);
  column->setContentsMargins(1, 1, 1, 1);
  column->setSpacing(0);
  // Loops over the addresses of the two member pointers so both buttons are built the same way.
  for (QPushButton** b : {&deleteButton_, &insertButton_}) {
    *b = new QPushButton(popup_);
    (*b)->setFlat(true);
    (*b)->setCursor(Qt::PointingHandCursor);
    (*b)->setMinimumSize(128, 24);
    column->addWidget(*b);
  }
  deleteButton_->setObjectName("Btn_FireDel");
  insertButton_->setObjectName("Btn_FireInsert");
  popup_->hide();
  // Delete closes the pop-up, then removes the selected step.
  connect(deleteButton_, &QPushButton::clicked, this, [this, &fm] {
    popup_->hide();
    fm.Btn_FireDelClick();
  });
  connect(insertButton_, &QPushButton::clicked, this, [this] {
    popup_->hide();
    // setCurrentIndex alone does not emit activated. Emitting activated(0) by hand runs the choice
    // handler, which fills the first choice's default values.
    insertList_->setCurrentIndex(0);
    emit insertList_->activated(0);
    // draw() then hides the delay group, because it shows the delay group only while the insert
    // group is hidden.
    insertGroup_->show();
    draw();
  });

  // The insert group stands where the delay options do while it is open.
  insertGroup_ = new QFrame(this);
  insertGroup_->setObjectName("Gb_FireInsert");
  insertGroup_->setGeometry(QRect(QPoint(kColumn, 44), kGroup));
  insertGroup_->hide();
  insertList_ = new QComboBox(insertGroup_);
  insertList_->setObjectName("CB_InsertFire");
  insertList_->setGeometry(0, 2, kColumnWidth, 22);
  insertLabel_ = makeLabel("lbl_FireInsertValue", insertGroup_);
  insertLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  insertLabel_->setGeometry(0, 34, 86, 16);
  insertDelay_ = makeEdit("Edt_FireInsertValue", insertGroup_, 44);
  insertDelay_->move(90, 32);
  insertUnit_ = makeLabel("lbl_FireInsertUnit", insertGroup_);
  insertUnit_->setGeometry(138, 34, 22, 16);
  insertYLabel_ = makeLabel("lbl_FireInsertY", insertGroup_);
  insertYLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  insertYLabel_->setGeometry(0, 60, 86, 16);
  insertY_ = makeEdit("Edt_FireInsertY", insertGroup_, 44);
  insertY_->move(90, 58);
  // The handler is reached both by user picks and by the Insert button. It sets the index itself,
  // because the Insert path has not changed it.
  connect(insertList_, &QComboBox::activated, this, [this](int choice) {
    // Each choice starts from the values the Macro page's insert group offers.
    if (choice < 0 || choice >= kFireInsertCount) return;
    insertList_->setCurrentIndex(choice);
    const FireInsert what = static_cast<FireInsert>(choice);
    const bool axis = what == FireInsert::AxisFront || what == FireInsert::AxisBack;
    const bool repeat = what == FireInsert::RepeatStart || what == FireInsert::RepeatStop;
    // The default value is 12 for an axis step, 10 for a repeat step and 50 otherwise. The Y field
    // always starts at 12.
    showText(insertDelay_, axis ? "12" : repeat ? "10" : "50");
    showText(insertY_, "12");
    draw();
  });
  for (QLineEdit* e : {insertDelay_, insertY_}) {
    // Each keystroke is filtered. Digits are kept, and "-" only when nothing has been kept yet.
    // For example "-1-2a" gives "-", "-1", then skips the second "-", giving "-12".
    connect(e, &QLineEdit::textEdited, this, [e](const QString& t) {
      QString kept;
      for (QChar c : t)
        if (c.isDigit() || (c == '-' && kept.isEmpty())) kept += c;
      showText(e, kept);
    });
  }
  for (const char* name : {"FireInsertOK", "FireInsertCancel"}) {
    auto* b = new SkinButton(name, insertGroup_);
    b->setPicture("MacroBtnS_01");
    connect(b, &SkinButton::entered, b, [b] { b->setPicture("MacroBtnS_02"); });
    connect(b, &SkinButton::left, b, [b] { b->setPicture("MacroBtnS_01"); });
    const bool ok = QString(name) == "FireInsertOK";
    // OK is placed at x 24 and Cancel at x 92, both at y 116 inside the group.
    b->place(ok ? 24 : 92, 116);
    // OK hands the choice and the fields to insertFireStep. If it returns false, the group stays
    // open and draw is skipped. Cancel always closes the group.
    connect(b, &SkinButton::clicked, this, [this, ok, &fm] {
      if (ok) {
        const auto what = static_cast<FireInsert>(insertList_->currentIndex());
        const int value = number(insertDelay_);
        // The first field's number is passed in three argument places; the Y field is passed
        // separately.
        if (!fm.insertFireStep(what, value, value, number(insertY_), value)) return;
      }
      insertGroup_->hide();
      draw();
    });
  }

  const QString list =
      "QListWidget { background-color: rgb(31, 31, 31); color: rgb(226, 232, 240); border: none;"
      " selection-background-color: #2d6f9c; selection-color: white; }";
  slots_->setStyleSheet(list);
  steps_->setStyleSheet(list);
  const QString field =
      "QLineEdit { background-color: rgb(34, 40, 50); color: rgb(226, 232, 240);"
      " border: 1px solid rgb(58, 68, 84); border-radius: 3px; padding: 0 3px; }"
      " QLineEdit:disabled { color: #5a6270; }";
  for (QLineEdit* e : {delayEdit_, insertDelay_, insertY_}) e->setStyleSheet(field);
  insertList_->setStyleSheet(
      "QComboBox { background-color: rgb(31, 31, 31); color: white;"
      " border: 1px solid rgb(58, 68, 84); padding: 0 6px; } QComboBox QAbstractItemView {"
      " background-color: rgb(31, 31, 31); color: white; selection-background-color: #2d6f9c; }");
  const QString button =
      "QPushButton { color: rgb(226, 232, 240); background-color: rgb(34, 40, 50);"
      " border: none; text-align: left; padding: 0 12px; }"
      " QPushButton:hover { color: white; background-color: palette(highlight); }";
  // The frame rule is scoped by object name so it does not reach the buttons. The button rules are
  // then appended to the same sheet.
  popup_->setStyleSheet(
      "#Pnl_DevFireContent { background-color: rgb(34, 40, 50); border: 1px solid rgb(58, 68, "
      "84); }" +
      button);
  setStyleSheet(
      "#Pnl_FireRecorder { background-color: rgb(22, 28, 37); border-radius: 4px; }"
      " QLabel { color: rgb(226, 232, 240); }");
}

void FireRecorderPanel::onClick(QWidget* w, std::function<void()> action) {
  clicks_.add(w, this, std::move(action));
  w->setCursor(Qt::PointingHandCursor);
}

// Uses the language that applyTexts stored, which is 1 until then.
QString FireRecorderPanel::text(const char* key) const {
  return qs(texts_.LanguageText(language_, key));
}

// Any press closes the pop-up. Only left and right presses change the step selection, and a press
// below the last step passes -1.
void FireRecorderPanel::stepPress(QMouseEvent* event) {
  FireMacros& fm = editor_.fireMacros;
  const QModelIndex at = steps_->indexAt(event->position().toPoint());
  popup_->hide();
  if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
  fm.selectFireStep(at.isValid() ? at.row() : -1);
}

// The pop-up needs a right release, a selected step and a closed insert group. It opens at the
// pointer, mapped from the list viewport into the parent's coordinates.
void FireRecorderPanel::stepRelease(QMouseEvent* event) {
  // The pop-up opens on a selected step, at the pointer, and only while nothing else is open.
  if (event->button() != Qt::RightButton || editor_.fireMacros.LB_FireMacroIndex < 0 ||
      insertGroup_->isVisible())
    return;
  QWidget* page = parentWidget();
  const QPoint at = steps_->viewport()->mapTo(page, event->position().toPoint());
  // The size is refreshed first so the flip test uses the pop-up's real height.
  popup_->adjustSize();
  // The pop-up flips above the pointer if it would pass the page's bottom. For example, with a
  // page 600 high, a pointer at y 560 and a pop-up 48 high, 608 > 600, so it opens at y 512.
  const int y = at.y() + popup_->height() > page->height() ? at.y() - popup_->height() : at.y();
  popup_->move(at.x(), y);
  popup_->show();
  popup_->raise();
}

bool FireRecorderPanel::eventFilter(QObject* watched, QEvent* event) {
  const bool press = event->type() == QEvent::MouseButtonPress;
  const bool release = event->type() == QEvent::MouseButtonRelease;
  if (watched == slots_->viewport() || watched == steps_->viewport()) {
    auto* list = watched == slots_->viewport() ? slots_ : steps_;
    // Double clicks and drags are swallowed so the list cannot change its selection by itself.
    if (event->type() == QEvent::MouseButtonDblClick || event->type() == QEvent::MouseMove)
      return true;  // the selection is the controller's
    if (!press && !release) return QFrame::eventFilter(watched, event);
    // A disabled list's presses are eaten, so nothing changes while recording.
    if (!list->isEnabled()) return true;
    auto* m = static_cast<QMouseEvent*>(event);
    if (list == steps_) {
      press ? stepPress(m) : stepRelease(m);
    } else if (press && m->button() == Qt::LeftButton) {
      // Only a left press on an existing row picks a slot. The row number is passed as the slot,
      // and the highlight follows at the next draw().
      const QModelIndex at = slots_->indexAt(m->position().toPoint());
      if (at.isValid()) editor_.fireMacros.chooseRecordSlot(at.row());
    }
    // Returning true keeps every press and release away from QListWidget.
    return true;
  }
  // Other watched widgets are the delay radios and captions registered through onClick.
  if (clicks_.handle(watched, event)) return true;
  return QFrame::eventFilter(watched, event);
}

void FireRecorderPanel::applyTexts(int language) {
  language_ = language;
  const char* const kOptionKeys[3] = {"Str414", "Str415", "Str416"};
  for (int k = 0; k < 3; ++k) {
    delayCaption_[k]->setText(text(kOptionKeys[k]));
    // Each caption is shrunk to fit its own width (132 pixels from its geometry).
    fitCaption(delayCaption_[k], delayCaption_[k]->width());
  }
  delayUnit_->setText(text("Str418"));
  deleteButton_->setText(text("Str408"));
  insertButton_->setText(text("Str409"));
  // The size is refreshed after the button texts change, so stepRelease's placement uses the new
  // height.
  popup_->adjustSize();
  {
    // The items are rebuilt with signals blocked. The chosen index is read before clear(), and -1
    // becomes 0.
    const QSignalBlocker block(insertList_);
    const int chosen = insertList_->currentIndex();
    insertList_->clear();
    for (const char* key : kInsertTexts) insertList_->addItem(text(key));
    insertList_->setCurrentIndex(std::max(chosen, 0));
  }
  // The buttons are looked up by object name, and a missing one is skipped.
  if (auto* b = insertGroup_->findChild<SkinButton*>("Img_FireInsertOK"))
    b->setCaptionText(text("Str420"));
  if (auto* b = insertGroup_->findChild<SkinButton*>("Img_FireInsertCancel")) {
    b->setCaptionText(text("Str422"));
    // The Cancel caption gets 4 pixels less than the button's width.
    fitCaption(b->caption(), b->width() - 4);
  }
  const QString family = qs(texts_.fontName(language));
  for (QWidget* w :
       std::initializer_list<QWidget*>{slots_, steps_, insertList_, deleteButton_, insertButton_}) {
    QFont f = w->font();
    f.setFamily(family);
    w->setFont(f);
  }
  // Emptying the slot list makes draw()'s comparison fail, so the list is always refilled.
  slots_->clear();  // the slot names follow the language
  draw();
}

void FireRecorderPanel::draw() {
  const FireMacros& fm = editor_.fireMacros;
  const bool recording = fm.recording();
  // The panel's visibility follows the pages flag. The pop-up has another parent, so hiding the
  // panel does not hide it; it is closed here explicitly.
  setVisible(editor_.pages.fireRecordingVisible);
  if (!editor_.pages.fireRecordingVisible) {
    popup_->hide();
    insertGroup_->hide();
    return;
  }

  // One entry per slot, named by the preset that plays it (and its part, for two or three).
  QStringList names;
  // For each preset, one row is made per slot it plays, as "slot number + 1, two spaces, preset
  // name". For example, a preset on slots 3 and 4 gives "4  Name (1)" and "5  Name (2)".
  for (int preset = 1; preset <= kGunPresetCount; ++preset) {
    const std::vector<int> used = presetSlots(preset);
    for (std::size_t part = 0; part < used.size(); ++part) {
      QString name = QString("%1  %2").arg(used[part] + 1).arg(qs(fm.presetName(preset)));
      if (used.size() > 1) name += QString(" (%1)").arg(part + 1);
      names << name;
    }
  }
  // The list is refilled only when a text differs, so unchanged rows keep the list as it was.
  bool same = slots_->count() == names.size();
  for (int i = 0; same && i < names.size(); ++i) same = slots_->item(i)->text() == names[i];
  {
    const QSignalBlocker block(slots_);
    if (!same) {
      slots_->clear();
      for (const QString& n : names) new QListWidgetItem(n, slots_);
    }
    // The highlight always comes from fm.recordSlot, set with the list's signals blocked.
    slots_->setCurrentRow(fm.recordSlot);
  }
  showSteps(steps_, fm.recordSlotLines(), fm.LB_FireMacroIndex);

  // Record shows one caption key while recording and another otherwise.
  start_->setCaptionText(text(recording ? "Str401" : "Str400"));
  for (int k = 0; k < 3; ++k)
    delayRadio_[k]->setPicture(fm.fireDelayMode == kDelayModes[k] ? "RdS_E" : "RdS_D");
  showText(delayEdit_, qs(fm.Edt_FireDelay));
  // The delay field takes input only for the fixed mode and only when not recording.
  delayEdit_->setEnabled(fm.fireDelayMode == FireDelayMode::Fixed && !recording);
  delayGroup_->setVisible(!insertGroup_->isVisible());

  // The insert group's fields follow its choice.
  const auto what = static_cast<FireInsert>(std::max(insertList_->currentIndex(), 0));
  // A combo index of -1 is read as choice 0.
  const bool axis = what == FireInsert::AxisFront || what == FireInsert::AxisBack;
  const bool repeat = what == FireInsert::RepeatStart || what == FireInsert::RepeatStop;
  // The value caption and unit depend on the choice. Axis and repeat steps show no unit, and only
  // axis steps show the Y field.
  insertLabel_->setText(text(axis ? "Str454" : repeat ? "Str458" : "Str417"));
  fitCaption(insertLabel_, insertLabel_->width());
  insertUnit_->setText(axis || repeat ? QString() : text("Str418"));
  insertYLabel_->setText(text("Str455"));
  insertYLabel_->setVisible(axis);
  insertY_->setVisible(axis);
  // The value field is disabled for RepeatStop.
  insertDelay_->setEnabled(what != FireInsert::RepeatStop);

  // While recording the lists and the options wait; so does Record while an insertion is open.
  setEnabledLook(slots_, !recording);
  // Record waits while the insert group is open; the lists and delay options wait while recording.
  setEnabledLook(steps_, !recording);
  setEnabledLook(delayGroup_, !recording);
  setEnabledLook(start_, !insertGroup_->isVisible());
}

}  // namespace quill
