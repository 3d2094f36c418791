// SPDX-License-Identifier: GPL-3.0-or-later
// Reading what a drawing left on an image: lit or dark by brightness.
#pragma once
#include <QImage>
#include <QString>

namespace selvane_test {

inline int Brightness(const QImage& image, int x, int y) {
  const QColor c = image.pixelColor(x, y);
  return (c.red() * 299 + c.green() * 587 + c.blue() * 114) / 1000;
}

// The Moon's lit surface is far brighter than its night side or the sky.
inline bool IsLit(const QImage& image, int x, int y) { return Brightness(image, x, y) > 120; }

inline QString Describe(const QImage& image, int x, int y) {
  return QString("(%1,%2) = %3").arg(x).arg(y).arg(image.pixelColor(x, y).name());
}

}  // namespace selvane_test
