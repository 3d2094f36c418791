// SPDX-License-Identifier: GPL-3.0-or-later
// The 32 x 32 toolbar icons (all but the moon, which is a sky picture).
#include "artwork.h"
#include "artwork_common.h"

#include <QLinearGradient>
#include <QPainterPathStroker>

namespace artwork {
namespace {

// Builds the toolbar pictures from vector shapes, each on its own transparent canvas. Four of them
// share a tile in these three greys, the quit icon has a red tile, the help and about icons go
// through BubbleIcon, and the sheet form icon draws a card of its own. Every picture is painted
// from back to front, so the order of calls decides what stays visible. Many edges lie on half
// pixels, where a one-pixel pen fills whole pixels and looks crisp.
const QColor kGreyTop(166, 172, 180), kGreyBottom(92, 98, 107), kGreyEdge(66, 71, 78);

// arm runs from the centre to a tip, so 8.5 gives a plus 17 pixels wide. Uniting the bars leaves a
// single outline, which MakeUpdateIcon can stroke without lines crossing the middle.
QPainterPath Plus(QPointF centre, double arm, double thickness) {
  QPainterPath h, v;
  h.addRoundedRect(QRectF(centre.x() - arm, centre.y() - thickness / 2, 2 * arm, thickness), 1.0, 1.0);
  v.addRoundedRect(QRectF(centre.x() - thickness / 2, centre.y() - arm, thickness, 2 * arm), 1.0, 1.0);
  return h.united(v);
}

// arm is the offset on each axis, and the round caps add half the thickness: 6.5 with 4.4 reaches
// 8.7 pixels from the centre on each axis.
QPainterPath Cross(QPointF centre, double arm, double thickness) {
  QPainterPath lines;
  lines.moveTo(centre + QPointF(-arm, -arm));
  lines.lineTo(centre + QPointF(arm, arm));
  lines.moveTo(centre + QPointF(arm, -arm));
  lines.lineTo(centre + QPointF(-arm, arm));
  QPainterPathStroker stroker;
  stroker.setWidth(thickness);
  stroker.setCapStyle(Qt::RoundCap);
  // Turns the open lines into one closed outline, which callers can fill, shadow and stroke like
  // any other shape.
  return stroker.createStroke(lines).simplified();
}

// A shape with a dark drop shadow one pixel below it.
void FillWithShadow(QPainter& p, const QPainterPath& shape, const QBrush& brush, int shadowAlpha) {
  p.fillPath(shape.translated(0.0, 1.0), QColor(0, 0, 0, shadowAlpha));
  p.fillPath(shape, brush);
}

// Rounded speech bubble with its tail at the lower left.
QPainterPath Bubble() {
  QPainterPath body;
  body.addRoundedRect(QRectF(1.5, 2.5, 29.0, 21.0), 8.0, 8.0);
  QPainterPath tail;
  // The tail's upper corners lie inside the body, which ends at 23.5, so the union shows no seam.
  tail.moveTo(7.5, 20.0);
  tail.lineTo(16.0, 21.0);
  tail.lineTo(6.0, 29.5);
  tail.closeSubpath();
  return body.united(tail).simplified();
}

QImage BubbleIcon(QColor top, QColor bottom, QColor edge, const QString& sign) {
  QImage image = NewCanvas(32, 32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QPainterPath bubble = Bubble();
  // Runs down to the tip of the tail, so the body ends a little before the bottom colour is
  // reached.
  QLinearGradient fill(0.0, 2.5, 0.0, 29.5);
  fill.setColorAt(0.0, top);
  fill.setColorAt(1.0, bottom);
  p.fillPath(bubble, fill);
  DrawSheen(p, bubble, 90);
  p.strokePath(bubble, QPen(edge, 1.0));
  // Centred on the body (2.5 to 23.5, middle 13) and not on the whole bubble, which the tail makes
  // taller.
  const QPainterPath letter = TextPath(sign, "Liberation Sans", 19, true, QPointF(16.0, 13.0));
  FillWithShadow(p, letter, Qt::white, 90);
  return image;
}

}  // namespace

QImage MakeNewIcon() {
  QImage image = NewCanvas(32, 32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  DrawTile(p, kGreyTop, kGreyBottom, kGreyEdge);
  FillWithShadow(p, Plus(QPointF(16.0, 16.0), 8.5, 4.5), Qt::white, 90);
  return image;
}

QImage MakeSaveIcon() {
  QImage image = NewCanvas(32, 32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  DrawTile(p, kGreyTop, kGreyBottom, kGreyEdge);
  // A page with its upper right corner folded over.
  QPainterPath page;
  page.moveTo(8.5, 4.5);
  page.lineTo(19.5, 4.5);
  page.lineTo(23.5, 8.5);
  page.lineTo(23.5, 24.5);
  page.lineTo(8.5, 24.5);
  page.closeSubpath();
  p.fillPath(page.translated(0.0, 1.0), QColor(0, 0, 0, 70));
  p.fillPath(page, QColor(252, 252, 252));
  p.strokePath(page, QPen(QColor(60, 66, 74), 1.0));
  QPainterPath fold;
  // Closing this triangle follows the page's slanted edge, so the flap fits the cut corner
  // exactly.
  fold.moveTo(19.5, 4.5);
  fold.lineTo(19.5, 8.5);
  fold.lineTo(23.5, 8.5);
  fold.closeSubpath();
  p.fillPath(fold, QColor(200, 206, 214));
  p.strokePath(fold, QPen(QColor(60, 66, 74), 1.0));
  // The first line is shorter, ending at 18, to stay clear of the fold that starts at 19.5.
  for (const QRectF& line : {QRectF(11.0, 8.0, 7.0, 1.2), QRectF(11.0, 11.0, 10.0, 1.2)})
    p.fillRect(line, QColor(150, 158, 168));
  // The arrow coming down into the page.
  QPainterPath arrow;
  arrow.moveTo(14.5, 13.5);
  arrow.lineTo(17.5, 13.5);
  arrow.lineTo(17.5, 19.5);
  arrow.lineTo(21.5, 19.5);
  // The tip reaches two pixels below the page's lower edge at 24.5, so the arrow has to be painted
  // after the page.
  arrow.lineTo(16.0, 26.5);
  arrow.lineTo(10.5, 19.5);
  arrow.lineTo(14.5, 19.5);
  arrow.closeSubpath();
  QLinearGradient blue(0.0, 13.5, 0.0, 26.5);
  blue.setColorAt(0.0, QColor(92, 170, 250));
  blue.setColorAt(1.0, QColor(22, 104, 204));
  p.fillPath(arrow, blue);
  p.strokePath(arrow, QPen(QColor(14, 70, 140), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  return image;
}

QImage MakeSheetFormIcon() {
  QImage image = NewCanvas(32, 32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath card;
  card.addRoundedRect(QRectF(1.5, 5.5, 29.0, 21.0), 3.0, 3.0);
  p.fillPath(card.translated(0.0, 1.0), QColor(0, 0, 0, 60));
  QLinearGradient paper(0.0, 5.5, 0.0, 26.5);
  paper.setColorAt(0.0, QColor(255, 255, 255));
  paper.setColorAt(1.0, QColor(226, 233, 243));
  p.fillPath(card, paper);
  p.save();
  // The clip gives the square-cornered blue strip the card's rounded top corners; restore then
  // lifts it for the rest of the drawing.
  p.setClipPath(card);
  p.fillRect(QRectF(1.0, 5.0, 30.0, 5.0), QColor(47, 111, 192));
  p.restore();
  // Photograph of the holder.
  const QRectF photo(4.5, 12.5, 9.0, 11.0);
  p.fillRect(photo, QColor(205, 222, 244));
  p.save();
  p.setClipRect(photo);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(70, 86, 108));
  p.drawEllipse(QPointF(9.0, 16.3), 2.3, 2.5);
  // Shoulders: the ellipse reaches down to 28, and the clip cuts it off at the photo's lower edge,
  // 23.5.
  p.drawEllipse(QPointF(9.0, 23.8), 4.0, 4.2);
  p.restore();
  p.setPen(QPen(QColor(110, 126, 148), 1.0));
  p.setBrush(Qt::NoBrush);
  // Drawn after restore, because the clip would cut away the outer half of the frame's line.
  p.drawRect(photo);
  for (const QRectF& line : {QRectF(16.0, 13.5, 11.0, 1.6), QRectF(16.0, 17.0, 11.0, 1.6), QRectF(16.0, 20.5, 7.0, 1.6)})
    p.fillRect(line, QColor(128, 140, 156));
  // Comes last so that the outline also covers the edges of the blue strip.
  p.strokePath(card, QPen(QColor(62, 78, 100), 1.0));
  return image;
}

QImage MakeHelpIcon() {
  return BubbleIcon(QColor(112, 186, 255), QColor(24, 104, 206), QColor(16, 76, 156), "?");
}

QImage MakeAboutIcon() {
  return BubbleIcon(QColor(132, 214, 112), QColor(44, 150, 44), QColor(30, 108, 30), "i");
}

QImage MakeQuitIcon() {
  QImage image = NewCanvas(32, 32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  DrawTile(p, QColor(244, 106, 88), QColor(190, 38, 26), QColor(132, 24, 16));
  FillWithShadow(p, Cross(QPointF(16.0, 16.0), 6.5, 4.4), Qt::white, 100);
  return image;
}

QImage MakeDeleteIcon() {
  QImage image = NewCanvas(32, 32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  DrawTile(p, kGreyTop, kGreyBottom, kGreyEdge);
  const QPainterPath cross = Cross(QPointF(16.0, 16.0), 7.0, 5.0);
  // The cross spans 6.5 to 25.5; outside 8 to 24 the gradient simply holds its end colours.
  QLinearGradient red(0.0, 8.0, 0.0, 24.0);
  red.setColorAt(0.0, QColor(255, 92, 80));
  red.setColorAt(1.0, QColor(204, 26, 20));
  p.fillPath(cross.translated(0.0, 1.0), QColor(0, 0, 0, 80));
  p.fillPath(cross, red);
  p.strokePath(cross, QPen(QColor(120, 16, 12), 1.0));
  return image;
}

QImage MakeUpdateIcon() {
  QImage image = NewCanvas(32, 32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  DrawTile(p, kGreyTop, kGreyBottom, kGreyEdge);
  // A small application window: title bar and client area.
  const QRectF window(5.5, 6.5, 18.0, 15.0);
  p.fillRect(window.translated(0.0, 1.0), QColor(0, 0, 0, 70));
  p.fillRect(window, QColor(252, 252, 252));
  p.fillRect(QRectF(5.5, 6.5, 18.0, 4.0), QColor(43, 125, 224));
  p.setPen(QPen(QColor(44, 50, 58), 1.0));
  p.setBrush(Qt::NoBrush);
  // Framed after both fills, so the line runs unbroken around title bar and client area.
  p.drawRect(window);
  // The plus, with a white rim that sets it off from the window beneath.
  const QPainterPath plus = Plus(QPointF(22.5, 22.5), 6.0, 4.0);
  // The pen straddles the outline: the green fill hides its inner half, and the thin dark outline
  // then covers part of the outer one, leaving about 0.6 pixels of white.
  p.strokePath(plus, QPen(QColor(255, 255, 255), 2.0));
  QLinearGradient green(0.0, 16.5, 0.0, 28.5);
  green.setColorAt(0.0, QColor(110, 206, 90));
  green.setColorAt(1.0, QColor(34, 139, 34));
  p.fillPath(plus, green);
  p.strokePath(plus, QPen(QColor(24, 100, 24), 0.8));
  return image;
}

}  // namespace artwork
