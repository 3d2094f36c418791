// The sheet store: the database file, the sheet list, loading and writing sheets, the photo.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "store/sheet_store.h"

namespace store {


// Opens (creating when missing) the database and fills the sheet list. On a
// failure that leaves no usable database it shows the "Orvenne" box and
// returns false: the caller ends the program with a non-zero status.
bool DB_Init(const std::string& path = kDatabaseFile);
// The status bar's text while DB_Init indexes a file of an earlier version
// for the search: "Indexation de la recherche… 45 %".
std::string IndexingText(std::size_t done, std::size_t total);
// The path DB_Init was last given; files that belong with the database go beside it.
const std::string& DatabasePath();
// Closes the connection (Shutdown).
void DB_Close();
bool DB_IsOpen();

// Loads the sheet of a valid list row into the form.
void DB_SelectOrvenne(int row);
// Stores the form as a new sheet; true when it was stored.
bool DB_InsertOrvenne();
// Overwrites the sheet of a valid list row with the form; true when stored.
bool DB_UpdateOrvenne(int row);
void DB_DeleteOrvenne(int row);

// The selection rule run on every list event.
void ApplySelectionRule();
int LastLoadedRow();
void SetLastLoadedRow(int row);

// The date a loaded sheet whose stored date cannot be read shows: the
// start-up date. Until it is set, such a sheet leaves the date field alone.
void SetStartDate(std::int64_t date);

// The photo of the sheet in the form.
void LoadPhoto();
void ShowPhoto(const unsigned char* bytes, std::size_t size);
void ClearPhoto();
const std::vector<unsigned char>& CurrentPhoto();
// Counts every change of CurrentPhoto, so a caller can tell a photo chosen
// since it last looked without comparing the bytes.
std::uint64_t PhotoRevision();
// Makes bytes kept elsewhere the current photo and shows them, as loading a
// sheet would; bytes that are no picture are kept and the preview stays.
void RestorePhoto(std::vector<unsigned char>&& bytes);

}  // namespace store
