// SPDX-License-Identifier: GPL-3.0-or-later
// The splash window's numbers: the window and its progress bar.
#pragma once
#include <array>

#include "toolkit/handles.h"

namespace form {

constexpr tk::Window WindowSplash{1};
constexpr tk::Control GadgetSplashProgress{2};
inline constexpr std::array SplashControls = {GadgetSplashProgress};

}  // namespace form
