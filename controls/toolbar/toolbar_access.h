// SPDX-License-Identifier: GPL-3.0-or-later
// The toolbar as assistive technology reads it, and the click it can ask for.
#pragma once
#include <cstdint>

namespace toolbar {

struct ToolbarRecord;

// A tool bar whose buttons, hidden ones left out, are push buttons named by
// their captions and described by their tooltips; their action reports a click.
// ToolbarCreate calls it for every toolbar it makes.
void ToolbarDescribeAccessibly(std::int64_t toolbar);
// Reports a click of the button at index exactly as a click with the pointer does.
void ToolbarReportClick(const ToolbarRecord& rec, std::int64_t index);

}  // namespace toolbar
