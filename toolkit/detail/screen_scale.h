// SPDX-License-Identifier: GPL-3.0-or-later
// Logical pixels (what the program says) to the widget pixels Qt lays out and
// back, through the desktop scale factors. At 1.0 both are the same.
#pragma once
#include <QRect>
#include <QSize>
#include <cmath>

#include "toolkit/drawing.h"

namespace tk::detail {

inline int ToScreenX(int logical) { return static_cast<int>(std::lround(logical * ScaleX())); }
inline int ToScreenY(int logical) { return static_cast<int>(std::lround(logical * ScaleY())); }
inline int FromScreenX(int pixels) { return static_cast<int>(std::lround(pixels / ScaleX())); }
inline int FromScreenY(int pixels) { return static_cast<int>(std::lround(pixels / ScaleY())); }
inline QSize ToScreen(const QSize& logical) { return {ToScreenX(logical.width()), ToScreenY(logical.height())}; }
inline QRect ToScreen(const QRect& logical) {
  return {ToScreenX(logical.x()), ToScreenY(logical.y()), ToScreenX(logical.width()), ToScreenY(logical.height())};
}

// The logical value a widget was given comes back unchanged, although a
// scaled pixel length cannot always be divided back to it: the program's own
// value wins while the widget still has the length it was given.
inline int BackX(int pixels, int given) { return ToScreenX(given) == pixels ? given : FromScreenX(pixels); }
inline int BackY(int pixels, int given) { return ToScreenY(given) == pixels ? given : FromScreenY(pixels); }

}  // namespace tk::detail
