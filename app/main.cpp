// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/oal_command.h"
#include "cli/pdf_command.h"
#include "cli/sky_command.h"
#include "app/startup.h"

int main(int argc, char** argv) {
  // A command that returns a status ends the program with it, even 0; with none, the window
  // program starts.
  if (const auto status = cli::RunPdfCommand(argc, argv)) return *status;
  if (const auto status = cli::RunOalCommand(argc, argv)) return *status;
  if (const auto status = cli::RunSkyCommand(argc, argv)) return *status;
  return app::RunOrvenne(argc, argv);
}
