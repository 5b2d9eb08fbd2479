#pragma once

// The look of the skin: one dark palette, one accent, the fonts, and the drawing helpers every
// picture uses. Text is drawn as glyph outlines without hinting so that the pictures come out the
// same on every run.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

namespace skin {

// Palette.
inline const QColor kBase{11, 14, 19};        // window ground
inline const QColor kBaseHigh{17, 21, 28};    // top of the window gradient
inline const QColor kCard{19, 24, 32};        // panels
inline const QColor kCardHigh{24, 30, 40};    // sections inside panels
inline const QColor kRaised{30, 37, 48};      // buttons at rest
inline const QColor kRaisedHigh{40, 49, 63};  // buttons under the pointer
inline const QColor kLine{42, 51, 66};        // borders
inline const QColor kLineHigh{62, 74, 92};    // stronger borders
inline const QColor kText{232, 237, 243};
inline const QColor kTextDim{150, 160, 174};
inline const QColor kTextFaint{92, 102, 117};
inline const QColor kAccent{30, 160, 230};
inline const QColor kAccentDeep{14, 95, 140};
inline const QColor kAccentMid{19, 121, 180};
inline const QColor kAccentLight{110, 198, 244};

QColor withAlpha(QColor c, int alpha);
QColor mix(const QColor& a, const QColor& b, double t);

/// Which language a text is for: 1 Portuguese, 2 Chinese, 3 English (the resource numbers).
enum class Face { Body, Bold, Mark };

/// Registers the fonts from their Debian package paths. Exits with a message when one is missing.
void loadFonts();
/// The font for a face in a language at a pixel size, unhinted.
QFont font(Face face, int language, double pixelSize, double letterSpacing = 0);

/// A new transparent picture of that size.
QImage canvas(int w, int h);
/// A painter with antialiasing on.
void begin(QPainter& p, QImage& img);

/// Width of a text in a font.
double textWidth(const QString& text, const QFont& f);
/// Draws text as outlines. `align` is Qt::AlignLeft/HCenter/Right combined with
/// Qt::AlignTop/VCenter/Bottom within `box`; the text is scaled down to fit the box width.
void drawText(QPainter& p, const QString& text, const QRectF& box, QFont f, const QColor& colour,
              int align = Qt::AlignLeft | Qt::AlignVCenter);

/// A rounded rectangle path.
QPainterPath rounded(const QRectF& r, double radius);
/// Soft glow around a path: a few widening strokes of falling alpha.
void glow(QPainter& p, const QPainterPath& path, const QColor& colour, int steps, double width);
/// A section heading: small capitals, spaced, with a short accent bar before it.
void heading(QPainter& p, const QString& text, QPointF topLeft, int language, double maxWidth,
             const QColor& colour = kTextDim);
/// A framed section card inside a panel.
void sectionCard(QPainter& p, const QRectF& r);

/// Saves a picture as PNG without metadata; exits with a message on failure.
void savePng(const QImage& img, const QString& path);

}  // namespace skin
