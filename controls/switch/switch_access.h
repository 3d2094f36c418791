// SPDX-License-Identifier: GPL-3.0-or-later
// The switch as assistive technology reads it: a check box.
#pragma once
#include <cstdint>

namespace switchctl {

// A check box, checked while the switch is on, described by its tooltip and
// named by the name given to its control; its action flips it as a click does.
// SwitchCreate calls it for every switch it makes.
void SwitchDescribeAccessibly(std::int64_t control);

}  // namespace switchctl
