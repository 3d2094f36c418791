// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet presenter: the database file behind the form, the sheet list with
// its search, order and loaded row, loading and writing sheets, and the photo.
// It holds no connection of its own: it works on the store it is given.
#pragma once
#include <cstddef>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "store/index_build.h"
#include "store/list_book.h"
#include "store/sheet_store.h"
#include "toolkit/handles.h"
#include "toolkit/picture_window.h"

namespace ui {

// The status bar's text while DB_Init indexes a file of an earlier version
// for the search: "Indexation de la recherche… 45 %".
std::string IndexingText(std::size_t done, std::size_t total);
// What the search field says while the index is built in the background:
// "Indexation… 45 %".
std::string IndexingFieldText(std::size_t done, std::size_t total);

class SheetPresenter {
 public:
  // Makes the store's waits for a locked file keep the window painted and
  // say in the status bar what they wait for.
  explicit SheetPresenter(store::SheetStore& sheets);
  ~SheetPresenter();
  SheetPresenter(const SheetPresenter&) = delete;
  SheetPresenter& operator=(const SheetPresenter&) = delete;

  store::SheetStore& Store() { return store_; }

  // Opens (creating when missing) the database and fills the sheet list. On a
  // failure that leaves no usable database it shows the "Orvenne" box and
  // returns false: the caller ends the program with a non-zero status. A
  // file another program keeps locked is waited for briefly, then the box
  // offers « Réessayer » (another try) and « Quitter » (false).
  bool DB_Init(const std::string& path = store::kDatabaseFile);
  // The path DB_Init was last given; files that belong with the database go beside it.
  const std::string& DatabasePath() const { return databasePath_; }
  // Closes the connection (Shutdown).
  void DB_Close();
  bool DB_IsOpen() const;

  // Loads the sheet of a valid list row into the form.
  void DB_SelectOrvenne(int row);
  // Stores the form as a new sheet; true when it was stored.
  bool DB_InsertOrvenne();
  // Overwrites the sheet of a valid list row with the form; true when stored.
  bool DB_UpdateOrvenne(int row);
  void DB_DeleteOrvenne(int row);

  // The texts (as stored) of the sheet this run last saved, updated or loaded
  // into the form; none before the first. The next sheet of the same session
  // starts from it, whatever the form has shown since.
  const std::optional<store::SheetTexts>& LastSheetTexts() const { return lastSheet_; }

  // The selection rule run on every list event.
  void ApplySelectionRule();
  int LastLoadedRow() const { return lastLoadedRow_; }
  void SetLastLoadedRow(int row) { lastLoadedRow_ = row; }

  // The date a loaded sheet whose stored date cannot be read shows: the
  // start-up date. Until it is set, such a sheet leaves the date field alone.
  void SetStartDate(std::int64_t date) { startDate_ = date; }

  // The photo of the sheet in the form.
  void LoadPhoto();
  void ShowPhoto(const unsigned char* bytes, std::size_t size);
  void ClearPhoto();
  const std::vector<unsigned char>& CurrentPhoto() const { return photo_; }
  // Counts every change of CurrentPhoto, so a caller can tell a photo chosen
  // since it last looked without comparing the bytes.
  std::uint64_t PhotoRevision() const { return photoRevision_; }
  // Makes bytes kept elsewhere the current photo and shows them, as loading a
  // sheet would; bytes that are no picture are kept and the preview stays.
  void RestorePhoto(std::vector<unsigned char>&& bytes);
  // A click event of the preview: a right click offers to remove the photo
  // (asking first), a double click shows it in its own window.
  void PreviewClicked(int type);
  // Takes the photo off the form, unasked, showing the placeholder.
  void RemovePhoto();
  // The window a double click on the preview opens.
  const tk::PictureWindow& PhotoWindow() const { return photoWindow_; }

  // The list (sheet_list.h tells how it shows the sheets).
  // Empties the list and forgets the search and the order (before a fill).
  void ResetSheetList();
  // Appends one list row at the end of the list.
  void AddSheetRow(const store::ListRowView& row);
  void AddSheetRow(const store::ListRow& row);
  // Appends every sheet of the table; the store's status tells whether the
  // query failed, possibly after some rows were added.
  store::StoreStatus FillSheetList();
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

  bool IsValidRow(int row) const;
  std::int64_t SheetIdOfRow(int row) const;

  // The search field's text changed: shows the sheets containing every word
  // (all of them for an empty text), with « N fiches sur M » in the status bar.
  // While the index is built in the background the search is held, and
  // applied once the index is complete.
  void ApplySheetSearch(const std::string& typed);

  // A file of an earlier version with many sheets is indexed on a thread of
  // its own after DB_Init, so the window takes input at once; the search
  // field tells how far it has gone.
  bool Indexing() const { return indexThread_.joinable(); }
  // Run by the window's indexing timer: shows the progress and, once the
  // build has ended, puts the search field back and applies a held search.
  void PollIndexing();
  // A click on a column title: sorts by that column, or reverses the order
  // when it is already the column sorted by.
  void SortSheetList(int column);

 private:
  // What the list holds besides the window, and how it shows it.
  struct ListState {
    store::ListBook book;
    std::string typed;                // the search in force
    bool filtered = false;
    std::vector<std::int64_t> found;  // ascending: the sheets the search found
    int sortColumn = -1;              // -1: by id
    bool descending = false;
    bool countShown = false;          // the status bar shows the count
    std::optional<std::int64_t> outsideVersion;  // the file as the rows show it
    std::string statusBefore;         // what it showed before
  };

  // database.cpp
  bool OpenAndFill(const std::string& path, std::string& locked);
  // index_work.cpp
  void StartIndexing();
  void StopIndexing();
  void ShowWaiting();
  void EndWaiting();
  // sheet_list.cpp
  store::StoreStatus AddEveryRow();
  bool Reordered() const;
  void ShowCount();
  void ShowOrder();
  void Search(const std::string& typed);
  // sheet_load.cpp
  void LoadFailed(const std::string& text);
  void ShowDate(const std::string& text);
  // photo.cpp
  std::int64_t PhotoSizeLimit() const;
  void SetLoadedPhoto(std::vector<unsigned char>&& bytes);
  void ShowNoPhoto();
  void Display(tk::Image image);
  void OfferPhotoRemoval();
  void OpenPhotoWindow();

  store::SheetStore& store_;
  std::string databasePath_ = store::kDatabaseFile;
  int lastLoadedRow_ = -1;
  std::optional<store::SheetTexts> lastSheet_;
  ListState list_;
  // One buffer for a whole fill: 100 000 rows would otherwise mean as many
  // allocations for the joined text alone.
  std::string joined_;
  std::int64_t startDate_ = -1;
  std::vector<unsigned char> photo_;
  std::uint64_t photoRevision_ = 0;
  // While a statement waits for the file: the status bar's text then, and before.
  std::string waitingText_;
  std::string statusBeforeWait_;
  // The build of the search index in the background.
  std::size_t indexPending_ = 0;  // left by the last open
  std::unique_ptr<store::IndexBuilder> indexBuilder_;
  std::thread indexThread_;
  std::atomic<bool> indexEnded_{false};
  store::StoreStatus indexStatus_;  // the thread's, read once it has ended
  std::string searchPlaceholder_;
  bool searchHeld_ = false;
  // The preview image this presenter made and ImagePhoto shows (or showed last); 0 for none.
  tk::Image previewImage_;
  tk::PictureWindow photoWindow_;
};

}  // namespace ui
