// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures, icons and self-painted drawings at night (toolkit/detail/night.h,
// toolkit/night_drawing.h).
#include <QAbstractButton>
#include <QGraphicsEffect>
#include <QLabel>
#include <QPainter>
#include <QWidget>

#include "toolkit/detail/night.h"
#include "toolkit/night_drawing.h"
#include "toolkit/night_palette.h"

namespace tk {
namespace {

// Shows what the widget painted in lifted shades of red.
class LiftedRed : public QGraphicsEffect {
 public:
  using QGraphicsEffect::QGraphicsEffect;

 protected:
  // Runs whenever the marked widget is repainted, so the shades follow what it draws without any
  // change to its own painting code.
  void draw(QPainter* painter) override {
    QPoint offset;
    const QPixmap drawn = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
    if (drawn.isNull()) return;
    // This format is not premultiplied, so the levels read below are the real colours even where
    // the pixel is translucent.
    QImage red = drawn.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < red.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(red.scanLine(y));
      for (int x = 0; x < red.width(); ++x) {
        const QRgb px = line[x];
        // A grey of 72 becomes (72 - 26) * 255 / 92 = 127; 26 and below go to black, 118 and above
        // to full red. Alpha is kept.
        line[x] = qRgba(NightShadeLifted(qRed(px), qGreen(px), qBlue(px)), 0, 0, qAlpha(px));
      }
    }
    red.setDevicePixelRatio(drawn.devicePixelRatio());
    painter->save();
    // The pixmap was fetched in device coordinates, with the painter's transform already in it;
    // leaving the transform on would apply it twice.
    painter->setWorldTransform(QTransform());
    painter->drawImage(offset, red);
    painter->restore();
  }
};

}  // namespace

namespace detail {

// Tells by the mark on the top-level window, not by the widget's own state. A null widget counts
// as not shown at night.
bool NightShown(const QWidget* widget) {
  const QWidget* window = widget != nullptr ? widget->window() : nullptr;
  return window != nullptr && window->property(kNightWindow).toBool();
}

// The caller's image stays as it was, since scanLine detaches the copy. Turned over, white goes to
// black, and a grey of 128 to (127 - 40) * 255 / 100 = 221.
QImage NightImage(const QImage& image, bool turnedOver) {
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const QRgb px = line[x];
      line[x] = qRgba(NightShade(qRed(px), qGreen(px), qBlue(px), turnedOver), 0, 0, qAlpha(px));
    }
  }
  return out;
}

// Expects the day's picture: at night it is saved as given and only a shaded copy is shown, so
// passing the shaded copy back would lose the original.
void SetLabelPicture(QLabel* label, const QPixmap& pixmap) {
  if (!NightShown(label) || pixmap.isNull()) {
    // Drops an older saved picture, or undressing would bring it back over this one.
    label->setProperty(kDayPicture, QVariant());
    label->setPixmap(pixmap);
    return;
  }
  label->setProperty(kDayPicture, QVariant::fromValue(pixmap));
  const bool drawing = label->property(kDrawingPicture).toBool();
  label->setPixmap(QPixmap::fromImage(NightImage(pixmap.toImage(), drawing)));
}

void SetButtonIcon(QAbstractButton* button, const QIcon& icon) {
  if (!NightShown(button) || icon.isNull()) {
    button->setProperty(kDayIcon, QVariant());
    button->setIcon(icon);
    return;
  }
  button->setProperty(kDayIcon, QVariant::fromValue(icon));
  // The night icon is a single picture drawn for the present icon size and screen scale; the saved
  // day icon keeps its other sizes.
  const QImage picture = icon.pixmap(button->iconSize(), button->devicePixelRatioF()).toImage();
  button->setIcon(QIcon(QPixmap::fromImage(NightImage(picture, false))));
}

QGraphicsEffect* NewLiftedRed(QWidget* widget) { return new LiftedRed(widget); }

// LiftedRed has no Q_OBJECT, so only dynamic_cast can tell it apart; a null effect gives false.
bool IsLiftedRed(const QGraphicsEffect* effect) { return dynamic_cast<const LiftedRed*>(effect) != nullptr; }

}  // namespace detail

// Only sets the property. The effect is added when the window is dressed, so mark the widget
// before then.
void MarkOwnDarkDrawing(QWidget* widget) { widget->setProperty(detail::kOwnDarkDrawing, true); }

}  // namespace tk
