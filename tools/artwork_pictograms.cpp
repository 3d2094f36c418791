// SPDX-License-Identifier: GPL-3.0-or-later
// Small flat pictures: the clock, the empty-photo placeholder and the switch glyphs.
#include "artwork.h"
#include "artwork_common.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>

namespace artwork {
namespace {

// Draws the clock, the photo placeholder and the two switch marks, each on a canvas of its own.
// Polar places the clock's ticks and hands: hour 0 points straight up and hours grow clockwise, so
// hour 3 lies to the right of the centre. DrawGlyphStroke gives both switch marks the same kind of
// shaded stroke. Later shapes cover earlier ones, so the order of drawing matters.
QPointF Polar(QPointF centre, double radius, double clockHours) {
  const double angle = clockHours / 12.0 * 6.283185307179586;
  return centre + QPointF(radius * std::sin(angle), -radius * std::cos(angle));
}

// A thick stroke in a vertical two-tone gradient, with round ends.
void DrawGlyphStroke(QPainter& p, const QPainterPath& path, QColor top, QColor bottom, double width) {
  // The gradient is fixed to the 16-pixel canvas, not to the path, so both marks are shaded over
  // the same height.
  QLinearGradient shade(0.0, 1.0, 0.0, 15.0);
  shade.setColorAt(0.0, top);
  shade.setColorAt(1.0, bottom);
  p.strokePath(path, QPen(QBrush(shade), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

}  // namespace

QImage MakeClock() {
  QImage image = NewCanvas(20, 19);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF centre(10.0, 9.5);
  p.setPen(Qt::NoPen);
  QLinearGradient rim(0.0, 0.5, 0.0, 18.5);
  rim.setColorAt(0.0, QColor(96, 110, 128));
  rim.setColorAt(1.0, QColor(40, 48, 60));
  p.setBrush(rim);
  p.drawEllipse(centre, 9.0, 9.0);
  QRadialGradient face(centre - QPointF(1.5, 2.0), 9.0);
  face.setColorAt(0.0, QColor(255, 255, 255));
  face.setColorAt(1.0, QColor(218, 226, 236));
  p.setBrush(face);
  // The smaller radius leaves a ring 1.6 pixels wide of the rim visible.
  p.drawEllipse(centre, 7.4, 7.4);
  for (int hour = 0; hour < 12; ++hour) {
    // Hours 0, 3, 6 and 9 get a stronger tick that also reaches further inwards, to 4.9 instead of
    // 5.6.
    const bool quarter = hour % 3 == 0;
    p.setPen(QPen(QColor(50, 58, 70, quarter ? 255 : 150), quarter ? 1.3 : 0.9, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(Polar(centre, 6.6, hour), Polar(centre, quarter ? 4.9 : 5.6, hour));
  }
  // Ten past ten, the watchmakers' pose.
  const QColor hands(24, 30, 40);
  p.setPen(QPen(hands, 1.7, Qt::SolidLine, Qt::RoundCap));
  // The hour hand stands a sixth of the way from 10 to 11, to match ten minutes past.
  p.drawLine(centre, Polar(centre, 3.8, 10.0 + 10.0 / 60.0));
  p.setPen(QPen(hands, 1.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(centre, Polar(centre, 5.7, 2.0));
  p.setPen(Qt::NoPen);
  p.setBrush(hands);
  p.drawEllipse(centre, 0.9, 0.9);
  return image;
}

QImage MakeNoPhoto() {
  QImage image = NewCanvas(315, 290, Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF frame(87.5, 90.0, 140.0, 110.0);
  QPainterPath inside;
  inside.addRoundedRect(frame, 12.0, 12.0);
  p.save();
  // The hills extend beyond the frame on both sides and below; the clip trims them to its rounded
  // shape.
  p.setClipPath(inside);
  QPainterPath hills;
  hills.moveTo(80.0, 206.0);
  hills.lineTo(80.0, 186.0);
  hills.lineTo(132.0, 132.0);
  hills.lineTo(170.0, 172.0);
  hills.lineTo(190.0, 152.0);
  hills.lineTo(235.0, 196.0);
  hills.lineTo(235.0, 206.0);
  hills.closeSubpath();
  p.fillPath(hills, Qt::black);
  p.restore();
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawEllipse(QPointF(192.0, 124.0), 12.0, 12.0);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(Qt::black, 10.0, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
  // Drawn without the clip, which would remove the outer half of the ten-pixel line.
  p.drawRoundedRect(frame, 12.0, 12.0);
  return image;
}

QImage MakeSwitchOn() {
  QImage image = NewCanvas(16, 16);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // The long arm runs through the middle of the glyph, so its centre is solid green.
  QPainterPath check;
  check.moveTo(2.6, 8.1);
  check.lineTo(6.4, 11.9);
  check.lineTo(13.4, 3.4);
  DrawGlyphStroke(p, check, QColor(70, 190, 60), QColor(28, 128, 28), 3.4);
  return image;
}

QImage MakeSwitchOff() {
  QImage image = NewCanvas(16, 16);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath cross;
  cross.moveTo(3.8, 3.8);
  cross.lineTo(12.2, 12.2);
  // A second moveTo starts a separate line, so no stroke joins the two arms at their ends.
  cross.moveTo(12.2, 3.8);
  cross.lineTo(3.8, 12.2);
  DrawGlyphStroke(p, cross, QColor(240, 70, 60), QColor(196, 20, 16), 3.2);
  return image;
}

}  // namespace artwork
