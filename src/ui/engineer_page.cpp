/*
 * Builds the engineer page: a dark top strip of page, profile and factory buttons with the
 * checksum, result marks and a message line, over a three-tab control whose tabs are filled partly
 * here and partly by helper objects. build() creates the widgets and the helpers in an order that
 * lets later ones use what earlier ones placed. draw() shows tabs and factory buttons from the
 * pages state and refreshes the CPI and fire controls. User edits go straight to the editor's
 * controllers, while drawing sets values with signals blocked so it does not call their handlers.
 * An event filter on the page's children feeds tooltips to the hint line and turns presses on
 * background areas into drags.
 */
#include "ui/engineer_page.hpp"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

#include "app/editor.hpp"
#include "ui/engineer_fields_view.hpp"
#include "ui/engineer_gun_tab.hpp"
#include "ui/engineer_key_rows.hpp"
#include "ui/engineer_led_controls.hpp"
#include "ui/engineer_profile_controls.hpp"

namespace quill {

EngineerPage::EngineerPage(Editor& editor, const LanguageTexts& texts, QWidget* parent)
    : PageWidget(7, editor, texts, parent) {
  setAutoFillBackground(true);
}

void EngineerPage::build() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 0, 8, 8);

  auto* strip = new SkinPicture("Img_Logo4", this);
  strip->setMinimumHeight(64);
  // The style's dark background covers both lines of the strip, not only the picture.
  strip->setAttribute(Qt::WA_StyledBackground, true);
  // Light captions on the dark strip, so the buttons read at a glance.
  strip->setStyleSheet(
      "#Img_Logo4 { background-color: #1b1f27; }"
      "QPushButton { color: #f2f4f8; background-color: #343c4a; border: 1px solid #5d6879;"
      " border-radius: 3px; padding: 3px 7px; }"
      "QPushButton:hover { background-color: #465163; }"
      "QPushButton:pressed { background-color: #252b35; }"
      "QLabel { color: #d8dde6; }"
      "QLineEdit { color: #f2f4f8; background-color: #252b35; border: 1px solid #5d6879; }");
  // Two lines: the buttons, then the patch checksum, the result pictures and what a refused
  // change is told.
  auto* lines = new QVBoxLayout(strip);
  lines->setContentsMargins(6, 4, 6, 4);
  lines->setSpacing(3);
  auto* row = new QHBoxLayout;
  row->setSpacing(4);
  auto* second = new QHBoxLayout;
  second->setSpacing(6);
  lines->addLayout(row);
  lines->addLayout(second);
  struct Nav {
    const char* name;
    int term;
    PageButton button;
  };
  // Each entry: the button's object name, the term of its caption (0-5 in order) and the page it
  // opens.
  const Nav nav[] = {
      {"Btn_Main_6", 0, PageButton::Main},     {"Btn_Switch_6", 1, PageButton::Switch},
      {"Btn_Fixed_6", 2, PageButton::Fixed},   {"Btn_Adv_6", 3, PageButton::Adv},
      {"Btn_Breath_6", 4, PageButton::Breath}, {"Btn_Macro_6", 5, PageButton::Macro}};
  for (const Nav& n : nav) {
    auto* b = new QPushButton(qs(terms_.Term(n.term)), strip);
    b->setObjectName(n.name);
    // The target is copied into the lambda, since n only lives for one loop pass.
    const PageButton target = n.button;
    connect(b, &QPushButton::clicked, this,
            [this, target] { editor_.pages.pageButtonClick(target); });
    row->addWidget(b);
  }
  auto* load = new QPushButton(qs(terms_.Term(8)), strip);
  load->setObjectName("Btn_Load_6");
  connect(load, &QPushButton::clicked, this, [this] { editor_.loadProfileClick(); });
  auto* save = new QPushButton(qs(terms_.Term(9)), strip);
  save->setObjectName("Btn_Save_6");
  connect(save, &QPushButton::clicked, this, [this] { editor_.saveProfileClick(); });
  row->addWidget(load);
  row->addWidget(save);
  // Factory tools, shown only in the hidden mode: restore defaults, import the base macros,
  // load patch code.
  defaults_ = new QPushButton(qs(terms_.Term(10)), strip);
  defaults_->setObjectName("Btn_Default");
  connect(defaults_, &QPushButton::clicked, this, [this] {
    // Written, but not as sent: the error picture instead of the result picture.
    const bool complete = editor_.Btn_DefaultClick();
    // True only when a result is to be shown and the write was incomplete: with resultShown true
    // and complete false, draw shows the error mark instead of the result mark.
    defaultsFailed_ = editor_.engineer.resultShown && !complete;
    draw();
  });
  row->addWidget(defaults_);
  importBase_ = new QPushButton(qs(terms_.Term(11)), strip);
  importBase_->setObjectName("Btn_ImportBaseMacro");
  connect(importBase_, &QPushButton::clicked, this,
          [this] { editor_.macros.Btn_ImportBaseMacroClick(); });
  row->addWidget(importBase_);
  importGun_ = new QPushButton(qs(terms_.Term(12)), strip);
  importGun_->setObjectName("Btn_ImportGunMacro");
  connect(importGun_, &QPushButton::clicked, this,
          [this] { editor_.fireMacros.Btn_ImportGunMacroClick(); });
  row->addWidget(importGun_);
  patchCode_ = new QPushButton(qs(terms_.Term(13)), strip);
  patchCode_->setObjectName("Btn_PatchCode");
  connect(patchCode_, &QPushButton::clicked, this, [this] { editor_.Btn_PatchCodeClick(); });
  row->addWidget(patchCode_);
  // Both marks are text glyphs; draw shows at most one of them.
  result_ = new QLabel(QStringLiteral("\u2714"), strip);
  result_->setObjectName("Img_Result");
  result_->setStyleSheet("color: #6fdc8c; font-weight: bold;");
  result_->setToolTip("The defaults were written to the mouse");
  error_ = new QLabel(QStringLiteral("\u2716"), strip);
  error_->setObjectName("Img_Error");
  error_->setStyleSheet("color: #ff7b6b; font-weight: bold;");
  error_->setToolTip("The defaults did not reach the mouse completely");

  auto* checksumLabel = new QLabel("Patch Code CheckSum: ", strip);
  checksumLabel->setObjectName("lbl_PatCodeCk");
  checksum_ = new QLineEdit(strip);
  checksum_->setObjectName("edt_PatCodeCk");
  checksum_->setReadOnly(true);
  checksum_->setFixedWidth(52);
  second->addWidget(checksumLabel);
  second->addWidget(checksum_);
  second->addWidget(result_);
  second->addWidget(error_);
  second->addSpacing(12);
  fieldMessage_ = new QLabel(strip);
  fieldMessage_->setObjectName("lbl_FieldMessage");
  fieldMessage_->setMinimumWidth(120);
  // The Ignored horizontal policy keeps a long message from widening the strip; stretch 1 gives
  // the label the rest of the second line.
  fieldMessage_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  second->addWidget(fieldMessage_, 1);
  auto* close = new QPushButton(QStringLiteral("\u2715"), strip);
  close->setObjectName("Btn_Close");
  close->setToolTip("Close the editor");
  // Closing is left to whoever listens to closeRequested; the page does not close itself.
  connect(close, &QPushButton::clicked, this, &EngineerPage::closeRequested);
  // The stretch pushes the close button to the right edge of the first line.
  row->addStretch();
  row->addWidget(close);
  connect(strip, &SkinPicture::doubleClicked, this, [this] { editor_.pages.logoDoubleClick(); });
  // A press on the strip sends the same stripPressed signal the event filter sends for the other
  // drag areas.
  connect(strip, &SkinPicture::pressed, this, &EngineerPage::stripPressed);
  layout->addWidget(strip);

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("Pg_Parameter");
  auto* op = new QWidget(tabs_);
  op->setObjectName("ts_Operator");
  auto* opLayout = new QVBoxLayout(op);
  opLayout->setContentsMargins(4, 4, 4, 4);
  // Four columns, so that eight CPI levels still fit the page's height: LED over fire keys,
  // CPI levels and colours, then the USB, sensor and test groups.
  auto* settingsRow = new QHBoxLayout;
  settingsRow->setSpacing(4);
  auto* first = new QVBoxLayout;
  // The fire group starts the first column; the LED group is moved in above it further down.
  first->addWidget(buildFire(op), 0, Qt::AlignTop);
  first->addStretch();
  settingsRow->addLayout(first);
  settingsRow->addWidget(buildTracking(op), 0, Qt::AlignTop);
  auto* side = new QVBoxLayout;
  settingsRow->addLayout(side);
  settingsRow->addStretch();
  opLayout->addLayout(settingsRow);
  // The key rows go below the settings row in the operator tab.
  new EngineerKeyRows(editor_, terms_, *this, opLayout, tabs_);
  opLayout->addStretch();
  hintLine_ = new QLabel(op);
  hintLine_->setObjectName("lbl_Content");
  opLayout->addWidget(hintLine_);
  auto* gun = new QWidget(tabs_);
  gun->setObjectName("ts_Gun");
  auto* engineer = new QWidget(tabs_);
  engineer->setObjectName("ts_Engineer");
  // Tab indexes 0, 1 and 2 follow this order, and draw hides tabs 1 and 2 by index, so the order
  // must stay.
  tabs_->addTab(op, "  Operator  ");
  tabs_->addTab(gun, "  Gun Confirm  ");
  tabs_->addTab(engineer, "  Advanced    ");
  layout->addWidget(tabs_, 1);
  // EngineerLedControls puts gb_LED first in the operator tab's own layout; the block below moves
  // it into the first column, above the fire group.
  new EngineerLedControls(editor_, terms_, *this);
  if (QWidget* led = op->findChild<QWidget*>("gb_LED")) {
    opLayout->removeWidget(led);
    first->insertWidget(0, led, 0, Qt::AlignTop);
  }
  // The fields view gets the third column and the strip's message label.
  new EngineerFieldsView(editor_, terms_, *this, side, fieldMessage_);
  // The gun tab is built before the profile controls and LED parameters, which place their groups
  // in its columns.
  auto* gunTab = new EngineerGunTab(editor_, terms_, *this, gun, tabs_);
  // The profile settings and the palette take the room the Gun Confirm tab has to spare.
  new EngineerProfileControls(editor_, terms_, *this, gunTab->secondColumn());
  // addLedParameters creates nothing unless ts_Engineer by now has a box layout whose first item
  // is itself a box layout.
  addLedParameters(engineer, gunTab->firstColumn());
  // The closing stretches keep the groups of both columns at the top; place() inserts later groups
  // above them.
  gunTab->firstColumn()->addStretch();
  gunTab->secondColumn()->addStretch();
  // Every control of the page reports its hint to the hint line; a press on the page, its tab
  // control or a tab's background moves the window.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  // Only the page, the tab control, its tab bar and the three tab pages start drags; presses on
  // controls do not.
  dragAreas_ = {this, tabs_, tabs_->tabBar(), op, gun, engineer};
}

void EngineerPage::draw() {
  const Pages& p = editor_.pages;
  // The indexes are those of the addTab calls in build.
  tabs_->setTabVisible(1, p.gunTabVisible);
  tabs_->setTabVisible(2, p.engineerTabVisible);
  for (QPushButton* b : {defaults_, importBase_, importGun_, patchCode_})
    b->setVisible(p.factoryButtonsVisible);
  // With resultShown set exactly one of the two marks shows; otherwise neither does.
  result_->setVisible(editor_.engineer.resultShown && !defaultsFailed_);
  error_->setVisible(editor_.engineer.resultShown && defaultsFailed_);
  checksum_->setText(qs(editor_.firmware.PatCodeCk));
  drawTracking();
  drawFire();
}

void EngineerPage::addLedParameters(QWidget* engineerTab, QBoxLayout* paletteColumn) {
  auto* row = qobject_cast<QBoxLayout*>(engineerTab->layout());
  // The breathing fields under the first column of option groups.
  QLayoutItem* first = row && row->count() > 0 ? row->itemAt(0) : nullptr;
  auto* column = first ? qobject_cast<QBoxLayout*>(first->layout()) : nullptr;
  if (!column) return;
  new EngineerLedParameters(editor_, terms_, *this, column, paletteColumn);
}

// --- CPI levels, AIM CPI and report rate -----------------------------------------------------

QWidget* EngineerPage::buildTracking(QWidget* parent) {
  Tracking& t = editor_.tracking;
  auto* box = new QWidget(parent);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);

  auto* cpi = new QGroupBox("CPI", box);
  cpi->setObjectName("gbCPI");
  auto* grid = new QGridLayout(cpi);
  // Every list made by this helper, AIM and report rate included, belongs to the CPI group.
  auto combo = [cpi](const char* name, const QStringList& items, const char* hint) {
    auto* c = new QComboBox(cpi);
    c->setObjectName(name);
    c->addItems(items);
    c->setToolTip(hint);
    return c;
  };
  QStringList values;
  // One entry per CPI position; each level's list and the AIM list share these texts, so an index
  // is a position.
  for (int p = 0; p < Tracking::kPositions; ++p) values << qs(t.valueText(p));
  QStringList steps;
  for (int n = 1; n <= Tracking::kLevels; ++n) steps << QString::number(n);
  cpiSteps_ = combo("cb_CPISteps", steps, "How many CPI levels the mouse steps through");
  currentCpi_ = combo("cb_CurrentCPI", {}, "The CPI level the mouse uses now");
  grid->addWidget(new QLabel("CPI Steps:", cpi), 0, 0);
  grid->addWidget(cpiSteps_, 0, 1);
  grid->addWidget(new QLabel("Current CPI:", cpi), 1, 0);
  grid->addWidget(currentCpi_, 1, 1);
  // Drawing sets these with signals blocked, so only the user's choice runs a handler.
  connect(cpiSteps_, &QComboBox::currentIndexChanged, this,
          [&t](int i) { t.cb_CPIStepsChange(i); });
  connect(currentCpi_, &QComboBox::currentIndexChanged, this, [&t](int i) {
    if (i >= 0) t.cb_CurrentCPIChange(i);
  });

  auto* colours = new QGroupBox("CPI Color", box);
  colours->setObjectName("gbCPIColor");
  auto* colourGrid = new QGridLayout(colours);
  // One validator, parented to the page, serves every colour field, up to three digits.
  auto* byte = new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), this);
  for (int n = 1; n <= Tracking::kLevels; ++n) {
    CpiRow& r = cpiRows_[n - 1];
    r.label = new QLabel(QString("CPI%1:").arg(n), cpi);
    r.value = combo(qPrintable(QString("cb_CPI%1").arg(n)), values, "");
    r.value->setToolTip(QString("The CPI value of level %1").arg(n));
    // Rows 0 and 1 hold the steps and current lists, so level n goes to row n + 1: level 1 to row
    // 2.
    grid->addWidget(r.label, n + 1, 0);
    grid->addWidget(r.value, n + 1, 1);
    connect(r.value, &QComboBox::currentIndexChanged, this, [&t, n](int i) {
      if (i >= 0) t.cb_CPInChange(n, i);
    });
    r.colourLabel = new QLabel(QString("CPI%1:").arg(n), colours);
    colourGrid->addWidget(r.colourLabel, n - 1, 0);
    static constexpr const char* kComponent[] = {"R", "G", "B"};
    for (int c = 0; c < 3; ++c) {
      auto* e = new QLineEdit(colours);
      e->setObjectName(QString("edt_CPI%1%2").arg(n).arg(kComponent[c]));
      e->setValidator(byte);
      e->setFixedWidth(44);
      e->setToolTip(QString("%1 of level %2's LED colour, 0-255").arg(kComponent[c]).arg(n));
      r.colour[c] = e;
      r.colourCaption[c] = new QLabel(kComponent[c], colours);
      colourGrid->addWidget(r.colourCaption[c], n - 1, 1 + 2 * c);
      colourGrid->addWidget(e, n - 1, 2 + 2 * c);
      connect(e, &QLineEdit::textEdited, this, [&t, n, c](const QString& s) {
        // toInt gives 0 for empty or unreadable text, so clearing a field sends 0.
        const int v = s.toInt();
        if (c == 0) t.edt_CPInRChange(n, v);
        if (c == 1) t.edt_CPInGChange(n, v);
        if (c == 2) t.edt_CPInBChange(n, v);
      });
    }
    r.swatch = new QLabel(colours);
    // Colour row: label in column 0, caption and field pairs in columns 1-6, swatch in column 7.
    r.swatch->setObjectName(QString("cs_DPI%1Col").arg(n));
    r.swatch->setFixedSize(22, 18);
    colourGrid->addWidget(r.swatch, n - 1, 7);
  }

  aim_ = combo("cb_AIM", values, "The CPI every AIM key of the three profiles switches to");
  QStringList rates{"125Hz", "250Hz", "500Hz", "1000Hz"};
  reportRate_ = combo("cb_RepRate", rates, "USB report rate; a change restarts the mouse");
  // The AIM and report-rate rows follow the last level row.
  grid->addWidget(new QLabel("AIM CPI:", cpi), Tracking::kLevels + 2, 0);
  grid->addWidget(aim_, Tracking::kLevels + 2, 1);
  grid->addWidget(new QLabel("Report Rate:", cpi), Tracking::kLevels + 3, 0);
  grid->addWidget(reportRate_, Tracking::kLevels + 3, 1);
  connect(aim_, &QComboBox::currentIndexChanged, this, [&t](int i) {
    if (i >= 0) t.cb_AIMChange(i);
  });
  connect(reportRate_, &QComboBox::currentIndexChanged, this, [&t](int i) {
    if (i >= 0) t.cb_RepRateChange(i);
  });

  // The groups shrink to the levels in use.
  grid->setSizeConstraint(QLayout::SetFixedSize);
  colourGrid->setSizeConstraint(QLayout::SetFixedSize);
  row->addWidget(cpi, 0, Qt::AlignTop);
  row->addWidget(colours, 0, Qt::AlignTop);
  return box;
}

void EngineerPage::drawTracking() {
  const Tracking& t = editor_.tracking;
  auto select = [](QComboBox* c, int index) {
    const QSignalBlocker quiet(c);
    // An index outside the list leaves no selection.
    c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
  };
  // A count of 3 levels selects index 2.
  select(cpiSteps_, t.cpiLevelCount - 1);
  {
    const QSignalBlocker quiet(currentCpi_);
    QStringList choices;
    // The list is rebuilt only when its choices differ, so an unchanged list keeps its items.
    for (const std::string& s : t.currentLevelChoices()) choices << qs(s);
    QStringList now;
    for (int i = 0; i < currentCpi_->count(); ++i) now << currentCpi_->itemText(i);
    if (now != choices) {
      currentCpi_->clear();
      currentCpi_->addItems(choices);
    }
  }
  select(currentCpi_, t.currentCpiLevel);
  for (int n = 1; n <= Tracking::kLevels; ++n) {
    CpiRow& r = cpiRows_[n - 1];
    // Unused levels are hidden, but their values and colours are still refreshed.
    const bool inUse = t.levelInUse(n);
    for (QWidget* w : {static_cast<QWidget*>(r.label), static_cast<QWidget*>(r.value),
                       static_cast<QWidget*>(r.colourLabel), static_cast<QWidget*>(r.swatch)})
      w->setVisible(inUse);
    select(r.value, t.levelPosition(n));
    const CpiColour& c = t.levelColour[n - 1];
    const int parts[] = {c.r, c.g, c.b};
    for (int k = 0; k < 3; ++k) {
      QLineEdit* e = r.colour[k];
      e->setVisible(inUse);
      r.colourCaption[k]->setVisible(inUse);
      const QString text = QString::number(parts[k]);
      if (e->text() != text) {
        const QSignalBlocker quiet(e);
        e->setText(text);
      }
    }
    r.swatch->setStyleSheet(QString("background-color: rgb(%1, %2, %3); border: 1px solid #555;")
                                .arg(c.r)
                                .arg(c.g)
                                .arg(c.b));
  }
  select(aim_, t.cb_AIM);
  select(reportRate_, t.reportRateChoice());
}

// --- fire keys ---------------------------------------------------------------------------------

QWidget* EngineerPage::buildFire(QWidget* parent) {
  FireKeys& f = editor_.fire;
  auto* box = new QGroupBox("Fire Mode", parent);
  box->setObjectName("gbFireMode");
  auto* grid = new QGridLayout(box);
  grid->addWidget(new QLabel("Count", box), 0, 1);
  grid->addWidget(new QLabel("Interval (ms)", box), 0, 2);
  QStringList counts;
  // Index i stands for kFireCountMin + i shots.
  for (int c = kFireCountMin; c <= kFireCountMax; ++c) counts << QString::number(c);
  auto* digits = new QRegularExpressionValidator(QRegularExpression("[0-9]{0,4}"), this);
  for (int n = 1; n <= 3; ++n) {
    FireRow& r = fireRows_[n - 1];
    grid->addWidget(new QLabel(QString("Fire Key%1:").arg(n), box), n, 0);
    r.count = new QComboBox(box);
    r.count->setObjectName(QString("cb_Fire%1Count").arg(n));
    r.count->addItems(counts);
    r.count->setToolTip(QString("Shots fire key %1 fires per press").arg(n));
    r.interval = new QLineEdit(box);
    r.interval->setObjectName(QString("edt_Fire%1Time").arg(n));
    r.interval->setValidator(digits);
    r.interval->setMaxLength(4);
    r.interval->setFixedWidth(60);
    r.interval->setToolTip(QString("Milliseconds between the shots of fire key %1").arg(n));
    r.continuous = new QCheckBox("Continue", box);
    r.continuous->setObjectName(QString("cb_Fire%1Continue").arg(n));
    r.continuous->setToolTip(QString("Fire key %1 fires for as long as it is held").arg(n));
    grid->addWidget(r.count, n, 1);
    grid->addWidget(r.interval, n, 2);
    grid->addWidget(r.continuous, n, 3);
    connect(r.count, &QComboBox::currentIndexChanged, this, [&f, n](int i) {
      if (i >= 0) f.cb_FireCountChange(n, i);
    });
    connect(r.interval, &QLineEdit::textEdited, this,
            [&f, n](const QString& s) { f.edt_FireTimeChange(n, s.toStdString()); });
    // `clicked` comes from the user only; drawing sets the state without it.
    connect(r.continuous, &QCheckBox::clicked, this,
            [&f, n](bool on) { f.cb_FireContinueClick(n, on); });
  }
  return box;
}

void EngineerPage::drawFire() {
  const FireKeys& f = editor_.fire;
  for (int n = 1; n <= 3; ++n) {
    FireRow& r = fireRows_[n - 1];
    {
      const QSignalBlocker quiet(r.count);
      // The stored count index is used as it is.
      r.count->setCurrentIndex(f.cb_FireCount[n - 1]);
    }
    const QString time = qs(f.edt_FireTime[n - 1]);
    if (r.interval->text() != time) {
      const QSignalBlocker quiet(r.interval);
      r.interval->setText(time);
    }
    const QSignalBlocker quiet(r.continuous);
    r.continuous->setChecked(f.continuous[n - 1]);
  }
}

bool EngineerPage::eventFilter(QObject* watched, QEvent* event) {
  // The filter does not consume the press, so a press on a tab's caption still reaches the tab
  // bar.
  if (event->type() == QEvent::MouseButtonPress && dragAreas_.contains(watched)) {
    auto* press = static_cast<QMouseEvent*>(event);
    // A press on a tab's caption still chooses that tab; the drag follows it.
    editor_.buttons.HideAllMenu();
    emit stripPressed(press);
  }
  // The hint line shows the hint of the control under the pointer.
  if (event->type() == QEvent::Enter && hintLine_)
    if (auto* w = qobject_cast<QWidget*>(watched)) hintLine_->setText(w->toolTip());
  // The page never consumes an event itself; the base filter decides.
  return PageWidget::eventFilter(watched, event);
}

}  // namespace quill
