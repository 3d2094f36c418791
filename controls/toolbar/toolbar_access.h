// SPDX-License-Identifier: GPL-3.0-or-later
// The toolbar as assistive technology reads it, and the click it can ask for.
#pragma once
#include <cstdint>

namespace toolbar {

struct ToolbarRecord;
class Toolbars;

// A tool bar whose buttons, hidden ones left out, are push buttons named by
// their captions and described by their tooltips; their action reports a click.
// ToolbarCreate calls it for every toolbar it makes; toolbars outlives what
// it tells (its end takes the description back).
void ToolbarDescribeAccessibly(Toolbars& toolbars, std::int64_t toolbar);
// Takes the description back: the canvas tells nothing of its own again.
void ToolbarForgetAccessibly(std::int64_t toolbar);
// Reports a click of the button at index exactly as a click with the pointer does.
void ToolbarReportClick(const ToolbarRecord& rec, std::int64_t index);

}  // namespace toolbar
