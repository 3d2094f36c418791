#include "app/command_line.h"
#include "app/startup.h"

int main(int argc, char** argv) {
  if (const auto status = app::RunCommandLine(argc, argv)) return *status;
  return app::RunOrvenne(argc, argv);
}
