// SPDX-License-Identifier: GPL-3.0-or-later
// Image controls are mute by default; one that offers actions on its picture
// reports a right click (or the menu key) as TypeRightClick and a left double
// click as TypeLeftDoubleClick, with the pointer's position in x and y.
#pragma once
#include "toolkit/handles.h"

namespace tk {

// False when image is no image control.
bool ReportImageClicks(Control image);

}  // namespace tk
