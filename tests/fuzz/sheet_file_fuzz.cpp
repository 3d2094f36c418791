// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for a hostile sheet file: the bytes are written to a file
// the store then opens, lists and searches, as the program does at start-up
// and when a word is typed. Every failure says what failed; a file that opens
// lists rows that each read back, unless SQLite finds the file damaged.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <sqlite3.h>

#include "store/sheet_store.h"

namespace fs = std::filesystem;

namespace {

// In memory where the system has such a folder: opening a file writes its
// tables and syncs them, which on a disk costs far more than the reading.
// Made and removed for each input, so that nothing is left behind however
// the run ends.
struct Folder {
  fs::path path;
  Folder() {
    std::error_code error;
    const fs::path base = fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
    path = base / ("orvenne-fuzz-sheets-" + std::to_string(getpid()));
    fs::create_directories(path);
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

// Whether SQLite's own check finds the file damaged: in a damaged table a
// row the list walks past may not be found by its id, which no reader short
// of this check can tell.
bool Damaged(const fs::path& file) {
  sqlite3* db = nullptr;
  bool damaged = true;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK && sqlite3_step(check) == SQLITE_ROW) {
      const unsigned char* said = sqlite3_column_text(check, 0);
      damaged = said == nullptr || std::string(reinterpret_cast<const char*>(said)) != "ok";
    }
    sqlite3_finalize(check);
  }
  sqlite3_close(db);
  return damaged;
}

void Said(const store::StoreStatus& status) {
  if (!status.ok() && status.message.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Folder folder;
  const fs::path file = folder.path / "Orvenne.sqlite";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  store::SheetStore sheets;
  sheets.SetBusyTimeout(0);
  const store::OpenStatus opened = sheets.Open(file.string());
  Said(opened.status);
  if (!opened.ok()) return 0;
  Said(opened.tableDefinition);
  Said(opened.searchIndex);
  Said(opened.instrumentTables);

  const store::StoreResult<std::vector<store::ListRow>> rows = sheets.ListRows();
  Said(rows.status);
  std::set<std::int64_t> listed;
  if (rows.ok()) {
    for (const store::ListRow& row : rows.value) {
      listed.insert(row.id);
      const store::StoreResult<store::Sheet> sheet = sheets.Read(row.id);
      Said(sheet.status);
      // Listed, yet not there: only a damaged file may do that.
      if (sheet.status.error == store::StoreError::NotFound && !Damaged(file)) std::abort();
    }
  }
  for (const char* typed : {"m42", "orion 2026", "a", "15/03/2026"}) {
    const store::StoreResult<store::SearchResult> found = sheets.Search(typed);
    Said(found.status);
  }
  sheets.Close();
  return 0;
}
