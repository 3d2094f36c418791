// SPDX-License-Identifier: GPL-3.0-or-later
// The command line for scripts: `--phases FROM TO` lists the phase instants,
// `--at INSTANT` gives the lit fraction and the age. Returns the exit status
// (2 with a French usage line on `err` for anything else).
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace selvane {

extern const char* const kUsage;

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace selvane
