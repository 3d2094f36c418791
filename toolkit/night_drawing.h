// SPDX-License-Identifier: GPL-3.0-or-later
// Widgets that paint their own colours for a dark window (a companion's
// drawings) rather than the palette's: marked once, they are shown at night
// through the lifted shades of red (tk::NightShadeLifted), and by day as drawn.
#pragma once

class QWidget;

namespace tk {

void MarkOwnDarkDrawing(QWidget* widget);

}  // namespace tk
