// SPDX-License-Identifier: GPL-3.0-or-later
// The top-level widget of a numbered window.
#include "toolkit/detail/window_widget.h"

#include <algorithm>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QWindow>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QWindowStateChangeEvent>

#include "toolkit/detail/night.h"
#include "toolkit/detail/screen_scale.h"
#include "toolkit/events.h"
#include "toolkit/screen_fit.h"
#include "toolkit/windows.h"

namespace tk::detail {
namespace {

// The inner area: the parent of the window's controls; paints the window's
// background picture when one is set.
class InnerArea : public QWidget {
 public:
  explicit InnerArea(QWidget* parent) : QWidget(parent) { setAutoFillBackground(true); }
  void SetBackground(const QImage& image) {
    background_ = image;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (background_.isNull()) return;
    QPainter painter(this);
    painter.drawImage(0, 0, NightShown(this) ? NightImage(background_, false) : background_);
  }

 private:
  QImage background_;
};

Qt::WindowFlags QtFlags(int flags) {
  Qt::WindowFlags result = Qt::Window;
  if ((flags & WindowBorderless) != 0) return result | Qt::FramelessWindowHint;
  result |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if ((flags & WindowSystemMenu) != 0) result |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if ((flags & WindowMinimizeBox) != 0) result |= Qt::WindowMinimizeButtonHint;
  if ((flags & WindowMaximizeBox) != 0) result |= Qt::WindowMaximizeButtonHint;
  return result;
}

}  // namespace

WindowWidget::WindowWidget(int number, int flags)
    : QWidget(nullptr, QtFlags(flags)),
      number_(number),
      sizable_((flags & WindowSizable) != 0),
      inner_(new InnerArea(this)) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  // Alt+F4 asks the window to close, as it does on Windows, where the window
  // itself answers the key. A window manager that binds the key takes it
  // first; one that is busy taking a new window in lets it through to us,
  // and without this the key would be lost.
  auto* close = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this);
  close->setContext(Qt::WindowShortcut);
  QObject::connect(close, &QShortcut::activated, this, [this] { AskToClose(); });
}

void WindowWidget::AskToClose() {
  // The program closes its windows itself; the user only asks.
  Event e;
  e.kind = EventCloseWindow;
  e.window = Window{number_};
  e.object = number_;
  RaiseEvent(e);
}

QSize WindowWidget::InnerSize() const {
  return {BackX(inner_->width(), given_.width()), BackY(inner_->height(), given_.height())};
}

int WindowWidget::StatusBarHeight() const {
  return statusBar_ != nullptr ? statusBar_->sizeHint().height() : 0;
}

void WindowWidget::SetInnerSize(int width, int height) {
  if (minWidth_ > 0 && width < minWidth_) width = minWidth_;
  if (minHeight_ > 0 && height < minHeight_) height = minHeight_;
  if (maxWidth_ >= 0 && width > maxWidth_) width = maxWidth_;
  if (maxHeight_ >= 0 && height > maxHeight_) height = maxHeight_;
  width = std::max(width, 1);
  height = std::max(height, 1);
  given_ = QSize(width, height);
  const QSize outer(std::max(ToScreenX(width), 1), std::max(ToScreenY(height), 1));
  if (!sizable_) setFixedSize(outer);
  resize(outer);
  // Before the window is shown Qt holds the resize event back; lay out and
  // report now so that the inner size reads correctly at once.
  LayOut();
  if (!isMinimized()) ReportSize(false);
}

void WindowWidget::StartReporting() {
  reported_ = InnerSize();
  reporting_ = true;
}

void WindowWidget::SetInnerLimits(int minWidth, int minHeight, int maxWidth, int maxHeight) {
  minWidth_ = minWidth;
  minHeight_ = minHeight;
  maxWidth_ = maxWidth;
  maxHeight_ = maxHeight;
  ApplyLimits();
}

void WindowWidget::ApplyLimits() {
  if (!sizable_) {
    // The user cannot size it; the program still can, through SetInnerSize.
    setFixedSize(inner_->size());
    return;
  }
  setMinimumSize(ToScreenX(minWidth_), ToScreenY(std::max(minHeight_, 0)));
  setMaximumSize(maxWidth_ >= 0 ? ToScreenX(maxWidth_) : QWIDGETSIZE_MAX,
                 maxHeight_ >= 0 ? ToScreenY(maxHeight_) : QWIDGETSIZE_MAX);
}

// A status bar lies inside the inner area, over its bottom rows, as a child
// window does on a desktop: the window keeps the inner size it was opened with
// and the layout of its controls leaves room for the bar.
void WindowWidget::AttachStatusBar(QStatusBar* bar) {
  if (statusBar_ != nullptr && statusBar_ != bar) DetachStatusBar();
  statusBar_ = bar;
  bar->setParent(this);
  bar->setSizeGripEnabled(false);
  bar->show();
  LayOut();
}

void WindowWidget::DetachStatusBar() {
  if (statusBar_ == nullptr) return;
  statusBar_ = nullptr;
  LayOut();
}

void WindowWidget::SetBackgroundImage(const QImage& image) { static_cast<InnerArea*>(inner_)->SetBackground(image); }

void WindowWidget::LayOut() {
  inner_->setGeometry(0, 0, width(), height());
  if (statusBar_ == nullptr) return;
  const int bar = StatusBarHeight();
  statusBar_->setGeometry(0, std::max(height() - bar, 0), width(), bar);
  statusBar_->raise();
}

void WindowWidget::ReportSize(bool always) {
  const QSize inner = InnerSize();
  if (!reporting_ || (!always && inner == reported_)) return;
  reported_ = inner;
  Event e;
  e.kind = EventSizeWindow;
  e.window = Window{number_};
  e.object = number_;
  RaiseEvent(e);
}

void WindowWidget::Centre() {
  const QScreen* where = screen();
  if (where == nullptr) return;
  const QRect area = where->availableGeometry();
  const QRect frame = frameGeometry();
  int x = area.x() + (area.width() - frame.width()) / 2;
  int y = area.y() + (area.height() - frame.height()) / 2;
  if (frame == geometry()) {
    // Not framed yet: the frame the window manager will add must not push the
    // title bar or the bottom edge out of the area. A window too big even so
    // keeps its top-left corner (title bar, toolbar) inside.
    const int wide = frame.width() + kFrameEstimate.left + kFrameEstimate.right;
    const int high = frame.height() + kFrameEstimate.top + kFrameEstimate.bottom;
    x = std::max(area.x(), std::min(x, area.x() + area.width() - wide));
    y = std::max(area.y(), std::min(y, area.y() + area.height() - high));
  }
  move(x, y);
}

void WindowWidget::SetOwner(WindowWidget* owner, int clearTop, int clearFrom) {
  owner_ = owner->Number();
  // Transient at the window system's level, not a Qt child: the owner's
  // children stay its own controls, and each window still goes on its own.
  // X11 is told (WM_TRANSIENT_FOR) only for windows of a dialog's type; the
  // hints (close and minimise boxes) stay.
  if (windowType() != Qt::Dialog) setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
  owner->winId();
  winId();
  if (QWindow* handle = windowHandle()) handle->setTransientParent(owner->windowHandle());

  const QScreen* where = owner->screen();
  if (where == nullptr) return;
  const QRect area = where->availableGeometry();
  const QRect beside = owner->frameGeometry();
  // Not framed yet: the frame the window manager adds is estimated.
  const QRect frame = frameGeometry();
  const bool framed = frame != geometry();
  const int wide = frame.width() + (framed ? 0 : kFrameEstimate.left + kFrameEstimate.right);
  const int high = frame.height() + (framed ? 0 : kFrameEstimate.top + kFrameEstimate.bottom);
  constexpr int kGap = 8;
  int x = 0;
  int y = beside.top();
  if (beside.right() + 1 + kGap + wide <= area.right() + 1) {
    x = beside.right() + 1 + kGap;
  } else if (beside.left() - kGap - wide >= area.left()) {
    x = beside.left() - kGap - wide;
  } else {
    // No room on either side: over the owner's right edge, inside the
    // screen, its foot just above the rows kept clear at the owner's foot,
    // but never over those kept clear at its top.
    x = std::max(area.left(), std::min(beside.right() + 1 - wide, area.right() + 1 - wide));
    const int inner = owner->Inner()->mapToGlobal(QPoint(0, 0)).y();
    if (clearFrom > 0) y = inner + ToScreenY(clearFrom) - high;
    y = std::max(y, clearTop > 0 ? inner + ToScreenY(clearTop) : beside.top());
  }
  // Not framed yet, the window is placed by its inner area: its title bar
  // will come above the place worked out for its frame.
  if (!framed) y += kFrameEstimate.top;
  y = std::max(area.top(), std::min(y, area.bottom() + 1 - high));
  move(x, y);
}

void WindowWidget::keyPressEvent(QKeyEvent* event) {
  // Reached only by keys no control took: a field keeps its own Escape.
  if (owner_ != 0 && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    AskToClose();
    return;
  }
  QWidget::keyPressEvent(event);
}

void WindowWidget::closeEvent(QCloseEvent* event) {
  event->ignore();
  AskToClose();
}

void WindowWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOut();
  if (!isMinimized()) ReportSize(false);
}

void WindowWidget::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  const auto* change = static_cast<QWindowStateChangeEvent*>(event);
  // Minimising reports nothing; coming back from it reports once.
  if ((change->oldState() & Qt::WindowMinimized) != 0 && !isMinimized()) ReportSize(true);
}

}  // namespace tk::detail
