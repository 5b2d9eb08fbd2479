/*
 * Builds page 6 from skinned buttons, pictures, labels and FireEdit fields, then redraws them from
 * the editor's FireMacros state. Every preset button, field, colour swatch, keep-left switch and
 * Confirm/Exit button forwards to a FireMacros method. draw reads back the preset pictures, each
 * part's visibility, field text and colour, and the keep-left picture, then redraws the recorder
 * panel. Clicks on plain labels and pictures are routed through the ClickActions table in
 * eventFilter. Layout entries move each swatch's frame, fill and click area together, and family J
 * colour entries restyle all fields.
 */
#include "ui/fire_macro_page.hpp"

#include <QSignalBlocker>

#include "app/editor.hpp"
#include "ui/fire_recorder_panel.hpp"

namespace quill {

namespace {

// Parallel to kFieldNames: index f gives both the field's kind and its object-name pattern, and
// column f sits at x = 366 + f * 70. For example, f = 2 is the X offset, "Edt_FireX%1Offset", at x
// 506.
constexpr FireField kFieldOrder[] = {FireField::Count, FireField::X,       FireField::XOffset,
                                     FireField::Y,     FireField::YOffset, FireField::Delay};
constexpr const char* kFieldNames[] = {"Edt_FireCnt%1", "Edt_FireX%1",       "Edt_FireX%1Offset",
                                       "Edt_FireY%1",   "Edt_FireY%1Offset", "Edt_FireTime%1"};
constexpr int kFieldWidth = 60, kFieldHeight = 22;

// The built-in places until the layout moves them: the columns of the panel's table.
constexpr int kFirstColumn = 366, kColumnStep = 70, kFirstRow = 186, kRowStep = 40;
// The colour swatch column; a row cover reaches 40 px past it.
constexpr int kColourColumn = 798;
constexpr int kRowLeft = 300;  // where the panel's row names begin
// The hidden recorder covers the recoil picture's panel, inside its border.
constexpr QRect kRecorder(298, 379, 542, 203);

/// A field of the page: digits, and "-" where the value is signed.
class FireEdit : public TIntEdit {
 public:
  // The field kind decides, key by key, which characters the edit accepts.
  FireEdit(FireField field, QWidget* parent) : TIntEdit(parent), field_(field) {}

 protected:
  // Each typed character is checked by FireMacros for this field kind, so only signed kinds take
  // "-".
  bool accepts(char c) const override { return FireMacros::fieldKeyAccepted(field_, c); }

 private:
  FireField field_;
};

}  // namespace

FireMacroPage::FireMacroPage(Editor& editor, const LanguageTexts& texts, QWidget* parent)
    : SkinnedPage(6, editor, texts, parent) {
  // Defaults to askColour; assigning chooseColour replaces the dialog.
  chooseColour = askColour;
}

void FireMacroPage::onClick(QWidget* w, std::function<void()> action) {
  // The page is passed along with the widget so the click table can watch the widget's events;
  // eventFilter then dispatches them.
  clicks_.add(w, this, std::move(action));
}

bool FireMacroPage::eventFilter(QObject* watched, QEvent* event) {
  // Registered clicks are handled first, and a consumed event stops here; all other events go to
  // the skinned page.
  if (clicks_.handle(watched, event)) return true;
  return SkinnedPage::eventFilter(watched, event);
}

void FireMacroPage::build() {
  FireMacros& fm = editor_.fireMacros;

  // The presets down the left; the one under the pointer lights up like the chosen one.
  for (int k = 1; k <= kGunPresetCount; ++k) {
    // Preset k is placed at y = 88 + (k - 1) * 64, so preset 3 sits at y 216. Hovering shows
    // Gun<k>_02, and leaving restores whatever picture FireMacros gives for that preset.
    SkinButton* b = addOwnButton(QString("Fire%1").arg(k));
    b->setPicture(QString("Gun%1_01").arg(k));
    b->caption()->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    b->caption()->setMargin(3);
    b->place(158, 88 + (k - 1) * 64);
    connect(b, &SkinButton::clicked, this, [&fm, k] { fm.selectPreset(k); });
    connect(b, &SkinButton::entered, this, [b, k] { b->setPicture(QString("Gun%1_02").arg(k)); });
    connect(b, &SkinButton::left, this, [&fm, b, k] { b->setPicture(qs(fm.presetPicture(k))); });
  }
  // The recoil pictures above the table.
  const int gunModeX[] = {308, 448, 518, 578, 648}, gunModeY[] = {88, 90, 95, 90, 85};
  // Five recoil pictures, each placed from the same index of the two coordinate arrays.
  for (int g = 1; g <= 5; ++g) {
    auto* p = new SkinPicture(QString("Img_GunMode%1").arg(g), this);
    p->setPicture(QString("GunMode%1").arg(g));
    p->move(gunModeX[g - 1], gunModeY[g - 1]);
  }

  // Three rows of fields: count, X, X offset, Y, Y offset, delay; then the colour swatch.
  for (int part = 1; part <= kParts; ++part) {
    for (int f = 0; f < kFields; ++f) {
      auto* edit = new FireEdit(kFieldOrder[f], this);
      edit->setObjectName(QString(kFieldNames[f]).arg(part));
      // The delay field takes five characters and the other fields take four.
      edit->setMaxLength(kFieldOrder[f] == FireField::Delay ? 5 : 4);
      edit->setAlignmentMode(Qt::AlignHCenter);
      // Part 2, field 0 (count) lands at (366, 226).
      edit->setGeometry(kFirstColumn + f * kColumnStep, kFirstRow + (part - 1) * kRowStep,
                        kFieldWidth, kFieldHeight);
      connect(edit, &QLineEdit::textEdited, this, [&fm, part, f](const QString& text) {
        // Passes the 1-based part, the field kind and the raw text; FireMacros decides what the
        // text means.
        fm.fieldChanged(part, kFieldOrder[f], text.toStdString());
      });
      // Leaving a field with a lone "-" shows its value again.
      connect(edit, &QLineEdit::editingFinished, this, [this] { draw(); });
      fields_[part - 1][f] = edit;
    }
    const int y = kFirstRow + (part - 1) * kRowStep;
    // The panel names all three rows; a row the preset does not use fades into the panel.
    auto* cover = new QLabel(this);
    cover->setObjectName(QString("cover_FireRow%1").arg(part));
    cover->setStyleSheet("background-color: rgba(22, 28, 37, 200);");
    // Spans from x 300 to 838 (swatch column plus 40), 6 px above and below the field: 538 by 34
    // px.
    cover->setGeometry(kRowLeft, y - 6, kColourColumn + 40 - kRowLeft, kFieldHeight + 12);
    rowCover_[part - 1] = cover;
    auto* fill = new QLabel(this);
    fill->setObjectName(QString("cs_FireColor%1").arg(part));
    // The fill sits 3 px inside the frame picture.
    fill->setGeometry(kColourColumn + 3, y + 3, 17, 17);
    colourFill_[part - 1] = fill;
    auto* frame = new SkinPicture(QString("Img_FireColor%1").arg(part), this);
    frame->setPicture("Col_F");
    frame->move(kColourColumn, y);
    colourFrame_[part - 1] = frame;
    auto* click = clickLabel(QString("IB_FireColor%1").arg(part), this);
    // A click area the size of the frame, placed over it, opens the colour picker for this part.
    click->setGeometry(kColourColumn, y, frame->width(), frame->height());
    colourClick_[part - 1] = click;
    onClick(click, [this, part] { pickColour(part); });
  }

  // Keep the left button held: the check picture, and a label over it and the panel's words.
  keepLeft_ = new SkinPicture("Img_FireSelLeft", this);
  keepLeft_->setPicture("CbS_E");
  keepLeft_->setCursor(Qt::PointingHandCursor);
  keepLeft_->move(308, 316);
  keepLeftLabel_ = clickLabel("lbl_FireSelLeft", this);
  // Starts 2 px left of the check picture and is 360 px wide, so the panel's words are clickable
  // too; both targets call the same handler.
  keepLeftLabel_->setGeometry(306, 316, 360, keepLeft_->height() + 4);
  onClick(keepLeft_, [&fm] { fm.lbl_FireSelLeftClick(); });
  onClick(keepLeftLabel_, [&fm] { fm.lbl_FireSelLeftClick(); });

  for (const char* name : {"FireConfirm", "FireExit"}) {
    SkinButton* b = addOwnButton(name);
    b->setPicture("BtnS_01");
    connect(b, &SkinButton::entered, this, [b] { b->setPicture("BtnS_02"); });
    connect(b, &SkinButton::left, this, [b] { b->setPicture("BtnS_01"); });
    const bool confirm = QString(name) == "FireConfirm";
    // Confirm goes at x 622 and Exit at x 734, both at y 602.
    b->place(confirm ? 622 : 734, 602);
    connect(b, &SkinButton::clicked, this, [this, confirm, b] {
      // Puts the resting picture back before the handler runs.
      b->setPicture("BtnS_01");
      if (confirm)
        editor_.fireMacros.Btn_FireConfirmClick();
      else
        editor_.fireMacros.Btn_FireExitClick();
    });
  }
  // Applies the default field colours until a layout entry replaces them.
  styleFields();

  recorder_ = new FireRecorderPanel(editor_, texts_, this);
  // Created hidden, over the recoil picture's panel.
  recorder_->setGeometry(kRecorder);
  recorder_->hide();
}

void FireMacroPage::styleFields() {
  // One style built from the three field colours goes to every field. Entries still null before
  // build are skipped.
  const QString style = QString(
                            "background-color: %1; color: %2; border: 1px solid %3;"
                            " border-radius: 3px; padding: 0 2px;")
                            .arg(fieldBack_.name(), fieldFont_.name(), fieldBorder_.name());
  for (const auto& row : fields_)
    for (TIntEdit* e : row)
      if (e) e->setStyleSheet(style);
}

void FireMacroPage::applyLayoutEntry(const LayoutEntry& e) {
  const QString control = qs(e.spec->control);
  const QString name = qs(e.spec->name);
  // Every family J colour entry except "Color_J" restyles the fields and stops here, even a name
  // that matches none of the three. "Color_J" goes on to the base page.
  if (e.spec->kind == LayoutEntryKind::Colour && e.spec->family == LayoutFamily::J &&
      name != "Color_J") {
    if (name == "Color_J_Font") fieldFont_ = colourOf(e.colour);
    if (name == "Color_J_Back") fieldBack_ = colourOf(e.colour);
    if (name == "Color_J_Border") fieldBorder_ = colourOf(e.colour);
    styleFields();
    return;
  }
  if (e.spec->kind == LayoutEntryKind::Point && control.startsWith("Img_FireColor")) {
    // "Img_FireColor" is 13 characters, so mid(13) is the part number: "Img_FireColor2" gives 2. A
    // part outside 1..3 is dropped without reaching the base page.
    const int part = control.mid(13).toInt();
    if (part >= 1 && part <= kParts) {
      colourFrame_[part - 1]->move(e.x, e.y);
      colourFill_[part - 1]->move(e.x + 3, e.y + 3);
      colourClick_[part - 1]->move(e.x, e.y);
    }
    return;
  }
  if (e.spec->kind == LayoutEntryKind::Point && control.startsWith("Edt_FireCnt")) {
    // "Edt_FireCnt" is 11 characters long. The cover follows the row's y and keeps x 300. With no
    // return here, the base page still places the field itself.
    const int part = control.mid(11).toInt();
    if (part >= 1 && part <= kParts) rowCover_[part - 1]->move(kRowLeft, e.y - 6);
  }
  if (e.spec->kind == LayoutEntryKind::Point && control == "Img_FireSelLeft") {
    keepLeft_->move(e.x, e.y);
    // Keeps the label's 2 px lead over the picture, as set up in build.
    keepLeftLabel_->move(e.x - 2, e.y);
    return;
  }
  SkinnedPage::applyLayoutEntry(e);
}

void FireMacroPage::applyTexts(int language) {
  // Base texts first, then the preset captions by their name keys, the Confirm and Exit captions,
  // and the recorder's texts.
  SkinnedPage::applyTexts(language);
  for (int k = 1; k <= kGunPresetCount; ++k)
    if (SkinButton* b = ownButtons().value(QString("Fire%1").arg(k)))
      b->setCaptionText(qs(texts_.LanguageText(language, presetNameKey(k))));
  if (SkinButton* b = ownButtons().value("FireConfirm"))
    b->setCaptionText(qs(texts_.LanguageText(language, "Str620")));
  if (SkinButton* b = ownButtons().value("FireExit"))
    b->setCaptionText(qs(texts_.LanguageText(language, "Str621")));
  if (recorder_) recorder_->applyTexts(language);
}

void FireMacroPage::draw() {
  SkinnedPage::draw();
  if (!keepLeft_) return;  // not built yet
  const FireMacros& fm = editor_.fireMacros;
  for (int k = 1; k <= kGunPresetCount; ++k)
    if (SkinButton* b = ownButtons().value(QString("Fire%1").arg(k)))
      if (!b->caption()->underMouse() || k == fm.selected()) b->setPicture(qs(fm.presetPicture(k)));
  for (int part = 1; part <= kParts; ++part) {
    const FirePart& p = fm.parts[static_cast<std::size_t>(part - 1)];
    for (int f = 0; f < kFields; ++f) {
      TIntEdit* edit = fields_[part - 1][f];
      // All six fields of a part show or hide with that part.
      edit->setVisible(p.visible);
      const QString text = qs(fieldText(p, kFieldOrder[f]));
      // Only a text that differs is put back, so typing keeps its cursor.
      if (edit->text() != text && !(edit->hasFocus() && text == "-")) {
        const QSignalBlocker block(edit);
        edit->setText(text);
      }
    }
    // The swatch is filled with the part's stored RGB colour.
    const std::array<std::uint8_t, 3> c = fm.partColour(part);
    colourFill_[part - 1]->setStyleSheet(
        QString("background-color: rgb(%1, %2, %3);").arg(c[0]).arg(c[1]).arg(c[2]));
    for (QWidget* w : {static_cast<QWidget*>(colourFill_[part - 1]),
                       static_cast<QWidget*>(colourFrame_[part - 1]),
                       static_cast<QWidget*>(colourClick_[part - 1])})
      w->setVisible(p.visible);
    // A row's cover shows exactly when its part is hidden, dimming the panel's row name instead of
    // leaving it bare.
    rowCover_[part - 1]->setVisible(!p.visible);
  }
  keepLeft_->setPicture(qs(fm.keepLeftPicture()));
  // The recorder is redrawn with the page even while hidden.
  recorder_->draw();
}

void FireMacroPage::pickColour(int part) {
  FireMacros& fm = editor_.fireMacros;
  const std::array<std::uint8_t, 3> c = fm.partColour(part);
  // The dialog starts at the part's current colour. A cancel writes nothing, and a chosen colour
  // is stored as three bytes.
  const std::optional<QColor> chosen = chooseColour(QColor(c[0], c[1], c[2]), this);
  if (!chosen) return;
  fm.setPartColour(part, static_cast<std::uint8_t>(chosen->red()),
                   static_cast<std::uint8_t>(chosen->green()),
                   static_cast<std::uint8_t>(chosen->blue()));
}

}  // namespace quill
