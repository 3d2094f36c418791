// SPDX-License-Identifier: GPL-3.0-or-later
#include "companions/selvane/window/moon_drawing.h"

#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace selvane {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The lit part in a unit disc, north up, lit limb on the right: for each
// height the terminator is the limb's half-width scaled by (1 − 2k).
QPainterPath LitRegion(double fraction) {
  const int steps = 90;
  const double k = std::clamp(fraction, 0.0, 1.0);
  QPainterPath path;
  for (int i = 0; i <= steps; ++i) {
    const double a = -kPi / 2 + kPi * i / steps;
    const QPointF p(std::cos(a), std::sin(a));
    if (i == 0) path.moveTo(p); else path.lineTo(p);
  }
  for (int i = steps; i >= 0; --i) {
    const double a = -kPi / 2 + kPi * i / steps;
    path.lineTo(std::cos(a) * (1.0 - 2.0 * k), std::sin(a));
  }
  path.closeSubpath();
  return path;
}

// The large maria, roughly where the eye finds them (unit disc, north up).
struct Mare {
  double x, y, rx, ry;
};
constexpr Mare kMaria[] = {
    {0.62, -0.30, 0.12, 0.10}, {0.30, -0.05, 0.20, 0.16}, {0.20, -0.40, 0.15, 0.14},
    {-0.25, -0.45, 0.25, 0.22}, {-0.55, -0.02, 0.26, 0.40}, {-0.15, 0.35, 0.16, 0.12},
    {0.55, 0.14, 0.12, 0.15},  {0.38, 0.32, 0.09, 0.08},  {-0.05, -0.76, 0.40, 0.07},
};

}  // namespace

void PaintMoon(QPainter& painter, const QRectF& disc, const MoonLook& look, bool detailed) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.translate(disc.center());
  const double r = std::min(disc.width(), disc.height()) / 2.0;
  painter.scale(r, r);
  // Waning shows its lit side on the left; the south sees everything turned.
  if (!look.waxing) painter.scale(-1.0, 1.0);
  if (look.southern) painter.rotate(180.0);

  // The night side, faintly lit by the Earth.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(28, 34, 46));
  painter.drawEllipse(QPointF(0, 0), 1.0, 1.0);

  const QPainterPath lit = LitRegion(look.fraction);
  QRadialGradient light(QPointF(0.25, -0.25), 1.4);
  light.setColorAt(0.0, QColor(240, 236, 222));
  light.setColorAt(1.0, QColor(196, 190, 172));
  painter.setBrush(light);
  painter.drawPath(lit);

  if (detailed) {
    painter.setClipPath(lit);
    painter.setBrush(QColor(120, 116, 104, 70));
    for (const Mare& m : kMaria) {
      // Maria stay put when the picture is mirrored for a waning Moon.
      const double x = look.waxing ? m.x : -m.x;
      painter.drawEllipse(QPointF(x, m.y), m.rx, m.ry);
    }
    painter.setClipping(false);
    QPen rim(QColor(120, 140, 170, 90));
    rim.setWidthF(1.5 / r);
    painter.setPen(rim);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(0, 0), 1.0, 1.0);
  }
  painter.restore();
}

}  // namespace selvane
