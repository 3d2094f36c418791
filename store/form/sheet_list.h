// ListSheets mirrors the table: one row per sheet in ascending id order, six
// texts (name, other name, type, date, time, place), the sheet's id as row data.
#pragma once
#include <cstdint>

#include "store/sheet_store.h"

namespace store {

// Appends one list row at the end of the list.
void AddSheetRow(const ListRowView& row);
void AddSheetRow(const ListRow& row);
// Appends every sheet of the table; the store's status tells whether the
// query failed, possibly after some rows were added.
StoreStatus FillSheetList(SheetStore& sheets);
// After an update: the row's texts from the form, its data unchanged.
void ReplaceSheetRowTexts(int row);
// After a delete: removes the row, clears the selection and forgets the loaded row.
void RemoveSheetRow(int row);

bool IsValidRow(int row);
std::int64_t SheetIdOfRow(int row);

}  // namespace store
