// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command-line options, read before any window exists. Each
// option is one entry of a table in command_line.cpp; an entry either changes
// how the window program starts or ends the program with its own status.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace cli {

// How the window program is to start.
struct LaunchSettings {
  bool fromMenu = false;  // work in the menu data folder, not the working directory
  bool csvSemicolon = false;  // --point-virgule: the CSV export parts fields with ';' 
};

struct CommandLine {
  LaunchSettings settings;
  std::optional<int> exitStatus;  // set: the program ends here, after printing
  std::string out;                // for standard output
  std::string err;                // for standard error
};

// Reads the arguments that follow the program name.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The text of --help.
std::string UsageText();

// "Orvenne 1.0.0 (Béta 1)".
std::string VersionText();

}  // namespace cli
