// SPDX-License-Identifier: GPL-3.0-or-later
// The help window's numbers: the window and the view of the guide.
#pragma once
#include <array>

#include "toolkit/handles.h"

namespace form {

constexpr tk::Window WindowHelp{4};
// Not 56: that is the main window's search field, and control numbers are
// process-wide, so closing the help window would take the search field along.
constexpr tk::Control HelpViewGuide{57};
inline constexpr std::array HelpControls = {HelpViewGuide};

}  // namespace form
