// SPDX-License-Identifier: GPL-3.0-or-later
// Work on the whole sheet file as the command line asks it, without a window
// or a display: the CSV export and backups. Each returns the exit status and
// leaves a French line for standard output or standard error.
#pragma once
#include <string>

#include "store/backup.h"

namespace cli {

struct FileCommandResult {
  int status = 0;    // 0, or 1 after a failure
  std::string out;   // what was done
  std::string err;   // why it failed
};

// `orvenne --export-csv OUT.csv`: every sheet of Orvenne.sqlite in the
// working directory (after --depuis-menu, in the menu data folder, which is
// not entered: OUT.csv stays relative to the working directory) to OUT.csv.
// The file is only read, so a running Orvenne may keep working on it.
// With semicolon the fields are parted by ';' (csv_separator.h).
FileCommandResult ExportCsvCommand(const std::string& out, bool fromMenu = false, bool semicolon = false);

// `orvenne --backup DIR`: a checked copy of that same Orvenne.sqlite, named
// for the clock's local time, in DIR, made first (with its parents) when missing.
FileCommandResult BackupCommand(const std::string& folder, bool fromMenu = false);


}  // namespace cli
