/*
 * Builds the profile group as a grid of labelled lists, one hex offset field and one check box,
 * and keeps it in step with the editor's button map. The constructor connects only user-driven
 * signals (activated, clicked, textEdited) to the matching ButtonMap handler, so each choice is
 * written straight through. draw reads the button map and lighting state back and sets every
 * control under a QSignalBlocker. It runs on each drawn signal of the page and when the offset
 * field finishes editing. List indexes are the stored values, and captions come from the engineer
 * terms by number.
 */
#include "ui/engineer_profile_controls.hpp"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>

#include "app/editor.hpp"
#include "ui/edits.hpp"
#include "ui/page_widget.hpp"

namespace quill {

namespace {

// Engineer terms of the controls.
constexpr int kTermLedSwitch = 107, kTermLedSwitchNo = 108, kTermGameSwitch = 110,
              kTermGameSwitchNo = 111, kTermGunSwitch = 118, kTermEffect = 120,
              kTermEffectOff = 121, kTermFirstSwitchColour = 123, kTermFirstColour = 126,
              kTermFixedColour = 136, kTermProfile = 141, kTermFirstProfile = 142,
              kTermProfileColour = 145, kTermGroup = 147;
/// The group's rows in two halves side by side: the profile's own settings, then the switches.
constexpr int kRowsPerHalf = 7;

// Sets the shown item without emitting any signal. A stored index outside 0..count-1 clears the
// list (-1) instead of showing a wrong item: a value of 5 in the two-item Disable/Enable list
// shows empty.
void select(QComboBox* list, int index) {
  const QSignalBlocker quiet(list);
  list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

}  // namespace

EngineerProfileControls::EngineerProfileControls(Editor& editor, const EngineerTerms& terms,
                                                 PageWidget& page, QBoxLayout* into)
    : QObject(&page), editor_(editor), terms_(terms) {
  setObjectName("EngineerProfileControls");
  // The box has no parent yet; adding it to `into` at the end of the constructor puts it under the
  // page.
  auto* box = new QGroupBox(qs(terms_.Term(kTermGroup)));
  box->setObjectName("gbProfileSetting");
  group_ = box;
  auto* grid = new QGridLayout(box);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(3);
  grid->setContentsMargins(8, 6, 8, 6);
  grid->setHorizontalSpacing(10);

  // Collects the terms first..first+count-1 in order: termList(kTermFirstProfile, 3) gives terms
  // 142, 143 and 144 as the three profile names.
  auto termList = [this](int first, int count) {
    QStringList items;
    for (int t = first; t < first + count; ++t) items << qs(terms_.Term(t));
    return items;
  };
  // Ten colour terms, 126 to 135, at indexes 0-9, then the fixed-colour term 136 as index 10; the
  // profile colour and the three switch colours share this list.
  QStringList colours = termList(kTermFirstColour, 10);
  colours << qs(terms_.Term(kTermFixedColour));
  // Index 0 is off and 1 is on; the handlers get `i == 1` and draw maps each bool back to 0 or 1.
  const QStringList onOff{"Disable", "Enable"};

  ButtonMap& b = editor_.buttons;
  // Row r goes to grid row r % 7, with its label in column r / 7 * 2 and its control one column
  // right. Rows 0-6 (profile to cb_RTZ) fill the left half, and rows 7-12 fill grid rows 0-5 of
  // the right half.
  int row = 0;
  profile_ = addList(row++, "cb_Profile", qs(terms_.Term(kTermProfile)),
                     termList(kTermFirstProfile, 3), "The profile the mouse uses now");
  profileColour_ = addList(row++, "cb_ProfileColor", qs(terms_.Term(kTermProfileColour)), colours,
                           "The LED colour of the profile the mouse uses now");
  effect_ = addList(row++, "cb_BtnEFT", qs(terms_.Term(kTermEffect)), termList(kTermEffectOff, 2),
                    "Whether a button press lights the LED");
  // p = 1..3 names cb_Profile1Color..cb_Profile3Color and takes the captions from terms 123, 124
  // and 125.
  for (int p = 1; p <= 3; ++p)
    switchColour_[static_cast<std::size_t>(p - 1)] =
        addList(row++, qPrintable(QString("cb_Profile%1Color").arg(p)),
                qs(terms_.Term(kTermFirstSwitchColour + p - 1)), colours,
                "The colour the buttons that switch to this profile show");
  returnToZero_ = addList(row++, "cb_RTZ", "Return to Zero:", onOff,
                          "Profile-switch buttons return the pointer to zero");
  adjustXY_ = addList(row++, "cb_AXY", "Adjust X/Y:", onOff,
                      "Profile-switch buttons adjust the X/Y offsets");
  changeColour_ = addList(row++, "cb_CC", "Change Color:", onOff,
                          "Profile-switch buttons change the LED colour");
  // The offset is row 9, placed by hand because it is a hex edit and not a list: grid row 9 % 7 =
  // 2, columns 2 and 3.
  auto* offsetLabel = new QLabel("Offset:", box);
  offsetLabel->setObjectName("lbl_OffSet");
  offset_ = new THexEdit(box);
  offset_->setObjectName("edt_OffSet");
  // Two characters, matching the two-digit text draw writes back.
  offset_->setMaxLength(2);
  offset_->setFixedWidth(40);
  offset_->setToolTip("The offset profile-switch buttons carry, two hexadecimal digits");
  offsetLabel->setBuddy(offset_);
  grid->addWidget(offsetLabel, row % kRowsPerHalf, row / kRowsPerHalf * 2);
  grid->addWidget(offset_, row % kRowsPerHalf, row / kRowsPerHalf * 2 + 1, Qt::AlignLeft);
  ++row;
  ledSwitch_ = addList(row++, "cb_ChangeLEDModeFun", qs(terms_.Term(kTermLedSwitch)),
                       termList(kTermLedSwitchNo, 2), "How the mouse switches its LED mode");
  gameSwitch_ = addList(row++, "cb_ChangeFireFun", qs(terms_.Term(kTermGameSwitch)),
                        termList(kTermGameSwitchNo, 7), "How the mouse switches to Game Mode");
  gunSwitch_ = new QCheckBox(qs(terms_.Term(kTermGunSwitch)), box);
  gunSwitch_->setObjectName("cb_IsGunFireMode");
  gunSwitch_->setToolTip("Fire macros and fire presets switch to Game Mode as well");
  // Row 12, grid row 5, column 2, spanning both the label and control cells because the check box
  // carries its own caption.
  grid->addWidget(gunSwitch_, row % kRowsPerHalf, row / kRowsPerHalf * 2, 1, 2);

  // `activated` and `clicked` come from the user only: drawing never writes.
  connect(profile_, &QComboBox::activated, this, [&b](int i) { b.cb_ProfileChange(i); });
  connect(profileColour_, &QComboBox::activated, this, [&b](int i) { b.cb_ProfileColorChange(i); });
  connect(effect_, &QComboBox::activated, this, [&b](int i) { b.cb_BtnEFTChange(i); });
  for (int p = 1; p <= 3; ++p)
    connect(switchColour_[static_cast<std::size_t>(p - 1)], &QComboBox::activated, this,
            [&b, p](int i) { b.cb_ProfileNColorChange(p, i); });
  connect(returnToZero_, &QComboBox::activated, this, [&b](int i) { b.cb_RTZChange(i == 1); });
  connect(adjustXY_, &QComboBox::activated, this, [&b](int i) { b.cb_AXYChange(i == 1); });
  connect(changeColour_, &QComboBox::activated, this, [&b](int i) { b.cb_CCChange(i == 1); });
  connect(offset_, &QLineEdit::textEdited, this, [&b](const QString& s) {
    // Only hex digits are an offset: pasted text that is no number writes nothing.
    bool ok = false;
    // Base 16, so "a" writes 10 and "FF" writes 255. An empty field also fails the conversion, so
    // clearing it leaves the stored offset unchanged.
    const int v = s.toInt(&ok, 16);
    if (ok && s.size() <= 2) b.edt_OffSetChange(v);
  });
  // Redraws after editing so the field is reformatted from the stored offset, for example "a"
  // becomes "0A".
  connect(offset_, &QLineEdit::editingFinished, this, &EngineerProfileControls::draw);
  connect(ledSwitch_, &QComboBox::activated, this, [&b](int i) { b.cb_ChangeLEDModeFunChange(i); });
  connect(gameSwitch_, &QComboBox::activated, this, [&b](int i) { b.cb_ChangeFireFunChange(i); });
  connect(gunSwitch_, &QCheckBox::clicked, this, [&b](bool on) { b.cb_IsGunFireModeClick(on); });

  into->addWidget(box, 0, Qt::AlignTop);
  // The page's drawn signal redraws this group with it. Because `this` is the receiver, the
  // connection ends when these controls are destroyed.
  connect(&page, &PageWidget::drawn, this, &EngineerProfileControls::draw);
}

// Puts a list and its buddy label at the grid cells of `row`. The label is named "lbl_" plus the
// list name without its first three characters ("cb_RTZ" gives "lbl_RTZ"), and draw finds the
// switch-colour labels by this rule.
QComboBox* EngineerProfileControls::addList(int row, const char* name, const QString& caption,
                                            const QStringList& items, const char* hint) {
  auto* grid = static_cast<QGridLayout*>(group_->layout());
  auto* list = new QComboBox(group_);
  list->setObjectName(name);
  list->addItems(items);
  list->setToolTip(hint);
  // Narrow lists: the page shares its width among five groups; an open list shows every text.
  list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // At least nine characters wide when closed.
  list->setMinimumContentsLength(9);
  auto* label = new QLabel(caption, group_);
  label->setObjectName("lbl_" + QString(name).mid(3));
  label->setBuddy(list);
  grid->addWidget(label, row % kRowsPerHalf, row / kRowsPerHalf * 2);
  grid->addWidget(list, row % kRowsPerHalf, row / kRowsPerHalf * 2 + 1);
  return list;
}

// Every control is set under a signal blocker, so drawing never calls a ButtonMap handler back.
void EngineerProfileControls::draw() {
  const ButtonMap& b = editor_.buttons;
  select(profile_, b.cb_Profile);
  select(profileColour_, b.cb_ProfileColor);
  select(effect_, b.cb_BtnEFT);
  const ProfileSwitchSettings& s = b.profileSwitch;
  // Types without profile colours (Sync LED) hide the three lists.
  const bool colours = editor_.lighting.showProfileColours;
  for (std::size_t p = 0; p < 3; ++p) {
    select(switchColour_[p], s.colourChoice[p]);
    switchColour_[p]->setVisible(colours);
    // Uses the naming rule from addList: "cb_Profile2Color" is found as "lbl_Profile2Color".
    if (auto* l = group_->findChild<QLabel*>("lbl_" + switchColour_[p]->objectName().mid(3)))
      l->setVisible(colours);
  }
  select(returnToZero_, s.returnToZero ? 1 : 0);
  select(adjustXY_, s.adjustXY ? 1 : 0);
  select(changeColour_, s.changeColour ? 1 : 0);
  // Two upper-case hex digits, zero-padded: 10 gives "0A" and 255 gives "FF".
  const QString offset = QString("%1").arg(s.offset, 2, 16, QChar('0')).toUpper();
  // Left alone while it has focus, so a redraw during typing does not replace the user's text. It
  // is only written when the text differs.
  if (!offset_->hasFocus() && offset_->text() != offset) {
    const QSignalBlocker quiet(offset_);
    offset_->setText(offset);
  }
  select(ledSwitch_, b.cb_ChangeLEDModeFun);
  select(gameSwitch_, b.cb_ChangeFireFun);
  const QSignalBlocker quiet(gunSwitch_);
  gunSwitch_->setChecked(b.cb_IsGunFireMode);
}

}  // namespace quill
