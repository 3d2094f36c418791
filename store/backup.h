// SPDX-License-Identifier: GPL-3.0-or-later
// Copies of the sheet file taken with the engine's online backup API: one
// read transaction, so the copy is the file as it was at one moment even
// while another program writes to it; checked with PRAGMA integrity_check
// before it gets its name, and never put over an existing file. Also the
// daily copies kept beside the sheet file.
#pragma once
#include "common/local_time.h"
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "store/sqlite.h"

namespace store {

// A local wall-clock moment; the callers read their own clock.
using LocalTime = common::LocalTime;

// "Orvenne-AAAA-MM-JJ-HHMMSS.sqlite", e.g. "Orvenne-2026-12-15-110203.sqlite".
std::string BackupFileName(const LocalTime& when);
// Whether a name has exactly that form (the only files ever removed).
bool IsBackupFileName(std::string_view name);

enum class BackupFailure {
  None,
  Folder,  // the folder is missing, not a folder, or refuses a new file
  Exists,  // a file of that name is there already: left alone
  Copy,    // the engine could not read the sheets or write the copy
  Check,   // the copy failed integrity_check and was removed
};

struct BackupResult {
  BackupFailure failure = BackupFailure::None;
  std::string message;  // the engine's or the system's text, or the check's first lines
  std::string path;     // the copy (also the name that was refused)
  bool busy = false;    // another program held the file for the whole wait
  bool ok() const { return failure == BackupFailure::None; }
};

// Runs integrity_check on a copy: None, or Check with its first findings.
BackupResult CheckBackupFile(const std::string& path);

// Copies the sheets of source into folder/BackupFileName(when). The copy is
// made under a temporary name in that folder and renamed only once checked.
BackupResult BackupInto(sql::Database& source, const std::string& folder, const LocalTime& when);

// A French sentence for a backup's outcome, without the program's name.
std::string BackupOutcomeText(const BackupResult& result);

// The folder of the daily copies: "sauvegardes" beside the sheet file.
std::string DailyBackupFolder(const std::string& sheetFile);
inline constexpr std::size_t kDailyBackupsKept = 5;

struct DailyBackupResult {
  bool taken = false;                 // a copy was made today by this call
  BackupResult backup;                // its outcome (ok when none was needed)
  std::vector<std::string> removed;   // older copies deleted to keep the last ones
};

// At most one copy per day in DailyBackupFolder (made when missing); none for
// a file without sheets. Then only the `keep` newest files whose names
// IsBackupFileName accepts stay; nothing else in the folder is touched.
DailyBackupResult TakeDailyBackup(sql::Database& source, const std::string& sheetFile, const LocalTime& now,
                                  std::size_t keep = kDailyBackupsKept);

}  // namespace store
