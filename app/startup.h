// SPDX-License-Identifier: GPL-3.0-or-later
// Program entry and exit: the start-up sequence, and Shutdown, which releases
// everything and hands the exit status back to the entry instead of ending the process.
#pragma once
#include "app/daily_backup.h"
#include "cli/exit_status.h"
#include "ui/main_window_context.h"

namespace app {

// The statuses the program ends with, as the windowless commands give them.
using cli::ExitStatus;
using enum cli::ExitStatus;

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

// One run of the window program: what the main window works on and the
// services the wiring starts. Built fresh for every run, so nothing of an
// earlier run in the same process is seen.
struct Program {
  ui::MainWindowContext window;
  DailyBackup backup;
  StartupObserver observer = nullptr;  // nullptr: none
};

// The whole program; main() returns its result. The options are read first,
// so --help and --version need no display. The observer (tests) watches the start.
int RunOrvenne(int argc, char** argv, StartupObserver observer = nullptr);

// Started from the menu: makes the data folder if needed and works there.
// False (after telling the user) when that cannot be done.
bool EnterMenuDataFolder();

// Start-up up to the running phase (everything but the toolkit's own
// initialisation and the event loop). False when the program cannot go on;
// Shutdown has then run and exitStatus holds its result.
bool StartUp(Program& program, int& exitStatus);

// Closes the database and releases every toolkit object; returns status.
// Companion programs that were started are left running.
int Shutdown(Program& program, int status);

}  // namespace app
