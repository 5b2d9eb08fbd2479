/*
 * Builds and draws page 3, the lighting page, over the skinned panel. build creates every widget
 * once and gives it a built-in place; applyLayoutEntry moves the effect buttons, brightness
 * buttons and strip slider where the layout says and passes other entries to SkinnedPage. Clicks
 * on pictures and labels are registered with clicks_ and handed to it in eventFilter, while the
 * number fields report user edits through textEdited; both paths call the Lighting handlers. draw
 * copies Lighting's view state back into pictures, visibility, field values and swatch colours.
 */
#include "ui/breathing_page.hpp"

#include <QSignalBlocker>

#include "app/editor.hpp"

namespace quill {

namespace {

// The panel's effect cards around each effect's radio picture, and the strip card: the panel
// picture draws them, these say where they are relative to what the layout places.
constexpr int kCardLeft = 45, kCardTop = 122, kCardWidth = 105, kCardHeight = 146;
// In page coordinates; stripCover_ is laid over exactly this rectangle.
constexpr QRect kStripCard(513, 329, 387, 176);

// The step slider has no layout entry: it lies on the "fast ... slow" line of the breathing card.
constexpr int kFallX = 166, kFallY = 404, kFallGap = 1;

// The five number fields above it.
constexpr int kBreathFieldX = 122, kBreathFieldY = 358, kBreathFieldStep = 76;

// The palette row below the panel.
constexpr QRect kColourRow(98, 522, 812, 50);

// drawEffects appends a grey text colour to this style for an effect the type has but that is not
// shown.
const char* const kCardStyle =
    "background-color: #12161d; border: 1px solid #262d38; border-radius: 8px; color: #f2f4f7;";
const char* const kCoverStyle = "background-color: rgba(10, 12, 16, 170); border-radius: 8px;";
const char* const kFieldStyle =
    "background-color: #0c0f14; color: #f2f4f7; border: 1px solid #2d6f9c; border-radius: 3px;"
    "padding: 0 3px;";

/// Engineer terms naming the breathing fields: LED Lower ... Step Delay.
constexpr int kBreathTerms[5] = {102, 103, 104, 105, 106};

// After trimming, trailing ASCII colons and the fullwidth colon U+FF1A are removed repeatedly, so
// a term ending in either shows without it.
QString withoutColon(std::string_view term) {
  QString s = qs(term).trimmed();
  while (s.endsWith(':') || s.endsWith(QChar(0xFF1A))) s.chop(1);
  return s;
}

}  // namespace

BreathingPage::BreathingPage(Editor& editor, const LanguageTexts& texts, QWidget* parent)
    : SkinnedPage(3, editor, texts, parent) {
  chooseColour = askColour;
}

void BreathingPage::onClick(QWidget* w, std::function<void()> action) {
  clicks_.add(w, this, std::move(action));
}

bool BreathingPage::eventFilter(QObject* watched, QEvent* event) {
  // A click that clicks_ recognises is consumed here; every other event goes on to SkinnedPage's
  // filter.
  if (clicks_.handle(watched, event)) return true;
  return SkinnedPage::eventFilter(watched, event);
}

void BreathingPage::build() {
  Lighting& l = editor_.lighting;

  // Effect buttons LED1 ... LED7, each with a card that names the effect where the panel's own
  // artwork does not fit the mouse's LED type, or dims the card of an effect that is off.
  for (int n = 1; n <= kEffects; ++n) {
    auto* card = new QLabel(this);
    card->setObjectName(QString("card_LED%1").arg(n));
    card->setAlignment(Qt::AlignCenter);
    card->setWordWrap(true);
    card->setMargin(8);
    effectCard_[n - 1] = card;
    auto* radio = new SkinPicture(QString("Img_LED%1").arg(n), this);
    radio->setPicture("RdS_D");
    radio->setCursor(Qt::PointingHandCursor);
    effectRadio_[n - 1] = radio;
    effectLabel_[n - 1] = clickLabel(QString("lbl_LED%1").arg(n), this);
    // Card, radio and label all select effect n, so a click anywhere on the card chooses that
    // effect.
    for (QWidget* w : {static_cast<QWidget*>(card), static_cast<QWidget*>(radio),
                       static_cast<QWidget*>(effectLabel_[n - 1])})
      onClick(w, [&l, n] { l.RGBMode_OnClick(n); });
  }

  // Breathing fields and the step slider.
  for (int f = 0; f < kBreathFields; ++f) {
    auto* caption = new QLabel(this);
    caption->setObjectName(QString("lbl_Breath%1").arg(f + 1));
    // Captions and fields step 76 px from x 122: the fifth, f = 4, sits at 122 + 4 * 76 = 426.
    caption->setGeometry(kBreathFieldX + f * kBreathFieldStep, kBreathFieldY, 72, 14);
    breathCaption_[f] = caption;
    static const char* const kNames[kBreathFields] = {"edt_Lower", "edt_Upper", "edt_LowerTime",
                                                      "edt_UpperTime", "edt_StepTime"};
    auto* field = new TIntEdit(this);
    field->setObjectName(kNames[f]);
    field->setMaxLength(5);
    field->setStyleSheet(kFieldStyle);
    field->setGeometry(kBreathFieldX + f * kBreathFieldStep, kBreathFieldY + 16, 64, 20);
    breathField_[f] = field;
    // textEdited fires only on user edits, not on setValue, so drawing a value does not call back
    // into Lighting. The last field goes to edt_StepTimeChange; the other four pass their index to
    // edt_BreathChange.
    connect(field, &QLineEdit::textEdited, this, [&l, field, f] {
      if (f == kBreathFields - 1)
        l.edt_StepTimeChange(static_cast<long>(field->value()));
      else
        l.edt_BreathChange(f, static_cast<long>(field->value()));
    });
  }
  for (int i = 1; i <= kStepLevels; ++i) {
    auto* bar = new SkinPicture(QString("Img_Fall%1").arg(i), this);
    bar->setPicture(i == 1 ? "Bar1_E" : "Bar1_D");
    bar->setCursor(Qt::PointingHandCursor);
    // Bars sit side by side with a 1 px gap: with 20 px bars, bar 3 starts at 166 + 2 * 21 = 208.
    const int x = kFallX + (i - 1) * (bar->width() + kFallGap);
    bar->move(x, kFallY);
    fall_[i - 1] = bar;
    auto* label = new QLabel(QString::number(i), this);
    label->setObjectName(QString("lbl_Fall%1").arg(i));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setGeometry(x, kFallY + 20, bar->width(), 16);
    fallLabel_[i - 1] = label;
    // Both the bar and its number below it select step level i.
    onClick(bar, [&l, i] { l.FallTime_OnClick(i); });
    onClick(label, [&l, i] { l.FallTime_OnClick(i); });
  }

  // The LED strip: speed slider and the two brightness buttons.
  for (int i = 1; i <= kStripSpeeds; ++i) {
    auto* seg = new SkinPicture(QString("Img_MCULEDStep_%1").arg(i), this);
    seg->setPicture("Bar1_D");
    seg->setCursor(Qt::PointingHandCursor);
    stripStep_[i - 1] = seg;
    auto* label = new QLabel(this);
    label->setObjectName(QString("lbl_MCULEDStep_%1").arg(i));
    stripStepLabel_[i - 1] = label;
    onClick(seg, [&l, i] { l.MCULEDStep_OnClick(i); });
  }
  const char* const kBright[2] = {"MCULED3Control", "MCULED6Control"};
  for (int b = 0; b < 2; ++b) {
    auto* radio = new SkinPicture(QString("Img_%1").arg(kBright[b]), this);
    radio->setPicture("RdS_D");
    radio->setCursor(Qt::PointingHandCursor);
    brightRadio_[b] = radio;
    // The panel names the button; the label widens the place that takes the click over it.
    auto* label = clickLabel(QString("lbl_%1").arg(kBright[b]), this);
    label->resize(120, 19);
    brightLabel_[b] = label;
    for (QWidget* w : {static_cast<QWidget*>(radio), static_cast<QWidget*>(label)})
      onClick(w, [&l, b] {
        if (b == 0)
          l.lbl_MCULED3ControlClick();
        else
          l.lbl_MCULED6ControlClick();
      });
  }
  // Created after the strip widgets, so it stacks above them and covers the card when drawn
  // visible.
  stripCover_ = new QLabel(this);
  stripCover_->setObjectName("cover_MCULED");
  stripCover_->setStyleSheet(kCoverStyle);
  stripCover_->setGeometry(kStripCard);

  // The palette: ten swatches in a row below the panel; a click opens the colour dialog.
  colourPanel_ = new QFrame(this);
  colourPanel_->setObjectName("pnl_Colours");
  colourPanel_->setStyleSheet(
      "#pnl_Colours { background-color: rgba(22, 27, 35, 235); border: 1px solid #262d38;"
      " border-radius: 8px; }");
  colourPanel_->setGeometry(kColourRow);
  colourTitle_ = new QLabel(colourPanel_);
  colourTitle_->setObjectName("lbl_Colours");
  colourTitle_->setGeometry(16, 0, 200, kColourRow.height());
  for (int n = 1; n <= kColours; ++n) {
    // Swatches are 52 px apart from x 250 and centred in the 50 px row: swatch 10 lies at x 718, y
    // (50 - 23) / 2 = 13.
    const int x = 250 + (n - 1) * 52, y = (kColourRow.height() - 23) / 2;
    auto* fill = new QLabel(colourPanel_);
    fill->setObjectName(QString("cs_Col%1").arg(n));
    fill->setGeometry(x + 3, y + 3, 17, 17);
    colourFill_[n - 1] = fill;
    auto* frame = new SkinPicture(QString("Img_Col%1").arg(n), colourPanel_);
    frame->setPicture("Col_F");
    frame->move(x, y);
    colourFrame_[n - 1] = frame;
    // Created last of the three, the click label lies above the fill and the frame and takes the
    // click.
    auto* click = clickLabel(QString("lbl_Col%1").arg(n), colourPanel_);
    click->setGeometry(x, y, 23, 23);
    click->setToolTip(QString::number(n));
    colourClick_[n - 1] = click;
    onClick(click, [this, n] { pickColour(n); });
  }
  // The built-in places until the layout moves them.
  for (int n = 1; n <= kEffects; ++n) placeEffect(n, 162 + (n - 1) * 112, 288);
  // Effect n starts at x 162 + (n - 1) * 112 on y 288, so effect 7 sits at 834; the strip slider
  // starts at (528, 398) with a 4 px gap.
  placeStripSlider(528, 398, 4);
}

void BreathingPage::placeEffect(int n, int x, int y) {
  effectRadio_[n - 1]->move(x, y);
  // The click label reaches 4 px past the radio on the left and right and 2 px above and below it.
  effectLabel_[n - 1]->setGeometry(x - 4, y - 2, effectRadio_[n - 1]->width() + 8,
                                   effectRadio_[n - 1]->height() + 4);
  // The card is anchored to the radio: a radio at (162, 288) gives a card at (117, 166), 105 by
  // 146.
  effectCard_[n - 1]->setGeometry(x - kCardLeft, y - kCardTop, kCardWidth, kCardHeight);
}

void BreathingPage::placeStripSlider(int x, int y, int gap) {
  // Every segment is placed as if it were as wide as the first: segment i starts at x + (i - 1) *
  // (gap + w).
  const int w = stripStep_[0]->width();
  for (int i = 1; i <= kStripSpeeds; ++i) {
    const int sx = x + (i - 1) * (gap + w);
    stripStep_[i - 1]->move(sx, y);
    // With Num_Order 1 the numbers run backwards, so the first segment reads 8 and the last 1.
    const int number = editor_.layoutOptions.Num_Order == 1 ? kStripSpeeds + 1 - i : i;
    stripStepLabel_[i - 1]->setText(QString::number(number));
    stripStepLabel_[i - 1]->setGeometry(sx + 4, y + 24, w, 16);
  }
}

void BreathingPage::applyLayoutEntry(const LayoutEntry& e) {
  const QString control = qs(e.spec->control);
  if (e.spec->kind == LayoutEntryKind::Slider && control == "Img_MCULEDStep_") {
    placeStripSlider(e.x, e.y, e.d);
    return;
  }
  if (e.spec->kind == LayoutEntryKind::Point && control.startsWith("Img_LED")) {
    // The digits after "Img_LED" give the effect number; an entry outside 1 to 7 is dropped, not
    // passed on to SkinnedPage.
    const int n = control.mid(7).toInt();
    if (n >= 1 && n <= kEffects) placeEffect(n, e.x, e.y);
    return;
  }
  if (e.spec->kind == LayoutEntryKind::Point && control.startsWith("Img_MCULED")) {
    // Only Img_MCULED3Control selects the first button; any other Img_MCULED control moves the
    // second.
    const int b = control == "Img_MCULED3Control" ? 0 : 1;
    brightRadio_[b]->move(e.x, e.y);
    brightLabel_[b]->move(e.x - 4, e.y - 2);
    return;
  }
  SkinnedPage::applyLayoutEntry(e);
}

QList<QLabel*> BreathingPage::fontTargets() const {
  QList<QLabel*> labels;
  for (QLabel* l : fallLabel_) labels << l;
  for (QLabel* l : stripStepLabel_) labels << l;
  for (QLabel* l : breathCaption_) labels << l;
  for (QLabel* l : effectCard_) labels << l;
  labels << colourTitle_;
  return labels;
}

void BreathingPage::applyTexts(int language) {
  SkinnedPage::applyTexts(language);
  // The panel's own pictures carry the page's words; the few words it lacks come from the
  // engineer terms, in Chinese where the page is.
  const EngineerLanguage terms =
      language == 2 ? EngineerLanguage::Chinese : EngineerLanguage::English;
  for (int f = 0; f < kBreathFields; ++f)
    breathCaption_[f]->setText(withoutColon(Term(kBreathTerms[f], terms)));
  colourTitle_->setText(qs(Term(69, terms)).toUpper());
  QFont title = colourTitle_->font();
  title.setBold(true);
  title.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
  colourTitle_->setFont(title);
  QPalette p = colourTitle_->palette();
  p.setColor(QPalette::WindowText, QColor(0xB4, 0xBC, 0xC8));
  colourTitle_->setPalette(p);
}

void BreathingPage::draw() {
  SkinnedPage::draw();
  // effectRadio_ is set only in build, so a draw before build draws only the base page.
  if (!effectRadio_[0]) return;  // not built yet
  drawEffects();
  drawBreathing();
  drawStrip();
  drawColours();
}

void BreathingPage::drawEffects() {
  const Lighting& l = editor_.lighting;
  const std::optional<LedType> type = l.type();
  const EngineerLanguage terms =
      language_ == 2 ? EngineerLanguage::Chinese : EngineerLanguage::English;
  for (int k = 0; k < kEffects; ++k) {
    const auto i = static_cast<std::size_t>(k);
    // A position counts only if the LED type is known and has it, and is shown only if Lighting
    // also marks the button shown.
    const bool has = type && hasPosition(*type, k);
    const bool shown = has && l.ledButtonShown[i];
    effectRadio_[k]->setVisible(shown);
    effectLabel_[k]->setVisible(shown);
    // The selected picture is set even while hidden, so the button is right when it reappears.
    effectRadio_[k]->setPicture(l.ledButtonSelected[i] ? "RdS_E" : "RdS_D");
    // The panel's artwork shows the strip's effects; other LED types name theirs on the card.
    QLabel* card = effectCard_[k];
    // No known type covers every card; an MCU LED strip hides the card under a shown button so the
    // panel artwork shows, and covers the rest; other types write each present effect's term, grey
    // when not shown, and cover positions they lack.
    if (!type) {
      card->setVisible(true);
      card->setText({});
      card->setStyleSheet(kCoverStyle);
    } else if (*type == LedType::MCULED) {
      card->setVisible(!shown);
      card->setText({});
      card->setStyleSheet(kCoverStyle);
    } else if (has) {
      card->setVisible(true);
      card->setText(qs(Term(effectTerm(*type, k), terms)));
      card->setStyleSheet(shown ? QString(kCardStyle) : QString(kCardStyle) + "color: #5a6270;");
    } else {
      card->setVisible(true);
      card->setText({});
      card->setStyleSheet(kCoverStyle);
    }
    card->setCursor(shown ? Qt::PointingHandCursor : Qt::ArrowCursor);
    card->setEnabled(shown);
  }
}

void BreathingPage::drawBreathing() {
  const Lighting& l = editor_.lighting;
  const bool known = l.type().has_value();
  const bool oneKnob = editor_.layoutOptions.DPILED_Status;
  for (int f = 0; f < kBreathFields; ++f) {
    TIntEdit* field = breathField_[f];
    const long long v = f == kBreathFields - 1 ? l.edt_StepTime : l.breath[std::size_t(f)];
    // Only a value that differs is put back, so typing keeps its cursor.
    if (field->value() != v || (v == 0 && !field->text().isEmpty())) {
      const QSignalBlocker block(field);
      field->setValue(v);
    }
    field->setEnabled(known);
  }
  for (int i = 1; i <= kStepLevels; ++i) {
    // Whether bar i is lit comes from sliderPositionLit, which is also given the DPILED_Status
    // layout option.
    fall_[i - 1]->setPicture(sliderPositionLit(i, l.stepLevelShown, oneKnob) ? "Bar1_E" : "Bar1_D");
    fall_[i - 1]->setEnabled(l.stepSliderEnabled);
    fallLabel_[i - 1]->setEnabled(l.stepSliderEnabled);
  }
}

void BreathingPage::drawStrip() {
  const Lighting& l = editor_.lighting;
  const bool strip = l.showStrip;
  const bool oneKnob = editor_.layoutOptions.DPILED_Status;
  for (int i = 1; i <= kStripSpeeds; ++i) {
    // A stripSpeedShown of 0 leaves every segment unlit.
    stripStep_[i - 1]->setPicture(
        l.stripSpeedShown > 0 && sliderPositionLit(i, l.stripSpeedShown, oneKnob) ? "Bar1_E"
                                                                                  : "Bar1_D");
    stripStep_[i - 1]->setVisible(strip);
    stripStepLabel_[i - 1]->setVisible(strip);
  }
  for (int b = 0; b < 2; ++b) {
    // cb_MCULEDLight 1 marks the first button and 0 the second; any other value marks neither.
    const bool chosen = l.cb_MCULEDLight == (b == 0 ? 1 : 0);
    brightRadio_[b]->setPicture(chosen ? "RdS_E" : "RdS_D");
    brightRadio_[b]->setVisible(strip);
    brightLabel_[b]->setVisible(strip);
  }
  stripCover_->setVisible(!strip);
}

void BreathingPage::drawColours() {
  const Lighting& l = editor_.lighting;
  colourPanel_->setVisible(l.showPalette);
  for (int n = 1; n <= kColours; ++n) {
    const Rgb& c = l.palette[std::size_t(n - 1)];
    colourFill_[n - 1]->setStyleSheet(
        QString("background-color: rgb(%1, %2, %3);").arg(c.r).arg(c.g).arg(c.b));
  }
}

void BreathingPage::pickColour(int n) {
  Lighting& l = editor_.lighting;
  const Rgb& c = l.palette[std::size_t(n - 1)];
  const std::optional<QColor> chosen = chooseColour(QColor(c.r, c.g, c.b), this);
  // A cancelled question leaves the palette unchanged.
  if (!chosen) return;
  // QColor's components run from 0 to 255, so the casts to uint8 keep them whole.
  l.lbl_ColClick(
      n, Rgb{static_cast<std::uint8_t>(chosen->red()), static_cast<std::uint8_t>(chosen->green()),
             static_cast<std::uint8_t>(chosen->blue())});
}

}  // namespace quill
