// ListSheets shows the sheets of the table, one row per sheet with six texts
// (name, other name, type, date, time, place) and the sheet's id as row data.
// Unfiltered and unsorted it is in ascending id order; a search shows only
// the sheets containing every typed word, and a click on a column title
// sorts by that column. Row numbers always count rows as shown: a row's
// sheet is the id in its data, never its place.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "store/sheet_store.h"

namespace store {

// Empties the list and forgets the search and the order (before a fill).
void ResetSheetList();
// Appends one list row at the end of the list.
void AddSheetRow(const ListRowView& row);
void AddSheetRow(const ListRow& row);
// Appends every sheet of the table; the store's status tells whether the
// query failed, possibly after some rows were added.
StoreStatus FillSheetList(SheetStore& sheets);
// After an insert: the new sheet's row is shown where the order puts it, or,
// when it does not contain the words searched for, left hidden and the user
// told so.
void ShowNewSheet(std::int64_t id);
// The same for many sheets added at once (an import), without a word: returns
// how many the search leaves hidden, for the caller's one message.
std::size_t ShowNewSheets(const std::vector<std::int64_t>& ids);
// After an update: the row's texts from the form, its data unchanged, its
// place kept until the next search or sort.
void ReplaceSheetRowTexts(int row);
// After a delete: removes the row, clears the selection and forgets the loaded row.
void RemoveSheetRow(int row);

// Another program wrote the file (an import from the command line, the
// sqlite3 shell): the list is filled again, keeping its search, its order and
// the loaded sheet's row and selection; the form is left alone. Cheap when
// nothing changed: meant to be called every second or so. A fill that fails
// (a lock) is tried again at the next call.
void FollowOutsideChanges();

bool IsValidRow(int row);
std::int64_t SheetIdOfRow(int row);

// The search field's text changed: shows the sheets containing every word
// (all of them for an empty text), with « N fiches sur M » in the status bar.
void ApplySheetSearch(const std::string& typed);
// A click on a column title: sorts by that column, or reverses the order
// when it is already the column sorted by.
void SortSheetList(int column);

inline constexpr const char* kNewSheetHidden = "Fiche enregistrée ; elle n'apparaît pas dans la recherche en cours.";
// The status bar text while a search filters the list.
std::string SearchCountText(std::size_t shown, std::size_t total);

}  // namespace store
