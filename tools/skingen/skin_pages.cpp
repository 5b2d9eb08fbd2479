// Page backgrounds and panels of the three languages.

#include <QConicalGradient>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QStringList>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "skin_draw.hpp"
#include "skin_layout.hpp"
#include "skin_style.hpp"
#include "skin_texts.hpp"

namespace skin {

namespace {

// The size of the window and so of every BackGround picture; windowShape and checkWindowShape rely
// on the same numbers.
constexpr int kPageW = 1030;
constexpr int kPageH = 662;

QString file(const QString& dir, const QString& name) {
  return dir + "/" + name + ".png";
}

// Shorthand for panelText in the page's language.
QString t(const char* id, int language) {
  return panelText(id, language);
}

// Draws text broken into lines that fit the box width: at blanks for Latin text, between any two
// characters for Chinese.
void drawWrapped(QPainter& p, const QString& text, const QRectF& box, const QFont& f,
                 const QColor& colour, int align, int language) {
  QStringList lines;
  QString line;
  const bool cjk = language == 2;
  // Chinese is split per character below and needs no word list; Latin text is split at single
  // blanks.
  const QStringList words = cjk ? QStringList() : text.split(' ');
  auto fits = [&](const QString& s) { return textWidth(s, f) <= box.width(); };
  if (cjk) {
    for (const QChar c : text) {
      // A character starts a new line only when the current line is not empty. A character wider
      // than the box therefore goes out alone and never leaves an empty line.
      if (!fits(line + c) && !line.isEmpty()) {
        lines << line;
        line.clear();
      }
      line += c;
    }
  } else {
    for (const QString& w : words) {
      const QString next = line.isEmpty() ? w : line + ' ' + w;
      // The same rule holds for words: a word longer than the box takes a line of its own.
      if (!fits(next) && !line.isEmpty()) {
        lines << line;
        line = w;
      } else {
        line = next;
      }
    }
  }
  // The last line is kept only when it is not empty, so empty text draws nothing.
  if (!line.isEmpty()) lines << line;
  // Line height comes from the point size. Points divided by 0.75 give pixels at 96 dpi, and that
  // is multiplied by 1.35 spacing: 11.5 points give about 15.3 pixels and a line of about 20.7.
  const double lh = f.pointSizeF() / 0.75 * 1.35;
  double y = box.top();
  // Vertical centring puts the middle of the whole block on the middle of the box. Three lines of
  // 20.7 in a box centred at 343 start at about 312.
  if (align & Qt::AlignVCenter) y = box.center().y() - lh * lines.size() / 2;
  // Only the horizontal flags are kept, because each line is centred vertically in its own strip.
  const int h = align & (Qt::AlignLeft | Qt::AlignHCenter | Qt::AlignRight);
  for (const QString& l : lines) {
    drawText(p, l, QRectF(box.left(), y, box.width(), lh), f, colour, h | Qt::AlignVCenter);
    y += lh;
  }
}

// A panel: the card every page's content sits on.
void panelCard(QPainter& p, int w, int h) {
  // The card fills the whole w x h picture. The half-pixel inset and the w - 1 width keep its
  // border inside the image.
  QLinearGradient g(0, 0, 0, h);
  g.setColorAt(0, QColor(20, 25, 33));
  g.setColorAt(1, QColor(15, 19, 25));
  p.setBrush(g);
  p.setPen(QPen(kLine, 1));
  p.drawPath(rounded(QRectF(0.5, 0.5, w - 1, h - 1), 12));
}

QPainterPath windowShape() {
  QPainterPath shape;
  // Radius 16 matches the outline drawn at the end of background and the corner checks in
  // checkWindowShape.
  shape.addRoundedRect(QRectF(0, 0, kPageW, kPageH), 16, 16);
  return shape;
}

// --- background ---------------------------------------------------------------------------------

QImage background(const SkinLayout& l) {
  const int lang = l.language;
  QImage img = canvas(kPageW, kPageH);
  QPainter p;
  begin(p, img);
  const QPainterPath shape = windowShape();
  // Clipping to the rounded shape keeps the gradients, lights and dot grid off the corners, which
  // must stay clear for the window shape.
  p.setClipPath(shape);
  QLinearGradient g(0, 0, 0, kPageH);
  g.setColorAt(0, kBaseHigh);
  g.setColorAt(1, kBase);
  p.fillPath(shape, g);
  // Light from the accent in two corners.
  QRadialGradient glowTop(QPointF(150, -40), 560);
  // The centre sits 40 above the top edge, so only the lower part of this light reaches the
  // header.
  glowTop.setColorAt(0, withAlpha(kAccent, 46));
  glowTop.setColorAt(1, withAlpha(kAccent, 0));
  p.fillPath(shape, glowTop);
  // The second light is centred beyond the bottom right corner, 40 to the right and 60 below it,
  // with radius 520.
  QRadialGradient glowBottom(QPointF(kPageW + 40, kPageH + 60), 520);
  glowBottom.setColorAt(0, withAlpha(kAccent, 30));
  glowBottom.setColorAt(1, withAlpha(kAccent, 0));
  p.fillPath(shape, glowBottom);
  // Fine dot grid.
  p.setPen(Qt::NoPen);
  p.setBrush(withAlpha(Qt::white, 10));
  // One-pixel dots every 14 pixels, starting at 7. Columns run 7, 21 ... 1029 and rows 7 ... 651.
  for (int y = 7; y < kPageH; y += 14)
    for (int x = 7; x < kPageW; x += 14) p.drawRect(QRectF(x, y, 1, 1));

  // Header: word mark and the language's tag line.
  const QFont mark = font(Face::Mark, 3, 27, 1.0);
  drawText(p, "QUILL", QRectF(26, 12, 200, 34), mark, kText);
  // The number follows the word mark 6 pixels after its measured width, so it moves with the font.
  drawText(p, "4410", QRectF(26 + textWidth("QUILL", mark) + 6, 12, 120, 34), mark, kAccent);
  drawText(p, t("tagline", lang), QRectF(28, 45, 420, 18), font(Face::Body, lang, 12.5), kTextDim);
  QLinearGradient rule(0, 0, kPageW, 0);
  rule.setColorAt(0, withAlpha(kAccent, 150));
  rule.setColorAt(0.45, withAlpha(kLine, 160));
  rule.setColorAt(1, withAlpha(kLine, 0));
  // A one-pixel rule at y 67 that fades from accent to nothing across the width.
  p.fillRect(QRectF(16, 67, kPageW - 32, 1), rule);

  // Globe before the language buttons.
  const QPointF lang1 = l.pos("Btn_B8");
  // The globe is centred 20 left of Btn_B8 and 15 below it, so it follows that button in each
  // language's layout.
  const QPointF gc(lang1.x() - 20, lang1.y() + 15);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kTextDim, 1.3));
  p.drawEllipse(gc, 8, 8);
  p.drawEllipse(gc, 3.5, 8);
  p.drawLine(gc + QPointF(-8, 0), gc + QPointF(8, 0));

  // Navigation band.
  p.setPen(QPen(withAlpha(kLine, 170), 1));
  p.setBrush(withAlpha(QColor(0, 0, 0), 70));
  // The navigation band is 42 high from y 73.5 and inset 12.5 from both sides.
  p.drawPath(rounded(QRectF(12.5, 73.5, kPageW - 25, 42), 10));

  // Command column on the right.
  QLinearGradient divider(0, 130, 0, 570);
  divider.setColorAt(0, withAlpha(kLine, 0));
  divider.setColorAt(0.2, withAlpha(kLine, 200));
  divider.setColorAt(0.8, withAlpha(kLine, 200));
  divider.setColorAt(1, withAlpha(kLine, 0));
  // A one-pixel divider at x 913 from y 130 to 570. It fades in over its first fifth and out over
  // its last fifth.
  p.fillRect(QRectF(913, 130, 1, 440), divider);
  // Left edge: the product line, written upwards.
  p.save();
  // Moving to (50, 350) and rotating by -90 makes the text run upwards, centred on that point.
  p.translate(50, 350);
  p.rotate(-90);
  drawText(p, "QUILL4410  \u00B7  GAMING GEAR", QRectF(-160, -8, 320, 16),
           font(Face::Mark, 3, 11, 3.0), withAlpha(kTextFaint, 120), Qt::AlignCenter);
  p.restore();
  // Accent ticks 40 long at y 150 and 510, on the same x as the rotated text.
  p.fillRect(QRectF(49.5, 150, 1, 40), withAlpha(kAccent, 120));
  p.fillRect(QRectF(49.5, 510, 1, 40), withAlpha(kAccent, 120));

  // Footer rule beside the web button.
  QLinearGradient foot(230, 0, kPageW - 16, 0);
  foot.setColorAt(0, withAlpha(kLine, 0));
  foot.setColorAt(0.3, withAlpha(kLine, 170));
  foot.setColorAt(1, withAlpha(kLine, 60));
  // The footer rule runs at y 588 from x 230 to 16 pixels before the right edge.
  p.fillRect(QRectF(230, 588, kPageW - 246, 1), foot);

  // Outline of the window.
  p.setClipping(false);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kLineHigh, 1));
  p.drawPath(rounded(QRectF(0.5, 0.5, kPageW - 1, kPageH - 1), 15.5));
  p.setPen(QPen(withAlpha(Qt::white, 16), 1));
  // A faint highlight one and a half pixels below the top edge. It starts 18 in from each side, so
  // it stays clear of the rounded corners.
  p.drawLine(QPointF(18, 1.5), QPointF(kPageW - 18, 1.5));
  p.end();
  return img;
}

// --- page 1: the mouse and its twelve buttons ----------------------------------------------------

// The mouse seen from above, in a box of 220 x 360, front up.
QPainterPath mouseBody() {
  // Symmetric about x 110: each curve on the right has a mirrored partner on the left, so
  // drawMouse can mirror x as 220 - x.
  QPainterPath m;
  m.moveTo(110, 4);
  m.cubicTo(150, 2, 192, 14, 200, 60);
  m.cubicTo(206, 100, 196, 140, 192, 170);
  m.cubicTo(188, 200, 210, 240, 210, 280);
  m.cubicTo(210, 330, 170, 358, 110, 358);
  m.cubicTo(50, 358, 10, 330, 10, 280);
  m.cubicTo(10, 240, 32, 200, 28, 170);
  m.cubicTo(24, 140, 14, 100, 20, 60);
  m.cubicTo(28, 14, 70, 2, 110, 4);
  m.closeSubpath();
  return m;
}

// One entry per button. kButtons lists them in label order, so label n is kButtons[n - 1].
struct MouseButton {
  int label;       // button number = page-1 label number
  QRectF shape;    // in mouse units; empty for the two main buttons
  QPointF anchor;  // where its leader line ends
};

// Labels 1 and 5 have empty shapes: drawMouse skips them because the shell already forms those
// buttons, but they still carry leader anchors.
const std::array<MouseButton, 12> kButtons = {{
    {1, {}, {62, 100}},                    // left
    {2, {14, 156, 14, 38}, {17, 175}},     // backward (side)
    {3, {102, 97, 16, 12}, {118, 103}},    // CPI +
    {4, {13, 202, 14, 26}, {16, 215}},     // thumb button
    {5, {}, {158, 100}},                   // right
    {6, {10, 112, 14, 38}, {13, 131}},     // forward (side)
    {7, {102, 113, 16, 12}, {118, 119}},   // CPI -
    {8, {6, 236, 14, 26}, {9, 249}},       // rear thumb button
    {9, {100, 44, 20, 44}, {110, 66}},     // wheel
    {10, {101, 191, 18, 18}, {110, 200}},  // CPI loop
    {11, {27, 50, 12, 28}, {33, 64}},      // left click edge
    {12, {198, 196, 14, 30}, {209, 211}},  // right side
}};

// Maps mouse units to panel pixels: scale first, then offset by origin.
struct MousePlacement {
  QPointF origin;
  double scale;
  QPointF map(QPointF m) const { return origin + m * scale; }
};

// The mouse stands centred across the panel between its top and `bottom` (the rule above the
// switches, or the hint line), glow included, and never larger than life-size.
MousePlacement mousePlacement(double bottom) {
  // kPanelCentre is the middle of the 700-wide panel; kGlow leaves room under the body for its
  // glow.
  constexpr double kTop = 14, kGlow = 14, kPanelCentre = 350;
  const QRectF body = mouseBody().boundingRect();
  // The body is about 354 high. A bottom at the hint line, 396, gives (396 - 28) / 354, which is
  // above 1 and held to life size; a switch rule at 296 gives about 0.76.
  const double scale = std::min(1.0, (bottom - kGlow - kTop) / body.height());
  // The origin is shifted so the scaled body's centre lands on x 350 and its top on y 14.
  return {{kPanelCentre - body.center().x() * scale, kTop - body.top() * scale}, scale};
}

void drawMouse(QPainter& p, const MousePlacement& mp, const std::set<int>& labelled) {
  // save and restore keep the translate and scale from reaching drawLeaders, which maps points
  // through MousePlacement itself.
  p.save();
  p.translate(mp.origin);
  p.scale(mp.scale, mp.scale);
  const QPainterPath body = mouseBody();
  // Glow under the shell.
  glow(p, body, withAlpha(kAccent, 90), 8, 7);
  QLinearGradient shell(0, 0, 0, 360);
  shell.setColorAt(0, QColor(44, 53, 68));
  shell.setColorAt(0.5, QColor(30, 37, 48));
  shell.setColorAt(1, QColor(21, 26, 34));
  p.setBrush(shell);
  p.setPen(QPen(kLineHigh, 1.6));
  p.drawPath(body);
  // Main buttons: the groove down the middle and their rear edge.
  QPen groove(QColor(12, 15, 20), 2.4);
  groove.setCapStyle(Qt::RoundCap);
  p.setPen(groove);
  // The groove leaves y 42 to 130 open, where the wheel and the two CPI buttons sit.
  p.drawLine(QPointF(110, 7), QPointF(110, 42));
  p.drawLine(QPointF(110, 130), QPointF(110, 170));
  QPainterPath rear;
  rear.moveTo(27, 150);
  rear.cubicTo(52, 166, 82, 172, 110, 172);
  rear.cubicTo(138, 172, 168, 166, 193, 150);
  p.setBrush(Qt::NoBrush);
  p.drawPath(rear);
  // Sheen on the main buttons.
  QLinearGradient sheen(0, 0, 0, 170);
  sheen.setColorAt(0, withAlpha(Qt::white, 22));
  sheen.setColorAt(1, withAlpha(Qt::white, 0));
  // The sheen is cut to the part of the body above y 168, around the rear edge drawn from y 150 to
  // 172, so it lies on the main buttons only.
  QPainterPath top = body.intersected([] {
    QPainterPath r;
    r.addRect(QRectF(0, 0, 220, 168));
    return r;
  }());
  p.fillPath(top, sheen);
  // Light strip across the palm rest and the logo.
  QPainterPath strip;
  strip.moveTo(44, 312);
  strip.cubicTo(80, 332, 140, 332, 176, 312);
  glow(p, strip, kAccent, 6, 5);
  QPen stripPen(kAccentLight, 2.6);
  stripPen.setCapStyle(Qt::RoundCap);
  p.setPen(stripPen);
  p.drawPath(strip);
  // Light lines along both flanks.
  for (int side = 0; side < 2; ++side) {
    QPainterPath flank;
    // side 1 mirrors x about 110, so the right flank is drawn from the same numbers.
    auto x = [side](double v) { return side == 0 ? v : 220 - v; };
    flank.moveTo(x(38), 192);
    flank.cubicTo(QPointF(x(40), 218), QPointF(x(22), 244), QPointF(x(22), 282));
    glow(p, flank, withAlpha(kAccent, 170), 4, 3);
    QPen flankPen(withAlpha(kAccentLight, 200), 1.8);
    flankPen.setCapStyle(Qt::RoundCap);
    p.setPen(flankPen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(flank);
  }
  // Emblem: a hexagon with a notch.
  QPainterPath hex;
  for (int i = 0; i < 6; ++i) {
    // The vertices start at -90 degrees, straight up, and step by 60 degrees around radius 12
    // about (110, 262). The first vertex is at (110, 250).
    const double a = (60.0 * i - 90.0) * M_PI / 180.0;
    const QPointF v(110 + 12 * std::cos(a), 262 + 12 * std::sin(a));
    if (i == 0)
      hex.moveTo(v);
    else
      hex.lineTo(v);
  }
  hex.closeSubpath();
  p.setBrush(withAlpha(kAccent, 40));
  p.setPen(QPen(withAlpha(kAccent, 220), 2));
  p.drawPath(hex);
  p.setPen(Qt::NoPen);
  p.setBrush(kAccentLight);
  // A triangle from (110, 255) down to y 266, inside the hexagon.
  QPainterPath notch;
  notch.moveTo(110, 255);
  notch.lineTo(116, 266);
  notch.lineTo(104, 266);
  notch.closeSubpath();
  p.drawPath(notch);
  // The other ten buttons.
  for (const MouseButton& b : kButtons) {
    // Skips labels 1 and 5, whose shapes are empty.
    if (b.shape.isEmpty()) continue;
    // A button is lit when a page-1 label of this language points to it.
    const bool lit = labelled.count(b.label) > 0;
    QLinearGradient fill(b.shape.topLeft(), b.shape.bottomLeft());
    fill.setColorAt(0, lit ? QColor(58, 70, 88) : QColor(40, 48, 61));
    fill.setColorAt(1, lit ? QColor(36, 44, 57) : QColor(26, 32, 42));
    p.setBrush(fill);
    p.setPen(QPen(lit ? withAlpha(kAccent, 200) : kLineHigh, 1.4));
    // The corner radius comes from the short side: a 14 x 38 side button gets about 6.4, almost a
    // full round end.
    const double r = std::min(b.shape.width(), b.shape.height()) / 2.2;
    p.drawPath(rounded(b.shape, r));
    if (b.label == 9) {  // wheel ridges
      p.setPen(QPen(withAlpha(Qt::black, 150), 1.2));
      // Ridges every 5 from 7 below the wheel top while staying 5 above its bottom. For the wheel
      // at 44..88 they fall at y 51 to 81.
      for (double y = b.shape.top() + 7; y < b.shape.bottom() - 5; y += 5)
        p.drawLine(QPointF(b.shape.left() + 4, y), QPointF(b.shape.right() - 4, y));
    }
    if (b.label == 3 || b.label == 7) {  // plus and minus
      QPen sign(kTextDim, 1.5);
      sign.setCapStyle(Qt::RoundCap);
      p.setPen(sign);
      const QPointF c = b.shape.center();
      p.drawLine(c + QPointF(-3, 0), c + QPointF(3, 0));
      // Both signs get the bar; only label 3 gets the upright stroke that makes it a plus.
      if (b.label == 3) p.drawLine(c + QPointF(0, -3), c + QPointF(0, 3));
    }
  }
  p.restore();
}

// Leader lines from each shown label to its button, on the panel at `panelPos`.
void drawLeaders(QPainter& p, const SkinLayout& l, const MousePlacement& mp,
                 const std::set<int>& labelled) {
  // Key positions are read in window coordinates and made relative to P1, so they match the panel
  // picture.
  const QPointF panel = l.pos("P1");
  for (int k = 1; k <= 12; ++k) {
    // The button comes from keyLabelForEntry, not from k, and kButtons[label - 1] relies on
    // kButtons being in label order.
    const int label = quill::keyLabelForEntry(k);
    if (!labelled.count(label)) continue;
    const QPointF at = l.pos(QString("Key%1").arg(k)) - panel;
    const MouseButton& b = kButtons[label - 1];
    const QPointF anchor = mp.map(b.anchor);
    // The label is taken as 170 wide. If its middle, 85 in, lies left of the anchor, the line
    // leaves from its right edge; otherwise it leaves from its left edge. A label at x 40 with an
    // anchor at 300 starts at 210, with the elbow at 226.
    const bool left = at.x() + 85 < anchor.x();
    const QPointF start(left ? at.x() + 170 : at.x(), at.y() + 15);
    const QPointF elbow(start.x() + (left ? 16 : -16), start.y());
    QPainterPath path;
    path.moveTo(start);
    path.lineTo(elbow);
    path.lineTo(anchor);
    p.setBrush(Qt::NoBrush);
    QPen pen(withAlpha(kAccent, 150), 1.2);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(kAccent, 70));
    // A halo, a bright centre and a small dot at the label end, all drawn without a pen.
    p.drawEllipse(anchor, 5.5, 5.5);
    p.setBrush(kAccentLight);
    p.drawEllipse(anchor, 2.6, 2.6);
    p.setBrush(withAlpha(kAccent, 200));
    p.drawEllipse(start, 2, 2);
  }
}

QImage panel1(const SkinLayout& l) {
  const int lang = l.language;
  QImage img = canvas(700, 420);
  QPainter p;
  begin(p, img);
  panelCard(p, 700, 420);
  const QPointF panel = l.pos("P1");
  bool anySwitch = false;
  // Starts far below any position, so the first enabled switch sets it; its value matters only
  // when anySwitch is true.
  double switchTop = 1e9;
  for (int c = 1; c <= 8; ++c) {
    if (!l.enabled(QString("ComboKey%1").arg(c))) continue;
    anySwitch = true;
    switchTop = std::min(switchTop, l.pos(QString("ComboKey%1").arg(c)).y() - panel.y());
  }
  constexpr double kHintTop = 396;
  // The rule sits 34 above the highest switch and the heading 26 above it. A switch at 330 puts
  // the rule at 296 and the heading at 304.
  const double switchRule = switchTop - 26 - 8;
  // Without switches the mouse may grow down to the hint line.
  const MousePlacement mp = mousePlacement(anySwitch ? switchRule : kHintTop);
  // The halo is centred on mouse point (110, 170), and its radius of 230 shrinks with the mouse
  // scale.
  QRadialGradient halo(mp.map({110, 170}), 230 * mp.scale);
  halo.setColorAt(0, withAlpha(kAccent, 40));
  halo.setColorAt(1, withAlpha(kAccent, 0));
  p.fillRect(QRectF(0, 0, 700, 420), halo);
  std::set<int> labelled;
  // The set holds button labels, not entry numbers, so drawMouse and drawLeaders both test it by
  // label.
  for (int k = 1; k <= 12; ++k)
    if (l.enabled(QString("Key%1").arg(k))) labelled.insert(quill::keyLabelForEntry(k));
  drawMouse(p, mp, labelled);
  drawLeaders(p, l, mp, labelled);

  const QFont hintFont = font(Face::Body, lang, lang == 2 ? 12.5 : 12);
  if (anySwitch) {
    const double y = switchTop - 26;
    p.fillRect(QRectF(16, switchRule, 668, 1), withAlpha(kLine, 200));
    heading(p, t("quick_switches", lang), QPointF(22, y), lang, 280);
    drawText(p, t("map_hint", lang), QRectF(300, y, 380, 17), hintFont, kTextFaint,
             Qt::AlignRight | Qt::AlignVCenter);
  } else {
    // Without switches the hint is centred under the mouse, across x 150..550.
    drawText(p, t("map_hint", lang), QRectF(150, kHintTop, 400, 17), hintFont, kTextFaint,
             Qt::AlignHCenter | Qt::AlignVCenter);
  }
  p.end();
  return img;
}

// --- page 2: Advanced --------------------------------------------------------------------------

QImage panel2(const SkinLayout& l) {
  const int lang = l.language;
  QImage img = canvas(806, 381);
  QPainter p;
  begin(p, img);
  panelCard(p, 806, 381);
  // Positions come from the layout relative to P2, so the drawing lines up with the controls the
  // window places.
  auto rel = [&](const QString& n) { return l.rel(n, "P2"); };
  const QFont body = font(Face::Body, lang, lang == 2 ? 12.5 : 12);
  const QFont small = font(Face::Body, lang, lang == 2 ? 11.5 : 11);

  // CPI levels and report rate.
  sectionCard(p, QRectF(10, 10, 390, 361));
  heading(p, t("cpi_levels", lang), QPointF(24, 16), lang, 200);
  drawText(p, t("cpi_hint", lang), QRectF(190, 16, 196, 17), small, kTextFaint,
           Qt::AlignRight | Qt::AlignVCenter);
  for (int d = 1; d <= 8; ++d) {
    const QPointF row = rel(QString("DPI%1_Color").arg(d));
    // Even levels get a faint band 29 high, starting 3 above the row.
    if (d % 2 == 0) p.fillRect(QRectF(14, row.y() - 3, 382, 29), withAlpha(Qt::white, 6));
  }
  const QPointF aim = rel("AIMDPI");
  p.fillRect(QRectF(18, aim.y() - 12, 374, 1), withAlpha(kLine, 220));
  const QPointF rep1 = rel("Rep1");
  // The rules sit 12 above AIMDPI and 38 above Rep1, and the report rate heading sits 8 below the
  // second rule.
  p.fillRect(QRectF(18, rep1.y() - 38, 374, 1), withAlpha(kLine, 220));
  heading(p, t("report_rate", lang), QPointF(24, rep1.y() - 30), lang, 360);
  const char* rates[] = {"125 Hz", "250 Hz", "500 Hz", "1000 Hz"};
  for (int r = 1; r <= 4; ++r) {
    const QPointF at = rel(QString("Rep%1").arg(r));
    // Each rate label sits 21 right of and 2 above its Rep entry; Rep1 to Rep4 read 125 to 1000
    // Hz.
    drawText(p, rates[r - 1], QRectF(at.x() + 21, at.y() - 2, 66, 19), body, kText);
  }

  // Fire keys.
  sectionCard(p, QRectF(410, 10, 386, 138));
  heading(p, t("fire_keys", lang), QPointF(424, 16), lang, 360);
  const QPointF cnt = rel("FK1Cnt"), delay = rel("FK1Delay"), cont = rel("FK1Continue");
  // The column captions at y 38 follow the first row's Cnt, Delay and Continue entries; the rows
  // below share those columns.
  drawText(p, t("shots", lang), QRectF(cnt.x() - 10, 38, 76, 16), small, kTextDim,
           Qt::AlignHCenter | Qt::AlignVCenter);
  drawText(p, t("interval", lang), QRectF(delay.x() - 12, 38, 94, 16), small, kTextDim,
           Qt::AlignHCenter | Qt::AlignVCenter);
  drawText(p, t("continuous", lang), QRectF(cont.x() - 34, 38, 84, 16), small, kTextDim,
           Qt::AlignHCenter | Qt::AlignVCenter);
  for (int f = 1; f <= 3; ++f) {
    const QPointF row = rel(QString("FK%1Cnt").arg(f));
    // The row names fill from x 424 to 6 before the count column.
    drawText(p,
             t(f == 1   ? "fire_key1"
               : f == 2 ? "fire_key2"
                        : "fire_key3",
               lang),
             QRectF(424, row.y(), cnt.x() - 430, 22), body, kText);
  }

  // Windows pointer.
  sectionCard(p, QRectF(410, 156, 386, 215));
  heading(p, t("pointer", lang), QPointF(424, 162), lang, 360);
  // Each slider's caption sits 20 above the slider's position.
  const struct {
    const char* slider;
    const char* caption;
  } sliders[] = {{"Spd", "pointer_speed"}, {"DbSpd", "double_click"}, {"ScrSpd", "wheel_lines"}};
  for (const auto& s : sliders) {
    const QPointF at = rel(s.slider);
    drawText(p, t(s.caption, lang), QRectF(at.x(), at.y() - 20, 170, 17), body, kText);
  }
  const QPointF ctl = rel("IsControl"), scr = rel("IsScreen");
  // The check box captions start 22 right of the box and end at x 790, near the card's right edge
  // at 796.
  drawText(p, t("precision", lang), QRectF(ctl.x() + 22, ctl.y() - 2, 790 - ctl.x() - 22, 20),
           small, kTextDim);
  drawText(p, t("one_screen", lang), QRectF(scr.x() + 22, scr.y() - 2, 790 - scr.x() - 22, 20),
           small, kTextDim);
  p.end();
  return img;
}

// --- page 3: Breathing Light ---------------------------------------------------------------------

void effectPicture(QPainter& p, int effect, const QRectF& r) {
  p.save();
  p.setClipRect(r);
  const QPointF c = r.center();
  // fmod wraps the hue into 0..1, so hue(1.0) is red again, like hue(0).
  auto hue = [](double h, int alpha = 255) {
    QColor col = QColor::fromHsvF(std::fmod(h, 1.0), 0.78, 1.0);
    col.setAlpha(alpha);
    return col;
  };
  switch (effect) {
    case 1: {  // CPI breath: a pulse of the level colour
      // The rings are drawn from the outside in, from radius 32 at alpha 40 to radius 14 at alpha
      // 160, so the light grows towards the centre.
      for (int i = 4; i >= 1; --i) {
        p.setPen(QPen(withAlpha(kAccent, 40 + 40 * (4 - i)), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 8.0 + i * 6, 8.0 + i * 6);
      }
      QRadialGradient g(c, 12);
      g.setColorAt(0, kAccentLight);
      g.setColorAt(1, withAlpha(kAccent, 0));
      p.setPen(Qt::NoPen);
      p.setBrush(g);
      p.drawEllipse(c, 12, 12);
      break;
    }
    case 2: {  // colourful light: a band running through the colours
      QLinearGradient g(r.left() + 8, 0, r.right() - 8, 0);
      // Seven stops run from hue 0 to hue 1 across the band, and both ends are red because the hue
      // wraps.
      for (int i = 0; i <= 6; ++i) g.setColorAt(i / 6.0, hue(i / 6.0));
      QPainterPath band = rounded(QRectF(r.left() + 8, c.y() - 6, r.width() - 16, 12), 6);
      glow(p, band, withAlpha(Qt::white, 90), 5, 4);
      p.setPen(Qt::NoPen);
      p.setBrush(g);
      p.drawPath(band);
      break;
    }
    case 3: {  // rainbow: arcs
      p.setBrush(Qt::NoBrush);
      for (int i = 0; i < 6; ++i) {
        QPen pen(hue(i / 6.0), 3.2);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        // The radii run from 34 to 11.5 in steps of 4.5, with arc centres 14 below the middle.
        // Angles are in sixteenths of a degree, so each arc spans 10 to 170 degrees.
        const double rad = 34 - i * 4.5;
        p.drawArc(QRectF(c.x() - rad, c.y() + 14 - rad, rad * 2, rad * 2), 16 * 10, 16 * 160);
      }
      break;
    }
    case 4: {  // floe light: drifting waves in cool colours
      p.setBrush(Qt::NoBrush);
      for (int i = 0; i < 4; ++i) {
        QPainterPath wave;
        const double y = c.y() - 18 + i * 12;
        wave.moveTo(r.left() + 6, y);
        // A sine with a period of 18 pi, about 56.5 pixels, and an amplitude of 4, sampled every 2
        // pixels; i shifts each wave's phase.
        for (double x = r.left() + 6; x <= r.right() - 6; x += 2)
          wave.lineTo(x, y + std::sin((x - r.left()) / 9.0 + i) * 4);
        // Hues 0.5 to 0.65 keep the waves cyan to blue, and the lower waves are more opaque.
        QPen pen(hue(0.5 + i * 0.05, 150 + i * 25), 2.2);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.drawPath(wave);
      }
      break;
    }
    case 5: {  // waltz light: dots turning round
      p.setPen(Qt::NoPen);
      for (int i = 0; i < 14; ++i) {
        // A spiral of 14 dots: each turns 0.55 radians further and sits 2 further out, from radius
        // 6 to 32, and grows slightly.
        const double a = i * 0.55;
        const double rad = 6 + i * 2.0;
        p.setBrush(hue(i / 14.0, 120 + i * 9));
        p.drawEllipse(c + QPointF(std::cos(a) * rad, std::sin(a) * rad), 2.0 + i * 0.18,
                      2.0 + i * 0.18);
      }
      break;
    }
    case 6: {  // four seasons: four colours in turn
      const QColor seasons[] = {QColor(98, 212, 120), QColor(250, 196, 70), QColor(236, 104, 66),
                                QColor(120, 182, 255)};
      for (int i = 0; i < 4; ++i) {
        // Offsets (-13, -13), (13, -13), (-13, 13) and (13, 13) for i = 0 to 3, one glow in each
        // quarter.
        const QPointF d((i % 2 ? 1 : -1) * 13, (i / 2 ? 1 : -1) * 13);
        QRadialGradient g(c + d, 13);
        g.setColorAt(0, seasons[i]);
        g.setColorAt(1, withAlpha(seasons[i], 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(c + d, 13, 13);
      }
      break;
    }
    // Effect 7, like any other number, draws the lamp with a stroke across it.
    default: {  // off: an unlit lamp
      p.setBrush(QColor(26, 32, 42));
      p.setPen(QPen(kLineHigh, 2));
      p.drawEllipse(c + QPointF(0, -4), 15, 15);
      p.drawLine(c + QPointF(-7, 15), c + QPointF(7, 15));
      p.drawLine(c + QPointF(-5, 20), c + QPointF(5, 20));
      p.setPen(QPen(kTextFaint, 2));
      p.drawLine(c + QPointF(-8, -12), c + QPointF(8, 4));
      break;
    }
  }
  p.restore();
}

QImage panel3(const SkinLayout& l) {
  const int lang = l.language;
  QImage img = canvas(812, 387);
  QPainter p;
  begin(p, img);
  panelCard(p, 812, 387);
  auto rel = [&](const QString& n) { return l.rel(n, "P3"); };
  const QFont body = font(Face::Body, lang, lang == 2 ? 12.5 : 12);
  const QFont small = font(Face::Body, lang, lang == 2 ? 11.5 : 11);

  sectionCard(p, QRectF(10, 10, 792, 180));
  heading(p, t("effect", lang), QPointF(24, 16), lang, 400);
  for (int m = 1; m <= 7; ++m) {
    const QPointF radio = rel(QString("LEDMode%1").arg(m));
    // The tiles are 106 wide and centred on the radio position plus 7.5. A radio at x 100 gives a
    // tile from 54.5 to 160.5, with the picture 8 inside it and the caption 86 below its top.
    const QRectF tile(radio.x() + 7.5 - 53, 38, 106, 146);
    p.setPen(QPen(withAlpha(kLine, 200), 1));
    p.setBrush(QColor(14, 18, 24));
    p.drawPath(rounded(tile.adjusted(0.5, 0.5, -0.5, -0.5), 8));
    effectPicture(p, m, QRectF(tile.left() + 8, tile.top() + 8, 90, 72));
    const char* ids[] = {"effect1", "effect2", "effect3", "effect4",
                         "effect5", "effect6", "effect7"};
    drawText(p, t(ids[m - 1], lang), QRectF(tile.left() + 4, tile.top() + 86, 98, 20), body, kText,
             Qt::AlignHCenter | Qt::AlignVCenter);
  }

  sectionCard(p, QRectF(10, 200, 394, 177));
  heading(p, t("breath_speed", lang), QPointF(24, 206), lang, 370);
  // The breathing slider has no layout key, so the fixed point from skin_layout.hpp places both
  // captions.
  const QPointF fall = kFallSliderOnPanel;
  drawText(p, t("fast", lang), QRectF(14, fall.y(), fall.x() - 22, 18), small, kTextDim,
           Qt::AlignRight | Qt::AlignVCenter);
  // slow starts 268 right of the slider point, past its ten segments 26 apart.
  drawText(p, t("slow", lang), QRectF(fall.x() + 268, fall.y(), 60, 18), small, kTextDim,
           Qt::AlignLeft | Qt::AlignVCenter);
  // A breath: light rising and falling.
  QPainterPath breath;
  for (double x = 24; x <= 390; x += 2) {
    // 1 - cos over 4 pi gives two full breaths from x 24 to 390, lifting the line up to 18 above y
    // 350. At x 115.5 the angle is pi and y is 332.
    const double y = 350 - (1 - std::cos((x - 24) / 366 * 4 * M_PI)) * 9;
    if (x == 24)
      breath.moveTo(x, y);
    else
      breath.lineTo(x, y);
  }
  glow(p, breath, withAlpha(kAccent, 120), 4, 3);
  QPen breathPen(withAlpha(kAccent, 150), 1.6);
  breathPen.setCapStyle(Qt::RoundCap);
  p.setPen(breathPen);
  p.setBrush(Qt::NoBrush);
  p.drawPath(breath);

  sectionCard(p, QRectF(414, 200, 388, 177));
  heading(p, t("strip", lang), QPointF(428, 206), lang, 360);
  const QPointF step = rel("StepTime");
  drawText(p, t("strip_speed", lang), QRectF(step.x(), step.y() - 22, 240, 17), body, kText);
  const QPointF all = rel("LED3Control"), half = rel("LED6Control");
  drawText(p, t("brightness", lang), QRectF(all.x(), all.y() - 26, 240, 17), body, kText);
  // all_light fills the gap up to 7 before the half-light entry; half_light runs on to x 790.
  drawText(p, t("all_light", lang), QRectF(all.x() + 21, all.y() - 2, half.x() - all.x() - 28, 19),
           body, kTextDim);
  drawText(p, t("half_light", lang), QRectF(half.x() + 21, half.y() - 2, 790 - half.x() - 21, 19),
           body, kTextDim);
  p.end();
  return img;
}

// --- page 4: Macro ------------------------------------------------------------------------------

QImage panel4(const SkinLayout& l) {
  const int lang = l.language;
  QImage img = canvas(812, 387);
  QPainter p;
  begin(p, img);
  panelCard(p, 812, 387);
  auto rel = [&](const QString& n) { return l.rel(n, "P4"); };
  const struct {
    const char* list;
    const char* title;
  } lists[] = {{"PCMacroName", "library"}, {"MseMacroName", "in_mouse"}, {"MacroContent", "steps"}};
  for (const auto& li : lists) {
    const QPointF at = rel(li.list);
    // Width and height come from the list's _W and _H keys, so the frame, 2.5 outside the list,
    // follows each language's size.
    const double w = l.number(QString(li.list) + "_W"), h = l.number(QString(li.list) + "_H");
    heading(p, t(li.title, lang), QPointF(at.x(), 16), lang, w);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kLine, 1));
    p.drawPath(rounded(QRectF(at.x() - 2.5, at.y() - 2.5, w + 5, h + 5), 5));
  }
  const QPointF insert = rel("Insert");
  // The recording card runs from 2 left of Insert to 8 short of the 812-wide picture's right edge.
  sectionCard(p, QRectF(insert.x() - 2, 10, 812 - 8 - insert.x() + 2, 367));
  heading(p, t("recording", lang), QPointF(insert.x() + 12, 16), lang, 200);
  // The hint wraps within 200 x 54 at the foot of the card, by character for Chinese.
  drawWrapped(p, t("macro_hint", lang), QRectF(insert.x() + 12, 316, 200, 54),
              font(Face::Body, lang, lang == 2 ? 12 : 11.5), kTextFaint, Qt::AlignLeft, lang);
  p.end();
  return img;
}

// --- page 6: fire macros ------------------------------------------------------------------------

QImage panel5(const SkinLayout& l) {
  const int lang = l.language;
  QImage img = canvas(720, 650);
  QPainter p;
  begin(p, img);
  panelCard(p, 720, 650);
  // Positions are taken relative to panel P6.
  auto rel = [&](const QString& n) { return l.rel(n, "P6"); };
  const QFont body = font(Face::Body, lang, lang == 2 ? 12.5 : 12);
  const QFont small = font(Face::Body, lang, lang == 2 ? 11.5 : 11);
  drawText(p, t("fire_macro", lang), QRectF(22, 14, 400, 28),
           font(Face::Bold, lang, lang == 2 ? 21 : 20, lang == 2 ? 1 : 0.5), kText);
  drawText(p, t("fire_hint", lang), QRectF(22, 42, 600, 18), body, kTextDim);
  p.setPen(Qt::NoPen);
  p.setBrush(kAccent);
  // An accent marker at the left edge beside the title, from y 18 to 38.
  p.drawRoundedRect(QRectF(0.5, 18, 3, 20), 1.5, 1.5);

  const QPointF fire1 = rel("Fire1");
  heading(p, t("presets", lang), QPointF(fire1.x(), fire1.y() - 22), lang, 130);

  const QPointF mode1 = rel("GunMode1");
  // The stage card starts 14 left of GunMode1 and 14 above Fire1, runs to x 704 and is 290 high.
  const QRectF stages(mode1.x() - 14, fire1.y() - 14, 704 - (mode1.x() - 14), 290);
  sectionCard(p, stages);
  const QPointF cnt1 = rel("FireCnt1");
  const struct {
    const char* key;
    const char* title;
  } cols[] = {{"FireCnt1", "count"},   {"FireX1", "x_axis"},          {"FireX1_Offset", "x_offset"},
              {"FireY1", "y_axis"},    {"FireY1_Offset", "y_offset"}, {"FireTime1", "delay_ms"},
              {"FireColor1", "colour"}};
  for (const auto& c : cols) {
    const QPointF at = rel(c.key);
    // FireColor1 is taken as 23 wide and the other fields as 56. Each 72-wide caption is centred
    // over its field, 24 above the first count row.
    const double w = QString(c.key) == "FireColor1" ? 23 : 56;
    drawText(p, t(c.title, lang), QRectF(at.x() + w / 2 - 36, cnt1.y() - 24, 72, 16), small,
             kTextDim, Qt::AlignHCenter | Qt::AlignVCenter);
  }
  for (int s = 1; s <= 3; ++s) {
    const QPointF row = rel(QString("FireCnt%1").arg(s));
    // The stage names fill from GunMode1's x to 6 before the count column.
    drawText(p,
             t(s == 1   ? "stage1"
               : s == 2 ? "stage2"
                        : "stage3",
               lang),
             QRectF(mode1.x(), row.y(), cnt1.x() - mode1.x() - 6, 24), body, kText);
  }
  const QPointF keep = rel("IsHasLK");
  // A rule 12 above the keep-left check box, inset 10 from both sides of the stage card.
  p.fillRect(QRectF(stages.left() + 10, keep.y() - 12, stages.width() - 20, 1),
             withAlpha(kLine, 220));
  drawText(p, t("keep_left", lang), QRectF(keep.x() + 22, keep.y() - 2, 480, 20), body, kText);

  // Recoil pattern: a spray climbing up and to the side, and the same spray held on target.
  const QRectF plot(stages.left(), stages.bottom() + 12, stages.width(),
                    580 - stages.bottom() - 12);
  // The plot fills the space from 12 below the stage card down to y 580.
  sectionCard(p, plot);
  heading(p, t("pattern", lang), QPointF(plot.left() + 14, plot.top() + 6), lang, 300);
  const double aimY = plot.bottom() - 52;
  // Two targets at 30 and 70 per cent of the width, 52 above the plot bottom: the left shows the
  // climb, the right the held spray.
  const QPointF aimA(plot.left() + plot.width() * 0.3, aimY);
  const QPointF aimB(plot.left() + plot.width() * 0.7, aimY);
  p.setBrush(Qt::NoBrush);
  for (const QPointF& c : {aimA, aimB}) {
    p.setPen(QPen(withAlpha(kLine, 220), 1));
    for (int ring = 1; ring <= 3; ++ring) p.drawEllipse(c, ring * 14.0, ring * 14.0);
    p.drawLine(c + QPointF(-48, 0), c + QPointF(48, 0));
    p.drawLine(c + QPointF(0, -48), c + QPointF(0, 48));
  }
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 24; ++i) {
    // Each dot climbs 4 and sways by a sine whose reach grows from 3 by 0.45 per dot, so dot 23
    // sits 92 above the aim point.
    const QPointF drift(std::sin(i * 0.7) * (3 + i * 0.45), -i * 4.0);
    p.setBrush(withAlpha(kTextDim, 220 - i * 6));
    p.drawEllipse(aimA + drift, 2.4, 2.4);
    // The held dots stay within 6 pixels sideways and 5 up or down of the aim point.
    const QPointF held(std::sin(i * 1.9) * (2 + (i % 5)), std::cos(i * 1.3) * (2 + (i % 4)));
    p.setBrush(withAlpha(kAccentLight, 230 - i * 5));
    p.drawEllipse(aimB + held, 2.4, 2.4);
  }
  QPen arrow(withAlpha(kAccent, 200), 2);
  arrow.setCapStyle(Qt::RoundCap);
  p.setPen(arrow);
  const QPointF a(plot.center().x(), aimY - 40), b(plot.center().x(), aimY - 4);
  // A horizontal arrow at aimY - 22 from 22 left to 22 right of the centre, pointing from the
  // climbing spray to the held one.
  p.drawLine(QPointF(a.x() - 22, aimY - 22), QPointF(b.x() + 22, aimY - 22));
  p.drawLine(QPointF(b.x() + 22, aimY - 22), QPointF(b.x() + 15, aimY - 28));
  p.drawLine(QPointF(b.x() + 22, aimY - 22), QPointF(b.x() + 15, aimY - 16));
  p.end();
  return img;
}

// The window takes its shape from the background: clear outside the rounded outline, solid
// everywhere inside it, so no click falls through the window and no stray pixel shows.
void checkWindowShape(const QImage& img, const QString& name) {
  const QImage a = img.convertToFormat(QImage::Format_ARGB32);
  // The corner pixels lie outside the radius-16 outline and must be fully clear.
  const QPoint outside[] = {{0, 0}, {kPageW - 1, 0}, {0, kPageH - 1}, {kPageW - 1, kPageH - 1}};
  // The edge middles, a point 16 in from the top left corner and the centre must be fully opaque.
  const QPoint inside[] = {{kPageW / 2, 0},          {0, kPageH / 2}, {kPageW - 1, kPageH / 2},
                           {kPageW / 2, kPageH - 1}, {16, 16},        {kPageW / 2, kPageH / 2}};
  bool ok = true;
  for (QPoint pt : outside) ok = ok && qAlpha(a.pixel(pt)) == 0;
  for (QPoint pt : inside) ok = ok && qAlpha(a.pixel(pt)) == 255;
  // Every pixel at least 20 from the edges must be opaque; ok in the loop conditions stops the
  // scan at the first miss.
  for (int y = 20; y < kPageH - 20 && ok; ++y)
    for (int x = 20; x < kPageW - 20 && ok; ++x) ok = qAlpha(a.pixel(x, y)) == 255;
  if (!ok) {
    std::fprintf(stderr, "skingen: %s does not give the window a solid rounded shape\n",
                 qPrintable(name));
    // Exiting here comes before savePng in drawPages, so a background of the wrong shape is not
    // written.
    std::exit(1);
  }
}

}  // namespace

void drawPages(const QString& skinDir, const QString& layoutDir) {
  // Each language from 1 to 3 loads its own layout. A bad layout file or a bad background ends the
  // process, and pictures saved before that point remain on disk.
  for (int lang = 1; lang <= 3; ++lang) {
    const SkinLayout l = SkinLayout::load(layoutDir, lang);
    // The files are named L1_BackGround and L1_Back1 to L1_Back5, and likewise for L2 and L3.
    const QString prefix = QString("L%1_").arg(lang);
    const QImage back = background(l);
    checkWindowShape(back, prefix + "BackGround");
    savePng(back, file(skinDir, prefix + "BackGround"));
    savePng(panel1(l), file(skinDir, prefix + "Back1"));
    savePng(panel2(l), file(skinDir, prefix + "Back2"));
    savePng(panel3(l), file(skinDir, prefix + "Back3"));
    savePng(panel4(l), file(skinDir, prefix + "Back4"));
    savePng(panel5(l), file(skinDir, prefix + "Back5"));
  }
}

}  // namespace skin
