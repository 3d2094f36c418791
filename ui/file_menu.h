// SPDX-License-Identifier: GPL-3.0-or-later
// The list's context menu entries for the whole sheet file: every sheet to a
// CSV file chosen with the save requester, and a checked copy of the file into
// a folder chosen with the folder requester. Each ends with a box saying
// what was done or why it failed.
#pragma once

#include "store/sheet_store.h"

namespace ui {

constexpr const char* kExportAllCsvItem = "Exporter toutes les fiches en CSV…";
constexpr const char* kBackupItem = "Sauvegarder la base de données…";
constexpr const char* kExportAllCsvSemicolonItem = "Exporter toutes les fiches en CSV (point-virgule)…";

void ExportAllSheetsCsv(store::SheetStore& sheets, store::CsvSeparator separator = store::CsvSeparator::Comma);
void BackupDatabase(store::SheetStore& sheets);

}  // namespace ui
