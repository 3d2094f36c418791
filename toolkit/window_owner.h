// SPDX-License-Identifier: GPL-3.0-or-later
// A window of its own that belongs to another (the sites, instruments or sky
// window of the main one): transient for its owner, so that the window
// manager keeps it above the owner instead of letting it drop behind; Escape
// asks it to close, as its close box does; and it is placed level with the
// owner's top, beside it, right then left, where the screen leaves room,
// else over the owner's right edge, between the rows of the owner's inner
// area it keeps clear (logical pixels): above clearTop (a toolbar) and from
// clearFrom down (a list at its foot); the toolbar first when both cannot be.
#pragma once
#include "toolkit/handles.h"

namespace tk {

// Call after opening the window, before showing it. Nothing for windows
// that are not open.
void SetWindowOwner(Window window, Window owner, int clearTop = 0, int clearFrom = 0);
// The owner set, Window{} when none.
Window WindowOwner(Window window);

}  // namespace tk
