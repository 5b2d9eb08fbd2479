/*
 * Holds the drawing helpers the pictures share: colour arithmetic, font registration and choice,
 * transparent 96 dpi canvases, outline text that shrinks to fit, glows, headings, section cards
 * and PNG output. font() picks families by the names of the files loadFonts registers, so
 * loadFonts runs first. A picture starts from canvas() and begin() and ends in savePng. loadFonts
 * and savePng return no error to the caller: they print a message and exit with status 1.
 */
#include "skin_style.hpp"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace skin {

namespace {

// Fonts from the Debian packages fonts-liberation2, fonts-dejavu-core and fonts-noto-cjk.
const char* const kFontFiles[] = {
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
};

}  // namespace

QColor withAlpha(QColor c, int alpha) {
  c.setAlpha(std::clamp(alpha, 0, 255));
  return c;
}

QColor mix(const QColor& a, const QColor& b, double t) {
  // Each channel, alpha included, moves linearly from a (t = 0) to b (t = 1) and is rounded: t =
  // 0.6 from kCardHigh (24, 30, 40) to kCard (19, 24, 32) gives (21, 26, 35).
  auto m = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
  return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()),
                m(a.alpha(), b.alpha()));
}

void loadFonts() {
  for (const char* file : kFontFiles) {
    if (!QFile::exists(file) || QFontDatabase::addApplicationFont(file) < 0) {
      std::fprintf(stderr,
                   "skingen: cannot load the font %s (install fonts-liberation2, "
                   "fonts-dejavu-core and fonts-noto-cjk)\n",
                   file);
      std::exit(1);
    }
  }
}

QFont font(Face face, int language, double pixelSize, double letterSpacing) {
  QFont f;
  // Mark is always DejaVu Sans bold; otherwise language 2 takes the CJK family and any other value
  // Liberation Sans.
  if (face == Face::Mark) {
    f.setFamily("DejaVu Sans");
    f.setBold(true);
  } else if (language == 2) {
    f.setFamily("Noto Sans CJK SC");
    f.setBold(face == Face::Bold);
  } else {
    f.setFamily("Liberation Sans");
    f.setBold(face == Face::Bold);
  }
  // Sizes are in pixels; the offscreen screen the generator runs on has 96 dpi.
  f.setPointSizeF(pixelSize * 0.75);
  f.setHintingPreference(QFont::PreferNoHinting);
  // NoFontMerging keeps characters missing from the chosen family from being drawn with some other
  // installed font, which would make the output depend on the machine.
  f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoFontMerging));
  f.setKerning(true);
  if (letterSpacing != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
  return f;
}

QImage canvas(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  img.setDotsPerMeterX(3780);  // 96 dpi, the same in every picture
  img.setDotsPerMeterY(3780);
  return img;
}

void begin(QPainter& p, QImage& img) {
  p.begin(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

double textWidth(const QString& text, const QFont& f) {
  return QFontMetricsF(f).horizontalAdvance(text);
}

void drawText(QPainter& p, const QString& text, const QRectF& box, QFont f, const QColor& colour,
              int align) {
  if (text.isEmpty()) return;
  // Shrink to fit the box, down to two thirds of the size asked for.
  const double wanted = f.pointSizeF();
  // Steps down 0.25 point while the text is too wide and still above 66% of the request: from 12
  // points it stops at 7.75 at the least, and the text may then still be wider than the box.
  while (textWidth(text, f) > box.width() && f.pointSizeF() > wanted * 0.66)
    f.setPointSizeF(f.pointSizeF() - 0.25);
  const QFontMetricsF m(f);
  const double w = m.horizontalAdvance(text);
  double x = box.left();
  // AlignRight is tested last, so it wins over AlignHCenter; with neither flag the text starts at
  // box.left().
  if (align & Qt::AlignHCenter) x = box.center().x() - w / 2;
  if (align & Qt::AlignRight) x = box.right() - w;
  double baseline = box.top() + m.ascent();
  // Puts the midpoint between ascent and descent on the box centre; without a vertical flag the
  // ascent touches box.top().
  if (align & Qt::AlignVCenter) baseline = box.center().y() + (m.ascent() - m.descent()) / 2;
  if (align & Qt::AlignBottom) baseline = box.bottom() - m.descent();
  QPainterPath path;
  path.addText(QPointF(x, baseline), f, text);
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPath(path);
  p.restore();
}

QPainterPath rounded(const QRectF& r, double radius) {
  QPainterPath path;
  path.addRoundedRect(r, radius, radius);
  return path;
}

void glow(QPainter& p, const QPainterPath& path, const QColor& colour, int steps, double width) {
  p.save();
  p.setBrush(Qt::NoBrush);
  // Widest strokes come first, each narrower one drawn over them: steps 4, width 2.5 and alpha 200
  // give pens of 5, 3.75, 2.5 and 1.25 px at alpha 0, 25, 50 and 75, so the glow is strongest
  // right at the path.
  for (int i = steps; i >= 1; --i) {
    const double t = static_cast<double>(i) / steps;
    QPen pen(withAlpha(colour, static_cast<int>(colour.alpha() * (1.0 - t) * 0.5)));
    pen.setWidthF(width * t * 2);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.drawPath(path);
  }
  p.restore();
}

void heading(QPainter& p, const QString& text, QPointF topLeft, int language, double maxWidth,
             const QColor& colour) {
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(kAccent);
  p.drawRoundedRect(QRectF(topLeft.x(), topLeft.y() + 3, 3, 11), 1.5, 1.5);
  p.restore();
  const bool cjk = language == 2;
  // Chinese keeps its own case at 13 px with spacing 1.0; other languages are upper-cased at 11.5
  // px with spacing 1.2, in a 17 px high box 10 px right of the bar.
  drawText(p, cjk ? text : text.toUpper(), QRectF(topLeft.x() + 10, topLeft.y(), maxWidth - 10, 17),
           font(Face::Bold, language, cjk ? 13 : 11.5, cjk ? 1.0 : 1.2), colour);
}

void sectionCard(QPainter& p, const QRectF& r) {
  p.save();
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, kCardHigh);
  g.setColorAt(1, mix(kCardHigh, kCard, 0.6));
  p.setBrush(g);
  p.setPen(QPen(withAlpha(kLine, 200), 1));
  // The half-pixel inset puts the 1 px border on pixel centres so it stays sharp.
  p.drawPath(rounded(r.adjusted(0.5, 0.5, -0.5, -0.5), 8));
  p.restore();
}

void savePng(const QImage& img, const QString& path) {
  QImage out = img.convertToFormat(QImage::Format_ARGB32);
  QImageWriter w(path, "png");
  w.setQuality(0);  // smallest file: strongest zlib level
  if (!w.write(out)) {
    std::fprintf(stderr, "skingen: cannot write %s: %s\n", qPrintable(path),
                 qPrintable(w.errorString()));
    std::exit(1);
  }
}

}  // namespace skin
