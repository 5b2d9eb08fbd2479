/*
 * Builds the macro page's own controls on top of SkinnedPage. These are three lists (library,
 * mouse, steps), a byte view, New/Record/Save buttons, the delay options, the insert group and
 * three pop-up panels. Widget events call Macros, MacroEditor or Recorder; draw() reads their
 * state back, and the page itself keeps only layout colours and a count of scroll restores.
 * Nothing exists until build(); restyle, fontTargets, applyTexts and draw test insertGroup_ and do
 * nothing before then. Language layouts move and colour the controls through applyLayoutEntry.
 */
#include "ui/macro_page.hpp"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "app/editor.hpp"
#include "ui/step_list.hpp"
#include "ui/window_capture.hpp"

namespace quill {

namespace {

// The byte view has no place of its own in the layouts: it sits under the delay options, where
// the insert group stands while it is open.
constexpr QRect kHexView(688, 352, 206, 56);
// Save Macros stands under the byte view.
constexpr QPoint kSaveMacro(740, 414);
// The group boxes: the insert background picture is 207 x 162 and sits 10 pixels in.
constexpr QSize kDelayGroup(206, 92);
// 10 + 207 = 217 pixels of picture leave 9 more pixels across the 226-pixel group.
constexpr QSize kInsertGroup(226, 172);  // room for Cancel at the layout's place
constexpr int kRowHeight = 20;           // MacroNameHeight
constexpr int kCaptionLeft = 14;         // the insert group's captions start here

// Writes a colour for the style sheets, using red, green and blue only.
QString rgb(const QColor& c) {
  return QString("rgb(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

/// Rows of the name lists: the layout's row height.
class RowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Keeps the delegate's width but forces every row to kRowHeight.
  QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override {
    return {QStyledItemDelegate::sizeHint(o, i).width(), kRowHeight};
  }
};

/// A smaller font for a caption whose text is wider than `width`.
void fitCaption(QLabel* c, int width) {
  // Starts from the caption's present point size and only ever lowers it, one point at a time,
  // down to 6. A font sized in pixels reports -1, so its loop does not run.
  QFont f = c->font();
  while (f.pointSize() > 6 && QFontMetrics(f).horizontalAdvance(c->text()) > width)
    f.setPointSize(f.pointSize() - 1);
  c->setFont(f);
}

/// Puts `text` into an edit unless it shows it already (typing keeps its cursor).
void showText(QLineEdit* e, const std::string& text) {
  const QString t = qs(text);
  if (e->text() == t) return;
  const QSignalBlocker block(e);
  e->setText(t);
}

// In order: library, mouse and steps list. build() uses indices 0 to 2.
constexpr const char* kListNames[] = {"LB_PCMacroName", "LB_MacroName", "LB_macro"};

}  // namespace

// Nothing is created here; build() makes the controls.
MacroPage::MacroPage(Editor& editor, const LanguageTexts& texts, QWidget* parent)
    : SkinnedPage(4, editor, texts, parent) {}

void MacroPage::onClick(QWidget* w, std::function<void()> action) {
  clicks_.add(w, this, std::move(action));
  w->setCursor(Qt::PointingHandCursor);
}

QListWidget* MacroPage::makeList(const QString& name) {
  auto* list = new QListWidget(this);
  list->setObjectName(name);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setFocusPolicy(Qt::NoFocus);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setUniformItemSizes(true);
  // The viewport filter sends all list mouse input to eventFilter, and RowDelegate sets the row
  // height.
  list->viewport()->installEventFilter(this);
  list->setItemDelegate(new RowDelegate(list));
  return list;
}

// Each button is registered in popupButtons_ under its object name for popupButton, restyle and
// applyTexts. The panel starts hidden.
QFrame* MacroPage::makePopup(const QString& name,
                             const QList<QPair<QString, std::function<void()>>>& rows) {
  auto* panel = new QFrame(this);
  panel->setObjectName(name);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(1, 1, 1, 1);
  column->setSpacing(0);
  for (const auto& [button, action] : rows) {
    auto* b = new QPushButton(panel);
    b->setObjectName(button);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumSize(128, 24);
    connect(b, &QPushButton::clicked, this, [action] { action(); });
    column->addWidget(b);
    popupButtons_.insert(button, b);
  }
  panel->hide();
  return panel;
}

// Marks the button for the window capture, runs the action on click, and tells the recorder while
// the pointer is over it.
void MacroPage::wireRecordButton(SkinButton* b, std::function<void()> action) {
  WindowCapture::markRecordButton(b);
  connect(b, &SkinButton::clicked, this, [action = std::move(action)] { action(); });
  // Left clicks over it start and stop recording; they are not recorded.
  connect(b, &SkinButton::entered, this, [this] { editor_.recorder.setOverRecordButton(true); });
  connect(b, &SkinButton::left, this, [this] { editor_.recorder.setOverRecordButton(false); });
}

// An unknown name gives a null pointer.
QPushButton* MacroPage::popupButton(const QString& name) const {
  return popupButtons_.value(name);
}

void MacroPage::build() {
  Macros& m = editor_.macros;
  MacroEditor& ed = m.editor;

  library_ = makeList(kListNames[0]);
  mouse_ = makeList(kListNames[1]);
  steps_ = makeList(kListNames[2]);
  // The step list replaces the RowDelegate that makeList installed with a StepDelegate.
  steps_->setItemDelegate(new StepDelegate(steps_));
  // One step per scroll position: the scroll bar's value is the top index the editor keeps.
  steps_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  // The scroll bar's value is written to the editor as it changes. drawLists later sets this value
  // to restore a position.
  connect(steps_->verticalScrollBar(), &QScrollBar::valueChanged, this,
          [&ed](int top) { ed.LB_macroTopIndex = top; });

  hex_ = new QPlainTextEdit(this);
  hex_->setObjectName("mmo_wrscript");
  hex_->setReadOnly(true);
  hex_->setFocusPolicy(Qt::NoFocus);
  // The delay group, at y 252 and 92 high, ends at 344, just above the byte view's top at 352.
  hex_->setGeometry(kHexView);

  SkinButton* create = addOwnButton("New");
  SkinButton* record = addOwnButton("Start");
  for (SkinButton* b : {create, record}) {
    b->setPicture("MacroS_01");
    connect(b, &SkinButton::entered, b, [b] { b->setPicture("MacroS_02"); });
    connect(b, &SkinButton::left, b, [b] { b->setPicture("MacroS_01"); });
  }
  connect(create, &SkinButton::clicked, this, [&m] { m.Btn_NewMacroClick(); });
  SkinButton* save = addOwnButton("SaveMacro");
  save->setPicture("MacroS_01");
  connect(save, &SkinButton::entered, save, [save] { save->setPicture("MacroS_02"); });
  connect(save, &SkinButton::left, save, [save] { save->setPicture("MacroS_01"); });
  connect(save, &SkinButton::clicked, this, [&m] { m.Btn_SaveMacroClick(); });
  // Record starts and stops recording through the recorder and is wired as a record button.
  wireRecordButton(record, [this] { editor_.recorder.Btn_StartClick(); });

  // The delay options of recordings.
  delayGroup_ = new QFrame(this);
  delayGroup_->setObjectName("Gb_Delay");
  delayGroup_->resize(kDelayGroup);
  const char* const kDelayRadios[3] = {"RecDelay", "DelayTime", "NoDelay"};
  const DelayOption kOptions[3] = {DelayOption::Record, DelayOption::Default, DelayOption::None};
  for (int k = 0; k < 3; ++k) {
    delay_.radio[k] = new SkinPicture(QString("LED_%1").arg(kDelayRadios[k]), delayGroup_);
    delay_.radio[k]->setPicture("RdS_D");
    delay_.caption[k] = makeLabel(QString("IB_%1").arg(kDelayRadios[k]), delayGroup_);
    insertDelay_.radio[k] = nullptr;
    const DelayOption option = kOptions[k];
    // The radio and its caption choose the same option through clicks_.
    onClick(delay_.radio[k], [&ed, option] { ed.chooseDelayOption(option); });
    onClick(delay_.caption[k], [&ed, option] { ed.chooseDelayOption(option); });
  }
  delayEdit_ = makeEdit("Edt_Delay", delayGroup_, 46);
  delayUnit_ = makeLabel("lbl_DelayUnit", delayGroup_);
  // Typing is handed to the editor; draw() then writes back the editor's text.
  connect(delayEdit_, &QLineEdit::textEdited, this,
          [&ed](const QString& t) { ed.setDelayText(t.toStdString()); });

  // The insert group.
  insertGroup_ = new QFrame(this);
  insertGroup_->setObjectName("Gb_Insert");
  insertGroup_->resize(kInsertGroup);
  insertBase_ = new SkinPicture("Img_InsertBase", insertGroup_);
  insertBase_->setPicture("InsertDelayBase");
  // The background picture sits 10 pixels inside the group.
  insertBase_->move(10, 10);
  insertList_ = new QComboBox(insertGroup_);
  insertList_->setObjectName("CB_Insert");
  insertList_->resize(170, 22);
  // activated fires only for a user pick, so applyTexts and drawInsertGroup can set the index
  // without calling the editor.
  connect(insertList_, &QComboBox::activated, this, [&ed](int i) { ed.CB_InsertChange(i); });
  const char* const kInsertRadios[3] = {"InsertRecDelay", "InsertDelayTime", "InsertNoDelay"};
  for (int k = 0; k < 3; ++k) {
    insertDelay_.radio[k] = new SkinPicture(QString("LED_%1").arg(kInsertRadios[k]), insertGroup_);
    insertDelay_.radio[k]->setPicture("RdS_D");
    insertDelay_.caption[k] = makeLabel(QString("IB_%1").arg(kInsertRadios[k]), insertGroup_);
    const DelayOption option = kOptions[k];
    onClick(insertDelay_.radio[k], [&ed, option] { ed.chooseInsertDelayOption(option); });
    onClick(insertDelay_.caption[k], [&ed, option] { ed.chooseInsertDelayOption(option); });
  }
  insertDelayEdit_ = makeEdit("Edt_InsertDelay", insertGroup_, 42);
  insertDelayLabel_ = makeLabel("lbl_Delay", insertGroup_);
  insertDelayLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  insertDelayUnit_ = makeLabel("lbl_s_A", insertGroup_);
  xEdit_ = makeEdit("edt_XAxisValue", insertGroup_, 38);
  yEdit_ = makeEdit("edt_YAxisValue", insertGroup_, 38);
  repeatEdit_ = makeEdit("edt_Repeat", insertGroup_, 38);
  xLabel_ = makeLabel("lbl_XAxisValue", insertGroup_);
  yLabel_ = makeLabel("lbl_YAxisValue", insertGroup_);
  repeatLabel_ = makeLabel("lbl_Repeat", insertGroup_);
  for (QLabel* l : {xLabel_, yLabel_, repeatLabel_})
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  connect(insertDelayEdit_, &QLineEdit::textEdited, this,
          [&ed](const QString& t) { ed.setInsertDelayText(t.toStdString()); });
  connect(xEdit_, &QLineEdit::textEdited, this,
          [&ed](const QString& t) { ed.setAxisText(true, t.toStdString()); });
  connect(yEdit_, &QLineEdit::textEdited, this,
          [&ed](const QString& t) { ed.setAxisText(false, t.toStdString()); });
  connect(repeatEdit_, &QLineEdit::textEdited, this,
          [&ed](const QString& t) { ed.setRepeatText(t.toStdString()); });
  // InsertStart uses the large pictures, OK and Cancel the small ones. InsertStart is a record
  // button; OK and Cancel go to the editor.
  for (const char* name : {"InsertStart", "OK", "Cancel"}) {
    auto* b = new SkinButton(name, insertGroup_);
    const bool small = QString(name) != "InsertStart";
    const QString normal = small ? "MacroBtnS_01" : "MacroS_01";
    const QString hover = small ? "MacroBtnS_02" : "MacroS_02";
    b->setPicture(normal);
    connect(b, &SkinButton::entered, b, [b, hover] { b->setPicture(hover); });
    connect(b, &SkinButton::left, b, [b, normal] { b->setPicture(normal); });
    if (QString(name) == "InsertStart")
      wireRecordButton(b, [this] { editor_.recorder.Btn_InsertStartClick(); });
    if (QString(name) == "OK") connect(b, &SkinButton::clicked, this, [&ed] { ed.Btn_OKClick(); });
    if (QString(name) == "Cancel")
      connect(b, &SkinButton::clicked, this, [&ed] { ed.Btn_CancelClick(); });
  }

  // The pop-up panels.
  libraryPopup_ = makePopup("Pnl_PCMacro", {{"Btn_NewMacro", [&m] { m.Btn_NewMacroClick(); }},
                                            {"Btn_ImportOne", [&m] { m.Btn_ImportOneClick(); }},
                                            {"Btn_Export", [&m] { m.Btn_ExportClick(); }},
                                            {"Btn_Import", [&m] { m.Btn_ImportClick(); }},
                                            {"Btn_ExportOne", [&m] { m.Btn_ExportOneClick(); }},
                                            {"Btn_NewName", [&m] { m.Btn_NewNameClick(); }},
                                            {"Btn_DelPCMacro", [&m] { m.Btn_DelPCMacroClick(); }},
                                            {"Btn_AddMacro", [&m] { m.Btn_AddMacroClick(); }}});
  // Each pop-up action first hides the pop-ups in the macros' state, so the next draw closes the
  // frame. Delete reports the change after its action, while Export reports it before.
  mousePopup_ = makePopup("Pnl_MseMacro", {{"Btn_DelMacro",
                                            [&m] {
                                              m.popups.hide();
                                              m.Btn_DelMacroClick();
                                              m.changed();
                                            }},
                                           {"Btn_DevExport", [&m] {
                                              m.popups.hide();
                                              m.changed();
                                              m.Btn_DevExportClick();
                                            }}});
  stepPopup_ = makePopup("Pnl_DevContent", {{"Btn_Del",
                                             [&m] {
                                               m.popups.hide();
                                               m.editor.Btn_DelClick();
                                               m.changed();
                                             }},
                                            {"Btn_Insert",
                                             [&m] {
                                               m.popups.hide();
                                               m.editor.Btn_InsertClick();
                                               m.changed();
                                             }},
                                            {"Btn_Edit", [&m] {
                                               m.popups.hide();
                                               m.editor.Btn_EditClick();
                                               m.changed();
                                             }}});

  // The places of the English layout until a layout moves them.
  library_->setGeometry(114, 172, 172, 326);
  // For the first positions, the lists stand side by side at y 172 and are 326 high.
  mouse_->setGeometry(298, 172, 172, 326);
  steps_->setGeometry(482, 172, 190, 326);
  create->place(740, 172);
  record->place(740, 208);
  save->place(kSaveMacro.x(), kSaveMacro.y());
  delayGroup_->move(688, 252);
  // The delay rows sit at y 26, 52 and 78, with captions 20 pixels right of the radios.
  placeRows(delay_, 14, 26, 26);
  delayEdit_->move(134, 49);
  // At (680, 246) and 172 high, the insert group reaches y 418. It covers the byte view (352 to
  // 408) and Save Macros at y 414, which drawLists hides while inserting.
  insertGroup_->move(680, 246);
  insertList_->move(20, 20);
  // The insert delay rows sit at y 58, 82 and 106 within the group.
  placeRows(insertDelay_, 20, 58, 24);

  // The current colours and texts are applied now that the controls exist.
  restyle();
  applyTexts(language_);
}

void MacroPage::restyle() {
  // Returns until build() has run, because colour entries can arrive before the controls exist.
  if (!insertGroup_) return;
  const QString list = QString(
                           "QListWidget, QPlainTextEdit { background-color: %1; color: %2;"
                           " border: none; selection-background-color: #2d6f9c;"
                           " selection-color: white; }")
                           .arg(rgb(listBack_), rgb(fontColour_));
  for (QWidget* w : std::initializer_list<QWidget*>{library_, mouse_, steps_, hex_})
    w->setStyleSheet(list);
  insertList_->setStyleSheet(
      QString("QComboBox { background-color: %1; color: white; border: 1px solid %2;"
              " padding: 0 6px; } QComboBox QAbstractItemView { background-color: %1;"
              " color: white; selection-background-color: #2d6f9c; }")
          .arg(rgb(listBack_), rgb(fieldBorder_)));
  const QString field = QString(
                            "QLineEdit { background-color: %1; color: %2;"
                            " border: 1px solid %3; border-radius: 3px; padding: 0 3px; }"
                            " QLineEdit:disabled { color: #5a6270; }")
                            .arg(rgb(buttonBack_), rgb(fontColour_), rgb(fieldBorder_));
  for (QLineEdit* e : {delayEdit_, insertDelayEdit_, xEdit_, yEdit_, repeatEdit_})
    e->setStyleSheet(field);
  // Text buttons: the layout's colours, white on the highlight under the pointer.
  const QString button = QString(
                             "QPushButton { color: %1; background-color: %2; border: none;"
                             " text-align: left; padding: 0 12px; }"
                             " QPushButton:hover { color: white;"
                             " background-color: palette(highlight); }"
                             " QPushButton:disabled { color: #5a6270; }")
                             .arg(rgb(fontColour_), rgb(buttonBack_));
  for (QPushButton* b : popupButtons_) b->setStyleSheet(button);
  // Each frame rule is scoped by its own object name, with the button rules appended.
  for (QFrame* p : {libraryPopup_, mousePopup_, stepPopup_})
    p->setStyleSheet(QString("#%1 { background-color: %2; border: 1px solid %3; }")
                         .arg(p->objectName(), rgb(buttonBack_), rgb(fieldBorder_)) +
                     button);
}

// Lays out three radio rows h apart, each caption 20 pixels right and 2 up. With x 20, y 58, h 24,
// row 2's radio is at (20, 106) and its caption at (40, 104).
void MacroPage::placeRows(DelayChoices& c, int x, int y, int h) {
  for (int k = 0; k < 3; ++k) {
    c.radio[k]->move(x, y + k * h);
    c.caption[k]->setGeometry(x + 20, y + k * h - 2, 150, 19);
  }
}

void MacroPage::applyLayoutEntry(const LayoutEntry& e) {
  const QString control = qs(e.spec->control);
  const QString name = qs(e.spec->name);
  switch (e.spec->kind) {
    case LayoutEntryKind::Bounds:
      // Bounds entries move only a list of that name and end here, so they never reach the base
      // page.
      if (auto* list = findChild<QListWidget*>(control)) list->setGeometry(e.x, e.y, e.w, e.h);
      return;
    case LayoutEntryKind::Rows:
      // Rows for "LED_RecDelay" place the delay options; any other control places the insert rows.
      placeRows(control == "LED_RecDelay" ? delay_ : insertDelay_, e.x, e.y, e.h);
      return;
    case LayoutEntryKind::Point:
      // Captions end just before their fields and reach as far left as the group allows, so
      // longer words of other languages fit.
      if (control == "Edt_InsertDelay") {
        // The caption runs from kCaptionLeft to 4 pixels before the field, and the unit starts 44
        // pixels after it. With e.x 100 the caption is 82 wide and the unit sits at 144.
        insertDelayEdit_->move(e.x, e.y);
        insertDelayLabel_->setGeometry(kCaptionLeft, e.y + 2, e.x - 4 - kCaptionLeft, 16);
        insertDelayUnit_->setGeometry(e.x + 44, e.y + 2, 30, 16);
        return;
      }
      if (control == "edt_YAxisValue") {
        // The X field stands 80 pixels left of Y, and the repeat field takes Y's place. With e.x
        // 150 the X field is at 70, its caption is 52 wide (ending at 66), the Y caption is at 110
        // and the repeat caption is 132 wide.
        xEdit_->move(e.x - 80, e.y);
        xLabel_->setGeometry(kCaptionLeft, e.y + 2, e.x - 84 - kCaptionLeft, 16);
        yEdit_->move(e.x, e.y);
        yLabel_->setGeometry(e.x - 40, e.y + 2, 36, 16);
        repeatEdit_->move(e.x, e.y);
        repeatLabel_->setGeometry(kCaptionLeft, e.y + 2, e.x - 4 - kCaptionLeft, 16);
        return;
      }
      if (control == "Edt_Delay") {
        delayEdit_->move(e.x, e.y);
        delayUnit_->setGeometry(e.x + 50, e.y + 2, 30, 16);
        return;
      }
      if (control == "InsertStart" || control == "OK" || control == "Cancel") {
        // Layout points for the insert group's buttons are applied to the "Img_"-named child.
        if (auto* b = insertGroup_->findChild<SkinButton*>("Img_" + control)) b->place(e.x, e.y);
        return;
      }
      // Other points fall through to the base page.
      break;
    case LayoutEntryKind::Colour:
      if (name == "Color_F_LBack")
        listBack_ = colourOf(e.colour);
      else if (name == "Color_F_LBorder")
        fieldBorder_ = colourOf(e.colour);
      else if (name == "Color_F_Font")
        fontColour_ = colourOf(e.colour);
      else if (name == "Color_F_Back")
        buttonBack_ = colourOf(e.colour);
      // Any colour entry restyles, even one whose name matched none of the four.
      restyle();
      break;
    default:
      break;
  }
  // Reached by Colour entries, unmatched points and every other kind.
  SkinnedPage::applyLayoutEntry(e);
  // After the base page has handled the group's entry, the background picture is put back at (10,
  // 10) inside the group.
  if (control == "Gb_Insert") insertBase_->move(10, 10);
}

QList<QLabel*> MacroPage::fontTargets() const {
  QList<QLabel*> labels = SkinnedPage::fontTargets();
  if (!insertGroup_) return labels;
  // After build(), the delay captions, field labels and insert-group button captions join the base
  // page's font targets.
  for (const DelayChoices* c : {&delay_, &insertDelay_})
    for (QLabel* l : c->caption) labels << l;
  labels << delayUnit_ << insertDelayLabel_ << insertDelayUnit_ << xLabel_ << yLabel_
         << repeatLabel_;
  for (SkinButton* b : insertGroup_->findChildren<SkinButton*>()) labels << b->caption();
  return labels;
}

void MacroPage::applyTexts(int language) {
  // The base page gets its texts first; the rest waits for build().
  SkinnedPage::applyTexts(language);
  if (!insertGroup_) return;
  const auto t = [this, language](const char* key) {
    return qs(texts_.LanguageText(language, key));
  };
  ownButtons().value("New")->setCaptionText(t("Str432"));
  ownButtons().value("Start")->setCaptionText(t("Str400"));
  // Its caption is the same in every language.
  ownButtons().value("SaveMacro")->setCaptionText(QString::fromUtf8("保存记录"));
  const char* const kOptionKeys[3] = {"Str414", "Str415", "Str416"};
  for (int k = 0; k < 3; ++k) {
    delay_.caption[k]->setText(t(kOptionKeys[k]));
    insertDelay_.caption[k]->setText(t(kOptionKeys[k]));
  }
  delayUnit_->setText(t("Str418"));
  insertDelayLabel_->setText(t("Str417"));
  insertDelayUnit_->setText(t("Str418"));
  xLabel_->setText(t("Str454"));
  yLabel_->setText(t("Str455"));
  repeatLabel_->setText(t("Str458"));
  {
    // The chosen insertion stays chosen across a change of language.
    const QSignalBlocker block(insertList_);
    // The eight keys are in the editor's CB_Insert order. The editor's choice is restored rather
    // than the combo's old index, with signals blocked.
    insertList_->clear();
    for (const char* key :
         {"Str410", "Str411", "Str412", "Str413", "Str450", "Str451", "Str456", "Str457"})
      insertList_->addItem(t(key));
    insertList_->setCurrentIndex(editor_.macros.editor.insert.CB_Insert);
  }
  const QPair<const char*, const char*> kButtons[] = {
      {"InsertStart", "Str400"}, {"OK", "Str420"}, {"Cancel", "Str422"}};
  for (const auto& [name, key] : kButtons)
    if (auto* b = insertGroup_->findChild<SkinButton*>(QString("Img_") + name)) {
      b->setCaptionText(t(key));
      // The small buttons are made for short words: a longer one takes a smaller font.
      fitCaption(b->caption(), b->width() - 4);
    }
  // Each label is shrunk to its own width; labels that already fit keep their size.
  for (QLabel* l : {insertDelayLabel_, xLabel_, yLabel_, repeatLabel_}) fitCaption(l, l->width());
  const QPair<const char*, const char*> kPopupTexts[] = {
      {"Btn_NewMacro", "Str432"},   {"Btn_ImportOne", "Str406"}, {"Btn_Export", "Str405"},
      {"Btn_Import", "Str407"},     {"Btn_ExportOne", "Str404"}, {"Btn_NewName", "Str402"},
      {"Btn_DelPCMacro", "Str433"}, {"Btn_AddMacro", "Str434"},  {"Btn_DelMacro", "Str433"},
      {"Btn_DevExport", "Str405"},  {"Btn_Del", "Str408"},       {"Btn_Insert", "Str409"},
      {"Btn_Edit", "Str435"}};
  const QString family = qs(texts_.fontName(language));
  // build() registered every name in this table, so each lookup finds a button.
  for (const auto& [name, key] : kPopupTexts) {
    QPushButton* b = popupButton(name);
    b->setText(t(key));
    QFont f = b->font();
    f.setFamily(family);
    b->setFont(f);
  }
  // Pop-ups are resized after their texts change, so listRelease passes their new heights.
  for (QFrame* p : {libraryPopup_, mousePopup_, stepPopup_}) p->adjustSize();
  for (QWidget* w : std::initializer_list<QWidget*>{library_, mouse_, steps_, hex_, insertList_}) {
    QFont f = w->font();
    f.setFamily(family);
    w->setFont(f);
  }
}

// MacroList::Steps, or any other value, gives the step list.
QListWidget* MacroPage::listOf(MacroList list) const {
  switch (list) {
    case MacroList::Library:
      return library_;
    case MacroList::Mouse:
      return mouse_;
    case MacroList::Steps:
      break;
  }
  return steps_;
}

void MacroPage::listPress(MacroList list, QListWidget* w, QMouseEvent* event) {
  Macros& m = editor_.macros;
  const QModelIndex at = w->indexAt(event->position().toPoint());
  const int row = at.isValid() ? at.row() : -1;
  // A right press sends its row, or -1 off the rows, to listRightPress. Buttons other than left
  // and right are ignored.
  if (event->button() == Qt::RightButton) {
    m.listRightPress(list, row);
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  if (row < 0) {
    m.listRightPress(list, -1);  // a press below the last entry, whichever button
    return;
  }
  // A left press on a row is the list's click for that row.
  switch (list) {
    case MacroList::Library:
      m.LB_PCMacroNameClick(row);
      break;
    case MacroList::Mouse:
      m.LB_MacroNameClick(row);
      break;
    case MacroList::Steps:
      m.LB_macroClick(row);
      break;
  }
}

// Only a right release counts. The pointer is given in window coordinates, with the matching
// pop-up's height and the window height, so the macros can choose where it opens.
void MacroPage::listRelease(MacroList list, QMouseEvent* event) {
  if (event->button() != Qt::RightButton) return;
  QFrame* panel = list == MacroList::Library ? libraryPopup_
                  : list == MacroList::Mouse ? mousePopup_
                                             : stepPopup_;
  const QPoint at = listOf(list)->viewport()->mapTo(window(), event->position().toPoint());
  editor_.macros.listRightRelease(list, at.x(), at.y(), panel->sizeHint().height(),
                                  window()->height());
}

bool MacroPage::eventFilter(QObject* watched, QEvent* event) {
  for (MacroList list : {MacroList::Library, MacroList::Mouse, MacroList::Steps}) {
    QListWidget* w = listOf(list);
    // The loop finds which list's viewport the event belongs to; other widgets fall through to
    // clicks_.
    if (!w || watched != w->viewport()) continue;
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        // Presses and releases are always consumed, but a disabled list ignores them.
        if (w->isEnabled()) listPress(list, w, static_cast<QMouseEvent*>(event));
        return true;
      case QEvent::MouseButtonRelease:
        if (w->isEnabled()) listRelease(list, static_cast<QMouseEvent*>(event));
        return true;
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
        return true;  // the selection is the controller's
      default:
        // Other viewport events go to the base page.
        return SkinnedPage::eventFilter(watched, event);
    }
  }
  if (clicks_.handle(watched, event)) return true;
  return SkinnedPage::eventFilter(watched, event);
}

void MacroPage::draw() {
  SkinnedPage::draw();
  // draw() may run before build(); then only the base page draws.
  if (!insertGroup_) return;  // not built yet
  drawLists();
  drawDelayGroup();
  drawInsertGroup();
  drawPopups();
}

void MacroPage::drawLists() {
  const Macros& m = editor_.macros;
  const MacroEditor& ed = m.editor;
  // Lists are filled anew only when their entries changed, so they keep their scrolling.
  const auto fill = [](QListWidget* list, const QStringList& texts, const QList<int>& types,
                       int selected) {
    // A list is refilled only when a text or, given types, a stored type differs. The row is then
    // always set, and -1 also clears the selection.
    bool same = list->count() == texts.size();
    for (int i = 0; same && i < texts.size(); ++i)
      same = list->item(i)->text() == texts[i] &&
             (types.isEmpty() || list->item(i)->data(Qt::UserRole).toInt() == types[i]);
    const QSignalBlocker block(list);
    if (!same) {
      list->clear();
      for (int i = 0; i < texts.size(); ++i) {
        auto* item = new QListWidgetItem(texts[i], list);
        if (!types.isEmpty()) item->setData(Qt::UserRole, types[i]);
      }
    }
    list->setCurrentRow(selected);
    if (selected < 0) list->clearSelection();
  };
  QStringList names;
  for (const std::string& n : m.library.names()) names << qs(n);
  fill(library_, names, {}, m.LB_PCMacroNameIndex);
  QStringList mouseNames;
  for (const MacroListEntry& e : m.deviceList) mouseNames << qs(e.name);
  fill(mouse_, mouseNames, {}, m.LB_MacroNameIndex);
  // Cancel of an insertion scrolls the list back where it stood when the insertion opened;
  // filling the list anew scrolls it to the top first, so the place is taken before.
  const int top = ed.LB_macroTopIndex;
  // The editor's top row is read before showSteps, because refilling scrolls the list and the
  // scroll bar writes its new value back into LB_macroTopIndex.
  showSteps(steps_, ed.mmo_macro, ed.LB_macroIndex);
  // The position is restored only when the editor's restore count has moved since the last draw.
  if (ed.topIndexRestores != shownTopRestores_) {
    shownTopRestores_ = ed.topIndexRestores;
    // Items are laid out now so the scroll range covers the new items; otherwise setValue would be
    // held to the old range.
    steps_->doItemsLayout();  // the scroll range follows the new items now, not later
    steps_->verticalScrollBar()->setValue(top);
  }
  // The byte view shows the editor's mmo_wrscript text.
  hex_->setPlainText(qs(ed.mmo_wrscript));

  // While an insertion is open the mouse's list, New Macro and Record wait; while recording
  // the lists, New Macro and Save Macros wait and Record shows Stop.
  const bool inserting = ed.insert.visible;
  const Recorder& rec = editor_.recorder;
  const bool recording = rec.recording();
  setEnabledLook(library_, !recording);
  setEnabledLook(mouse_, !inserting && !recording);
  setEnabledLook(steps_, !recording);
  setEnabledLook(ownButtons().value("New"), !inserting && !recording && m.library.canCreate());
  setEnabledLook(ownButtons().value("Start"), !inserting);
  // Save Macros also needs an open mouse.
  setEnabledLook(ownButtons().value("SaveMacro"), !recording && editor_.mouseOpen());
  // The insert group reaches down to it; like the byte view it waits under the group.
  ownButtons().value("SaveMacro")->setVisible(!inserting);
  ownButtons().value("Start")->setCaptionText(qs(rec.Btn_StartCaption()));
}

void MacroPage::drawDelayGroup() {
  const MacroEditor& ed = editor_.macros.editor;
  // While inserting, the delay group and byte view are hidden, since the insert group stands over
  // them.
  delayGroup_->setVisible(!ed.insert.visible);
  hex_->setVisible(!ed.insert.visible);
  const DelayOption kOptions[3] = {DelayOption::Record, DelayOption::Default, DelayOption::None};
  for (int k = 0; k < 3; ++k)
    delay_.radio[k]->setPicture(ed.Gb_Delay == kOptions[k] ? "RdS_E" : "RdS_D");
  showText(delayEdit_, ed.Edt_Delay);
  // The delay field takes input only for the Default option.
  delayEdit_->setEnabled(ed.Gb_Delay == DelayOption::Default);
  setEnabledLook(delayGroup_, !editor_.recorder.recording());
}

void MacroPage::drawInsertGroup() {
  const InsertGroup& g = editor_.macros.editor.insert;
  insertGroup_->setVisible(g.visible);
  // A hidden group is not refreshed.
  if (!g.visible) return;
  insertBase_->setPicture(g.background());
  // The combo is changed only when it differs from the editor, with signals blocked.
  if (insertList_->currentIndex() != g.CB_Insert) {
    const QSignalBlocker block(insertList_);
    insertList_->setCurrentIndex(g.CB_Insert);
  }
  // The panel kind picks the controls: Key shows the delay radios and InsertStart, Delay the delay
  // field, Axis the X and Y fields, and Repeat the repeat field.
  const InsertGroup::Panel panel = g.panel();
  const bool key = panel == InsertGroup::Panel::Key;
  const DelayOption kOptions[3] = {DelayOption::Record, DelayOption::Default, DelayOption::None};
  for (int k = 0; k < 3; ++k) {
    insertDelay_.radio[k]->setPicture(g.delayOption == kOptions[k] ? "RdS_E" : "RdS_D");
    insertDelay_.radio[k]->setVisible(key);
    insertDelay_.caption[k]->setVisible(key);
  }
  insertGroup_->findChild<SkinButton*>("Img_InsertStart")->setVisible(key);
  const bool delay = panel == InsertGroup::Panel::Delay;
  for (QWidget* w :
       std::initializer_list<QWidget*>{insertDelayEdit_, insertDelayLabel_, insertDelayUnit_})
    w->setVisible(delay);
  const bool axis = panel == InsertGroup::Panel::Axis;
  for (QWidget* w : std::initializer_list<QWidget*>{xEdit_, yEdit_, xLabel_, yLabel_})
    w->setVisible(axis);
  const bool repeat = panel == InsertGroup::Panel::Repeat;
  repeatEdit_->setVisible(repeat);
  repeatLabel_->setVisible(repeat);
  repeatEdit_->setEnabled(g.repeatEnabled());
  showText(insertDelayEdit_, g.Edt_InsertDelay);
  showText(xEdit_, g.edt_XAxisValue);
  showText(yEdit_, g.edt_YAxisValue);
  showText(repeatEdit_, g.edt_Repeat);
  // Insert recording holds the choice, OK and Cancel and covers the delay options.
  const bool recording = editor_.recorder.inserting();
  // While insert recording, every direct child except InsertStart is disabled, so InsertStart
  // alone stays usable.
  for (QWidget* w : insertGroup_->findChildren<QWidget*>())
    if (w->parent() == insertGroup_ && w->objectName() != "Img_InsertStart")
      w->setEnabled(!recording);
  if (auto* b = insertGroup_->findChild<SkinButton*>("Img_InsertStart"))
    b->setCaptionText(qs(editor_.recorder.Btn_InsertStartCaption()));
}

void MacroPage::drawPopups() {
  const MacroPopups& p = editor_.macros.popups;
  // The macros' state shows at most one pop-up. Its point is stored in window coordinates and
  // mapped into the page here.
  const QPair<PopupPanel, QFrame*> panels[] = {{PopupPanel::Library, libraryPopup_},
                                               {PopupPanel::Mouse, mousePopup_},
                                               {PopupPanel::Steps, stepPopup_}};
  for (const auto& [which, frame] : panels) {
    const bool shown = p.shown == which;
    if (shown) {
      frame->move(mapFrom(window(), QPoint(p.x, p.y)));
      frame->raise();
    }
    frame->setVisible(shown);
  }
  // In the library pop-up, the one-macro actions need a selected entry, and New Macro needs room
  // in the library.
  if (p.shown == PopupPanel::Library) {
    const bool selected = editor_.macros.LB_PCMacroNameIndex >= 0;
    for (const char* name : {"Btn_ExportOne", "Btn_NewName", "Btn_DelPCMacro", "Btn_AddMacro"})
      popupButton(name)->setEnabled(selected);
    popupButton("Btn_NewMacro")->setEnabled(editor_.macros.library.canCreate());
  }
  if (p.shown == PopupPanel::Mouse)
    popupButton("Btn_DelMacro")->setEnabled(editor_.macros.LB_MacroNameIndex >= 0);
}

}  // namespace quill
