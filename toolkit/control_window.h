// SPDX-License-Identifier: GPL-3.0-or-later
// How a self-drawn control finds the window it belongs to and follows that
// window's inner size. Sizes are logical pixels in single precision, the unit
// the controls keep them in.
#pragma once
#include "toolkit/events.h"

namespace tk {

// The window that receives new controls, found again through its native handle
// so that a stale number never passes for an open window; kNoWindow when there
// is none.
Window ResolveCurrentWindow();

// Takes window's inner size into width and height. False, with nothing taken,
// when the window does not exist.
bool MeasureWindow(Window window, float& width, float& height);

// Takes window's inner size into width and height and binds onSize to the
// window's size events. False, with nothing taken or bound, when the window
// does not exist.
bool FollowWindowSize(Window window, EventHandler onSize, float& width, float& height);

// How far window's inner size has moved from width x height. False, with dW and
// dH left alone, when the control or the window no longer exists: a follower
// whose control or window is gone is passed over.
bool WindowSizeChange(Control control, Window window, float width, float height, float& dW, float& dH);

}  // namespace tk
