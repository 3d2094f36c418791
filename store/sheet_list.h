// ListSheets mirrors the table: one row per sheet in ascending id order, six
// texts (name, other name, type, date, time, place), the sheet's id as row data.
#pragma once
#include <cstdint>

#include "store/sqlite.h"

namespace store {

// The columns a list row is made from, id first; the fill at start and the
// read-back after an insert select exactly these, never the photo.
inline constexpr const char* kListColumns =
    "id_orvenne, orvenne_nom, orvenne_autrenom, orvenne_type, orvenne_date, orvene_heure, orvenne_lieu";

// Appends the row a query is positioned on (columns as kListColumns).
void AddSheetRow(const sql::Statement& row);
// Appends every sheet of the table; false (with the database's error) when the
// query failed, possibly after some rows were added.
bool FillSheetList(sql::Database& db);
// After an update: the row's texts from the form, its data unchanged.
void ReplaceSheetRowTexts(int row);
// After a delete: removes the row, clears the selection and forgets the loaded row.
void RemoveSheetRow(int row);

bool IsValidRow(int row);
std::int64_t SheetIdOfRow(int row);

}  // namespace store
