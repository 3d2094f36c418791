// SPDX-License-Identifier: GPL-3.0-or-later
// Night-sky pictures: the splash, the About banner and the moon icon.
#include "artwork.h"
#include "artwork_common.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <vector>

namespace artwork {
namespace {

// Paints three night pictures. MakeSplash and MakeBanner fill a SkySettings and hand it to
// RenderSky, which sums gradient, glow and stars as floating-point light in a Light and turns the
// sums into 8-bit pixels only at the end. The splash then gets ridges and trees painted over the
// sky, and both finish with DrawGlowingText. MakeMoonIcon uses none of this and draws with
// QPainter gradients on a small canvas. Random draws are consumed in sequence, so adding or
// removing one shifts those that follow from the same generator.
struct SkySettings {
  int width = 0, height = 0;
  QPointF bandFrom, bandTo;   // centre line of the Milky Way
  double bandSigma = 40.0;    // half-width of its glow, in pixels
  double bandStrength = 0.3;  // brightness of the glow at its core (0..1)
  QColor zenith, horizon;
  double horizonY = 0.0;      // where the gradient reaches the horizon colour
  int fieldStars = 0, bandStars = 0, brightStars = 0;
  std::uint64_t seed = 1;
};

// Additive float picture, so overlapping stars and glow sum up before clamping.
class Light {
 public:
  // Three doubles per pixel, row after row. The cast comes first so that the product is computed
  // as size_t, not int.
  Light(int w, int h) : w_(w), h_(h), rgb_(static_cast<std::size_t>(w) * h * 3, 0.0) {}
  void Add(int x, int y, double r, double g, double b) {
    // Clipping here lets Star and Spikes run over the edges, and lets stars be placed wholly
    // outside the picture.
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    double* p = &rgb_[(static_cast<std::size_t>(y) * w_ + x) * 3];
    p[0] += r;
    p[1] += g;
    p[2] += b;
  }
  // A star as a small gaussian spot.
  void Star(double cx, double cy, double radius, double brightness, const double tint[3]) {
    // Cut off at three radii, where the gaussian is down to exp(-4.5), about 1% of its peak. A
    // radius of 0.9 gives a reach of 3, so 7 by 7 pixels.
    const int reach = static_cast<int>(std::ceil(radius * 3.0));
    for (int y = static_cast<int>(cy) - reach; y <= static_cast<int>(cy) + reach; ++y)
      for (int x = static_cast<int>(cx) - reach; x <= static_cast<int>(cx) + reach; ++x) {
        // Measured from the pixel's centre, hence the half, so a star's fractional position shifts
        // its light between neighbours.
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        const double v = brightness * std::exp(-(dx * dx + dy * dy) / (2.0 * radius * radius));
        Add(x, y, v * tint[0], v * tint[1], v * tint[2]);
      }
  }
  // Four thin fading rays, the look of a bright star through a telescope's spider.
  void Spikes(double cx, double cy, double length, double brightness, const double tint[3]) {
    for (int i = -static_cast<int>(length); i <= static_cast<int>(length); ++i) {
      // The base runs from 1 at the centre to no less than 0 at the tip, so pow never sees a
      // negative number. With length 7, i = 3 gives (4/7)^2.2, about 0.29 of the brightness.
      const double v = brightness * std::pow(1.0 - std::abs(i) / length, 2.2);
      Add(static_cast<int>(cx) + i, static_cast<int>(cy), v * tint[0], v * tint[1], v * tint[2]);
      Add(static_cast<int>(cx), static_cast<int>(cy) + i, v * tint[0], v * tint[1], v * tint[2]);
    }
  }
  // Unlike Add, this does no bounds check: x and y must lie inside the picture.
  double* At(int x, int y) { return &rgb_[(static_cast<std::size_t>(y) * w_ + x) * 3]; }

 private:
  int w_, h_;
  std::vector<double> rgb_;
};

// Factors for red, green and blue. RenderSky picks a row with % 5, so that number must follow the
// row count.
const double kTints[][3] = {
    {1.00, 1.00, 1.00}, {0.80, 0.88, 1.00}, {1.00, 0.92, 0.78}, {0.85, 0.95, 1.00}, {1.00, 0.82, 0.70},
};

QImage RenderSky(const SkySettings& s) {
  Random random(s.seed);
  Light light(s.width, s.height);
  // Unit vector along the band. The two ends must differ, or this divides by zero.
  const QPointF along = (s.bandTo - s.bandFrom) / std::hypot(s.bandTo.x() - s.bandFrom.x(), s.bandTo.y() - s.bandFrom.y());
  const QPointF across(-along.y(), along.x());
  const double bandLength = std::hypot(s.bandTo.x() - s.bandFrom.x(), s.bandTo.y() - s.bandFrom.y());
  const std::uint32_t noiseSeed = static_cast<std::uint32_t>(s.seed);

  // Sky gradient and the diffuse glow of the Milky Way with its dark dust lane.
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      // The clamp holds rows below horizonY at the horizon colour. The exponent keeps the zenith
      // colour further down: halfway to the horizon t is 0.5^1.7, about 0.31. horizonY must not be
      // zero.
      const double t = std::pow(std::clamp(y / s.horizonY, 0.0, 1.0), 1.7);
      double* p = light.At(x, y);
      // Assigned, not added, so this pass has to run before any star is drawn.
      p[0] = (s.zenith.red() + (s.horizon.red() - s.zenith.red()) * t) / 255.0;
      p[1] = (s.zenith.green() + (s.horizon.green() - s.zenith.green()) * t) / 255.0;
      p[2] = (s.zenith.blue() + (s.horizon.blue() - s.zenith.blue()) * t) / 255.0;

      // Turns the pixel into band coordinates: a is the distance along the band from bandFrom, d
      // the signed distance from its centre line.
      const QPointF rel = QPointF(x + 0.5, y + 0.5) - s.bandFrom;
      const double a = rel.x() * along.x() + rel.y() * along.y();
      const double d = rel.x() * across.x() + rel.y() * across.y();
      // The width varies along the band; a noise value of 0.5 leaves bandSigma as it is.
      const double sigma = s.bandSigma * (0.75 + 0.5 * Noise(a / 160.0, 0.5, noiseSeed));
      const double core = std::exp(-d * d / (2.0 * sigma * sigma));
      const double clouds = Fbm(x / 55.0, y / 55.0, noiseSeed + 7);
      const double lumps = core * (0.25 + 1.1 * std::pow(clouds, 1.6));
      // The dust lane's offset from the centre line, scaled by sigma so that it narrows and widens
      // with the glow.
      const double lane = sigma * (0.18 * std::sin(a / 85.0) + 0.35 * (Fbm(a / 140.0, 3.0, noiseSeed + 3) - 0.5));
      const double laneWidth = sigma * (0.16 + 0.12 * Fbm(x / 40.0, y / 40.0, noiseSeed + 11));
      const double dust = std::exp(-(d - lane) * (d - lane) / (2.0 * laneWidth * laneWidth)) *
                          (0.45 + 0.55 * Fbm(x / 25.0, y / 25.0, noiseSeed + 5));
      // Full dust still lets a fifth of the glow through.
      const double glow = s.bandStrength * lumps * (1.0 - 0.8 * dust);
      // Warm at the core, bluish at the edges.
      p[0] += glow * (0.55 + 0.45 * core);
      p[1] += glow * (0.60 + 0.30 * core);
      p[2] += glow * (0.85 + 0.05 * core);
    }

  for (int i = 0; i < s.fieldStars; ++i) {
    // The power makes most stars faint: a draw of 0.5 gives b of about 0.09, and so a brightness
    // of about 0.37.
    const double b = std::pow(random.Uniform(), 3.5);
    light.Star(random.Range(0, s.width), random.Range(0, s.height), 0.45 + 0.5 * b, 0.25 + 1.4 * b,
               kTints[random.Next() % 5]);
  }
  for (int i = 0; i < s.bandStars; ++i) {
    // Runs a tenth of the length past both ends, so the star band does not stop abruptly at
    // bandFrom or bandTo.
    const double a = random.Range(-0.1, 1.1) * bandLength;
    // Narrower than the glow: a bandSigma of 48 spreads the stars with a deviation of 28.8 pixels.
    const double d = random.Gauss() * s.bandSigma * 0.6;
    const QPointF at = s.bandFrom + along * a + across * d;
    const double b = std::pow(random.Uniform(), 4.0);
    light.Star(at.x(), at.y(), 0.4 + 0.4 * b, 0.15 + 0.9 * b, kTints[random.Next() % 5]);
  }
  for (int i = 0; i < s.brightStars; ++i) {
    // Kept off the side edges and above the horizon; with horizonY at 300 the lowest possible y is
    // 255.
    const double x = random.Range(8, s.width - 8), y = random.Range(6, s.horizonY * 0.85);
    const double* tint = kTints[random.Next() % 5];
    // A core brighter than 1, which the final clamp turns to full white, then a wide faint halo.
    // Every third star also gets rays: 5 of 14 on the splash.
    light.Star(x, y, 0.9, 1.6, tint);
    light.Star(x, y, 3.0, 0.10, tint);
    if (i % 3 == 0) light.Spikes(x, y, 7.0, 0.45, tint);
  }

  // Quantise with a little dither so the dark gradient does not band.
  QImage image(s.width, s.height, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < s.height; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < s.width; ++x) {
      const double* p = light.At(x, y);
      // One value shared by the three channels, so the dither does not tint the pixel. A level of
      // 10.4 becomes 11 with +0.3 and 10 with -0.3.
      const double dither = random.Uniform() - 0.5;
      auto q = [&](double v) { return std::clamp(static_cast<int>(std::lround(v * 255.0 + dither)), 0, 255); };
      row[x] = qRgba(q(p[0]), q(p[1]), q(p[2]), 255);
    }
  }
  return image;
}

// A ridge line through the given points, roughened by midpoint displacement.
QPainterPath Ridge(const std::vector<QPointF>& points, double roughness, double bottom, Random& random) {
  // Needs at least one point, since front() and back() are read below. The given points stay where
  // they are; only new midpoints move.
  std::vector<QPointF> line = points;
  // Each pass doubles the segments: 8 points, or 7 segments, end as 224.
  for (int level = 0; level < 5; ++level) {
    std::vector<QPointF> finer;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
      finer.push_back(line[i]);
      const QPointF mid = (line[i] + line[i + 1]) / 2.0;
      // The shift is proportional to the segment's width, which halves at each pass, so finer
      // detail is also shallower.
      const double span = std::abs(line[i + 1].x() - line[i].x());
      finer.push_back(mid + QPointF(0.0, random.Gauss() * roughness * span));
    }
    finer.push_back(line.back());
    line.swap(finer);
  }
  QPainterPath path(QPointF(line.front().x(), bottom));
  for (const QPointF& p : line) path.lineTo(p);
  path.lineTo(line.back().x(), bottom);
  path.closeSubpath();
  return path;
}

// A conifer: a narrow spire with drooping tiers of branches.
QPainterPath Conifer(double x, double base, double height, Random& random) {
  // Taller trees get more tiers: a height of 30 gives 5 + 2 = 7.
  const int tiers = 5 + static_cast<int>(height / 12.0);
  const double halfWidth = height * random.Range(0.17, 0.23);
  QPainterPath path(QPointF(x, base - height));
  std::vector<QPointF> right;
  for (int i = 1; i <= tiers; ++i) {
    const double t = static_cast<double>(i) / tiers;
    const double y = base - height + height * t * 0.92;
    const double reach = halfWidth * (0.25 + 0.75 * t) * random.Range(0.85, 1.15);
    // Each tier adds two points, the branch tip and then a notch nearer the trunk and slightly
    // higher, which makes the branches droop.
    right.emplace_back(x + reach, y + 1.5);
    right.emplace_back(x + reach * 0.35, y - height * 0.02);
  }
  for (const QPointF& p : right) path.lineTo(p);
  // The outline goes down the right side, round the trunk's foot and back up the left. The left
  // points are the right ones mirrored about x (106 becomes 94 for x = 100), with a small vertical
  // jitter.
  path.lineTo(x + 1.2, base + 4.0);
  path.lineTo(x - 1.2, base + 4.0);
  for (auto it = right.rbegin(); it != right.rend(); ++it)
    path.lineTo(QPointF(2.0 * x - it->x(), it->y() + random.Range(-0.8, 0.8)));
  path.closeSubpath();
  return path;
}

}  // namespace

QImage MakeSplash() {
  SkySettings s;
  s.width = 645;
  s.height = 405;
  s.bandFrom = QPointF(40.0, 420.0);
  s.bandTo = QPointF(610.0, -20.0);
  s.bandSigma = 48.0;
  s.bandStrength = 0.42;
  s.zenith = QColor(3, 5, 16);
  s.horizon = QColor(28, 34, 68);
  s.horizonY = 300.0;
  s.fieldStars = 800;
  s.bandStars = 2600;
  s.brightStars = 14;
  s.seed = 20240611;
  QImage image = RenderSky(s);

  // A generator of its own, so changing the star counts leaves the ridges and trees as they are.
  Random random(s.seed + 1);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // Distant range, lit faintly by the sky.
  QLinearGradient far(0.0, 240.0, 0.0, 330.0);
  far.setColorAt(0.0, QColor(26, 32, 60));
  far.setColorAt(1.0, QColor(12, 15, 32));
  // Layers are painted back to front. The outer points lie beyond the 645-pixel width, so the
  // ridge's ends stay out of sight.
  p.fillPath(Ridge({{-10, 262}, {90, 248}, {170, 266}, {260, 255}, {340, 270}, {420, 258}, {520, 244}, {655, 256}},
                   0.10, 405.0, random),
             far);
  // The mountain, on the right so that it stays clear of the name.
  QLinearGradient near(0.0, 200.0, 0.0, 330.0);
  near.setColorAt(0.0, QColor(16, 20, 40));
  near.setColorAt(1.0, QColor(7, 8, 18));
  p.fillPath(Ridge({{250, 330}, {340, 292}, {420, 252}, {470, 226}, {505, 210}, {540, 232}, {590, 248}, {655, 262}},
                   0.07, 405.0, random),
             near);
  p.fillPath(Ridge({{-10, 282}, {60, 274}, {130, 290}, {210, 304}, {300, 330}}, 0.08, 405.0, random),
             QColor(9, 11, 24));
  // Forest along the foot of the mountains, then the dark ground band.
  const QColor forest(3, 4, 10);
  p.fillRect(QRectF(0.0, 318.0, 645.0, 87.0), forest);
  for (double x = -6.0; x < 652.0; x += random.Range(4.5, 9.5)) {
    const double edge = std::min(x, 645.0 - x);
    // Trees grow towards both sides, framing the picture: factor 1 from 120 pixels inwards, 1.4 at
    // 60 and 1.8 at the edge.
    const double tall = edge < 120.0 ? 1.0 + (120.0 - edge) / 120.0 * 0.8 : 1.0;
    const double height = random.Range(18.0, 38.0) * tall;
    p.fillPath(Conifer(x, 322.0 + random.Range(-3.0, 3.0), height, random), forest);
  }
  QLinearGradient ground(0.0, 330.0, 0.0, 405.0);
  ground.setColorAt(0.0, QColor(3, 4, 10));
  ground.setColorAt(1.0, QColor(1, 2, 5));
  // Covers the feet of the trees. Its top colour equals the forest's, so no seam shows.
  p.fillRect(QRectF(0.0, 330.0, 645.0, 75.0), ground);
  // Ended before DrawGlowingText takes the image, as a QImage can have only one active painter.
  p.end();

  DrawGlowingText(image, TextPath("Orvenne", "Carlito", 112, true, QPointF(322.5, 165.0)), 13.0);
  return image;
}

// The sky alone, without landscape: horizonY equals the height, so the gradient spans the whole
// picture, and the band enters and leaves beyond its sides.
QImage MakeBanner() {
  SkySettings s;
  s.width = 476;
  s.height = 130;
  s.bandFrom = QPointF(-20.0, 120.0);
  s.bandTo = QPointF(496.0, 15.0);
  s.bandSigma = 26.0;
  s.bandStrength = 0.34;
  s.zenith = QColor(3, 5, 16);
  s.horizon = QColor(16, 20, 44);
  s.horizonY = 130.0;
  s.fieldStars = 300;
  s.bandStars = 1100;
  s.brightStars = 6;
  s.seed = 19690720;
  QImage image = RenderSky(s);
  DrawGlowingText(image, TextPath("Orvenne", "Carlito", 78, true, QPointF(238.0, 64.0)), 9.0);
  return image;
}

QImage MakeMoonIcon() {
  QImage image = NewCanvas(32, 32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QPainterPath tile = TilePath();
  QLinearGradient sky(0.0, 1.0, 0.0, 31.0);
  sky.setColorAt(0.0, QColor(8, 12, 36));
  sky.setColorAt(1.0, QColor(28, 36, 78));
  p.fillPath(tile, sky);
  // Confines stars and halo to the tile's shape. It is lifted again before DrawTileEdge, so the
  // edge is not clipped.
  p.setClipPath(tile);
  const struct { double x, y, r; int alpha; } stars[] = {
      {5.0, 6.0, 0.7, 230}, {26.5, 4.5, 0.6, 200}, {4.5, 24.0, 0.55, 170}, {27.0, 26.5, 0.7, 220},
      {11.0, 3.5, 0.45, 150}, {28.5, 15.5, 0.5, 170}, {3.5, 15.0, 0.45, 140}, {16.0, 29.0, 0.45, 130}};
  for (const auto& star : stars) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, star.alpha));
    p.drawEllipse(QPointF(star.x, star.y), star.r, star.r);
  }
  const QPointF centre(16.0, 16.0);
  QRadialGradient halo(centre, 14.0);
  // 0.6 of 14 is 8.4, inside the disc's radius of 9.5, so the halo starts hidden beneath the moon
  // and leaves no gap.
  halo.setColorAt(0.6, QColor(230, 235, 255, 70));
  halo.setColorAt(1.0, QColor(230, 235, 255, 0));
  p.fillRect(QRectF(0, 0, 32, 32), halo);
  // Centred up and left of the disc, which darkens the opposite rim.
  QRadialGradient disc(QPointF(14.0, 13.5), 11.0);
  disc.setColorAt(0.0, QColor(255, 255, 246));
  disc.setColorAt(0.75, QColor(236, 233, 218));
  disc.setColorAt(1.0, QColor(196, 192, 176));
  p.setBrush(disc);
  p.drawEllipse(centre, 9.5, 9.5);
  // The dark seas, laid out roughly as seen from the northern hemisphere, soft-edged.
  const struct { double x, y, rx, ry; int alpha; } seas[] = {
      {12.0, 12.0, 4.2, 3.4, 150}, {18.5, 11.5, 2.8, 2.6, 140}, {20.0, 15.5, 3.0, 2.6, 130},
      {10.0, 17.0, 3.6, 4.6, 125}, {16.0, 17.5, 2.2, 2.0, 100}, {19.0, 20.5, 1.8, 1.6, 85}};
  for (const auto& sea : seas) {
    QRadialGradient shade(QPointF(sea.x, sea.y), 1.0);
    shade.setColorAt(0.0, QColor(128, 126, 116, sea.alpha));
    shade.setColorAt(0.7, QColor(128, 126, 116, sea.alpha * 2 / 3));
    shade.setColorAt(1.0, QColor(128, 126, 116, 0));
    p.save();
    // Scales about the sea's own centre, so the unit circle and its unit gradient stretch together
    // into a soft ellipse: the first sea reaches 4.2 to each side of x = 12. restore() then drops
    // the transform before the next one.
    p.translate(sea.x, sea.y);
    p.scale(sea.rx, sea.ry);
    p.translate(-sea.x, -sea.y);
    p.setBrush(shade);
    p.drawEllipse(QPointF(sea.x, sea.y), 1.0, 1.0);
    p.restore();
  }
  // A bright young crater in the southern highlands.
  p.setBrush(QColor(255, 255, 250, 220));
  p.drawEllipse(QPointF(14.5, 22.5), 0.9, 0.9);
  p.setClipping(false);
  DrawTileEdge(p, QColor(6, 8, 24));
  return image;
}

}  // namespace artwork
