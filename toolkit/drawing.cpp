// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing on a canvas's persistent image or on an image, with QPainter and no
// antialiasing for shapes, so that pixels land exactly where asked.
#include "toolkit/drawing.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <memory>
#include <utility>

#include "toolkit/detail/canvas_widget.h"
#include "toolkit/detail/common.h"
#include "toolkit/detail/control_registry.h"
#include "toolkit/detail/objects.h"

namespace tk {
namespace {

// Keeps at most one drawing open, in g_drawing, and sends every shape, text and picture to its
// QPainter. Starting a drawing closes the one before it and resets mode and font, so both must be
// set after the start. With no drawing open the output functions paint nothing. StopDrawing
// destroys the painter and then asks the canvas, if there is one, to repaint. The scale factors at
// the end stand apart: drawing takes device pixels, and callers convert with ScaledX and ScaledY
// themselves.
struct DrawingState {
  // Not owned: ForgetDrawingTarget has to be called before this image goes away, or the painter
  // would be left on a dead one.
  QImage* target = nullptr;
  int canvas = -1;  // the canvas to repaint when done, -1 for an image
  std::unique_ptr<QPainter> painter;
  int mode = DrawDefault;
  Handle font = 0;
};

DrawingState g_drawing;
double g_scaleX = 1.0;
double g_scaleY = 1.0;

// Leaves canvas alone, so the caller decides whether a repaint is still due. Calling it with
// nothing open does no harm.
void EndPainter() {
  if (g_drawing.painter) {
    g_drawing.painter->end();
    g_drawing.painter.reset();
  }
  g_drawing.target = nullptr;
}

bool Start(QImage* target, int canvas) {
  // Runs before the target is checked, so a failed start also closes the previous drawing and
  // later calls cannot land on the old target.
  if (IsDrawing()) StopDrawing();
  if (target == nullptr || target->isNull()) return false;
  auto painter = std::make_unique<QPainter>();
  // The painter stays local until begin succeeds; g_drawing never holds one that cannot paint.
  if (!painter->begin(target)) return false;
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter->setRenderHint(QPainter::TextAntialiasing, true);
  g_drawing.target = target;
  g_drawing.canvas = canvas;
  g_drawing.painter = std::move(painter);
  g_drawing.mode = DrawDefault;
  g_drawing.font = 0;
  return true;
}

QPainter* Painter() { return g_drawing.painter.get(); }

// Negative sizes extend to the left of (or above) the given corner.
QRect Normalised(int x, int y, int w, int h) {
  // x = 10 with w = -4 becomes x = 6, w = 4: pixels 6 to 9, without pixel 10.
  if (w < 0) {
    x += w;
    w = -w;
  }
  if (h < 0) {
    y += h;
    h = -h;
  }
  return QRect(x, y, w, h);
}

QPen PixelPen(Color color) {
  QPen pen(detail::ToQColor(color));
  pen.setWidth(0);  // cosmetic: one device pixel
  pen.setCapStyle(Qt::SquareCap);
  return pen;
}

}  // namespace

namespace detail {
void ForgetDrawingTarget(const QImage* target) {
  if (target != nullptr && g_drawing.target == target) {
    EndPainter();
    // No repaint is requested for a target that is being dropped.
    g_drawing.canvas = -1;
  }
}
}  // namespace detail

bool StartDrawingCanvas(Control canvas) {
  auto* widget = static_cast<detail::CanvasWidget*>(detail::WidgetOf(canvas.id, detail::ControlKind::Canvas));
  if (widget == nullptr) {
    // Same rule as in Start: a missing canvas still ends the open drawing.
    if (IsDrawing()) StopDrawing();
    return false;
  }
  return Start(&widget->Image(), canvas.id);
}

bool StartDrawingImage(Image image) { return Start(detail::ImageObject(image.id), -1); }

void StopDrawing() {
  const int canvas = g_drawing.canvas;
  EndPainter();
  g_drawing.canvas = -1;
  if (canvas >= 0) {
    // Looked up again by number, since the canvas may have been freed while the drawing was open.
    // update() only schedules the repaint, which happens once Qt handles events.
    if (QWidget* widget = detail::WidgetOf(canvas, detail::ControlKind::Canvas)) widget->update();
  }
}

bool IsDrawing() { return g_drawing.painter != nullptr; }

void DrawingMode(int mode) { g_drawing.mode = mode; }

void DrawingFont(Handle font) { g_drawing.font = font; }

void Box(int x, int y, int w, int h, Color color) {
  QPainter* p = Painter();
  if (p == nullptr) return;
  const QRect r = Normalised(x, y, w, h);
  if (r.isEmpty()) return;
  const QColor c = detail::ToQColor(color);
  if ((g_drawing.mode & DrawOutlined) == 0) {
    p->fillRect(r, c);
    return;
  }
  // Four one-pixel strips lie inside the box. QRect's right() is left + width - 1, so x = 10 and w
  // = 5 put the last column at 14.
  p->fillRect(QRect(r.left(), r.top(), r.width(), 1), c);
  p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), c);
  p->fillRect(QRect(r.left(), r.top(), 1, r.height()), c);
  p->fillRect(QRect(r.right(), r.top(), 1, r.height()), c);
}

void RoundBox(int x, int y, int w, int h, int radiusX, int radiusY, Color color) {
  QPainter* p = Painter();
  if (p == nullptr) return;
  const QRect r = Normalised(x, y, w, h);
  if (r.isEmpty()) return;
  p->save();
  if ((g_drawing.mode & DrawOutlined) == 0) {
    // Without a pen the fill stays within the box; an outline would widen it.
    p->setPen(Qt::NoPen);
    p->setBrush(detail::ToQColor(color));
    p->drawRoundedRect(QRectF(r), radiusX, radiusY, Qt::AbsoluteSize);
  } else {
    p->setPen(PixelPen(color));
    p->setBrush(Qt::NoBrush);
    // An aliased cosmetic outline runs along the pixel coordinates given, so
    // the last column and row are at width - 1 and height - 1.
    p->drawRoundedRect(QRectF(r.left(), r.top(), r.width() - 1, r.height() - 1), radiusX, radiusY, Qt::AbsoluteSize);
  }
  p->restore();
}

void Line(int x, int y, int w, int h, Color color) {
  // w and h count the pixels covered, both ends included.
  const int x2 = w > 0 ? x + w - 1 : (w < 0 ? x + w + 1 : x);
  // From y = 5, h = 3 ends at 7 and h = -3 ends at 3; h = 0 stays at 5, just as h = 1 does.
  const int y2 = h > 0 ? y + h - 1 : (h < 0 ? y + h + 1 : y);
  LineXY(x, y, x2, y2, color);
}

void LineXY(int x1, int y1, int x2, int y2, Color color) {
  QPainter* p = Painter();
  if (p == nullptr) return;
  p->save();
  p->setPen(PixelPen(color));
  if (x1 == x2 && y1 == y2) {
    p->drawPoint(x1, y1);
  } else {
    p->drawLine(x1, y1, x2, y2);
    // Both ends are painted explicitly, so they are covered however Qt rasterises the end of the
    // line.
    p->drawPoint(x1, y1);
    p->drawPoint(x2, y2);
  }
  p->restore();
}

void Plot(int x, int y, Color color) {
  if (QPainter* p = Painter()) p->fillRect(QRect(x, y, 1, 1), detail::ToQColor(color));
}

int DrawText(int x, int y, const std::string& text, Color front, Color back) {
  const QFont& font = detail::FontOf(g_drawing.font);
  const QFontMetrics metrics(font);
  const QString q = detail::Q(text);
  const int width = metrics.horizontalAdvance(q);
  QPainter* p = Painter();
  // The advance is returned even with no drawing open, so callers can still place what follows.
  if (p == nullptr) return x + width;
  // The background goes down before the glyphs, which it would otherwise cover.
  if ((g_drawing.mode & DrawTransparent) == 0) p->fillRect(QRect(x, y, width, metrics.height()), detail::ToQColor(back));
  p->save();
  p->setFont(font);
  p->setPen(detail::ToQColor(front));
  p->drawText(x, y + metrics.ascent(), q);
  p->restore();
  return x + width;
}

int TextWidth(const std::string& text) {
  // Needs no open drawing: the font last set outlives StopDrawing and is reset by the next
  // successful start.
  return QFontMetrics(detail::FontOf(g_drawing.font)).horizontalAdvance(detail::Q(text));
}

// The height is that of one line of the current font, whatever the text holds.
int TextHeight(const std::string&) { return QFontMetrics(detail::FontOf(g_drawing.font)).height(); }

void ClipOutput(int x, int y, int w, int h) {
  // Replaces the previous clip instead of intersecting with it, and ends with the drawing.
  if (QPainter* p = Painter()) p->setClipRect(Normalised(x, y, w, h));
}

void UnclipOutput() {
  if (QPainter* p = Painter()) p->setClipping(false);
}

void DrawImage(Image image, int x, int y, int w, int h) {
  QPainter* p = Painter();
  const QImage* picture = detail::ImageObject(image.id);
  if (p == nullptr || picture == nullptr) return;
  // Drawing an image onto itself needs a copy of the source.
  const QImage source = picture == g_drawing.target ? picture->copy() : *picture;
  // Both sizes must be positive to stretch; one alone is ignored and the image keeps its own size.
  if (w > 0 && h > 0) {
    p->drawImage(QRect(x, y, w, h), source);
  } else {
    p->drawImage(QPoint(x, y), source);
  }
}

void DrawAlphaImage(Image image, int x, int y, int opacity) {
  QPainter* p = Painter();
  const QImage* picture = detail::ImageObject(image.id);
  if (p == nullptr || picture == nullptr) return;
  const QImage source = picture == g_drawing.target ? picture->copy() : *picture;
  p->save();
  // Clamped first: -5 counts as 0 and 300 as 255; 128 gives about 0.5.
  p->setOpacity((opacity < 0 ? 0 : (opacity > 255 ? 255 : opacity)) / 255.0);
  p->drawImage(QPoint(x, y), source);
  p->restore();
}

double ScaleX() { return g_scaleX; }
double ScaleY() { return g_scaleY; }

void SetScaleFactors(double x, double y) {
  // Zero or a negative factor becomes 1.0, which keeps the divisions in UnscaledX and UnscaledY
  // from dividing by zero.
  g_scaleX = x > 0 ? x : 1.0;
  g_scaleY = y > 0 ? y : 1.0;
}

double ScaledX(double logical) { return logical * g_scaleX; }
double ScaledY(double logical) { return logical * g_scaleY; }
double UnscaledX(double device) { return device / g_scaleX; }
double UnscaledY(double device) { return device / g_scaleY; }

}  // namespace tk
