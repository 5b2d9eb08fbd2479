/*
 * Builds, places and draws the Advanced page's widgets for CPI levels, the AIM bar, report rates,
 * fire keys and pointer sliders. The widgets do not hold their own values: each click calls the
 * editor's `Tracking`, `FireKeys` or `Pointer` through a lambda, and `draw` reads those models
 * back into pictures, texts and colours. `build` must run before layout entries arrive, because
 * `applyLayoutEntry` moves the widgets it created. Family D layout entries position the widgets
 * and set their fonts and colours; the fonts and most label colours are applied only once the
 * "AIMDPI_Steps" entry is in.
 */
#include "ui/advanced_page.hpp"

#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include "app/editor.hpp"

namespace quill {

/// A skin picture that answers a left click (press and release on it), and draws faded while
/// it is disabled.
class ClickPicture : public SkinPicture {
 public:
  ClickPicture(const QString& name, QWidget* parent, std::function<void()> onClick)
      : SkinPicture(name, parent), onClick_(std::move(onClick)) {
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  // A null pixmap draws nothing; a disabled picture is drawn at 35% opacity over whatever lies
  // beneath it.
  void paintEvent(QPaintEvent*) override {
    const QPixmap& p = skinPictures().get(picture());
    if (p.isNull()) return;
    QPainter painter(this);
    if (!isEnabled()) painter.setOpacity(0.35);
    painter.drawPixmap(0, 0, p);
  }
  // Accepting the press keeps it from reaching the parent, and it makes this widget receive the
  // matching release.
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  // Only a left release inside the widget's own rect counts, so pressing and then dragging off the
  // picture cancels the click.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
      onClick_();
  }

 private:
  std::function<void()> onClick_;
};

/// A caption or a transparent click area lying on the panel's printed text.
class ClickLabel : public QLabel {
 public:
  ClickLabel(const QString& name, QWidget* parent, std::function<void()> onClick)
      : QLabel(parent), onClick_(std::move(onClick)) {
    setObjectName(name);
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
      onClick_();
  }

 private:
  std::function<void()> onClick_;
};

namespace {

// The disabled colour is set too, so a disabled label keeps the chosen colour instead of Qt's
// greyed default.
void setPaletteText(QLabel* l, const QColor& c) {
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, c);
  p.setColor(QPalette::Disabled, QPalette::WindowText, c);
  l->setPalette(p);
}

// Leaving equal text alone keeps the cursor and selection of a field the user is typing in. The
// cursor is clamped to the new length: at 4 with new text "12", it goes to 2.
void setTextIfChanged(QLineEdit* e, const QString& text) {
  if (e->text() == text) return;
  const QSignalBlocker quiet(e);
  const int at = e->cursorPosition();
  e->setText(text);
  e->setCursorPosition(std::min(at, static_cast<int>(text.size())));
}

QColor qcolour(const CpiColour& c) {
  return QColor(c.r, c.g, c.b);
}

}  // namespace

// `askColour_` returns nothing when the dialog is cancelled, because `getColor` then gives an
// invalid colour.
AdvancedPage::AdvancedPage(Editor& editor, const LanguageTexts& texts, QWidget* parent)
    : SkinnedPage(2, editor, texts, parent) {
  askColour_ = [this](const QColor& initial) -> std::optional<QColor> {
    const QColor c = QColorDialog::getColor(initial, this);
    if (!c.isValid()) return std::nullopt;
    return c;
  };
}

// --- building ---------------------------------------------------------------------------------

void AdvancedPage::build() {
  // Tracking first, then fire keys, then pointer.
  buildTracking();
  buildFire();
  buildPointer();
}

// The lambdas hold references to `editor_.tracking`, so it must outlive these widgets. Each level
// gets a frame picture with a transparent click label over it, a check picture that selects the
// level, a caption that toggles it, twelve bar segments and a value label.
void AdvancedPage::buildTracking() {
  Tracking& t = editor_.tracking;
  for (int n = 1; n <= Tracking::kLevels; ++n) {
    Level& l = levels_[n - 1];
    l.swatchFrame = new SkinPicture(QString("Img_DPI%1Col").arg(n), this);
    l.swatchFrame->setPicture("Col_F");
    l.swatch = new ClickLabel(QString("lbl_DPI%1Col").arg(n), this, [this, n] { chooseColour(n); });
    // Matching the frame's size makes the whole swatch clickable.
    l.swatch->resize(l.swatchFrame->size());
    l.check =
        new ClickPicture(QString("Img_DPI%1").arg(n), this, [&t, n] { t.CurrentDPI_OnClick(n); });
    l.check->setPicture("CbS_D");
    l.label = new ClickLabel(QString("lbl_DPI%1").arg(n), this, [&t, n] { t.DPILevel_OnClick(n); });
    l.label->setText(QString("CPI%1").arg(n));
    l.label->resize(42, 18);
    for (int k = 1; k <= Tracking::kPositions; ++k) {
      // Segment k passes k itself; `DPInVlaue_OnClick` turns it into value position k-1.
      l.segments[k - 1] = new ClickPicture(QString("Img_DPI%1_%2").arg(n).arg(k), this,
                                           [&t, n, k] { t.DPInVlaue_OnClick(n, k); });
      l.segments[k - 1]->setPicture("Bar2_D");
    }
    l.value = new QLabel(this);
    l.value->setObjectName(QString("lbl_DPI%1Value").arg(n));
    l.value->resize(52, 18);
  }
  // A caption with an empty action and an arrow cursor, so it looks and acts like a plain label.
  aimLabel_ = new ClickLabel("lbl_AIMDPI", this, [] {});
  aimLabel_->setCursor(Qt::ArrowCursor);
  aimLabel_->setText("AIM");
  aimLabel_->resize(90, 18);
  for (int k = 1; k <= Tracking::kPositions; ++k) {
    aimSegments_[k - 1] = new ClickPicture(QString("Img_AIMDPI_%1").arg(k), this,
                                           [&t, k] { t.AIMDPIVlaue_OnClick(k); });
    aimSegments_[k - 1]->setPicture("Bar2_D");
  }
  aimValue_ = new QLabel(this);
  aimValue_->setObjectName("lbl_AIMDPIValue");
  aimValue_->resize(52, 18);
  for (int r = 1; r <= 4; ++r) {
    rates_[r - 1] = new SkinPicture(QString("Img_Rep%1").arg(r), this);
    rates_[r - 1]->setPicture("RdS_D");
    // The rate's text is printed on the panel beside the picture; the click area covers both.
    rateLabels_[r - 1] =
        new ClickLabel(QString("lbl_Rep%1").arg(r), this, [&t, r] { t.ReportRate_OnClick(r - 1); });
    rateLabels_[r - 1]->resize(84, 20);
  }
}

void AdvancedPage::buildFire() {
  FireKeys& f = editor_.fire;
  // One digits-only validator is shared by all six edits; the page owns it.
  auto* digits = new QRegularExpressionValidator(QRegularExpression("[0-9]*"), this);
  for (int n = 1; n <= 3; ++n) {
    FireRow& row = fire_[n - 1];
    row.count = new QLineEdit(this);
    row.count->setObjectName(QString("Edt_Repeat%1").arg(n));
    row.count->setMaxLength(2);
    row.count->resize(56, 22);
    row.interval = new QLineEdit(this);
    row.interval->setObjectName(QString("Edt_DelayTime%1").arg(n));
    row.interval->setMaxLength(4);
    row.interval->resize(70, 22);
    for (QLineEdit* e : {row.count, row.interval}) {
      e->setValidator(digits);
      e->setAlignment(Qt::AlignCenter);
    }
    // Only what the user types runs the handlers: drawing sets the text with signals blocked.
    connect(row.count, &QLineEdit::textEdited, this,
            [&f, n](const QString& s) { f.Edt_RepeatChange(n, s.toStdString()); });
    // Only the count field has an exit handler.
    connect(row.count, &QLineEdit::editingFinished, this, [&f, n] { f.Edt_RepeatExit(n); });
    connect(row.interval, &QLineEdit::textEdited, this,
            [&f, n](const QString& s) { f.Edt_DelayTimeChange(n, s.toStdString()); });
    row.box = new SkinPicture(QString("Img_Fire%1Continue").arg(n), this);
    row.box->setPicture("CbS_D");
    row.boxLabel = new ClickLabel(QString("lbl_Fire%1Continue").arg(n), this,
                                  [&f, n] { f.lbl_FireContinueClick(n); });
    // Four pixels wider and taller than the box; the layout moves it 2 px to the left of the box,
    // so it overhangs by 2 px on each side.
    row.boxLabel->resize(row.box->width() + 4, row.box->height() + 4);
  }
  // Uses the current colours; the colour entries in the layout call this again when they arrive.
  styleEdits();
}

void AdvancedPage::buildPointer() {
  Pointer& p = editor_.pointer;
  // Each of the 11 segments stores its own copy of `onClick` and reports its index 1..11. Every
  // result goes through `showPointerChange`.
  auto slider = [this](Slider& s, const QString& stem, auto onClick) {
    for (int i = 1; i <= 11; ++i) {
      s.segments[i - 1] = new ClickPicture(QString("Img_%1%2").arg(stem).arg(i), this,
                                           [onClick, i] { onClick(i); });
      s.segments[i - 1]->setPicture("Bar1_D");
      s.labels[i - 1] = new QLabel(QString::number(i), this);
      s.labels[i - 1]->setObjectName(QString("lbl_%1%2").arg(stem).arg(i));
      s.labels[i - 1]->resize(22, 14);
    }
  };
  slider(speed_, "Spd", [this, &p](int i) { showPointerChange(p.MseSpd_OnClick(i)); });
  slider(doubleClick_, "DbSpd", [this, &p](int i) { showPointerChange(p.MseDbSpd_OnClick(i)); });
  slider(wheel_, "ScrSpd", [this, &p](int i) { showPointerChange(p.MseScrSpd_OnClick(i)); });
  precision_ = new SkinPicture("Img_IsControl", this);
  precision_->setPicture("CbS_D");
  precisionLabel_ = new ClickLabel("lbl_IsControl", this,
                                   [this, &p] { showPointerChange(p.lbl_IsControlClick()); });
  precisionLabel_->resize(196, 20);
  oneScreen_ = new SkinPicture("Img_IsScreen", this);
  oneScreen_->setPicture("CbS_D");
  oneScreenLabel_ = new ClickLabel("lbl_IsScreen", this,
                                   [this, &p] { showPointerChange(p.lbl_IsScreenClick()); });
  oneScreenLabel_->resize(190, 20);
  pointerNotice_ = new QLabel(this);
  pointerNotice_->setObjectName("lbl_PointerNotice");
  pointerNotice_->setWordWrap(true);
  pointerNotice_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Below the pointer group, where the panel leaves room for two lines.
  pointerNotice_->setGeometry(524, 512, 364, 30);
}

// Skips edits that do not exist yet, since layout colour entries call this as well.
void AdvancedPage::styleEdits() {
  const QString sheet = QString(
                            "QLineEdit { background-color: %1; border: 1px solid %2; color: %3;"
                            " border-radius: 3px; padding: 0 2px; }")
                            .arg(editBack_.name(), editBorder_.name(), notSelected_.name());
  for (const FireRow& row : fire_)
    for (QLineEdit* e : {row.count, row.interval})
      if (e) e->setStyleSheet(sheet);
}

// --- layout -----------------------------------------------------------------------------------

void AdvancedPage::placeSegments(const std::array<ClickPicture*, 12>& segments,
                                 const LayoutEntry& e) {
  // Orientation 0 stacks the bar upwards from e.y. With y=300, d=2 and a height of 8, segment 3
  // (i=2) lands at y=280. Orientation 1 runs to the right; any other value leaves the segments
  // where they are.
  const QSize s = segments[0]->size();
  for (int i = 0; i < 12; ++i) {
    if (orientation_ == 0)
      segments[i]->move(e.x, e.y - i * (e.d + s.height()));
    else if (orientation_ == 1)
      segments[i]->move(e.x + i * (e.d + s.width()), e.y);
  }
}

// Always horizontal, with each number 4 px right of and 24 px below its segment. With x=100, d=3
// and w=20, segment 3 sits at x=146.
void AdvancedPage::placeSlider(Slider& s, const LayoutEntry& e) {
  const int w = s.segments[0]->width();
  for (int i = 0; i < 11; ++i) {
    const int x = e.x + i * (e.d + w);
    s.segments[i]->move(x, e.y);
    s.labels[i]->move(x + 4, e.y + 24);
  }
}

void AdvancedPage::applyLayoutEntry(const LayoutEntry& e) {
  // Entries of other families, and "P2", go to the base page's placement.
  if (e.spec->family != LayoutFamily::D || e.name() == "P2") {
    SkinnedPage::applyLayoutEntry(e);
    return;
  }
  const std::string& name = e.name();
  // `rfind(prefix, 0)` can only match at index 0, so this tests for a prefix.
  auto starts = [&name](const char* prefix) { return name.rfind(prefix, 0) == 0; };
  // Reads one digit character as a number: "FK2Cnt" at 2 gives 2, "Rep3" at 3 gives 3,
  // "DPI5_Value" at 3 gives 5.
  auto number = [&name](std::size_t at) { return name[at] - '0'; };
  if (name == "Size_D") {
    fontSize_ = e.value;
  } else if (name == "Color_D_Selected") {
    selected_ = colourOf(e.colour);
  } else if (name == "Color_D_notSelected") {
    notSelected_ = colourOf(e.colour);
    styleEdits();
  } else if (name == "Color_D_Back") {
    editBack_ = colourOf(e.colour);
    styleEdits();
  } else if (name == "Color_D_Border") {
    editBorder_ = colourOf(e.colour);
    styleEdits();
  } else if (name == "DPI_Orientation") {
    // "DPI_Orientation" is matched exactly here, before the "DPI" prefix branch, which would
    // otherwise read '_' as a level digit.
    orientation_ = e.value;
  } else if (starts("FK")) {
    FireRow& row = fire_[number(2) - 1];
    if (name.ends_with("Cnt"))
      row.count->move(e.x, e.y);
    else if (name.ends_with("Delay"))
      row.interval->move(e.x, e.y);
    else if (name.ends_with("Continue")) {
      row.box->move(e.x, e.y);
      row.boxLabel->move(e.x - 2, e.y);
    }
  } else if (starts("Rep")) {
    const int r = number(3);
    rates_[r - 1]->move(e.x, e.y);
    rateLabels_[r - 1]->move(e.x - 4, e.y - 2);
  } else if (name == "Spd") {
    placeSlider(speed_, e);
  } else if (name == "DbSpd") {
    placeSlider(doubleClick_, e);
  } else if (name == "ScrSpd") {
    placeSlider(wheel_, e);
  } else if (name == "IsControl") {
    precision_->move(e.x, e.y);
    precisionLabel_->move(e.x - 8, e.y);
  } else if (name == "IsScreen") {
    oneScreen_->move(e.x, e.y);
    oneScreenLabel_->move(e.x - 2, e.y);
  } else if (starts("AIMDPI")) {
    if (name == "AIMDPI")
      aimLabel_->move(e.x, e.y);
    else if (name == "AIMDPI_Value")
      aimValue_->move(e.x, e.y);
    else
      placeSegments(aimSegments_, e);
  } else if (starts("DPI")) {
    Level& l = levels_[number(3) - 1];
    // Whatever follows "DPIn": empty for the caption, otherwise "_Color", "_Check", "_Value" or
    // "_Steps".
    const std::string rest = name.substr(4);
    if (rest.empty()) {
      l.label->move(e.x, e.y);
    } else if (rest == "_Color") {
      l.swatchFrame->move(e.x, e.y);
      l.swatch->move(e.x, e.y);
    } else if (rest == "_Check") {
      l.check->move(e.x, e.y);
    } else if (rest == "_Value") {
      l.value->move(e.x, e.y);
    } else if (rest == "_Steps") {
      placeSegments(l.segments, e);
    }
  }
  // Fonts and colours take the family's values once its last entry is in.
  if (name == "AIMDPI_Steps") {
    // Captions are one point larger than values. With a size of 8, captions get 9 pt and the
    // notice gets 7 pt; the notice never goes below 6 pt.
    QFont small = font();
    small.setPointSize(fontSize_);
    QFont large = small;
    large.setPointSize(fontSize_ + 1);
    for (const Level& l : levels_) {
      l.label->setFont(large);
      l.value->setFont(small);
    }
    aimLabel_->setFont(large);
    aimValue_->setFont(small);
    setPaletteText(aimLabel_, selected_);
    setPaletteText(aimValue_, notSelected_);
    for (Slider* s : {&speed_, &doubleClick_, &wheel_})
      for (QLabel* l : s->labels) {
        l->setFont(small);
        setPaletteText(l, notSelected_);
      }
    QFont notice = small;
    notice.setPointSize(std::max(6, fontSize_ - 1));
    pointerNotice_->setFont(notice);
    // The notice colour is fixed and does not come from the layout.
    setPaletteText(pointerNotice_, QColor(230, 170, 60));
  }
}

// Null checks let this run before `build` has created the labels.
QList<QLabel*> AdvancedPage::fontTargets() const {
  // The page sets its own fonts and colours; only the language's font family is shared.
  QList<QLabel*> labels;
  for (const Level& l : levels_)
    if (l.label) labels << l.label << l.value;
  if (aimLabel_) labels << aimLabel_ << aimValue_;
  for (const Slider* s : {&speed_, &doubleClick_, &wheel_})
    for (QLabel* l : s->labels)
      if (l) labels << l;
  if (pointerNotice_) labels << pointerNotice_;
  return labels;
}

// --- drawing ----------------------------------------------------------------------------------

void AdvancedPage::draw() {
  // The base page draws first, then the three groups of this page.
  SkinnedPage::draw();
  drawTracking();
  drawFire();
  drawPointer();
}

// A level not in use gets the unselected caption colour, disabled (faded) check and segments, a
// disabled swatch and swatch alpha 90 instead of 255.
void AdvancedPage::drawTracking() {
  const Tracking& t = editor_.tracking;
  for (int n = 1; n <= Tracking::kLevels; ++n) {
    Level& l = levels_[n - 1];
    const bool inUse = t.levelInUse(n);
    setPaletteText(l.label, inUse ? selected_ : notSelected_);
    l.check->setPicture(qs(t.levelPicture(n)));
    l.check->setEnabled(inUse);
    for (int k = 1; k <= Tracking::kPositions; ++k) {
      l.segments[k - 1]->setPicture(t.levelSegmentLit(n, k) ? "Bar2_E" : "Bar2_D");
      l.segments[k - 1]->setEnabled(inUse);
    }
    l.value->setText(qs(t.levelValueText(n)));
    setPaletteText(l.value, inUse ? QColor(220, 226, 235) : notSelected_);
    const CpiColour& c = t.levelColour[n - 1];
    l.swatch->setEnabled(inUse);
    l.swatch->setStyleSheet(
        QString(
            "QLabel { margin: 4px; border-radius: 2px; background-color: rgba(%1, %2, %3, %4); }")
            .arg(c.r)
            .arg(c.g)
            .arg(c.b)
            .arg(inUse ? 255 : 90));
  }
  // AIM segments are never disabled; only their pictures change.
  for (int k = 1; k <= Tracking::kPositions; ++k)
    aimSegments_[k - 1]->setPicture(t.aimSegmentLit(k) ? "Bar2_E" : "Bar2_D");
  aimValue_->setText(qs(t.aimValueText()));
  // Choices 0..3 match `rates_` by index.
  for (int r = 0; r < 4; ++r) rates_[r]->setPicture(qs(t.reportRatePicture(r)));
}

// `setTextIfChanged` keeps a redraw from disturbing a field being edited, and blocks its signals.
void AdvancedPage::drawFire() {
  const FireKeys& f = editor_.fire;
  for (int n = 1; n <= 3; ++n) {
    FireRow& row = fire_[n - 1];
    setTextIfChanged(row.count, qs(f.Edt_Repeat[n - 1]));
    setTextIfChanged(row.interval, qs(f.Edt_DelayTime[n - 1]));
    row.box->setPicture(qs(f.continuousPicture(n)));
  }
}

void AdvancedPage::drawPointer() {
  const Pointer& p = editor_.pointer;
  // The single-segment rule comes from the editor's layout options, not from
  // `Tracking::DPILED_Status`.
  const bool single = editor_.layoutOptions.DPILED_Status;
  auto drawSlider = [single](Slider& s, int level, bool enabled) {
    for (int i = 1; i <= 11; ++i) {
      s.segments[i - 1]->setPicture(segmentLit(level, i, single) ? "Bar1_E" : "Bar1_D");
      s.segments[i - 1]->setEnabled(enabled);
      s.labels[i - 1]->setEnabled(enabled);
    }
  };
  drawSlider(speed_, p.shown.speedLevel, true);
  drawSlider(doubleClick_, p.shown.doubleClickLevel, true);
  // The wheel slider is drawn disabled when the pointer model reports the wheel as unavailable.
  drawSlider(wheel_, p.shown.wheelLevel, p.wheelEnabled);
  precision_->setPicture(qs(p.precisionPicture()));
  oneScreen_->setPicture(qs(p.screenPicture()));
  const QString notice = qs(p.applyNotice());
  // The model's apply notice takes precedence over the last change's messages; the label is hidden
  // when both are empty.
  const QString text = notice.isEmpty() ? pointerMessage_ : notice;
  pointerNotice_->setText(text);
  pointerNotice_->setToolTip(text);
  pointerNotice_->setVisible(!text.isEmpty());
}

// --- actions that need the page ---------------------------------------------------------------

void AdvancedPage::chooseColour(int n) {
  Tracking& t = editor_.tracking;
  // Returns without opening the dialog for a level not in use or while the UI is updating.
  if (!t.levelInUse(n) || editor_.UpdatingUI) return;
  const std::optional<QColor> c = askColour_(qcolour(t.levelColour[n - 1]));
  std::optional<CpiColour> chosen;
  // Qt's colour components are 0..255, so they fit `uint8_t` unchanged.
  if (c)
    chosen = CpiColour{static_cast<std::uint8_t>(c->red()), static_cast<std::uint8_t>(c->green()),
                       static_cast<std::uint8_t>(c->blue())};
  // A cancelled dialog still reaches the handler, as an empty optional.
  t.lbl_DPInColClick(n, chosen);
}

// A message equal to the current notice is dropped so it is not shown twice. The remaining
// messages are joined with spaces, e.g. "A." and "B." become "A. B.", and they replace the
// previous ones. Only the pointer part is redrawn.
void AdvancedPage::showPointerChange(const PointerChange& change) {
  // The missing applier is said on the page already; anything else the change could not do
  // stays on the page until the next change.
  const std::string notice = editor_.pointer.applyNotice();
  QStringList other;
  for (const std::string& m : change.messages)
    if (m != notice) other << qs(m);
  pointerMessage_ = other.join(' ');
  redraw(ViewPart::Pointer);
}

}  // namespace quill
