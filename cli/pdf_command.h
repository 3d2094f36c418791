// SPDX-License-Identifier: GPL-3.0-or-later
// Work the program does from the command line without opening a window.
#pragma once
#include <optional>

namespace cli {

// `orvenne --pdf ID OUT.pdf`: writes sheet ID of Orvenne.sqlite in the
// working directory to OUT.pdf. Returns the exit status (0, or 1 after a
// French message on standard error) when the arguments ask for such work,
// nothing when the window program should start.
std::optional<int> RunPdfCommand(int argc, char** argv);

}  // namespace cli
