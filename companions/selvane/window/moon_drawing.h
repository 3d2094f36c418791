// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the Moon's disc as seen in the sky: the lit part bounded by the limb
// and the computed terminator, waxing lit on the right in the northern
// hemisphere; the southern hemisphere sees the disc turned half a turn.
#pragma once
#include <QPainter>
#include <QRectF>

namespace selvane {

struct MoonLook {
  double fraction = 0.5;  // 0..1
  bool waxing = true;
  bool southern = false;
};

void PaintMoon(QPainter& painter, const QRectF& disc, const MoonLook& look, bool detailed = true);

}  // namespace selvane
