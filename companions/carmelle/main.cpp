// SPDX-License-Identifier: GPL-3.0-or-later
// Carmelle: the red night-vision filter that Orvenne's switch starts and
// stops (SIGTERM). See program.h for the exit statuses, settings.h for the
// brightness setting.
#include <cstdlib>
#include <string>
#include <vector>

#include "companions/carmelle/program.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return carmelle::RunCarmelle(args, [](const char* name) -> const char* { return std::getenv(name); });
}
