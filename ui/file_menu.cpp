// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/file_menu.h"

#include <cstdint>
#include <string>

#include "ui/information_box.h"
#include "store/backup.h"
#include "store/csv_export.h"
#include "store/sheet_store.h"
#include "toolkit/toolkit.h"

namespace ui {
namespace {

// Each command asks for a destination, takes an empty answer as a cancel that ends without a box,
// then leaves the work to the store and reports through Tell. The CSV export gets its row count
// back through a pointer, while the backup returns one result whose text serves both success and
// failure.
constexpr const char* kCsvTitle = "Exporter toutes les fiches en CSV";
constexpr const char* kCsvPatterns = "Tableau CSV (*.csv)|*.csv";
constexpr const char* kBackupTitle = "Sauvegarder la base de données";

}  // namespace

void ExportAllSheetsCsv(store::SheetStore& sheets, store::CsvSeparator separator) {
  const std::string path = tk::SaveFileRequester(kCsvTitle, tk::CurrentDirectory() + "/Orvenne.csv", kCsvPatterns, 0);
  if (path.empty()) return;
  std::int64_t rows = 0;
  // The requester has already asked before replacing a file.
  const store::StoreStatus written = sheets.ExportCsv(path, &rows, separator);
  if (!written.ok()) {
    Tell("L'export CSV dans " + path + " n'a pas abouti (" + written.message + ").");
    return;
  }
  // French keeps the singular for 0 and 1, so the plural starts at 2 rows.
  Tell(std::to_string(rows) + (rows > 1 ? " fiches exportées dans " : " fiche exportée dans ") + path + ".");
}

void BackupDatabase(store::SheetStore& sheets) {
  const std::string folder = tk::FolderRequester(kBackupTitle, tk::CurrentDirectory());
  if (folder.empty()) return;
  const store::BackupResult backup = sheets.BackupInto(folder, tk::LocalNow());
  Tell(backup.ok() ? store::BackupOutcomeText(backup) : "La sauvegarde n'a pas abouti : " + store::BackupOutcomeText(backup));
}

}  // namespace ui
