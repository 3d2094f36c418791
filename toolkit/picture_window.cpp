// SPDX-License-Identifier: GPL-3.0-or-later
// The picture window draws its one picture itself; every decision about where
// the picture goes is view_geometry's, in device pixels, so that 100 % means
// one picture pixel on one screen pixel at any desktop scale.
#include "toolkit/picture_window.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>
#include <cmath>
#include <vector>

#include "pictures/decode.h"
#include "toolkit/detail/common.h"
#include "toolkit/screen_fit.h"
#include "toolkit/view_geometry.h"

namespace tk {
namespace {

// A wheel notch (120 eighths of a degree) zooms by this factor; so do + and -.
constexpr double kZoomStep = 1.25;
constexpr QRgb kBackground = qRgb(24, 24, 24);

// Called by Qt when the last QImage sharing the pixels goes. It receives the vector, not its data,
// so the cast must match what AdoptPixels allocates.
void DeleteBuffer(void* buffer) { delete static_cast<std::vector<std::uint8_t>*>(buffer); }

// The decoder's buffer becomes the picture's, premultiplied where it lies: a
// second copy would double what a view costs.
QImage AdoptPixels(pictures::Pixels&& pixels) {
  // On the heap, so the pixels keep their address however often the image is copied or moved.
  auto* buffer = new std::vector<std::uint8_t>(std::move(pixels.rgba));
  for (std::size_t i = 0; i + 3 < buffer->size(); i += 4) {
    std::uint8_t* px = buffer->data() + i;
    const unsigned a = px[3];
    if (a == 255) continue;
    // Adding 127 rounds to the nearest level: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
    for (int c = 0; c < 3; ++c) px[c] = static_cast<std::uint8_t>((px[c] * a + 127) / 255);
  }
  QImage image(buffer->data(), pixels.width, pixels.height, pixels.width * 4, QImage::Format_RGBA8888_Premultiplied,
               DeleteBuffer, buffer);
  // A null image has not taken the buffer over and will never call DeleteBuffer.
  if (image.isNull()) delete buffer;
  return image;
}

// Keeps one placement (position and scale) and repaints from it; keys, wheel, drags and resizes
// only compute a new one. While fitted_ is set, the placement follows the window's size; zooming,
// showing at 100 % or a drag that really moves the picture ends that.
class PictureView : public QWidget {
 public:
  PictureView() : QWidget(nullptr, Qt::Window) {
    // The view deletes itself after closing, which is why its owner holds it through a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
  }

  // A new picture starts fitted, whatever the zoom on the previous one. The placement is computed
  // from the current window size, so Show resizes the window first.
  void SetPicture(QImage picture) {
    picture_ = std::move(picture);
    fitted_ = true;
    placement_ = view::Fitted(PictureSize(), ViewSize());
    update();
  }

  view::Size PictureSize() const { return {picture_.width(), picture_.height()}; }
  bool Fitted() const { return fitted_; }
  double Scale() const { return placement_.scale; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(kBackground));
    if (picture_.isNull()) return;
    const double ratio = devicePixelRatioF();
    // Cancels the desktop scale so that one painter unit is one screen pixel, the unit of the
    // placement. At a ratio of 2 the painter is halved.
    painter.scale(1.0 / ratio, 1.0 / ratio);
    // Smoothing only when shrinking; at 100 % and above the picture's pixels stay sharp.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, placement_.scale < 1.0);
    const QRectF target(placement_.x, placement_.y, picture_.width() * placement_.scale,
                        picture_.height() * placement_.scale);
    painter.drawImage(target, picture_);
  }

  // A fitted picture is fitted again; otherwise the user's placement is kept and only passed
  // through Clamp for the new size.
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    Place(fitted_ ? view::Fitted(PictureSize(), ViewSize()) : view::Clamp(placement_, PictureSize(), ViewSize()));
  }

  void keyPressEvent(QKeyEvent* event) override {
    // The « 1 » of the top row is a place on the keyboard, not a character:
    // on a French keyboard it types « & » unless Shift is held. Told by its
    // key code (xkb's 10, as X11 and Wayland give it).
    constexpr quint32 kTopRowOne = 10;
    if (event->nativeScanCode() == kTopRowOne && !(event->modifiers() & Qt::KeypadModifier)) {
      ShowActual();
      return;
    }
    switch (event->key()) {
      case Qt::Key_Escape: close(); return;
      case Qt::Key_F: ShowFitted(); return;
      // Reached by the keypad's 1, and by layouts where the top row types the digit directly.
      case Qt::Key_1: ShowActual(); return;
      case Qt::Key_Plus:
      // On many layouts + is Shift with the = key, so the bare key zooms too. Keys zoom about the
      // window's centre, the wheel about the pointer.
      case Qt::Key_Equal: ZoomAt(kZoomStep, width() / 2.0, height() / 2.0); return;
      case Qt::Key_Minus: ZoomAt(1.0 / kZoomStep, width() / 2.0, height() / 2.0); return;
      default: QWidget::keyPressEvent(event);
    }
  }

  void wheelEvent(QWheelEvent* event) override {
    const int delta = event->angleDelta().y();
    if (delta == 0) return;
    // The exponent makes partial notches add up: two steps of 60 zoom as much as one of 120, that
    // is 1.25, and -120 gives 0.8, which undoes it.
    ZoomAt(std::pow(kZoomStep, delta / 120.0), event->position().x(), event->position().y());
    event->accept();
  }

  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    dragFrom_ = event->position();
    dragging_ = true;
    setCursor(Qt::ClosedHandCursor);
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    if (!dragging_) return;
    const QPointF now = event->position();
    const double ratio = devicePixelRatioF();
    // Pointer positions are in logical pixels and the placement in device pixels: 10 across at a
    // ratio of 1.5 pans by 15.
    const view::Placement moved =
        view::Panned(placement_, PictureSize(), ViewSize(), (now.x() - dragFrom_.x()) * ratio,
                     (now.y() - dragFrom_.y()) * ratio);
    // Updated even when the picture did not move, so that after pushing against an edge the way
    // back responds at once.
    dragFrom_ = now;
    // Moving a picture that fits changes nothing, and must not leave the fitted view.
    if (moved.x != placement_.x || moved.y != placement_.y) {
      fitted_ = false;
      Place(moved);
    }
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = false;
    unsetCursor();
  }

  // Qt sends this in place of the second press, so no drag starts with it.
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    if (fitted_) ShowActual();
    else ShowFitted();
  }

 private:
  // The window's inner size in device pixels, the unit view_geometry is given throughout: 801 wide
  // at a ratio of 1.25 is 1001.25, rounded to 1001.
  view::Size ViewSize() const {
    const double ratio = devicePixelRatioF();
    return {static_cast<int>(std::lround(width() * ratio)), static_cast<int>(std::lround(height() * ratio))};
  }

  void Place(const view::Placement& placement) {
    placement_ = placement;
    update();
  }

  void ShowFitted() {
    fitted_ = true;
    Place(view::Fitted(PictureSize(), ViewSize()));
  }

  // Clears fitted_ first, so a later resize keeps 100 % instead of fitting again.
  void ShowActual() {
    fitted_ = false;
    Place(view::Actual(placement_, PictureSize(), ViewSize()));
  }

  // Takes the anchor in logical pixels, as events give it, and converts it; callers must not scale
  // it beforehand.
  void ZoomAt(double factor, double x, double y) {
    const double ratio = devicePixelRatioF();
    fitted_ = false;
    Place(view::Zoomed(placement_, PictureSize(), ViewSize(), factor, x * ratio, y * ratio));
  }

  QImage picture_;
  // In device pixels; recomputed from the window's size, so stale if the size changes without a
  // resize event.
  view::Placement placement_;
  bool fitted_ = true;
  bool dragging_ = false;
  // Last pointer position of the drag, in logical pixels; meaningful only while dragging_ is true.
  QPointF dragFrom_;
};

}  // namespace

struct PictureWindow::Impl {
  // Becomes null by itself once a closed view is deleted.
  QPointer<PictureView> view;
  ~Impl() {
    // After the application is gone its windows are too.
    if (view && QCoreApplication::instance() != nullptr) delete view.data();
  }
};

PictureWindow::PictureWindow() : impl_(std::make_unique<Impl>()) {}
// Defined here rather than in the header because unique_ptr needs the complete Impl to delete it.
PictureWindow::~PictureWindow() = default;

// Decodes before touching any window, so when it returns false a picture already on show stays. An
// open window is reused; otherwise a new one is made.
bool PictureWindow::Show(const std::string& title, const void* bytes, std::size_t size, std::int64_t maxPixels) {
  if (bytes == nullptr || size == 0) return false;
  pictures::Pixels pixels;
  if (!pictures::DecodeWithin(static_cast<const std::uint8_t*>(bytes), size, pixels, maxPixels)) return false;
  QImage picture = AdoptPixels(std::move(pixels));
  if (picture.isNull()) return false;
  // A closed window is on its way out (deleted once control returns to the loop).
  if (impl_->view && !impl_->view->isVisible()) impl_->view = nullptr;
  if (!impl_->view) impl_->view = new PictureView();
  PictureView* view = impl_->view;
  view->setWindowTitle(detail::Q(title));
  const double ratio = view->devicePixelRatioF();
  const ScreenArea area = AvailableScreenArea();
  // The window is sized in logical pixels: a picture 3000 wide at a ratio of 1.5 asks for 2000,
  // which is 100 % on screen if the area allows it.
  const view::Size inner = view::WindowSize(
      {static_cast<int>(std::lround(picture.width() / ratio)), static_cast<int>(std::lround(picture.height() / ratio))},
      {area.width, area.height});
  view->resize(inner.width, inner.height);
  // With no known screen area, the position is left to the window system.
  if (area.width > 0 && area.height > 0) {
    view->move(area.x + (area.width - inner.width) / 2, area.y + (area.height - inner.height) / 2);
  }
  view->SetPicture(std::move(picture));
  view->show();
  view->raise();
  view->activateWindow();
  return true;
}

// The view is hidden at once and deleted later from the event loop; IsOpen is false already in
// between.
void PictureWindow::Close() {
  if (impl_->view) impl_->view->close();
}

bool PictureWindow::IsOpen() const { return impl_->view && impl_->view->isVisible(); }

// The getters below answer with an empty or zero value when no window is open, so callers need not
// ask IsOpen first.
std::string PictureWindow::Title() const { return IsOpen() ? detail::S(impl_->view->windowTitle()) : std::string(); }
// In logical pixels, whereas PictureWidth counts the picture's own pixels; the two agree at 100 %
// only on an unscaled desktop.
int PictureWindow::InnerWidth() const { return IsOpen() ? impl_->view->width() : 0; }
int PictureWindow::InnerHeight() const { return IsOpen() ? impl_->view->height() : 0; }
int PictureWindow::PictureWidth() const { return IsOpen() ? impl_->view->PictureSize().width : 0; }
int PictureWindow::PictureHeight() const { return IsOpen() ? impl_->view->PictureSize().height : 0; }
double PictureWindow::Scale() const { return IsOpen() ? impl_->view->Scale() : 0.0; }
bool PictureWindow::Fitted() const { return IsOpen() && impl_->view->Fitted(); }

}  // namespace tk
