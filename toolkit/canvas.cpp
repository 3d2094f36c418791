// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas control.
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

#include "toolkit/controls.h"
#include "toolkit/detail/canvas_widget.h"
#include "toolkit/detail/night.h"
#include "toolkit/detail/common.h"
#include "toolkit/detail/control_registry.h"
#include "toolkit/detail/objects.h"
#include "toolkit/detail/screen_scale.h"
#include "toolkit/drawing.h"
#include "toolkit/events.h"

namespace tk::detail {

CanvasWidget::CanvasWidget(int number, int flags, QWidget* parent)
    : QWidget(parent), number_(number), border_((flags & CanvasBorder) != 0) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  if ((flags & CanvasKeyboard) != 0) {
    setFocusPolicy(Qt::StrongFocus);
  } else if ((flags & CanvasTabStop) != 0) {
    setFocusPolicy(Qt::TabFocus);
  } else {
    setFocusPolicy(Qt::NoFocus);
  }
}

CanvasWidget::~CanvasWidget() { ForgetDrawingTarget(&image_); }

void CanvasWidget::SyncImageSize(const QSize& pixels) {
  const QSize device(std::max(pixels.width(), 0), std::max(pixels.height(), 0));
  if (device == image_.size()) return;
  // The image is replaced, by an empty one too: a drawing open on it ends here.
  ForgetDrawingTarget(&image_);
  QImage fresh(device, QImage::Format_RGB32);
  fresh.fill(Qt::white);
  if (!image_.isNull() && !fresh.isNull()) {
    QPainter painter(&fresh);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, image_);
  }
  image_ = fresh;
}

void CanvasWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The widget's pixels are the image's: scaling happens where positions
  // and sizes are given, never here.
  // At night the control's light faces go dark and its ink red; the image
  // itself, what the control drew, stays as drawn.
  const bool night = NightShown(this);
  if (image_.size() != size()) painter.fillRect(rect(), night ? Qt::black : Qt::white);
  painter.drawImage(0, 0, night ? NightImage(image_, true) : image_);
  if (border_) {
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  // The keyboard user must see where Space will act; the canvas's own image
  // (what the control drew) stays as it is.
  if (hasFocus() && width() > 6 && height() > 6) {
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
    painter.drawRect(rect().adjusted(2, 2, -3, -3));
  }
}

void CanvasWidget::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
}

void CanvasWidget::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

namespace {

int KeyCode(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Tab: return KeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return KeyReturn;
    case Qt::Key_Escape: return KeyEscape;
    case Qt::Key_Space: return KeySpace;
    default: return 0;
  }
}

}  // namespace

void CanvasWidget::RaiseKey(int type, QKeyEvent* event) {
  const ControlRecord* record = FindControl(number_);
  if (record == nullptr || record->widget != this) return;
  Event e;
  e.kind = EventControl;
  e.window = Window{record->window};
  e.object = number_;
  e.type = type;
  e.data = kCanvasEventData;
  e.key = KeyCode(event->key());
  RaiseEvent(e);
}

void CanvasWidget::keyPressEvent(QKeyEvent* event) {
  if (focusPolicy() == Qt::NoFocus) {
    QWidget::keyPressEvent(event);
    return;
  }
  RaiseKey(TypeKeyDown, event);
}

void CanvasWidget::keyReleaseEvent(QKeyEvent* event) {
  if (focusPolicy() == Qt::NoFocus || event->isAutoRepeat()) {
    QWidget::keyReleaseEvent(event);
    return;
  }
  RaiseKey(TypeKeyUp, event);
}

void CanvasWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FollowSize();
}

void CanvasWidget::FollowSize() {
  // Qt also sends the size the canvas was made with when it is first shown.
  if (size() == image_.size()) return;
  SyncImageSize(size());
  Raise(TypeResize, lastPosition_);
}

void CanvasWidget::Raise(int type, const QPointF& position) {
  // A canvas freed from a callback lives on hidden until the callbacks are
  // done (and Qt still tells it the pointer left); its number is no longer
  // its own, and may already be another control's.
  const ControlRecord* record = FindControl(number_);
  if (record == nullptr || record->widget != this) return;
  const int x = static_cast<int>(std::floor(position.x()));
  const int y = static_cast<int>(std::floor(position.y()));
  RaiseControlEvent(number_, type, kCanvasEventData, x, y);
}

void CanvasWidget::PointerArrived(const QPointF& position) {
  lastPosition_ = position;
  movedAt_ = position;
  Raise(TypeMouseMove, position);
}

void CanvasWidget::ReportRestingPointer() {
  if (!isVisible()) return;
  const QPoint global = QCursor::pos();
  // Only where the canvas itself is under the pointer: not under another
  // window, a dialog that is still up, or a control lying over it.
  if (QApplication::widgetAt(global) != this) return;
  PointerArrived(mapFromGlobal(QPointF(global)));
}

bool CanvasWidget::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  // Qt tells nothing to a canvas under a pointer that stays still while a
  // modal dialog closes or its window comes back to the front, and takes the
  // pointer away from it when the dialog opens: the handlers would wait for a
  // move that never comes before the next click counts.
  if (event->type() == QEvent::WindowUnblocked || event->type() == QEvent::WindowActivate) ReportRestingPointer();
  return handled;
}

void CanvasWidget::Press(QMouseEvent* event) {
  // A touch tap, or a press after the window under the pointer changed, comes
  // with no move before it: the handlers learn where it is first.
  if (!movedAt_.has_value() || *movedAt_ != event->position()) PointerArrived(event->position());
  lastPosition_ = event->position();
  if (event->button() == Qt::LeftButton) {
    leftPressed_ = true;
    Raise(TypeLeftButtonDown, lastPosition_);
  } else if (event->button() == Qt::RightButton) {
    rightPressed_ = true;
    Raise(TypeRightButtonDown, lastPosition_);
  }
}

void CanvasWidget::mousePressEvent(QMouseEvent* event) {
  if ((focusPolicy() & Qt::ClickFocus) != 0) setFocus(Qt::MouseFocusReason);
  Press(event);
}

// The second press of a double click is a press like any other.
void CanvasWidget::mouseDoubleClickEvent(QMouseEvent* event) { Press(event); }

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
  lastPosition_ = event->position();
  // Qt keeps the pointer grabbed while a button is held, so a release outside
  // still arrives here; it is a click only over the canvas.
  const bool inside = rect().contains(event->position().toPoint());
  if (event->button() == Qt::LeftButton) {
    const bool click = leftPressed_ && inside;
    leftPressed_ = false;
    Raise(TypeLeftButtonUp, lastPosition_);
    if (click) Raise(TypeLeftClick, lastPosition_);
  } else if (event->button() == Qt::RightButton) {
    const bool click = rightPressed_ && inside;
    rightPressed_ = false;
    Raise(TypeRightButtonUp, lastPosition_);
    if (click) Raise(TypeRightClick, lastPosition_);
  }
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event) { PointerArrived(event->position()); }

// Entering is also a move to the place of entry, so that a pointer brought
// over the canvas by a closing window is known before it moves or clicks.
void CanvasWidget::enterEvent(QEnterEvent* event) {
  lastPosition_ = event->position();
  Raise(TypeMouseEnter, lastPosition_);
  PointerArrived(event->position());
}

void CanvasWidget::leaveEvent(QEvent*) {
  movedAt_.reset();
  Raise(TypeMouseLeave, lastPosition_);
}

void CanvasWidget::wheelEvent(QWheelEvent* event) {
  lastPosition_ = event->position();
  Raise(TypeMouseWheel, lastPosition_);
}

}  // namespace tk::detail

namespace tk {

Control CanvasControl(std::optional<Control> wantedControl, int x, int y, int w, int h, int flags) {
  int control = wantedControl ? wantedControl->id : detail::kAny;
  int window = 0;
  int number = control;
  QWidget* parent = detail::BeginControl(number, window);
  if (parent == nullptr) return Control{0};
  auto* canvas = new detail::CanvasWidget(number, flags, parent);
  // Before it is placed and shown, so that showing it is no resize.
  canvas->SyncImageSize(detail::ToScreen(QSize(std::max(w, 0), std::max(h, 0))));
  detail::RegisterControl(number, detail::ControlKind::Canvas, canvas, window, x, y, w, h);
  if ((flags & CanvasContainer) != 0) detail::OpenContainer(number);
  return Control{number};
}

void CloseControlList() { detail::CloseContainer(); }

int CanvasImageWidth(Control canvas) {
  auto* widget = static_cast<detail::CanvasWidget*>(detail::WidgetOf(canvas.id, detail::ControlKind::Canvas));
  return widget != nullptr ? widget->Image().width() : 0;
}

int CanvasImageHeight(Control canvas) {
  auto* widget = static_cast<detail::CanvasWidget*>(detail::WidgetOf(canvas.id, detail::ControlKind::Canvas));
  return widget != nullptr ? widget->Image().height() : 0;
}

Color CanvasPixel(Control canvas, int x, int y) {
  auto* widget = static_cast<detail::CanvasWidget*>(detail::WidgetOf(canvas.id, detail::ControlKind::Canvas));
  if (widget == nullptr || !widget->Image().valid(x, y)) return -1;
  const QRgb p = widget->Image().pixel(x, y);
  return Rgb(qRed(p), qGreen(p), qBlue(p));
}

}  // namespace tk
