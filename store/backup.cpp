// SPDX-License-Identifier: GPL-3.0-or-later
// Backups of the sheet file; see backup.h.
#include "store/backup.h"

#include "store/failure_text.h"

#include <dirent.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include "common/atomic_file.h"
#include "common/leftover_temporaries.h"
#include "common/path_parts.h"
#include "store/sheet_store.h"

namespace store {
namespace {

// Makes checked copies of the sheet database and keeps a limited number of daily ones. BackupInto
// copies the source into a temporary file, has CheckBackupFile read that back, and only then gives
// it its dated name. TakeDailyBackup calls it when today has no copy yet, then deletes the oldest
// copies beyond the limit. The file name carries the date, and both the search for today's copy
// and the choice of the oldest rest on it. Failures travel as a BackupResult, which
// BackupOutcomeText turns into French text.
constexpr std::string_view kPrefix = "Orvenne-";
constexpr std::string_view kSuffix = ".sqlite";
// "AAAA-MM-JJ-HHMMSS"
constexpr std::string_view kStampShape = "0000-00-00-000000";
// A writer holding the file keeps the copy waiting this long at most.
constexpr int kBusyPauseMs = 50;

BackupResult Failed(BackupFailure failure, std::string message, std::string path) {
  return {failure, std::move(message), std::move(path)};
}

// An empty folder means the current directory, so the bare name is returned; adding a slash would
// point at the root.
std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// A signal may cut the sleep short; that only brings the next try forward, since CopyPages
// measures its limit by the clock.
void PauseBriefly() {
  const timespec pause{0, kBusyPauseMs * 1000000L};
  nanosleep(&pause, nullptr);
}

// The whole file in one step: the source stays read-locked for the copy, so
// the copy is one moment of it, whoever writes meanwhile.
bool CopyPages(sql::Database& source, sql::Database& copy, std::string& message, bool& busy) {
  // On failure SQLite leaves the error in the destination connection, hence copy and not source
  // below.
  sqlite3_backup* backup = sqlite3_backup_init(copy.Handle(), "main", source.Handle(), "main");
  if (backup == nullptr) {
    message = sqlite3_errmsg(copy.Handle());
    return false;
  }
  // The source's own busy timeout may already wait inside a step.
  const auto start = std::chrono::steady_clock::now();
  int rc = SQLITE_OK;
  for (;;) {
    // -1 asks for all the remaining pages in one call. Busy and locked are the results worth
    // another try; anything else, success included, ends the loop.
    rc = sqlite3_backup_step(backup, -1);
    if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) break;
    if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(kBusyTimeoutMs)) break;
    PauseBriefly();
  }
  // Must run after a failed copy too, as it releases the backup object and the locks it holds.
  const int finished = sqlite3_backup_finish(backup);
  if (rc == SQLITE_DONE && finished == SQLITE_OK) return true;
  // A failed step is described by its own code; if the step was done, the error came from
  // finishing and is read from the copy's connection.
  message = rc != SQLITE_DONE ? sqlite3_errstr(rc) : sqlite3_errmsg(copy.Handle());
  busy = rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
  return false;
}

LocalTime Today(const LocalTime& now) { return {now.year, now.month, now.day, 0, 0, 0}; }

// A query that fails counts as no sheets, so TakeDailyBackup then makes no copy.
bool HasSheets(sql::Database& source) {
  sql::Statement query(source, "SELECT EXISTS (SELECT 1 FROM orvenne)");
  return query.ok() && query.Next() == sql::Statement::Step::Row && query.ColumnInt64(0) != 0;
}

// Returns the names oldest first: the stamp has fixed-width fields from year down to second, so
// alphabetical order is order in time. A folder that cannot be opened gives an empty list.
std::vector<std::string> BackupsIn(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = readdir(dir)) {
    if (IsBackupFileName(entry->d_name)) names.emplace_back(entry->d_name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// A backup killed midway (kill -9, a power cut) leaves its full-size
// temporary copy and the copy's journal; the next backup into the same
// folder takes them away. Only the temporaries of backup copies go.
void RemoveInterruptedBackups(const std::string& folder) {
  common::RemoveLeftoverTemporaries(folder, [](std::string_view target) { return IsBackupFileName(target); });
}

}  // namespace

std::string BackupFileName(const LocalTime& when) {
  char name[64];
  std::snprintf(name, sizeof name, "Orvenne-%04d-%02d-%02d-%02d%02d%02d.sqlite", when.year, when.month, when.day,
                when.hour, when.minute, when.second);
  return name;
}

// Checks the shape alone, not the calendar: month 99 would pass. The length test comes first and
// keeps the substr calls below in range. Since files that match can be deleted by TakeDailyBackup,
// loosening this widens what it may remove.
bool IsBackupFileName(std::string_view name) {
  if (name.size() != kPrefix.size() + kStampShape.size() + kSuffix.size()) return false;
  if (name.substr(0, kPrefix.size()) != kPrefix || name.substr(name.size() - kSuffix.size()) != kSuffix) return false;
  const std::string_view stamp = name.substr(kPrefix.size(), kStampShape.size());
  for (std::size_t i = 0; i < stamp.size(); ++i) {
    const bool digit = stamp[i] >= '0' && stamp[i] <= '9';
    // A '0' in the shape stands for any digit; the dashes must match exactly.
    if (kStampShape[i] == '0' ? !digit : stamp[i] != kStampShape[i]) return false;
  }
  return true;
}

// A sound database answers integrity_check with the single row "ok"; otherwise each row describes
// a problem, and the first three are joined into the message.
BackupResult CheckBackupFile(const std::string& path) {
  sql::Database copy;
  if (!copy.OpenReadOnly(path)) return Failed(BackupFailure::Check, copy.LastError(), path);
  sql::Statement check(copy, "PRAGMA integrity_check");
  if (!check.ok()) return Failed(BackupFailure::Check, copy.LastError(), path);
  std::vector<std::string> lines;
  for (;;) {
    const auto step = check.Next();
    if (step == sql::Statement::Step::Error) return Failed(BackupFailure::Check, copy.LastError(), path);
    if (step == sql::Statement::Step::Done) break;
    lines.push_back(check.ColumnText(0));
  }
  if (lines.size() == 1 && lines[0] == "ok") return {BackupFailure::None, "", path};
  std::string message;
  for (std::size_t i = 0; i < lines.size() && i < 3; ++i) message += (i > 0 ? " ; " : "") + lines[i];
  // No rows at all also counts as a failure, with a message of its own.
  return Failed(BackupFailure::Check, message.empty() ? "aucune réponse" : message, path);
}

BackupResult BackupInto(sql::Database& source, const std::string& folder, const LocalTime& when) {
  const std::string path = Join(folder, BackupFileName(when));
  struct stat info {};
  if (stat(folder.empty() ? "." : folder.c_str(), &info) != 0) return Failed(BackupFailure::Folder, std::strerror(errno), path);
  if (!S_ISDIR(info.st_mode)) return Failed(BackupFailure::Folder, std::strerror(ENOTDIR), path);
  RemoveInterruptedBackups(folder);
  // lstat sees a symbolic link itself, so even a dangling one counts as taken. Testing now spares
  // a useless copy; Commit still has to cope with a file that appears later.
  if (lstat(path.c_str(), &info) == 0) return Failed(BackupFailure::Exists, std::strerror(EEXIST), path);

  // The copy is made under a temporary name and named only once checked, never
  // over a copy that appears meanwhile; the temporary goes whatever happens.
  common::AtomicFile out(path, common::Placement::NewOnly, 0600);
  if (!out.Status().ok()) return Failed(BackupFailure::Folder, out.Status().reason, path);
  const std::string& temp = out.TemporaryPath();
  // Removes the journal SQLite may leave beside the temporary copy, on every way out of the
  // function.
  struct RemoveJournal {
    std::string path;
    ~RemoveJournal() { unlink(path.c_str()); }
  } journal{temp + "-journal"};

  {
    // This block closes the copy's connection before the file is reopened for checking and then
    // renamed.
    sql::Database copy;
    if (!copy.OpenReadWrite(temp)) return Failed(BackupFailure::Copy, copy.LastError(), path);
    std::string message;
    bool busy = false;
    if (!CopyPages(source, copy, message, busy)) {
      BackupResult failed = Failed(BackupFailure::Copy, message, path);
      failed.busy = busy;
      return failed;
    }
  }
  BackupResult checked = CheckBackupFile(temp);
  if (!checked.ok()) {
    // The check ran on the temporary file, but the user should read the name the backup was to
    // have.
    checked.path = path;
    return checked;
  }
  if (const common::FileStatus placed = out.Commit(); !placed.ok()) {
    return Failed(placed.error == EEXIST ? BackupFailure::Exists : BackupFailure::Copy, placed.reason, path);
  }
  return {BackupFailure::None, "", path};
}

std::string DailyBackupFolder(const std::string& sheetFile) {
  return Join(common::FolderOf(sheetFile), "sauvegardes");
}

DailyBackupResult TakeDailyBackup(sql::Database& source, const std::string& sheetFile, const LocalTime& now,
                                  std::size_t keep) {
  DailyBackupResult result;
  const std::string folder = DailyBackupFolder(sheetFile);
  // Also on days the copy is already there: a copy killed today stays no longer.
  RemoveInterruptedBackups(folder);
  std::vector<std::string> kept = BackupsIn(folder);
  // Eight characters of prefix and eleven of stamp leave for example "Orvenne-2024-05-17-", which
  // matches a copy from any time that day.
  const std::string today = BackupFileName(Today(now)).substr(0, kPrefix.size() + 11);
  const bool doneToday =
      std::any_of(kept.begin(), kept.end(), [&](const std::string& name) { return name.rfind(today, 0) == 0; });
  if (!doneToday && HasSheets(source)) {
    // An existing folder is fine; if the name belongs to something other than a folder, BackupInto
    // reports it.
    if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
      result.backup = Failed(BackupFailure::Folder, std::strerror(errno), Join(folder, BackupFileName(now)));
      return result;
    }
    result.backup = BackupInto(source, folder, now);
    result.taken = result.backup.ok();
    // Listed again so that the new copy counts towards the limit.
    if (result.taken) kept = BackupsIn(folder);
  }
  // The front is the oldest: with keep 7 and 8 copies, one goes. A name leaves the list even when
  // its file cannot be deleted, so the loop ends, but only real deletions are reported in removed.
  while (kept.size() > keep) {
    const std::string old = Join(folder, kept.front());
    if (unlink(old.c_str()) == 0) result.removed.push_back(old);
    kept.erase(kept.begin());
  }
  return result;
}

std::string BackupOutcomeText(const BackupResult& result) {
  switch (result.failure) {
    case BackupFailure::None:
      return "Copie vérifiée des fiches écrite dans " + result.path + ".";
    case BackupFailure::Folder:
      return "le dossier de " + result.path + " ne peut pas recevoir la copie (" + result.message + ").";
    case BackupFailure::Exists:
      return "le fichier " + result.path + " existe déjà ; il n'a pas été remplacé.";
    case BackupFailure::Copy:
      // Tested before the general case, because a busy source calls for an explanation rather than
      // just SQLite's message.
      if (result.busy)
        return "la copie " + result.path + " n'a pas pu être écrite. " + kBusyExplanation + " (" + result.message + ")";
      // Recognised by SQLite's English wording, "database or disk is full", since the result
      // carries no error code.
      if (result.message.find("disk is full") != std::string::npos)
        return "la copie " + result.path + " n'a pas pu être écrite : le disque est plein (" + result.message + ").";
      return "la copie " + result.path + " n'a pas pu être écrite (" + result.message + ").";
    case BackupFailure::Check:
      return "la copie " + result.path + " était abîmée (" + result.message + ") ; elle a été supprimée.";
  }
  return result.message;
}

}  // namespace store
