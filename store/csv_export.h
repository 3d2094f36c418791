// SPDX-License-Identifier: GPL-3.0-or-later
// Every sheet as one CSV table for spreadsheet programs: RFC 4180 (comma
// separated, CR LF after each record, quotes doubled), UTF-8 with a BOM, a
// header row, then one row per sheet in ascending id: the id, the eleven
// texts and the photo's size in bytes.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "store/csv_separator.h"
#include "store/sheet_store.h"
#include "store/sqlite.h"

namespace store {

// The header row's titles, in column order.
inline constexpr std::array<const char*, kSheetFieldCount + 2> kCsvTitles = {
    "Numéro", "Nom", "Autre nom", "Type", "Date", "Heure", "Lieu", "Informations complémentaires",
    "Conditions atmosphériques", "Instruments", "Équipements", "Détails de l'observation",
    "Taille de la photo (octets)"};

// One field as written. A text a spreadsheet would run as a formula (one of
// = + - @ followed by anything, or a tab or CR first) gets an apostrophe in
// front, and so does a text that already begins with one: a reader gets the exact text back by
// taking one leading apostrophe off every field that has one. A field holding
// the separator, a quote, CR or LF is then quoted, its quotes doubled.
std::string CsvField(std::string_view text, CsvSeparator separator = CsvSeparator::Comma);

// Writes every sheet of db to path in one read transaction: a new file beside
// it, synced, then renamed over path, so path never holds half a table.
// Photos are measured by the engine, never read. rows receives the count.
StoreStatus ExportCsv(sql::Database& db, const std::string& path, std::int64_t* rows = nullptr,
                      CsvSeparator separator = CsvSeparator::Comma);

}  // namespace store
