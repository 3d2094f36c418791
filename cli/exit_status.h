// SPDX-License-Identifier: GPL-3.0-or-later
// The statuses the program ends with, shared by the windowless commands and the window program.
#pragma once

namespace cli {

enum ExitStatus : int {
  ExitOk = 0,           // close box, or "Quitter" answered Yes
  ExitDatabase = 1,     // the sheet database could not be used
  ExitNoDisplay = 2,    // no window system to talk to
  ExitNoSplash = 3,     // the splash window could not be opened
  ExitDataFolder = 5,   // started from the menu, the data folder could not be made or entered
  ExitUsage = 64,       // an argument the program does not know
};

}  // namespace cli
