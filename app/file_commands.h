// Work on the whole sheet file as the command line asks it, without a window
// or a display: the CSV export (and, later, backups). Each returns the exit
// status and leaves a French line for standard output or standard error.
#pragma once
#include <string>

namespace app {

struct FileCommandResult {
  int status = 0;    // 0, or 1 after a failure
  std::string out;   // what was done
  std::string err;   // why it failed
};

// `orvenne --export-csv OUT.csv`: every sheet of Orvenne.sqlite in the
// working directory to OUT.csv. The file is only read, so a running Orvenne
// may keep working on it meanwhile.
FileCommandResult ExportCsvCommand(const std::string& out);

}  // namespace app
