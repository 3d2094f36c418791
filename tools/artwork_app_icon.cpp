// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own icon for the desktop's menus and docks: a telescope on its
// tripod, in the glowing cyan of the program's name, aimed at a crescent Moon
// in a night-sky tile. Drawn on a 256-unit design grid and rendered at each
// size; below 32 pixels the stars and the Milky Way are left out, and
// lines keep at least about a pixel's width, so the shape stays readable.
#include "artwork.h"
#include "artwork_common.h"

#include <QLinearGradient>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QTransform>
#include <algorithm>

namespace artwork {
namespace {

QPainterPath Stroke(const QPainterPath& lines, double width, Qt::PenCapStyle cap = Qt::RoundCap) {
  QPainterPathStroker stroker;
  stroker.setWidth(width);
  stroker.setCapStyle(cap);
  stroker.setJoinStyle(Qt::RoundJoin);
  return stroker.createStroke(lines).simplified();
}

QPainterPath Crescent() {
  QPainterPath disc, bite;
  disc.addEllipse(QPointF(184.0, 70.0), 40.0, 40.0);
  bite.addEllipse(QPointF(204.0, 54.0), 36.0, 36.0);
  return disc.subtracted(bite);
}

// The tube, aimed up and to the right, with its dew shield, eyepiece and
// the tripod under its middle. unit is the design length of one pixel.
QPainterPath Telescope(double unit) {
  QPainterPath tube;
  tube.addRoundedRect(QRectF(-62.0, -16.0, 118.0, 32.0), 8.0, 8.0);
  QPainterPath shield;
  shield.addRoundedRect(QRectF(44.0, -21.0, 26.0, 42.0), 6.0, 6.0);
  QPainterPath eyepiece;
  eyepiece.addRoundedRect(QRectF(-80.0, -9.0, 22.0, 18.0), 4.0, 4.0);
  QPainterPath focuser;
  focuser.addRoundedRect(QRectF(-44.0, -29.0, 14.0, 16.0), 3.0, 3.0);
  QPainterPath body = tube.united(shield).united(eyepiece);
  if (unit < 8.0) body = body.united(focuser);
  QTransform aim;
  aim.translate(104.0, 140.0);
  aim.rotate(-33.0);
  body = aim.map(body);

  QPainterPath legs;
  const QPointF head(104.0, 158.0);
  legs.moveTo(head);
  legs.lineTo(58.0, 230.0);
  legs.moveTo(head);
  legs.lineTo(152.0, 230.0);
  legs.moveTo(head);
  legs.lineTo(110.0, 234.0);
  QPainterPath mount;
  mount.addEllipse(head, 12.0, 12.0);
  return body.united(Stroke(legs, std::max(11.0, 1.3 * unit))).united(mount).simplified();
}

}  // namespace

QImage MakeAppIcon(int size) {
  const double unit = 256.0 / size;  // design units per pixel
  const bool small = size < 32;
  QImage image = NewCanvas(size, size);
  QTransform toPixels;
  toPixels.scale(size / 256.0, size / 256.0);

  QPainterPath tile;
  tile.addRoundedRect(QRectF(8.0, 8.0, 240.0, 240.0), 44.0, 44.0);
  {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(toPixels);
    QLinearGradient sky(0.0, 8.0, 0.0, 248.0);
    sky.setColorAt(0.0, QColor(6, 9, 28));
    sky.setColorAt(1.0, QColor(30, 38, 82));
    p.fillPath(tile, sky);
    // A faint band of the Milky Way across the tile.
    QLinearGradient band(40.0, 250.0, 216.0, 6.0);
    band.setColorAt(0.30, QColor(150, 170, 255, 0));
    band.setColorAt(0.50, QColor(150, 170, 255, small ? 0 : 34));
    band.setColorAt(0.70, QColor(150, 170, 255, 0));
    p.fillPath(tile, band);

    struct Star {
      double x, y, r;
      bool big;
    };
    const Star stars[] = {
        {46, 52, 5.0, true},   {92, 34, 3.0, false}, {132, 70, 3.5, false}, {60, 104, 3.0, false},
        {222, 150, 4.5, true}, {30, 150, 2.5, false}, {196, 196, 3.0, false}, {150, 30, 2.5, false},
        {104, 92, 2.0, false}, {228, 112, 2.5, false},
    };
    for (const Star& s : stars) {
      if (small) continue;  // a star would be a grey blot at these sizes
      const double r = std::max(s.r, 0.7 * unit);
      QRadialGradient glow(QPointF(s.x, s.y), r * 2.2);
      glow.setColorAt(0.0, QColor(255, 255, 255, 255));
      glow.setColorAt(0.45, QColor(220, 235, 255, 200));
      glow.setColorAt(1.0, QColor(200, 220, 255, 0));
      p.setPen(Qt::NoPen);
      p.setBrush(glow);
      p.drawEllipse(QPointF(s.x, s.y), r * 2.2, r * 2.2);
    }

    const QPainterPath moon = Crescent();
    QRadialGradient halo(QPointF(178.0, 80.0), 70.0);
    halo.setColorAt(0.5, QColor(230, 235, 255, 60));
    halo.setColorAt(1.0, QColor(230, 235, 255, 0));
    p.fillPath(tile, halo);
    QLinearGradient disc(140.0, 40.0, 210.0, 120.0);
    disc.setColorAt(0.0, QColor(255, 255, 246));
    disc.setColorAt(1.0, QColor(214, 210, 192));
    p.fillPath(moon, disc);
  }

  // The telescope glows as the name does on the splash: a wide blue halo, a
  // tight cyan one, then the shape in a light-to-cyan gradient.
  const QPainterPath scope = toPixels.map(Telescope(unit));
  if (!small) {
    QImage wide = Halo(image.size(), scope, size / 22.0, QColor(0, 170, 255), 1.4);
    QImage tight = Halo(image.size(), scope, size / 70.0, QColor(40, 235, 255), 1.2);
    QPainter clip(&wide);  // the glow stays inside the tile
    clip.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    clip.fillPath(toPixels.map(tile), Qt::white);
    clip.end();
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_Screen);
    p.drawImage(0, 0, wide);
    p.drawImage(0, 0, tight);
  }
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box = scope.boundingRect();
  QLinearGradient fill(box.topRight(), box.bottomLeft());
  fill.setColorAt(0.0, QColor(235, 255, 255));
  fill.setColorAt(0.5, QColor(120, 245, 255));
  fill.setColorAt(1.0, QColor(0, 200, 255));
  p.fillPath(scope, fill);
  p.setTransform(toPixels);
  QPainterPath rim;
  rim.addRoundedRect(QRectF(8.0 + unit / 2, 8.0 + unit / 2, 240.0 - unit, 240.0 - unit), 44.0, 44.0);
  p.strokePath(rim, QPen(QColor(80, 110, 190, 150), unit));
  return image;
}

}  // namespace artwork
