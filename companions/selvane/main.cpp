// Selvane: with arguments, the command line (no display needed); without,
// the moon window.
#include <iostream>
#include <string>
#include <vector>

#include "companions/selvane/cli/command_line.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return selvane::RunCommandLine(args, std::cout, std::cerr);
}
