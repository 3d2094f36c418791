// Program entry and exit: the start-up sequence, and Shutdown, which releases
// everything and hands the exit status back to the entry instead of ending the process.
#pragma once
#include "cli/exit_status.h"

namespace app {


// The whole program; main() returns its result. The options are read first,
// so --help and --version need no display.
int RunOrvenne(int argc, char** argv);

// Started from the menu: makes the data folder if needed and works there.
// False (after telling the user) when that cannot be done.
bool EnterMenuDataFolder();

// Start-up up to the running phase (everything but the toolkit's own
// initialisation and the event loop). False when the program cannot go on;
// Shutdown has then run and exitStatus holds its result.
bool StartUp(int& exitStatus);

// Closes the database and releases every toolkit object; returns status.
// Companion programs that were started are left running.
int Shutdown(int status);

// Milestones of the start-up sequence, reported to an observer (tests watch
// the order and the state of the windows at each one).
enum class StartupPhase {
  CatalogueReady,   // images decoded and rescaled
  SplashShown,      // splash open and visible, bar at 0
  SplashFull,       // bar at 100
  MainWindowBuilt,  // main window up, splash still open
  SplashClosed,
  DatabaseReady,    // DB_Init succeeded, list filled
  Running,          // status clock started; the event loop comes next
};
using StartupObserver = void (*)(StartupPhase);
void SetStartupObserver(StartupObserver observer);  // nullptr: none

}  // namespace app
