#pragma once

// A small animated GIF encoder: one global palette, full-size frames, one transparent colour,
// endless loop. Qt reads GIF but does not write it.

#include <QImage>
#include <QString>
#include <vector>

namespace skin {

struct GifFrame {
  QImage image;     ///< every frame the same size; alpha below 128 is transparent
  int delayCs = 5;  ///< time the frame shows, in hundredths of a second
};

/// Encodes the frames with `palette` (up to 255 opaque colours; index 0 is the transparent
/// colour), each pixel taking the nearest palette colour. Returns the file's bytes.
QByteArray encodeGif(const std::vector<GifFrame>& frames, const std::vector<QRgb>& palette);

}  // namespace skin
