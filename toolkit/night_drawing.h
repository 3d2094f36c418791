// SPDX-License-Identifier: GPL-3.0-or-later
// Widgets that paint their own colours for a dark window (a companion's
// drawings) rather than the palette's: marked once, they are shown at night
// through the lifted shades of red (tk::NightShadeLifted), and by day as drawn.
//
// Pictures drawn for a light window (a placeholder, artwork), not
// photographs: marked once, they show at night turned over, their light
// ground dark and their ink red, as self-drawn controls do. A new picture
// under the number forgets the mark.
#pragma once

#include "toolkit/handles.h"

class QWidget;

namespace tk {

void MarkOwnDarkDrawing(QWidget* widget);
void MarkImageAsDrawing(Image image);

}  // namespace tk
