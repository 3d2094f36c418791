// SPDX-License-Identifier: GPL-3.0-or-later
// The night colours: dark, low-contrast, nothing bright but the Moon itself.
#pragma once
#include <QColor>
#include <QPalette>

namespace selvane {

inline const QColor kNightBackground(11, 14, 20);
inline const QColor kCell(20, 26, 36);
inline const QColor kPrincipalCell(34, 44, 66);
inline const QColor kAccent(110, 140, 190);
inline const QColor kText(170, 180, 196);
inline const QColor kDimText(110, 120, 138);
inline const QColor kBrightText(214, 220, 230);

QPalette NightPalette();

}  // namespace selvane
