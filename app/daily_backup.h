// SPDX-License-Identifier: GPL-3.0-or-later
// The automatic daily copy of the sheet file, taken at start-up in the
// background so that the window is usable at once: at most one a day in
// "sauvegardes" beside the file, the last five kept (store/backup.h). A line
// "sauvegardes=non" in $XDG_CONFIG_HOME/orvenne/orvenne.conf (by default
// ~/.config/orvenne/orvenne.conf) turns it off. A copy that fails never stops
// the program; the status bar says so.
#pragma once
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "store/backup.h"

namespace app {

// The settings file's path for these variables ("" when neither is usable).
std::string SettingsFile(const std::string& configHome, const std::string& home);
// Whether a settings text leaves the daily copies on: the last "sauvegardes="
// line decides, "non" turns them off; anything else, or no line, leaves them on.
bool DailyBackupsWanted(std::string_view settings);

// One run's copy: a worker thread with a connection of its own, and a timer
// on WindowMain that reports a failure once the copy is over.
class DailyBackup {
 public:
  DailyBackup() = default;
  // Joins a copy still being made, so that no thread outlives its object.
  ~DailyBackup() { Finish(); }
  DailyBackup(const DailyBackup&) = delete;
  DailyBackup& operator=(const DailyBackup&) = delete;

  // Reads the settings and, unless turned off, starts today's copy of sheetFile
  // (an absolute path) with the toolkit clock's date.
  void Start(const std::string& sheetFile);
  // Waits for a copy still being made (Shutdown, tests).
  void Finish();
  // The status bar's text after a failed copy is reported ("" before and when none failed).
  const std::string& Failure() const { return failureShown_; }

 private:
  void TakeCopy(const std::string& sheetFile, const store::LocalTime& now);
  void Poll();

  std::mutex mutex_;
  bool done_ = false;                 // guarded by mutex_
  store::DailyBackupResult result_;  // guarded by mutex_
  std::string failureShown_;
  std::thread worker_;
};

}  // namespace app
