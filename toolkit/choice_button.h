// SPDX-License-Identifier: GPL-3.0-or-later
// A push button that stands for the choice in force among several (a filter,
// an order): drawn pressed in, its text bold, told to screen readers as
// checked, and still a button that can be clicked. Other controls ignore it.
#pragma once
#include "toolkit/handles.h"

namespace tk {

void SetButtonPressed(Control button, bool pressed);
bool ButtonPressed(Control button);

}  // namespace tk
