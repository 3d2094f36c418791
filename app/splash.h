// SPDX-License-Identifier: GPL-3.0-or-later
// The splash window: the night-sky picture with a progress bar that fills in
// about two seconds while the program starts.
#pragma once
#include "toolkit/types.h"

namespace app {

// Opens WindowSplash (borderless, centred, built hidden then shown) with its
// bar at 0. Returns its native handle, or 0 when it cannot be opened.
tk::Handle OpenSplash();

// Bar 1..100, a 20 ms pause after each step; the program's events wait.
void RunSplashProgress();

}  // namespace app
