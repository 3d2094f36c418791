// SPDX-License-Identifier: GPL-3.0-or-later
// A canvas: a widget showing a persistent image in device pixels, reporting
// the pointer as control events of its number with kCanvasEventData.
#pragma once
#include <QImage>
#include <QWidget>
#include <optional>

namespace tk::detail {

class CanvasWidget : public QWidget {
 public:
  CanvasWidget(int number, int flags, QWidget* parent);
  ~CanvasWidget() override;

  QImage& Image() { return image_; }
  // Makes the image this size (the widget's, in device pixels), keeping the
  // drawing where it still fits.
  void SyncImageSize(const QSize& pixels);
  // Follows a new widget size at once (a hidden widget gets its resize event
  // only when shown): image kept where it fits, resize event raised.
  void FollowSize();
  // Reports a pointer move at the pointer's present place when the pointer
  // rests on the canvas: a still pointer is then known to its handlers as if
  // it had just moved there, as the desktop system tells its windows.
  void ReportRestingPointer();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void Raise(int type, const QPointF& position);
  void Press(QMouseEvent* event);
  void PointerArrived(const QPointF& position);
  void RaiseKey(int type, QKeyEvent* event);

  int number_;
  bool border_;
  QImage image_;
  bool leftPressed_ = false;
  bool rightPressed_ = false;
  QPointF lastPosition_;
  // Where the last move was reported; none since the pointer left.
  std::optional<QPointF> movedAt_;
};

}  // namespace tk::detail
