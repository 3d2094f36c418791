// SPDX-License-Identifier: GPL-3.0-or-later
// The drawn Moon, read back pixel by pixel: which side is lit, where the
// terminator runs, and how much of the disc is lit.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>

#include "companions/selvane/window/moon_drawing.h"
#include "tests/companions/selvane/pixels.h"

namespace {

using selvane::MoonLook;
using selvane_test::IsLit;

constexpr int kSize = 201;
constexpr double kR = kSize / 2.0;

QImage Draw(const MoonLook& look, bool detailed = true) {
  QImage image(kSize, kSize, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter p(&image);
  selvane::PaintMoon(p, QRectF(0, 0, kSize, kSize), look, detailed);
  p.end();
  return image;
}

// A point on the middle row, x in radii from the centre (right positive).
int X(double radii) { return static_cast<int>(std::lround(kR + radii * kR - 0.5)); }
const int kMiddle = kSize / 2;

TEST(MoonDrawing, LitSideAndTerminatorOnTheMiddleRow) {
  struct Case {
    const char* name;
    MoonLook look;
    double litAt;   // a point that must be lit
    double darkAt;  // and one that must stay dark
  } const cases[] = {
      {"first quarter, north", {0.5, true, false}, 0.6, -0.6},
      {"last quarter, north", {0.5, false, false}, -0.6, 0.6},
      {"first quarter, south", {0.5, true, true}, -0.6, 0.6},
      {"last quarter, south", {0.5, false, true}, 0.6, -0.6},
      // k = 0.15: terminator at 0.7 of the half-width on the lit side.
      {"waxing crescent, north", {0.15, true, false}, 0.85, 0.55},
      {"waning crescent, north", {0.15, false, false}, -0.85, -0.55},
      {"waxing crescent, south", {0.15, true, true}, -0.85, -0.55},
      // k = 0.85: terminator at 0.7 of the half-width on the dark side.
      {"waxing gibbous, north", {0.85, true, false}, -0.55, -0.85},
      {"waning gibbous, north", {0.85, false, false}, 0.55, 0.85},
      {"waning gibbous, south", {0.85, false, true}, -0.55, -0.85},
  };
  for (const Case& c : cases) {
    for (bool detailed : {true, false}) {
      const QImage image = Draw(c.look, detailed);
      EXPECT_TRUE(IsLit(image, X(c.litAt), kMiddle))
          << c.name << (detailed ? "" : " (small)") << ": should be lit at "
          << selvane_test::Describe(image, X(c.litAt), kMiddle).toStdString();
      EXPECT_FALSE(IsLit(image, X(c.darkAt), kMiddle))
          << c.name << (detailed ? "" : " (small)") << ": should be dark at "
          << selvane_test::Describe(image, X(c.darkAt), kMiddle).toStdString();
    }
  }
}

TEST(MoonDrawing, NewAndFullMoon) {
  const QImage full = Draw({1.0, true, false});
  const QImage dark = Draw({0.0, true, false});
  for (double x : {-0.9, -0.5, 0.0, 0.5, 0.9}) {
    EXPECT_TRUE(IsLit(full, X(x), kMiddle)) << selvane_test::Describe(full, X(x), kMiddle).toStdString();
    EXPECT_FALSE(IsLit(dark, X(x), kMiddle)) << selvane_test::Describe(dark, X(x), kMiddle).toStdString();
  }
  // The night side is still drawn (earthshine), not left as sky.
  EXPECT_GT(selvane_test::Brightness(dark, kMiddle, kMiddle), 15);
  EXPECT_LT(selvane_test::Brightness(dark, 3, 3), 5) << "outside the disc is sky";
}

TEST(MoonDrawing, LitShareOfTheDiscIsTheFraction) {
  for (double k : {0.1, 0.3, 0.5, 0.7, 0.9}) {
    for (bool waxing : {true, false}) {
      const QImage image = Draw({k, waxing, false});
      int disc = 0, lit = 0;
      for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
          const double dx = x + 0.5 - kR, dy = y + 0.5 - kR;
          if (dx * dx + dy * dy > (kR - 2) * (kR - 2)) continue;
          ++disc;
          if (IsLit(image, x, y)) ++lit;
        }
      }
      EXPECT_NEAR(static_cast<double>(lit) / disc, k, 0.02)
          << "k = " << k << (waxing ? " waxing" : " waning") << ": " << lit << " of " << disc
          << " pixels lit";
    }
  }
}

}  // namespace
