// Buttons and small pictures of the skin.

#include <QFile>
#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "gif_writer.hpp"
#include "skin_draw.hpp"
#include "skin_style.hpp"

namespace skin {

namespace {

// The three looks a button picture is drawn in; drawWidgets saves them as the _01, _02 and _03
// files.
enum class State { Normal, Hover, Pressed };

QString file(const QString& dir, const QString& name) {
  return dir + "/" + name + ".png";
}

// The page, command and language buttons, and the macro page buttons: a raised pill that lights
// its rim under the pointer and fills with the accent when pressed or current.
QImage pillButton(int w, int h, State s, double radius) {
  QImage img = canvas(w, h);
  QPainter p;
  begin(p, img);
  // Insetting by half a pixel puts the 1 px border on pixel centres, so it is sharp instead of
  // smeared over two rows.
  const QRectF r(0.5, 0.5, w - 1, h - 1);
  QLinearGradient g(0, 0, 0, h);
  QColor border;
  switch (s) {
    case State::Normal:
      g.setColorAt(0, kRaised);
      g.setColorAt(1, mix(kRaised, kBase, 0.45));
      border = kLine;
      break;
    case State::Hover:
      g.setColorAt(0, kRaisedHigh);
      g.setColorAt(1, mix(kRaisedHigh, kBase, 0.35));
      border = withAlpha(kAccent, 210);
      break;
    case State::Pressed:
      g.setColorAt(0, kAccentMid);
      g.setColorAt(1, kAccentDeep);
      border = kAccent;
      break;
  }
  p.setPen(QPen(border, 1));
  p.setBrush(g);
  p.drawPath(rounded(r, radius));
  // A thin light edge along the top reads as a raised surface.
  p.setPen(QPen(withAlpha(Qt::white, s == State::Pressed ? 60 : 22), 1));
  // Runs only between the corner radii so the highlight stays on the straight top edge: for w 100
  // and radius 7 it spans x 7 to 93.
  p.drawLine(QPointF(radius, 1.5), QPointF(w - radius, 1.5));
  if (s == State::Pressed) {
    p.setPen(Qt::NoPen);
    p.setBrush(kAccentLight);
    // The pressed state adds a light bar over the middle 40% of the width near the bottom: for w
    // 100 from x 30 to 70.
    p.drawRoundedRect(QRectF(w * 0.3, h - 3.5, w * 0.4, 2), 1, 1);
  }
  p.end();
  return img;
}

// Confirm buttons: outlined in the accent, so that the commands that rewrite the mouse stand
// apart from page navigation.
QImage outlineButton(int w, int h, State s) {
  QImage img = canvas(w, h);
  QPainter p;
  begin(p, img);
  const QRectF r(0.5, 0.5, w - 1, h - 1);
  QColor fill = s == State::Normal  ? withAlpha(kCard, 235)
                : s == State::Hover ? mix(kCard, kAccent, 0.28)
                                    : kAccentDeep;
  p.setBrush(fill);
  p.setPen(QPen(s == State::Normal ? withAlpha(kAccent, 150) : kAccentLight, 1));
  // A radius of half the height rounds the ends fully: for h 30 the radius is 15 and the button is
  // a capsule.
  p.drawPath(rounded(r, h / 2.0));
  p.end();
  return img;
}

// Button labels of page 1 and the update page buttons: a dark pill with an accent notch.
QImage keyLabel(int w, int h, State s) {
  QImage img = canvas(w, h);
  QPainter p;
  begin(p, img);
  const QRectF r(0.5, 0.5, w - 1, h - 1);
  QLinearGradient g(0, 0, 0, h);
  g.setColorAt(0, s == State::Hover ? kRaisedHigh : kRaised);
  g.setColorAt(1, s == State::Hover ? kRaised : mix(kRaised, kBase, 0.5));
  p.setBrush(g);
  p.setPen(QPen(s == State::Hover ? kAccent : kLine, 1));
  p.drawPath(rounded(r, 6));
  p.setPen(Qt::NoPen);
  p.setBrush(s == State::Hover ? kAccentLight : withAlpha(kAccent, 170));
  // The notch is 14 px tall and centred vertically: for h 30 it runs from y 8 to 22, 5 px in from
  // the left.
  p.drawRoundedRect(QRectF(5, (h - 14) / 2.0, 3, 14), 1.5, 1.5);
  p.end();
  return img;
}

QImage windowButton(int w, int h, State s, bool exit) {
  QImage img = canvas(w, h);
  QPainter p;
  begin(p, img);
  const QPointF c(w / 2.0, h / 2.0);
  // At rest only the glyph shows; hover and pressed add a 13.5 px circle behind it, which fits the
  // 34 px width with 3.5 px to spare on each side.
  if (s != State::Normal) {
    p.setPen(s == State::Hover ? QPen(withAlpha(kAccent, 200), 1) : QPen(kAccentLight, 1));
    p.setBrush(s == State::Hover ? withAlpha(kAccent, 60) : kAccentDeep);
    p.drawEllipse(c, 13.5, 13.5);
  }
  QPen pen(s == State::Normal ? kTextDim : kText, 2);
  pen.setCapStyle(Qt::RoundCap);
  p.setPen(pen);
  if (exit) {
    p.drawLine(c + QPointF(-5, -5), c + QPointF(5, 5));
    p.drawLine(c + QPointF(-5, 5), c + QPointF(5, -5));
  } else {
    // The minimise bar sits half a pixel below centre so the 2 px pen covers whole rows: for h 33
    // the centre is 16.5 and the line at 17 fills rows 16 and 17.
    p.drawLine(c + QPointF(-5.5, 0.5), c + QPointF(5.5, 0.5));
  }
  p.end();
  return img;
}

// A fixed 220 by 78 picture: a capsule highlight outside the Normal state, a globe, a two-part
// word mark, a small caption and a link arrow.
QImage webButton(State s) {
  QImage img = canvas(220, 78);
  QPainter p;
  begin(p, img);
  if (s != State::Normal) {
    p.setPen(QPen(s == State::Hover ? withAlpha(kAccent, 160) : kAccentLight, 1));
    p.setBrush(s == State::Hover ? withAlpha(kAccent, 36) : withAlpha(kAccentDeep, 200));
    p.drawPath(rounded(QRectF(14.5, 14.5, 194, 48), 24));
  }
  // Globe.
  const QPointF c(42, 38.5);
  const QColor ink = s == State::Normal ? kAccent : kAccentLight;
  p.setBrush(s == State::Normal ? withAlpha(kAccent, 26) : withAlpha(kAccent, 70));
  p.setPen(QPen(ink, 1.6));
  p.drawEllipse(c, 13, 13);
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, 5.5, 13);
  p.drawLine(c + QPointF(-13, 0), c + QPointF(13, 0));
  p.drawLine(c + QPointF(-11, -6.5), c + QPointF(11, -6.5));
  p.drawLine(c + QPointF(-11, 6.5), c + QPointF(11, 6.5));
  // Word mark and link arrow.
  drawText(p, "QUILL", QRectF(64, 20, 120, 22), font(Face::Mark, 3, 17, 0.5),
           s == State::Normal ? kText : Qt::white);
  // The second part of the mark starts 3 px after the measured width of the first, in the same
  // font, so the two read as one word in two colours.
  drawText(p, "4410", QRectF(64 + textWidth("QUILL", font(Face::Mark, 3, 17, 0.5)) + 3, 20, 60, 22),
           font(Face::Mark, 3, 17, 0.5), ink);
  drawText(p, "www", QRectF(64, 41, 80, 16), font(Face::Body, 3, 11.5, 2.0),
           s == State::Normal ? kTextDim : kText);
  QPen arrow(ink, 1.6);
  arrow.setCapStyle(Qt::RoundCap);
  p.setPen(arrow);
  const QPointF a(104, 49);
  p.drawLine(a, a + QPointF(7, -7));
  p.drawLine(a + QPointF(2, -7), a + QPointF(7, -7));
  p.drawLine(a + QPointF(7, -7), a + QPointF(7, -2));
  p.end();
  return img;
}

QImage segment(int w, int h, bool lit) {
  QImage img = canvas(w, h);
  QPainter p;
  begin(p, img);
  // The bar is inset 2 px at the sides and 5 px top and bottom to leave room for the glow: for 26
  // by 18 the bar is 22 by 8. The widest glow stroke reaches 2.5 px out but is fully transparent;
  // the next reaches 1.875 px, inside the 2 px margin.
  const QRectF r(2, 5, w - 4, h - 10);
  if (lit) {
    glow(p, rounded(r, 3), withAlpha(kAccent, 200), 4, 2.5);
    QLinearGradient g(0, r.top(), 0, r.bottom());
    g.setColorAt(0, kAccentLight);
    g.setColorAt(1, kAccent);
    p.setBrush(g);
    p.setPen(Qt::NoPen);
  } else {
    p.setBrush(QColor(38, 47, 61));
    p.setPen(QPen(QColor(48, 58, 74), 1));
  }
  // The lit bar has no pen and is filled on the full rectangle; the unlit one has a 1 px border
  // and takes the half-pixel inset.
  p.drawPath(rounded(lit ? r : r.adjusted(0.5, 0.5, -0.5, -0.5), 3));
  p.end();
  return img;
}

QImage checkBox(bool on) {
  QImage img = canvas(16, 16);
  QPainter p;
  begin(p, img);
  const QRectF r(1.5, 1.5, 13, 13);
  if (on) {
    p.setBrush(kAccent);
    p.setPen(QPen(kAccentLight, 1));
    p.drawPath(rounded(r, 3));
    QPen tick(Qt::white, 2);
    tick.setCapStyle(Qt::RoundCap);
    tick.setJoinStyle(Qt::RoundJoin);
    p.setPen(tick);
    p.setBrush(Qt::NoBrush);
    QPainterPath t;
    t.moveTo(4.6, 8.2);
    t.lineTo(7.0, 10.6);
    t.lineTo(11.4, 5.6);
    p.drawPath(t);
  } else {
    p.setBrush(QColor(16, 20, 27));
    p.setPen(QPen(kLineHigh, 1.2));
    p.drawPath(rounded(r, 3));
  }
  p.end();
  return img;
}

QImage radio(bool on) {
  QImage img = canvas(15, 15);
  QPainter p;
  begin(p, img);
  const QPointF c(7.5, 7.5);
  p.setBrush(QColor(16, 20, 27));
  p.setPen(QPen(on ? kAccent : kLineHigh, 1.3));
  // The ring is 6.2 px in radius with a 1.3 px pen, so its outer edge lies 6.85 px from the
  // centre, inside the 7.5 px half-width.
  p.drawEllipse(c, 6.2, 6.2);
  if (on) {
    p.setPen(Qt::NoPen);
    p.setBrush(kAccentLight);
    p.drawEllipse(c, 3.2, 3.2);
  }
  p.end();
  return img;
}

// The frame around a colour swatch. Its middle stays clear, so the colour shows whether the
// colour control lies above or below it.
QImage swatchFrame() {
  QImage img = canvas(23, 23);
  QPainter p;
  begin(p, img);
  QPainterPath ring = rounded(QRectF(0.5, 0.5, 22, 22), 5);
  ring.addPath(rounded(QRectF(3.5, 3.5, 16, 16), 2.5));
  // With odd-even filling the inner rectangle becomes a hole, so only the band between the two
  // outlines is painted and the middle stays transparent.
  ring.setFillRule(Qt::OddEvenFill);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(26, 32, 42));
  p.drawPath(ring);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kLineHigh, 1));
  p.drawPath(rounded(QRectF(0.5, 0.5, 22, 22), 5));
  p.setPen(QPen(QColor(8, 10, 14), 1));
  p.drawPath(rounded(QRectF(3.5, 3.5, 16, 16), 2.5));
  p.end();
  return img;
}

enum class InsertKind { Delay, Key, XY };

// Backgrounds of the macro insert box: a card with a faint picture of what is inserted.
QImage insertBase(InsertKind kind) {
  QImage img = canvas(207, 162);
  QPainter p;
  begin(p, img);
  QLinearGradient g(0, 0, 0, 162);
  g.setColorAt(0, QColor(23, 29, 38));
  g.setColorAt(1, QColor(17, 21, 28));
  p.setBrush(g);
  p.setPen(QPen(kLineHigh, 1));
  p.drawPath(rounded(QRectF(0.5, 0.5, 206, 161), 9));
  p.setPen(Qt::NoPen);
  p.setBrush(kAccent);
  p.drawRoundedRect(QRectF(12, 0.5, 40, 2.5), 1.2, 1.2);
  // Watermark in the lower right corner.
  QPen ink(withAlpha(kAccent, 40), 3);
  ink.setCapStyle(Qt::RoundCap);
  p.setPen(ink);
  p.setBrush(Qt::NoBrush);
  const QPointF c(170, 128);
  switch (kind) {
    case InsertKind::Delay:
      // A clock face: one hand 13 px straight up and a shorter one toward the lower right.
      p.drawEllipse(c, 22, 22);
      p.drawLine(c, c + QPointF(0, -13));
      p.drawLine(c, c + QPointF(9, 6));
      break;
    case InsertKind::Key:
      p.drawPath(rounded(QRectF(c.x() - 22, c.y() - 18, 44, 36), 7));
      p.drawPath(rounded(QRectF(c.x() - 15, c.y() - 12, 30, 20), 4));
      break;
    case InsertKind::XY:
      p.drawLine(c + QPointF(-24, 0), c + QPointF(24, 0));
      p.drawLine(c + QPointF(0, -24), c + QPointF(0, 24));
      for (QPointF d : {QPointF(24, 0), QPointF(-24, 0), QPointF(0, 24), QPointF(0, -24)}) {
        // n is perpendicular to the arm and back lies at three quarters of it, so each pair of
        // lines forms an arrowhead at the tip: for d (24, 0), n is (0, 6) and the lines run from
        // (24, 0) to (18, 6) and (18, -6), relative to c.
        const QPointF n(d.y() == 0 ? 0 : 6, d.x() == 0 ? 0 : 6);
        const QPointF back = d * (18.0 / 24.0);
        p.drawLine(c + d, c + back + n);
        p.drawLine(c + d, c + back - n);
      }
      break;
  }
  p.end();
  return img;
}

// Background of the small dialogs: the whole dialog is this picture.
QImage dialogBase() {
  QImage img = canvas(530, 200);
  QPainter p;
  begin(p, img);
  QLinearGradient g(0, 0, 0, 200);
  g.setColorAt(0, QColor(24, 30, 40));
  g.setColorAt(1, QColor(14, 17, 23));
  p.setBrush(g);
  p.setPen(QPen(kLineHigh, 1));
  p.drawPath(rounded(QRectF(0.5, 0.5, 529, 199), 12));
  p.setPen(QPen(withAlpha(kLine, 220), 1));
  // A divider across the dialog at y 46.5, half a pixel off so the 1 px line is sharp, with 16 px
  // margins at both ends.
  p.drawLine(QPointF(16, 46.5), QPointF(514, 46.5));
  p.setPen(Qt::NoPen);
  p.setBrush(kAccent);
  p.drawRoundedRect(QRectF(24, 0.5, 64, 3), 1.5, 1.5);
  p.end();
  return img;
}

// The update panel: a chip with an arrow, and a well for the file path.
QImage updatePanel() {
  QImage img = canvas(540, 102);
  QPainter p;
  begin(p, img);
  sectionCard(p, QRectF(0, 0, 540, 102));
  const QRectF chip(22, 23, 56, 56);
  p.setBrush(withAlpha(kAccent, 30));
  p.setPen(QPen(kAccent, 1.5));
  p.drawPath(rounded(chip.adjusted(8, 8, -8, -8), 5));
  // Four pins per side at offsets 16, 24, 32 and 40 px, each running from 2 to 8 px inside the
  // chip's edge, so they end where the 40 by 40 body begins.
  for (int i = 0; i < 4; ++i) {
    const double o = 16 + i * 8;
    p.drawLine(QPointF(chip.left() + o, chip.top() + 2), QPointF(chip.left() + o, chip.top() + 8));
    p.drawLine(QPointF(chip.left() + o, chip.bottom() - 8),
               QPointF(chip.left() + o, chip.bottom() - 2));
    p.drawLine(QPointF(chip.left() + 2, chip.top() + o), QPointF(chip.left() + 8, chip.top() + o));
    p.drawLine(QPointF(chip.right() - 8, chip.top() + o),
               QPointF(chip.right() - 2, chip.top() + o));
  }
  QPen arrow(kAccentLight, 2);
  arrow.setCapStyle(Qt::RoundCap);
  p.setPen(arrow);
  const QPointF c = chip.center();
  p.drawLine(c + QPointF(0, 7), c + QPointF(0, -7));
  p.drawLine(c + QPointF(0, -7), c + QPointF(-5, -2));
  p.drawLine(c + QPointF(0, -7), c + QPointF(5, -2));
  // Well for the path label.
  p.setPen(QPen(kLine, 1));
  p.setBrush(QColor(13, 16, 22));
  p.drawPath(rounded(QRectF(84.5, 44.5, 436, 28), 6));
  p.end();
  return img;
}

// The mouse of the icon and of the busy animation, pointing up, in a box of 100 x 160.
QPainterPath mouseShape() {
  // The outline is mirror-symmetric about x 50: each point on the right has a counterpart on the
  // left at 100 - x.
  QPainterPath m;
  m.moveTo(50, 0);
  m.cubicTo(78, 0, 94, 14, 96, 44);
  m.cubicTo(98, 70, 92, 86, 92, 100);
  m.cubicTo(92, 118, 100, 132, 96, 146);
  m.cubicTo(92, 158, 70, 162, 50, 162);
  m.cubicTo(30, 162, 8, 158, 4, 146);
  m.cubicTo(0, 132, 8, 118, 8, 100);
  m.cubicTo(8, 86, 2, 70, 4, 44);
  m.cubicTo(6, 14, 22, 0, 50, 0);
  m.closeSubpath();
  return m;
}

QImage appIcon() {
  QImage img = canvas(256, 256);
  QPainter p;
  begin(p, img);
  const QRectF r(8.5, 8.5, 239, 239);
  QLinearGradient g(0, 0, 256, 256);
  g.setColorAt(0, QColor(28, 36, 48));
  g.setColorAt(1, QColor(9, 11, 15));
  p.setBrush(g);
  p.setPen(QPen(withAlpha(kAccent, 150), 2));
  p.drawPath(rounded(r, 54));
  // A radial halo, filled over the same rounded tile without a pen, brightens the middle behind
  // the mouse and fades to nothing at 110 px.
  QRadialGradient halo(QPointF(128, 140), 110);
  halo.setColorAt(0, withAlpha(kAccent, 70));
  halo.setColorAt(1, withAlpha(kAccent, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(halo);
  p.drawPath(rounded(r, 54));
  p.save();
  // Moving to (78, 44) centres the 100 px wide shape at x 128, the middle of the icon.
  p.translate(78, 44);
  p.scale(1.0, 1.02);
  const QPainterPath body = mouseShape();
  // The glow is drawn before the body is filled, so the fill hides the inner half of each stroke
  // and the glow shows only outside the outline.
  glow(p, body, withAlpha(kAccent, 220), 6, 5);
  QLinearGradient bg(0, 0, 0, 162);
  bg.setColorAt(0, QColor(46, 58, 76));
  bg.setColorAt(1, QColor(20, 25, 33));
  p.setBrush(bg);
  p.setPen(QPen(kAccentLight, 3));
  p.drawPath(body);
  QPen split(kAccent, 3);
  split.setCapStyle(Qt::RoundCap);
  p.setPen(split);
  // The seam between the buttons is split around the wheel, which spans x 44 to 56 and y 28 to 54;
  // the rear curve marks where the buttons end.
  p.drawLine(QPointF(50, 4), QPointF(50, 26));
  p.drawLine(QPointF(50, 56), QPointF(50, 66));
  QPainterPath rear;
  rear.moveTo(8, 64);
  rear.cubicTo(24, 74, 40, 76, 50, 76);
  rear.cubicTo(60, 76, 76, 74, 92, 64);
  p.setBrush(Qt::NoBrush);
  p.drawPath(rear);
  p.setBrush(kAccentLight);
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(QRectF(44, 28, 12, 26), 6, 6);
  p.restore();
  p.end();
  return img;
}

}  // namespace

void drawWidgets(const QString& dir) {
  // Each stateful button is written three times, with suffixes _01, _02 and _03 for Normal, Hover
  // and Pressed.
  const State states[] = {State::Normal, State::Hover, State::Pressed};
  const char* const suffix[] = {"_01", "_02", "_03"};
  for (int i = 0; i < 3; ++i) {
    savePng(pillButton(100, 30, states[i], 7), file(dir, QString("SetS") + suffix[i]));
    savePng(outlineButton(100, 30, states[i]), file(dir, QString("BtnS") + suffix[i]));
    savePng(pillButton(110, 27, states[i], 6), file(dir, QString("MacroS") + suffix[i]));
    savePng(pillButton(44, 27, states[i], 6), file(dir, QString("MacroBtnS") + suffix[i]));
    savePng(windowButton(34, 35, states[i], true), file(dir, QString("ExitS") + suffix[i]));
    savePng(webButton(states[i]), file(dir, QString("WebS") + suffix[i]));
  }
  // The minimise button and the key label get only Normal and Hover, so only their _01 and _02
  // files are written.
  for (int i = 0; i < 2; ++i) {
    savePng(windowButton(34, 33, states[i], false), file(dir, QString("MiniS") + suffix[i]));
    savePng(keyLabel(170, 30, states[i]), file(dir, QString("KeyS") + suffix[i]));
  }
  savePng(segment(26, 18, false), file(dir, "Bar1_D"));
  savePng(segment(26, 18, true), file(dir, "Bar1_E"));
  savePng(segment(20, 18, false), file(dir, "Bar2_D"));
  savePng(segment(20, 18, true), file(dir, "Bar2_E"));
  savePng(checkBox(false), file(dir, "CbS_D"));
  savePng(checkBox(true), file(dir, "CbS_E"));
  savePng(radio(false), file(dir, "RdS_D"));
  savePng(radio(true), file(dir, "RdS_E"));
  savePng(swatchFrame(), file(dir, "Col_F"));
  savePng(insertBase(InsertKind::Delay), file(dir, "InsertDelayBase"));
  savePng(insertBase(InsertKind::Key), file(dir, "InsertKeyBase"));
  savePng(insertBase(InsertKind::XY), file(dir, "InsertXYBase"));
  savePng(dialogBase(), file(dir, "Msg"));
  savePng(updatePanel(), file(dir, "Update"));
  savePng(appIcon(), file(dir, "AppIcon"));
}

// --- busy animation ----------------------------------------------------------------------------

void drawBusyAnimation(const QString& dir) {
  // 24 frames and 12 spokes: the head advances half a spoke per frame, so one full turn takes all
  // 24 frames.
  constexpr int kW = 200, kH = 192, kFrames = 24, kSpokes = 12;
  const QColor card(18, 22, 29);
  std::vector<GifFrame> frames;
  for (int f = 0; f < kFrames; ++f) {
    QImage img = canvas(kW, kH);
    QPainter p;
    begin(p, img);
    p.setPen(QPen(kLine, 1));
    p.setBrush(card);
    p.drawPath(rounded(QRectF(0.5, 0.5, kW - 1, kH - 1), 22));
    const QPointF c(kW / 2.0, kH / 2.0);
    // The mouse in the middle.
    p.save();
    // mouseShape is scaled to 0.3, about 30 by 49 px, and shifted back by half that size so it
    // sits on the centre; its 5 px pen becomes 1.5 px.
    p.translate(c.x() - 15, c.y() - 24);
    p.scale(0.3, 0.3);
    p.setBrush(QColor(36, 44, 57));
    p.setPen(QPen(kAccent, 5));
    p.drawPath(mouseShape());
    p.restore();
    // Spokes, brightest at the head, fading behind it.
    const double head = static_cast<double>(f) / kFrames * kSpokes;
    for (int i = 0; i < kSpokes; ++i) {
      double behind = head - i;
      while (behind < 0) behind += kSpokes;
      // behind is how far spoke i trails the head, wrapped into 0 to 12, and brightness falls to
      // zero over 9 spokes: in frame 0, spoke 0 has t 1, spoke 11 trails by 1 with t 0.89 and
      // spoke 10 by 2 with t 0.78.
      const double t = std::max(0.0, 1.0 - behind / (kSpokes * 0.75));
      const double angle = (i * 360.0 / kSpokes - 90.0) * M_PI / 180.0;
      const QPointF dir(std::cos(angle), std::sin(angle));
      // Spokes blend from the dim grey toward the accent by t; above 0.85, which holds only for
      // the one or two spokes nearest the head, the light accent is the target instead.
      QPen pen(mix(QColor(44, 54, 70), t > 0.85 ? kAccentLight : kAccent, t), 7);
      pen.setCapStyle(Qt::RoundCap);
      p.setPen(pen);
      p.drawLine(c + dir * 48, c + dir * 62);
    }
    p.end();
    frames.push_back(GifFrame{img, 4});
  }
  // Palette: blends between the card and the colours drawn on it.
  std::vector<QRgb> palette;
  // Each ramp adds steps colours spaced evenly from a to b, ends included; the ramps add up to 250
  // entries covering the blends between the card and each colour drawn on it.
  auto ramp = [&](const QColor& a, const QColor& b, int steps) {
    for (int i = 0; i < steps; ++i) palette.push_back(mix(a, b, i / double(steps - 1)).rgb());
  };
  ramp(card, kAccent, 70);
  ramp(card, kAccentLight, 40);
  ramp(kAccent, kAccentLight, 24);
  ramp(card, QColor(44, 54, 70), 24);
  ramp(QColor(44, 54, 70), kAccent, 40);
  ramp(card, kLine, 12);
  ramp(QColor(36, 44, 57), kAccent, 40);
  const QByteArray gif = encodeGif(frames, palette);
  QFile out(dir + "/WaitGif.gif");
  // A failed open or a short write prints the file name and exits with status 1, as savePng does
  // for the pictures.
  if (!out.open(QIODevice::WriteOnly) || out.write(gif) != gif.size()) {
    std::fprintf(stderr, "skingen: cannot write %s\n", qPrintable(out.fileName()));
    std::exit(1);
  }
}

}  // namespace skin
