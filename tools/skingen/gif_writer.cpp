#include "gif_writer.hpp"

#include <QHash>
#include <limits>

namespace skin {

namespace {

void put16(QByteArray& out, int v) {
  out.append(static_cast<char>(v & 0xFF));
  out.append(static_cast<char>((v >> 8) & 0xFF));
}

// Variable-width LZW as GIF uses it: codes of 9 to 12 bits, least significant bit first,
// packed into sub-blocks of at most 255 bytes.
class LzwEncoder {
 public:
  explicit LzwEncoder(int minCodeSize) : min_(minCodeSize) { reset(); }

  QByteArray encode(const std::vector<quint8>& indices) {
    putCode(clear_);
    int prefix = -1;
    for (quint8 c : indices) {
      if (prefix < 0) {
        prefix = c;
        continue;
      }
      const quint32 key = (static_cast<quint32>(prefix) << 8) | c;
      auto it = table_.constFind(key);
      if (it != table_.constEnd()) {
        prefix = *it;
        continue;
      }
      putCode(prefix);
      if (next_ < 4096) {
        table_.insert(key, next_++);
        if (next_ > (1 << width_) && width_ < 12) ++width_;
      } else {
        putCode(clear_);
        reset();
      }
      prefix = c;
    }
    if (prefix >= 0) putCode(prefix);
    // The decoder adds its entry for the last code before it reads the end code, so it may
    // already have widened its codes by one bit.
    if (next_ == (1 << width_) && width_ < 12) ++width_;
    putCode(clear_ + 1);
    if (bits_ > 0) bytes_.append(static_cast<char>(acc_ & 0xFF));
    QByteArray blocks;
    for (int i = 0; i < bytes_.size(); i += 255) {
      const int n = std::min<int>(255, bytes_.size() - i);
      blocks.append(static_cast<char>(n));
      blocks.append(bytes_.mid(i, n));
    }
    blocks.append('\0');
    return blocks;
  }

 private:
  void reset() {
    clear_ = 1 << min_;
    next_ = clear_ + 2;
    width_ = min_ + 1;
    table_.clear();
  }
  void putCode(int code) {
    acc_ |= static_cast<quint32>(code) << bits_;
    bits_ += width_;
    while (bits_ >= 8) {
      bytes_.append(static_cast<char>(acc_ & 0xFF));
      acc_ >>= 8;
      bits_ -= 8;
    }
  }

  int min_;
  int clear_ = 0;
  int next_ = 0;
  int width_ = 0;
  QHash<quint32, int> table_;
  quint32 acc_ = 0;
  int bits_ = 0;
  QByteArray bytes_;
};

}  // namespace

QByteArray encodeGif(const std::vector<GifFrame>& frames, const std::vector<QRgb>& palette) {
  const int w = frames.front().image.width();
  const int h = frames.front().image.height();
  QByteArray out("GIF89a");
  put16(out, w);
  put16(out, h);
  out.append(static_cast<char>(0xF7));  // global table of 256 colours, 8 bits per primary
  out.append('\0');                     // background colour index
  out.append('\0');                     // no aspect ratio
  for (int i = 0; i < 256; ++i) {
    const QRgb c = i >= 1 && i - 1 < static_cast<int>(palette.size()) ? palette[i - 1] : 0;
    out.append(static_cast<char>(qRed(c)));
    out.append(static_cast<char>(qGreen(c)));
    out.append(static_cast<char>(qBlue(c)));
  }
  // Loop for ever.
  out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16);
  put16(out, 0);
  out.append('\0');

  QHash<QRgb, quint8> nearest;
  for (const GifFrame& f : frames) {
    const QImage img = f.image.convertToFormat(QImage::Format_ARGB32);
    // Graphic control: restore to background after the frame, index 0 transparent.
    out.append("\x21\xF9\x04", 3);
    out.append(static_cast<char>((2 << 2) | 1));
    put16(out, f.delayCs);
    out.append('\0');
    out.append('\0');
    // Image descriptor: the whole screen, no local table.
    out.append('\x2C');
    put16(out, 0);
    put16(out, 0);
    put16(out, w);
    put16(out, h);
    out.append('\0');
    std::vector<quint8> indices;
    indices.reserve(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
      const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
      for (int x = 0; x < w; ++x) {
        const QRgb c = line[x];
        if (qAlpha(c) < 128) {
          indices.push_back(0);
          continue;
        }
        const QRgb key = c | 0xFF000000u;
        auto it = nearest.constFind(key);
        if (it == nearest.constEnd()) {
          int best = 0;
          long bestDistance = std::numeric_limits<long>::max();
          for (std::size_t i = 0; i < palette.size(); ++i) {
            const long dr = qRed(key) - qRed(palette[i]);
            const long dg = qGreen(key) - qGreen(palette[i]);
            const long db = qBlue(key) - qBlue(palette[i]);
            const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            if (d < bestDistance) {
              bestDistance = d;
              best = static_cast<int>(i) + 1;
            }
          }
          it = nearest.insert(key, static_cast<quint8>(best));
        }
        indices.push_back(*it);
      }
    }
    out.append('\x08');  // minimum code size
    out.append(LzwEncoder(8).encode(indices));
  }
  out.append('\x3B');
  return out;
}

}  // namespace skin
