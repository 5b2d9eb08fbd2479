// Fire preset buttons (a weapon silhouette behind the caption) and the gun mode badges.

#include <QLinearGradient>
#include <QPolygonF>
#include <cmath>
#include <initializer_list>

#include "skin_draw.hpp"
#include "skin_style.hpp"

namespace skin {

namespace {

// Builds dir/name.png, the path under which every picture of this file is saved.
QString file(const QString& dir, const QString& name) {
  return dir + "/" + name + ".png";
}

// Copies the braced point list into a QPolygonF, so each silhouette part can be written as one
// literal.
QPolygonF poly(std::initializer_list<QPointF> points) {
  return QPolygonF(QList<QPointF>(points));
}

// Silhouettes in a box of 100 x 34, muzzle to the right.
QPainterPath gunShape(int gun) {
  // Winding fill counts a point as inside when any part covers it, so overlapping parts such as
  // the receiver and the magazine never cancel into holes.
  QPainterPath s;
  s.setFillRule(Qt::WindingFill);
  // rect takes corner coordinates, not width and height: rect(22, 7, 57, 15) is a 35 x 8 box with
  // corners rounded by 1.
  auto rect = [&](double x0, double y0, double x1, double y1, double r = 1.0) {
    s.addRoundedRect(QRectF(x0, y0, x1 - x0, y1 - y0), r, r);
  };
  // Each polygon is closed as its own subpath, so the next part does not continue from its last
  // point.
  auto shape = [&](std::initializer_list<QPointF> pts) {
    s.addPolygon(poly(pts));
    s.closeSubpath();
  };
  // Every case draws in the same 100 x 34 box. Any number other than 1 to 6 gets the default
  // outline, and that includes the 7 that drawGuns passes.
  switch (gun) {
    case 1: {  // AKM: sloped wooden stock, curved magazine, gas tube over the barrel
      shape({{0, 9}, {23, 8}, {24, 14}, {5, 21}, {0, 20}});
      rect(22, 7, 57, 15);
      rect(40, 5.5, 50, 8);
      shape({{36, 15}, {42, 15}, {40, 26}, {34, 26}});
      // The magazine is a separate curved path added whole. It runs down the front edge to (61,
      // 30), across to (53, 32) and back up to (46, 15).
      QPainterPath mag;
      mag.moveTo(46, 15);
      mag.lineTo(54, 15);
      mag.quadTo(56, 24, 61, 30);
      mag.lineTo(53, 32);
      mag.quadTo(48, 25, 46, 15);
      s.addPath(mag);
      rect(56, 8, 72, 15);
      rect(56, 5.5, 78, 8);
      rect(71, 10, 96, 12.5, 0.5);
      rect(89, 6, 91.5, 10.5, 0.3);
      rect(95, 9.2, 100, 13, 0.6);
      break;
    }
    case 2:  // M16: fixed stock, carry handle, long handguard
      shape({{0, 8}, {22, 9}, {22, 15}, {2, 19}, {0, 18}});
      rect(22, 8, 55, 15);
      rect(30, 2.5, 48, 5);
      rect(31, 4, 33, 8.5, 0.3);
      rect(45, 4, 47, 8.5, 0.3);
      shape({{34, 15}, {40, 15}, {38, 26}, {32, 26}});
      shape({{44, 15}, {51, 15}, {53, 28}, {46, 28}});
      rect(54, 8, 79, 15, 3);
      rect(78, 10.5, 97, 12.5, 0.5);
      shape({{80, 10.5}, {81, 3.5}, {82.5, 3.5}, {83, 10.5}});
      rect(96, 9.7, 100, 13.2, 0.6);
      break;
    case 3:  // M4: collapsible stock, top rail, short barrel
      rect(3, 8, 18, 17, 2);
      rect(16, 10, 27, 12.5, 0.5);
      rect(26, 8, 55, 15);
      rect(26, 5.5, 71, 8, 0.5);
      // Eleven rail teeth, 2 wide at a pitch of 4, span x 27 to 69, all within the rail from 26 to
      // 71.
      for (int i = 0; i < 11; ++i) rect(27 + i * 4, 4.5, 29 + i * 4, 5.8, 0.2);
      shape({{36, 15}, {42, 15}, {40, 26}, {34, 26}});
      shape({{46, 15}, {52, 15}, {53.5, 27}, {47.5, 27}});
      rect(54, 8, 72, 15, 2);
      rect(71, 10.5, 90, 12.5, 0.5);
      rect(89, 9.3, 95, 13.7, 0.8);
      break;
    case 4:  // UMP9: boxy body, skeleton stock, straight magazine
      shape({{2, 8}, {21, 9}, {21, 12.5}, {7, 12.5}, {7, 16.5}, {2, 17.5}});
      rect(20, 6, 71, 16.5, 2);
      rect(28, 3.5, 63, 6, 0.5);
      shape({{30, 16}, {37, 16}, {35, 28}, {28, 28}});
      rect(45, 16, 51.5, 31, 1);
      rect(70, 9.5, 84, 12.5, 0.6);
      break;
    case 5:  // SCAR-L: angular receiver, heavy stock
      shape({{0, 7}, {21, 8}, {23, 16}, {6, 21}, {0, 20}});
      shape({{20, 7}, {75, 6}, {75, 13}, {57, 15.5}, {20, 15.5}});
      rect(24, 3.5, 75, 6, 0.5);
      shape({{36, 15}, {42, 15}, {39, 26}, {33, 26}});
      shape({{46, 15}, {53, 15}, {55, 27}, {48, 27}});
      rect(74, 8.5, 92, 11.2, 0.5);
      rect(91, 7.5, 97, 12.2, 0.8);
      break;
    case 6:  // Thompson: wooden stock, drum magazine, finned barrel, front grip
      shape({{0, 10}, {22, 9}, {24, 15}, {3, 22}, {0, 20.5}});
      rect(22, 8, 53, 14);
      shape({{30, 14}, {35.5, 14}, {33.5, 25}, {28, 25}});
      s.addEllipse(QPointF(45, 21.5), 7.5, 7.5);
      shape({{62, 14}, {67, 14}, {66, 24.5}, {61, 24.5}});
      rect(52, 9, 85, 13, 1);
      // Six fins, 1.6 wide and 3 apart, span x 54 to 70.6 and stand above and below the barrel,
      // which runs from y 9 to 13.
      for (int i = 0; i < 6; ++i) rect(54 + i * 3, 7.8, 55.6 + i * 3, 14.2, 0.3);
      rect(84, 8.2, 91, 13.8, 0.8);
      break;
    default:  // UZI: compact body, magazine through the grip
      rect(13, 7.5, 23, 10, 0.5);
      rect(13, 9, 15.5, 17, 0.5);
      rect(22, 6, 65, 15.5, 2);
      rect(59, 3.5, 62, 6.5, 0.3);
      shape({{38, 15}, {46.5, 15}, {46.5, 33}, {38, 33}});
      rect(64, 9, 76, 12.5, 0.6);
      break;
  }
  // simplified() merges the overlapping parts into one outline under the winding rule, so the
  // caller fills a single shape.
  return s.simplified();
}

// A 120 x 56 button face. The chosen state changes only the colours and adds the side marker, so
// both states share the same geometry.
QImage gunButton(int gun, bool chosen) {
  QImage img = canvas(120, 56);
  QPainter p;
  begin(p, img);
  // The half-pixel inset keeps the one-pixel border on whole pixels inside the 120 x 56 image.
  const QRectF r(0.5, 0.5, 119, 55);
  QLinearGradient g(0, 0, 0, 56);
  g.setColorAt(0, chosen ? mix(kRaisedHigh, kAccent, 0.22) : kRaised);
  g.setColorAt(1, chosen ? mix(kRaised, kAccentDeep, 0.35) : mix(kRaised, kBase, 0.5));
  p.setBrush(g);
  p.setPen(QPen(chosen ? kAccent : kLine, 1));
  p.drawPath(rounded(r, 8));
  // save and restore keep the translation and the pen from reaching the side marker drawn
  // afterwards.
  p.save();
  // Moves the 100 x 34 silhouette box to x 10..110 and y 11..45. That leaves 10 pixels on each
  // side and 11 above and below.
  p.translate(10, 11);
  p.setPen(Qt::NoPen);
  p.setBrush(chosen ? withAlpha(kAccentLight, 95) : withAlpha(kTextDim, 60));
  p.drawPath(gunShape(gun));
  p.restore();
  if (chosen) {
    p.setPen(Qt::NoPen);
    p.setBrush(kAccentLight);
    // The marker runs from y 14 to 42, centred on the 56-pixel height.
    p.drawRoundedRect(QRectF(0.5, 14, 3, 28), 1.5, 1.5);
  }
  p.end();
  return img;
}

// Round caps soften the ends of the badges' short strokes; the colour defaults to the accent.
QPen inkPen(double width, const QColor& c = kAccent) {
  QPen pen(c, width);
  pen.setCapStyle(Qt::RoundCap);
  return pen;
}

// The dark disc with a one-pixel outline that sits under each round badge.
void badgeGround(QPainter& p, const QPointF& c, double r) {
  p.setPen(QPen(kLine, 1));
  p.setBrush(QColor(16, 20, 27));
  p.drawEllipse(c, r, r);
}

// Mode 1: the recoil climb and the pull that answers it.
QImage recoilBadge() {
  // Unlike the round badges, this one is a 120 x 56 rounded tile, the same size as a fire preset
  // button.
  QImage img = canvas(120, 56);
  QPainter p;
  begin(p, img);
  p.setBrush(QColor(16, 20, 27));
  p.setPen(QPen(kLine, 1));
  p.drawPath(rounded(QRectF(0.5, 0.5, 119, 55), 10));
  // Climb: dots drifting up and right, fading.
  for (int i = 0; i < 7; ++i) {
    // Each dot sits 5 to the right of and 5.5 above the one before, plus a sine wobble of up to 2.
    // Dot 0 is at (22, 46) and dot 6 near (54, 13), while alpha falls from 200 to 68 in steps of
    // 22.
    const QPointF d(22 + i * 5.0 + std::sin(i * 1.3) * 2.0, 46 - i * 5.5);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(kTextDim, 200 - i * 22));
    p.drawEllipse(d, 2.2, 2.2);
  }
  // Pull: an arrow down to a steady reticle.
  p.setPen(inkPen(2));
  // A vertical arrow at x 68, running from y 12 down to its head at y 34.
  p.drawLine(QPointF(68, 12), QPointF(68, 34));
  p.drawLine(QPointF(68, 34), QPointF(63, 28.5));
  p.drawLine(QPointF(68, 34), QPointF(73, 28.5));
  const QPointF c(96, 28);
  p.setBrush(Qt::NoBrush);
  p.setPen(inkPen(1.6, kAccentLight));
  p.drawEllipse(c, 11, 11);
  // The four ticks stop 6 short of the centre and reach 4 past the ring of radius 11.
  p.drawLine(c + QPointF(-15, 0), c + QPointF(-6, 0));
  p.drawLine(c + QPointF(6, 0), c + QPointF(15, 0));
  p.drawLine(c + QPointF(0, -15), c + QPointF(0, -6));
  p.drawLine(c + QPointF(0, 6), c + QPointF(0, 15));
  p.setPen(Qt::NoPen);
  p.setBrush(kAccentLight);
  p.drawEllipse(c, 1.8, 1.8);
  p.end();
  return img;
}

QImage crosshairBadge() {
  QImage img = canvas(52, 52);
  QPainter p;
  begin(p, img);
  const QPointF c(26, 26);
  badgeGround(p, c, 25);
  p.setBrush(Qt::NoBrush);
  p.setPen(inkPen(1.8));
  p.drawEllipse(c, 15, 15);
  // The ticks run from 5 to 20 from the centre. They cross the ring of radius 15 and stop 5 inside
  // the ground of radius 25.
  for (QPointF d : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)})
    p.drawLine(c + d * 5, c + d * 20);
  p.end();
  return img;
}

QImage dotBadge() {
  QImage img = canvas(42, 42);
  QPainter p;
  begin(p, img);
  const QPointF c(21, 21);
  badgeGround(p, c, 20);
  p.setBrush(Qt::NoBrush);
  p.setPen(inkPen(1.8));
  p.drawEllipse(c, 12, 12);
  // The glow path is built by a lambda called in place; the solid dot drawn afterwards covers its
  // middle.
  glow(
      p,
      [&] {
        QPainterPath d;
        d.addEllipse(c, 3, 3);
        return d;
      }(),
      kAccent, 4, 3);
  p.setPen(Qt::NoPen);
  p.setBrush(kAccentLight);
  p.drawEllipse(c, 3, 3);
  p.end();
  return img;
}

QImage scopeBadge() {
  QImage img = canvas(52, 52);
  QPainter p;
  begin(p, img);
  const QPointF c(26, 26);
  badgeGround(p, c, 25);
  p.setBrush(Qt::NoBrush);
  p.setPen(inkPen(2.2));
  p.drawEllipse(c, 19, 19);
  p.setPen(inkPen(1.1, kAccentLight));
  p.drawLine(c + QPointF(-19, 0), c + QPointF(19, 0));
  p.drawLine(c + QPointF(0, -19), c + QPointF(0, 19));
  p.setPen(Qt::NoPen);
  p.setBrush(kAccentLight);
  // Places dots at 6 and 12 on each side of the centre along both axes; i == 0 is skipped so the
  // centre stays clear.
  for (int i = -2; i <= 2; ++i) {
    if (i == 0) continue;
    p.drawEllipse(c + QPointF(i * 6.0, 0), 1.5, 1.5);
    p.drawEllipse(c + QPointF(0, i * 6.0), 1.5, 1.5);
  }
  p.end();
  return img;
}

QImage targetBadge() {
  QImage img = canvas(62, 62);
  QPainter p;
  begin(p, img);
  const QPointF c(31, 31);
  badgeGround(p, c, 30);
  p.setBrush(Qt::NoBrush);
  // The outer ring is drawn at alpha 150, fainter than the inner one drawn next.
  p.setPen(inkPen(1.8, withAlpha(kAccent, 150)));
  p.drawEllipse(c, 22, 22);
  p.setPen(inkPen(1.8));
  p.drawEllipse(c, 14.5, 14.5);
  p.setPen(Qt::NoPen);
  p.setBrush(kAccentLight);
  p.drawEllipse(c, 6, 6);
  p.end();
  return img;
}

}  // namespace

// Writes Gun1_01 to Gun7_01 for the plain buttons and Gun1_02 to Gun7_02 for the chosen ones. It
// then writes the five mode badges GunMode1 to GunMode5, each at its own size.
void drawGuns(const QString& dir) {
  for (int gun = 1; gun <= 7; ++gun) {
    savePng(gunButton(gun, false), file(dir, QString("Gun%1_01").arg(gun)));
    savePng(gunButton(gun, true), file(dir, QString("Gun%1_02").arg(gun)));
  }
  savePng(recoilBadge(), file(dir, "GunMode1"));
  savePng(crosshairBadge(), file(dir, "GunMode2"));
  savePng(dotBadge(), file(dir, "GunMode3"));
  savePng(scopeBadge(), file(dir, "GunMode4"));
  savePng(targetBadge(), file(dir, "GunMode5"));
}

}  // namespace skin
