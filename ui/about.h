// SPDX-License-Identifier: GPL-3.0-or-later
// The About window: banner, version, credits, the project link and "Ok".
#pragma once
#include "toolkit/types.h"

namespace ui {

// Opens WindowAbout afresh (an open one is replaced, so there is never more
// than one). Returns its native handle, or 0 when it cannot be opened.
tk::Handle OpenAbout();

}  // namespace ui
