// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/file_commands.h"

#include <filesystem>
#include <system_error>

#include "store/backup.h"
#include "store/csv_export.h"
#include "store/failure_text.h"
#include "store/hot_journal.h"
#include "store/sheet_file_check.h"
#include "store/sheet_store.h"
#include "store/sqlite.h"
#include "toolkit/clock.h"
#include "toolkit/files.h"
#include "toolkit/paths.h"

namespace cli {
namespace {

FileCommandResult Failed(const std::string& text) { return {1, "", "orvenne : " + text + "\n"}; }

std::string SheetFilePath(bool fromMenu) {
  const std::string folder = fromMenu ? tk::CurrentPaths().MenuDataFolder() : tk::CurrentDirectory();
  if (folder.empty()) return store::kDatabaseFile;
  return (folder.back() == '/' ? folder : folder + "/") + store::kDatabaseFile;
}

std::string Sheets(std::int64_t count) {
  return std::to_string(count) + (count > 1 ? " fiches" : " fiche");
}

// Opens the sheet file for reading only; a missing one is never created.
bool OpenSheetFile(store::sql::Database& db, const std::string& file, const std::string& option,
                   FileCommandResult& failure) {
  if (tk::FileSize(file) < 0) {
    failure = Failed("aucun fichier " + file + " : lancez orvenne " + option + " depuis le dossier de vos fiches.");
    return false;
  }
  // A killed writer's journal would make the read-only connection refuse the file.
  store::RollBackInterruptedWrite(file);
  // Another program's file is refused here as at start, so that no command
  // gives the impression it is a sheet file.
  if (const store::SheetFileCheck check = store::CheckSheetFile(file); check.foreign) {
    failure = Failed(check.message);
    return false;
  }
  if (!db.OpenReadOnly(file)) {
    failure = Failed("le fichier " + file + " n'a pas pu être ouvert : " + db.LastError() + ".");
    return false;
  }
  db.SetBusyTimeout(store::kBusyTimeoutMs);
  return true;
}

}  // namespace

FileCommandResult ExportCsvCommand(const std::string& out, bool fromMenu, bool semicolon) {
  const std::string file = SheetFilePath(fromMenu);
  store::sql::Database db;
  FileCommandResult result;
  if (!OpenSheetFile(db, file, "--export-csv", result)) return result;
  std::int64_t rows = 0;
  const store::StoreStatus written = store::ExportCsv(db, out, &rows, semicolon ? store::CsvSeparator::Semicolon : store::CsvSeparator::Comma);
  if (!written.ok()) return Failed("les fiches de " + file + " n'ont pas pu être exportées dans " + out + " : " + store::FailureLine(written) + ".");
  result.out = Sheets(rows) + " exportée" + (rows > 1 ? "s" : "") + " dans " + out + ".\n";
  return result;
}

FileCommandResult BackupCommand(const std::string& folder, bool fromMenu) {
  const std::string file = SheetFilePath(fromMenu);
  store::sql::Database db;
  FileCommandResult result;
  if (!OpenSheetFile(db, file, "--backup", result)) return result;
  // Made only once there is something to copy; when it cannot be made, the
  // backup's own check of the folder says why.
  std::error_code ignored;
  if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
  const store::BackupResult backup = store::BackupInto(db, folder, tk::LocalNow());
  if (!backup.ok()) return Failed(store::BackupOutcomeText(backup));
  result.out = store::BackupOutcomeText(backup) + "\n";
  return result;
}

}  // namespace cli
