// SPDX-License-Identifier: GPL-3.0-or-later
// The switch as assistive technology reads it: a check box.
#pragma once
#include <cstdint>

#include "toolkit/events.h"

namespace switchctl {

class Switches;

// A check box, checked while the switch is on, described by its tooltip and
// named by the name given to its control; its action flips it as a click does.
// SwitchCreate calls it for every switch it makes; switches outlives what it
// tells (its end takes the description back).
void SwitchDescribeAccessibly(Switches& switches, std::int64_t control);
// Tells listening tools of a flip; bound after the switch's own handlers, so
// the state told is the new one.
void SwitchTellFlip(const tk::Event& event);
// Takes the description back: the canvas tells nothing of its own again.
void SwitchForgetAccessibly(std::int64_t control);

}  // namespace switchctl
