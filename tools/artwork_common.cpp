// SPDX-License-Identifier: GPL-3.0-or-later
#include "artwork_common.h"

#include <QFont>
#include <QFontInfo>
#include <QImageWriter>
#include <QLinearGradient>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace artwork {

// Turns seeds, outlines and colours into pixels for the picture-drawing code. Random advances one
// 64-bit state with every draw, so its numbers depend on the seed and on the order of calls, while
// Noise and Fbm hash their coordinates and keep no state. Glowing text starts as a TextPath
// outline; Halo rasterises it and passes it through Blur, and DrawGlowingText adds two halos
// before painting the letters over them. The pixel loops expect 32-bit premultiplied ARGB, the
// format NewCanvas creates.
std::uint64_t Random::Next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the largest
// result is just below 1.
double Random::Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

double Random::Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

// Box-Muller transform: two uniform draws give one normal value, so each call advances the state
// twice.
double Random::Gauss() {
  // Uniform can return 0, whose logarithm is minus infinity; the floor keeps the result finite, at
  // most about 7.4 in size.
  const double u1 = std::max(Uniform(), 1e-12);
  const double u2 = Uniform();
  return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
}

namespace {

double Lattice(int x, int y, std::uint32_t seed) {
  // Unsigned arithmetic lets negative coordinates and overflowing products wrap in a defined way.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<double>(h & 0xFFFFFFu) / static_cast<double>(0xFFFFFFu);
}

// The slope is zero at 0 and 1, so neighbouring noise cells join without a crease; 0.25 gives
// 0.15625.
double Smooth(double t) { return t * t * (3.0 - 2.0 * t); }

}  // namespace

double Noise(double x, double y, std::uint32_t seed) {
  // floor, not a plain cast, keeps negative coordinates right: -0.25 lies in cell -1 with fraction
  // 0.75, where a cast would pick cell 0.
  const double fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const double tx = Smooth(x - fx), ty = Smooth(y - fy);
  const double a = Lattice(ix, iy, seed), b = Lattice(ix + 1, iy, seed);
  const double c = Lattice(ix, iy + 1, seed), d = Lattice(ix + 1, iy + 1, seed);
  // Blends the pairs a, b and c, d along x, then those two results along y.
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

double Fbm(double x, double y, std::uint32_t seed) {
  double sum = 0.0, amplitude = 0.5, total = 0.0;
  for (int octave = 0; octave < 4; ++octave) {
    // Each octave gets its own seed, so the finer layers are not scaled copies of the first.
    sum += amplitude * Noise(x, y, seed + static_cast<std::uint32_t>(octave) * 101u);
    total += amplitude;
    x *= 2.03;
    y *= 2.03;
    amplitude *= 0.5;
  }
  // The four amplitudes add up to 0.9375; dividing by them brings the sum back to the range of
  // Noise.
  return sum / total;
}

QImage NewCanvas(int width, int height, QColor fill) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(fill);
  return image;
}

namespace {

// One box pass along rows (horizontal) or columns, clamped at the borders.
void BoxPass(std::vector<float>& data, int width, int height, int radius, bool horizontal) {
  const int lines = horizontal ? height : width;
  const int length = horizontal ? width : height;
  // Results wait here because the running sum still reads samples behind i; writing them in place
  // would feed blurred values back in.
  std::vector<float> line(static_cast<std::size_t>(length) * 4);
  for (int l = 0; l < lines; ++l) {
    auto at = [&](int i) -> float* {
      const int x = horizontal ? i : l, y = horizontal ? l : i;
      return &data[(static_cast<std::size_t>(y) * width + x) * 4];
    };
    for (int c = 0; c < 4; ++c) {
      float sum = 0.0f;
      for (int i = -radius; i <= radius; ++i) sum += at(std::clamp(i, 0, length - 1))[c];
      for (int i = 0; i < length; ++i) {
        line[static_cast<std::size_t>(i) * 4 + c] = sum / static_cast<float>(2 * radius + 1);
        // Slides the window by one sample, so the cost does not grow with the radius. With radius
        // 2, going from i = 5 to 6 adds sample 8 and drops sample 3.
        sum += at(std::min(i + radius + 1, length - 1))[c] - at(std::max(i - radius, 0))[c];
      }
    }
    for (int i = 0; i < length; ++i)
      for (int c = 0; c < 4; ++c) at(i)[c] = line[static_cast<std::size_t>(i) * 4 + c];
  }
}

}  // namespace

// Works in floats so that rounding happens once, after all passes. A radius of 5 gives a
// half-width of 4, a window of nine samples; the minimum of 1 means that even radius 0 softens the
// image a little.
void Blur(QImage& image, double radius) {
  // Three box passes of this half-width approximate a gaussian of deviation radius.
  const int box = std::max(1, static_cast<int>(std::lround(radius * 0.85)));
  const int w = image.width(), h = image.height();
  std::vector<float> data(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      float* d = &data[(static_cast<std::size_t>(y) * w + x) * 4];
      d[0] = static_cast<float>(qRed(row[x]));
      d[1] = static_cast<float>(qGreen(row[x]));
      d[2] = static_cast<float>(qBlue(row[x]));
      d[3] = static_cast<float>(qAlpha(row[x]));
    }
  }
  for (int pass = 0; pass < 3; ++pass) {
    // A square box blur splits into a row pass and a column pass, which is far cheaper than
    // summing the whole square.
    BoxPass(data, w, h, box, true);
    BoxPass(data, w, h, box, false);
  }
  for (int y = 0; y < h; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const float* d = &data[(static_cast<std::size_t>(y) * w + x) * 4];
      auto q = [](float v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); };
      const int a = q(d[3]);
      // A premultiplied colour may not exceed its alpha, so each rounded channel is capped at a.
      row[x] = qRgba(std::min(q(d[0]), a), std::min(q(d[1]), a), std::min(q(d[2]), a), a);
    }
  }
}

QPainterPath TextPath(const QString& text, const QString& family, int pixelSize, bool bold, QPointF centre) {
  QFont font(family);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setHintingPreference(QFont::PreferNoHinting);
  const QFontInfo info(font);
  // A substituted font changes the drawn shapes, so it is reported, but drawing goes on with it.
  if (info.family() != family)
    std::fprintf(stderr, "warning: font %s resolved to %s\n", qPrintable(family), qPrintable(info.family()));
  QPainterPath path;
  path.addText(0.0, 0.0, font, text);
  path.translate(centre - path.boundingRect().center());
  return path;
}

// A glow layer: the shape blurred, coloured and scaled in strength.
QImage Halo(const QSize& size, const QPainterPath& letters, double radius, QColor colour, double strength) {
  QImage halo = NewCanvas(size.width(), size.height());
  {
    // The enclosing block ends this painter before Blur touches the same pixels.
    QPainter p(&halo);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(letters, Qt::white);
  }
  Blur(halo, radius);
  for (int y = 0; y < halo.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(halo.scanLine(y));
    for (int x = 0; x < halo.width(); ++x) {
      // Only the blurred alpha counts from here on. Alpha 51 with strength 1.5 gives 0.3, and the
      // colour is multiplied by it to stay premultiplied.
      const double a = std::min(1.0, qAlpha(row[x]) / 255.0 * strength);
      row[x] = qRgba(static_cast<int>(colour.red() * a), static_cast<int>(colour.green() * a),
                     static_cast<int>(colour.blue() * a), static_cast<int>(255 * a));
    }
  }
  return halo;
}

void DrawGlowingText(QImage& target, const QPainterPath& letters, double glowRadius) {
  const QImage wide = Halo(target.size(), letters, glowRadius, QColor(0, 170, 255), 1.6);
  const QImage tight = Halo(target.size(), letters, glowRadius * 0.3, QColor(40, 235, 255), 1.3);
  QPainter p(&target);
  p.setRenderHint(QPainter::Antialiasing);
  p.setCompositionMode(QPainter::CompositionMode_Screen);
  p.drawImage(0, 0, wide);
  p.drawImage(0, 0, tight);
  // Back to normal painting, so that the letters cover the halos instead of being added to them.
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  const QRectF box = letters.boundingRect();
  QLinearGradient fill(box.topLeft(), box.bottomLeft());
  fill.setColorAt(0.0, QColor(235, 255, 255));
  fill.setColorAt(0.55, QColor(120, 245, 255));
  fill.setColorAt(1.0, QColor(0, 215, 255));
  p.setPen(QPen(QColor(190, 255, 255, 160), 0.8));
  p.setBrush(fill);
  p.drawPath(letters);
}

QPainterPath TilePath() {
  QPainterPath path;
  path.addRoundedRect(QRectF(1.0, 1.0, 30.0, 30.0), 5.5, 5.5);
  return path;
}

void DrawSheen(QPainter& p, const QPainterPath& shape, int alpha) {
  const QRectF box = shape.boundingRect();
  // The gradient ends at the middle of the box and stays fully transparent below it, so filling
  // the whole shape changes only the upper half.
  QLinearGradient sheen(box.topLeft(), QPointF(box.left(), box.center().y()));
  sheen.setColorAt(0.0, QColor(255, 255, 255, alpha));
  sheen.setColorAt(1.0, QColor(255, 255, 255, 0));
  p.fillPath(shape, sheen);
}

void DrawTile(QPainter& p, QColor top, QColor bottom, QColor edge) {
  const QPainterPath tile = TilePath();
  QLinearGradient fill(0.0, 1.0, 0.0, 31.0);
  fill.setColorAt(0.0, top);
  fill.setColorAt(1.0, bottom);
  p.fillPath(tile, fill);
  DrawSheen(p, tile, 70);
  DrawTileEdge(p, edge);
}

void DrawTileEdge(QPainter& p, QColor edge) {
  QPainterPath rim;
  // Inset by half the pen width, so the one-pixel stroke stays inside the outline of TilePath.
  rim.addRoundedRect(QRectF(1.5, 1.5, 29.0, 29.0), 5.0, 5.0);
  p.strokePath(rim, QPen(edge, 1.0));
}

bool SavePng(const QImage& image, const QString& dir, const QString& name) {
  const QString path = dir + "/" + name;
  QImageWriter writer(path, "png");
  writer.setQuality(0);  // strongest compression
  // Converts premultiplied colours to the straight alpha that PNG stores.
  if (!writer.write(image.convertToFormat(QImage::Format_ARGB32))) {
    std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
    return false;
  }
  std::printf("%s %dx%d\n", qPrintable(path), image.width(), image.height());
  return true;
}

}  // namespace artwork
