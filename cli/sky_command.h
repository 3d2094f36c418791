// SPDX-License-Identifier: GPL-3.0-or-later
// orvenne --ciel: the sky of a place and a moment for scripts, one
// "clé=valeur" line per value, without any window or display. Status 0;
// 2 for an argument that is wrong (with a French message); 1 for an object
// of unknown name.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace cli {

struct SkyCommandResult {
  int status = 0;
  std::string out, err;
};

// The arguments after "--ciel".
SkyCommandResult SkyCommand(const std::vector<std::string>& arguments);

// None when the arguments are not a --ciel command.
std::optional<int> RunSkyCommand(int argc, char** argv);

}  // namespace cli
