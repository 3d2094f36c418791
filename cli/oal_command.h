// SPDX-License-Identifier: GPL-3.0-or-later
// `orvenne [--depuis-menu] --export-oal OUT.xml [ID…]` and
// `orvenne [--depuis-menu] --import-oal IN.xml`: OAL files without a window,
// on the database of the working directory (of the menu data folder).
#pragma once
#include <optional>

namespace cli {

// The exit status (0, or 1 after a French message on standard error) when
// the arguments ask for an OAL export or import; nothing otherwise.
std::optional<int> RunOalCommand(int argc, char** argv);

}  // namespace cli
