// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet file without any window; see sheet_store.h.
#include "store/sheet_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <new>
#include <utility>

#include "common/path_parts.h"
#include "store/csv_export.h"
#include "store/hot_journal.h"
#include "store/own_schema.h"
#include "store/instruments.h"
#include "store/schema.h"
#include "store/sheet_file_check.h"
#include "store/sites.h"

namespace store {
namespace {

constexpr const char* kSelectSheet =
    "SELECT orvenne_nom, orvenne_autrenom, orvenne_type, orvenne_date, orvene_heure, orvenne_lieu, "
    "orvenne_infoscomp, orvenne_atmospherique, orvenne_instruments, orvenne_equipements, "
    "orvenne_detailsobserv, orvenne_photo_size, length(orvenne_photo) FROM orvenne WHERE id_orvenne=?";
constexpr int kSizeColumn = static_cast<int>(kSheetFieldCount);
constexpr int kStoredColumn = kSizeColumn + 1;

// Every value is a bound parameter: texts 1 to 11, the photo, its size, then the id.
constexpr const char* kInsert =
    "INSERT INTO orvenne(orvenne_nom, orvenne_autrenom, orvenne_type, orvenne_date, orvene_heure, "
    "orvenne_lieu, orvenne_infoscomp, orvenne_atmospherique, orvenne_instruments, orvenne_equipements, "
    "orvenne_detailsobserv, orvenne_photo, orvenne_photo_size)"
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
constexpr const char* kUpdate =
    "UPDATE orvenne SET orvenne_nom=?, orvenne_autrenom=?, orvenne_type=?, orvenne_date=?, orvene_heure=?, "
    "orvenne_lieu=?, orvenne_infoscomp=?, orvenne_atmospherique=?, orvenne_instruments=?, "
    "orvenne_equipements=?, orvenne_detailsobserv=?, orvenne_photo = ?, orvenne_photo_size = ? "
    "WHERE id_orvenne=?";
constexpr const char* kDelete = "DELETE FROM orvenne WHERE id_orvenne=?";
constexpr int kPhotoParameter = static_cast<int>(kSheetFieldCount) + 1;
constexpr int kSizeParameter = kPhotoParameter + 1;
constexpr int kIdParameter = kSizeParameter + 1;

StoreStatus Ok() { return {}; }
StoreStatus Failure(StoreError error, std::string message) { return {error, std::move(message)}; }

StoreStatus SystemFailure(int error) { return Failure(StoreError::Other, std::strerror(error)); }

// SQLite writes its rollback journal next to the file: in a folder that
// refuses writes, every save would fail.
bool FolderWritable(const std::string& path, int& error) {
  if (access(common::FolderOf(path).c_str(), W_OK | X_OK) == 0) return true;
  error = errno;
  return false;
}

// Reads the whole schema without writing: an unreadable header or a damaged
// schema page fails here, before anything could touch the file.
bool SchemaReadable(sql::Database& db) {
  sql::Statement query(db, "SELECT type, name, sql FROM sqlite_master");
  if (!query.ok()) return false;
  for (;;) {
    const auto step = query.Next();
    if (step == sql::Statement::Step::Done) return true;
    if (step == sql::Statement::Step::Error) return false;
  }
}

// Parameters 1 to 13: the texts, the photo and its size. Without a photo the
// file holds the text '0' and the size 0, as files written before expect.
bool BindSheet(sql::Statement& statement, const SheetTexts& texts, std::span<const unsigned char> photo) {
  for (std::size_t i = 0; i < kSheetFieldCount; ++i) {
    if (!statement.BindText(static_cast<int>(i) + 1, texts[i])) return false;
  }
  if (photo.empty()) return statement.BindText(kPhotoParameter, "0") && statement.BindInt64(kSizeParameter, 0);
  return statement.BindBlobNoCopy(kPhotoParameter, photo.data(), photo.size()) &&
         statement.BindInt64(kSizeParameter, static_cast<std::int64_t>(photo.size()));
}

bool RunToCompletion(sql::Statement& statement) { return statement.Next() == sql::Statement::Step::Done; }

ListRowView ViewOf(const sql::Statement& row) {
  ListRowView view;
  view.id = row.ColumnInt64(0);
  for (std::size_t i = 0; i < kListColumnCount; ++i) view.columns[i] = row.ColumnTextView(static_cast<int>(i) + 1);
  return view;
}

ListRow Copy(const ListRowView& view) {
  ListRow row;
  row.id = view.id;
  for (std::size_t i = 0; i < kListColumnCount; ++i) row.columns[i] = std::string(view.columns[i]);
  return row;
}

}  // namespace

StoreStatus StatusOf(const sql::Database& db) {
  switch (db.LastCode()) {
    case sql::Code::Ok:
      return Ok();
    case sql::Code::Busy:
      return Failure(StoreError::Busy, db.LastError());
    case sql::Code::Full:
      return Failure(StoreError::Full, db.LastError());
    case sql::Code::Corrupt:
      return Failure(StoreError::Corrupt, db.LastError());
    case sql::Code::NotADatabase:
      return Failure(StoreError::NotADatabase, db.LastError());
    case sql::Code::Other:
      break;
  }
  return Failure(StoreError::Other, db.LastError());
}

void SheetStore::IndexAtOpen(OpenStatus& result) {
  // A file of an earlier version is indexed here, once, unless that is left
  // to a build in the background.
  if (indexInBackground_) {
    bool rebuilt = false;
    std::size_t pending = 0;
    if (!PrepareSearchIndex(db_, rebuilt) || !PendingCount(db_, pending)) {
      result.searchIndex = StatusOf(db_);
      return;
    }
    if (pending > kIndexBatch) {
      result.indexPending = pending;
      return;
    }
    // A few sheets are indexed at once, as before.
    if (rebuilt && !IndexEveryPending(db_, indexProgress_, aliases_)) result.searchIndex = StatusOf(db_);
    if (rebuilt) return;
  }
  if (!EnsureSearchIndex(db_, indexProgress_, aliases_)) result.searchIndex = StatusOf(db_);
}

OpenStatus SheetStore::Open(const std::string& path) {
  Close();
  OpenStatus result;
  const auto fail = [&](OpenStep step, StoreStatus status) {
    db_.Close();
    result.failedAt = step;
    result.status = std::move(status);
    return result;
  };

  // A killed writer's journal first: the check below could not read the file.
  RollBackInterruptedWrite(path);
  // Looked at on a read-only connection before anything could write to it:
  // no table, trigger or journal may reach another program's file.
  if (const SheetFileCheck check = CheckSheetFile(path); check.foreign)
    return fail(OpenStep::ForeignFile, {StoreError::Foreign, check.message});

  // A directory of that name is left alone: the open below names the reason.
  // Made only if still missing: a file another program created meanwhile is
  // never truncated.
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0 && errno != EEXIST) return fail(OpenStep::CreateFile, SystemFailure(errno));
    if (fd >= 0 && close(fd) != 0) return fail(OpenStep::CreateFile, SystemFailure(errno));
  }
  if (!db_.OpenReadWrite(path)) return fail(OpenStep::OpenFile, StatusOf(db_));
  int error = 0;
  if (!FolderWritable(path, error)) return fail(OpenStep::FolderCheck, SystemFailure(error));
  ApplyWait(busyTimeoutMs_);
  if (!SchemaReadable(db_)) return fail(OpenStep::SchemaCheck, StatusOf(db_));
  // The journal's deletion is synced too, so a sheet acknowledged just
  // before a power cut cannot roll back. After the schema is read, so that
  // a locked file is waited for once, by the check that reports it.
  SetJournalDeletionSynced(true);
  // Run at every start: on a good file it changes nothing, and a file whose
  // table went missing gets it back.
  if (!db_.Exec(TableDefinition())) {
    result.tableDefinition = StatusOf(db_);
    return result;
  }
  IndexAtOpen(result);
  // Our own tables beside the sheets come once the sheets were read whole
  // for the index: a damaged file is refused before a single byte of it changes.
  if (result.searchIndex.ok()) {
    if (!EnsureSitesTable(db_)) result.tableDefinition = StatusOf(db_);
    result.instrumentTables = EnsureInstrumentTables(db_);
  }
  return result;
}

OpenStatus SheetStore::OpenForReading(const std::string& path) {
  Close();
  OpenStatus result;
  const auto fail = [&](OpenStep step, StoreStatus status) {
    db_.Close();
    result.failedAt = step;
    result.status = std::move(status);
    return result;
  };
  RollBackInterruptedWrite(path);
  if (const SheetFileCheck check = CheckSheetFile(path); check.foreign)
    return fail(OpenStep::ForeignFile, {StoreError::Foreign, check.message});
  if (!db_.OpenReadOnly(path)) return fail(OpenStep::OpenFile, StatusOf(db_));
  ApplyWait(busyTimeoutMs_);
  std::vector<SchemaObject> present;
  if (!SchemaReadable(db_) || !ReadSchema(db_, present)) return fail(OpenStep::SchemaCheck, StatusOf(db_));
  // What Open would have made in the file is made empty beside it, in the
  // connection's own temporary schema, so that every read finds its table.
  for (const SchemaObject& own : OwnSchema()) {
    constexpr std::string_view kCreate = "CREATE TABLE ";
    if (own.type != "table" || own.sql.rfind(kCreate, 0) != 0 || own.name.rfind("orvenne_recherche", 0) == 0 ||
        own.name.rfind("sqlite_", 0) == 0)
      continue;
    const bool there = std::any_of(present.begin(), present.end(), [&own](const SchemaObject& o) {
      return o.type == "table" && o.name == own.name;
    });
    if (!there && !db_.Exec("CREATE TEMP TABLE " + own.sql.substr(kCreate.size())))
      return fail(OpenStep::SchemaCheck, StatusOf(db_));
  }
  return result;
}

void SheetStore::Close() noexcept { db_.Close(); }

StoreStatus SheetStore::LastFailure() const { return StatusOf(db_); }

void SheetStore::SetBusyTimeout(int milliseconds) {
  busyTimeoutMs_ = milliseconds;
  ApplyWait(milliseconds);
}

void SheetStore::SetLockWait(LockWaitHooks hooks) {
  lockWait_ = std::make_unique<LockWait>(std::move(hooks));
  ApplyWait(busyTimeoutMs_);
}

void SheetStore::ClearLockWait() {
  lockWait_.reset();
  ApplyWait(busyTimeoutMs_);
}

void SheetStore::ApplyWait(int milliseconds) {
  if (lockWait_ == nullptr) {
    db_.SetBusyTimeout(milliseconds);
    return;
  }
  lockWait_->SetLimit(milliseconds);
  db_.SetBusyWaiter(lockWait_.get());
}

void SheetStore::SetJournalDeletionSynced(bool synced) {
  db_.Exec(synced ? "PRAGMA synchronous=EXTRA" : "PRAGMA synchronous=FULL");
}

StoreStatus SheetStore::ExportCsv(const std::string& path, std::int64_t* rows, CsvSeparator separator) {
  return store::ExportCsv(db_, path, rows, separator);
}

InstrumentBook SheetStore::Instruments() { return InstrumentBook(db_); }

BackupResult SheetStore::BackupInto(const std::string& folder, const LocalTime& when) {
  return store::BackupInto(db_, folder, when);
}

namespace {

// Given the open photo and how many of its bytes to take.
using PhotoTaker = std::function<StoreStatus(sql::BlobReader& photo, std::int64_t size)>;

// The sheet's id and texts, then its photo handed to take while the
// statement still stands on the row, so both are of one state of the file.
// The photo is read where it lies, never copied by the engine first.
StoreStatus ReadSheet(sql::Database& db, std::int64_t id, Sheet& sheet, const PhotoTaker& take) {
  sql::Statement query(db, kSelectSheet);
  if (!query.ok() || !query.BindInt64(1, id)) return StatusOf(db);
  const auto step = query.Next();
  if (step == sql::Statement::Step::Error) return StatusOf(db);
  if (step == sql::Statement::Step::Done) return Failure(StoreError::NotFound, "no such sheet");
  try {
    sheet.id = id;
    for (std::size_t i = 0; i < kSheetFieldCount; ++i) sheet.texts[i] = query.ColumnText(static_cast<int>(i));
    // Whether a sheet has a photo is told by the size alone; then only the
    // bytes really stored are kept, as padding a short blob would hand a
    // damaged photo to the next update.
    const std::int64_t keep = std::min(query.ColumnInt64(kSizeColumn), query.ColumnInt64(kStoredColumn));
    if (keep <= 0) return Ok();
    sql::BlobReader photo(db, "orvenne", "orvenne_photo", id);
    if (!photo.ok()) return StatusOf(db);
    return take(photo, std::min(keep, photo.Size()));
  } catch (const std::bad_alloc&) {
    return Failure(StoreError::NoMemory, std::strerror(ENOMEM));
  }
}

}  // namespace

StoreResult<Sheet> SheetStore::Read(std::int64_t id) {
  StoreResult<Sheet> result;
  Sheet& sheet = result.value;
  const StoreStatus read = ReadSheet(db_, id, sheet, [this, &sheet](sql::BlobReader& photo, std::int64_t size) {
    sheet.photo.resize(static_cast<std::size_t>(size));
    return photo.Read(sheet.photo.data(), sheet.photo.size(), 0) ? Ok() : StatusOf(db_);
  });
  if (!read.ok()) return {read, {}};
  return result;
}

StoreResult<Sheet> SheetStore::ReadInPieces(std::int64_t id, std::size_t pieceBytes, const PhotoPiece& piece) {
  StoreResult<Sheet> result;
  const StoreStatus read =
      ReadSheet(db_, id, result.value, [this, pieceBytes, &piece](sql::BlobReader& photo, std::int64_t size) {
        const std::size_t total = static_cast<std::size_t>(size);
        std::vector<unsigned char> buffer(std::min(std::max<std::size_t>(pieceBytes, 1), total));
        for (std::size_t at = 0; at < total; at += buffer.size()) {
          const std::size_t n = std::min(buffer.size(), total - at);
          if (!photo.Read(buffer.data(), n, static_cast<std::int64_t>(at))) return StatusOf(db_);
          if (!piece(std::span<const unsigned char>(buffer.data(), n))) break;
        }
        return Ok();
      });
  if (!read.ok()) return {read, {}};
  return result;
}

StoreResult<std::int64_t> SheetStore::Insert(const Sheet& sheet) { return Insert(sheet.texts, sheet.photo); }

StoreResult<std::int64_t> SheetStore::Insert(const SheetTexts& texts, std::span<const unsigned char> photo) {
  sql::Statement insert(db_, kInsert);
  if (!insert.ok() || !BindSheet(insert, texts, photo) || !RunToCompletion(insert)) return {StatusOf(db_), 0};
  // The id this insert produced: another program may have added rows with
  // higher ids meanwhile, so the largest id need not be ours.
  return {Ok(), db_.LastInsertRowid()};
}

StoreStatus SheetStore::Update(std::int64_t id, const Sheet& sheet) { return Update(id, sheet.texts, sheet.photo); }

StoreStatus SheetStore::Update(std::int64_t id, const SheetTexts& texts, std::span<const unsigned char> photo) {
  sql::Statement update(db_, kUpdate);
  if (!update.ok() || !BindSheet(update, texts, photo) || !update.BindInt64(kIdParameter, id) ||
      !RunToCompletion(update)) {
    return StatusOf(db_);
  }
  if (db_.Changes() == 0) return Failure(StoreError::NotFound, "no such sheet");
  return Ok();
}

StoreStatus SheetStore::Delete(std::int64_t id) {
  sql::Statement remove(db_, kDelete);
  if (!remove.ok() || !remove.BindInt64(1, id) || !RunToCompletion(remove)) return StatusOf(db_);
  if (db_.Changes() == 0) return Failure(StoreError::NotFound, "no such sheet");
  return Ok();
}

StoreStatus SheetStore::ForEachListRow(const std::function<void(const ListRowView&)>& visit) {
  sql::Statement query(db_, std::string("SELECT ") + kListColumns + " FROM orvenne ORDER BY id_orvenne");
  if (!query.ok()) return StatusOf(db_);
  for (;;) {
    switch (query.Next()) {
      case sql::Statement::Step::Row:
        visit(ViewOf(query));
        break;
      case sql::Statement::Step::Done:
        return Ok();
      case sql::Statement::Step::Error:
        return StatusOf(db_);
    }
  }
}

StoreStatus SheetStore::ForEachNameAndDate(
    const std::function<void(std::int64_t, std::string_view, std::string_view, std::string_view)>& visit) {
  sql::Statement query(db_, std::string("SELECT id_orvenne, ") + ColumnName(SheetField::Name) + ", " +
                                ColumnName(SheetField::OtherName) + ", " + ColumnName(SheetField::Date) +
                                " FROM orvenne ORDER BY id_orvenne");
  if (!query.ok()) return StatusOf(db_);
  for (;;) {
    switch (query.Next()) {
      case sql::Statement::Step::Row:
        visit(query.ColumnInt64(0), query.ColumnTextView(1), query.ColumnTextView(2), query.ColumnTextView(3));
        break;
      case sql::Statement::Step::Done:
        return Ok();
      case sql::Statement::Step::Error:
        return StatusOf(db_);
    }
  }
}

StoreStatus SheetStore::ForEachSheetTexts(const std::function<void(std::int64_t, const SheetTexts&)>& visit) {
  std::string columns = "id_orvenne";
  for (const SheetField field : kSheetFields) columns += std::string(", ") + ColumnName(field);
  sql::Statement query(db_, "SELECT " + columns + " FROM orvenne ORDER BY id_orvenne");
  if (!query.ok()) return StatusOf(db_);
  SheetTexts texts;
  for (;;) {
    switch (query.Next()) {
      case sql::Statement::Step::Row:
        try {
          for (std::size_t i = 0; i < kSheetFieldCount; ++i) texts[i] = query.ColumnText(static_cast<int>(i) + 1);
        } catch (const std::bad_alloc&) {
          return Failure(StoreError::NoMemory, std::strerror(ENOMEM));
        }
        visit(query.ColumnInt64(0), texts);
        break;
      case sql::Statement::Step::Done:
        return Ok();
      case sql::Statement::Step::Error:
        return StatusOf(db_);
    }
  }
}

StoreResult<std::vector<ListRow>> SheetStore::ListRows() {
  StoreResult<std::vector<ListRow>> result;
  try {
    result.status = ForEachListRow([&](const ListRowView& row) { result.value.push_back(Copy(row)); });
  } catch (const std::bad_alloc&) {
    return {Failure(StoreError::NoMemory, std::strerror(ENOMEM)), {}};
  }
  return result;
}

StoreResult<ListRow> SheetStore::ReadListRow(std::int64_t id) {
  sql::Statement query(db_, std::string("SELECT ") + kListColumns + " FROM orvenne WHERE id_orvenne=?");
  if (!query.ok() || !query.BindInt64(1, id)) return {StatusOf(db_), {}};
  switch (query.Next()) {
    case sql::Statement::Step::Row:
      return {Ok(), Copy(ViewOf(query))};
    case sql::Statement::Step::Done:
      return {Failure(StoreError::NotFound, "no such sheet"), {}};
    case sql::Statement::Step::Error:
      break;
  }
  return {StatusOf(db_), {}};
}

StoreResult<std::int64_t> SheetStore::OutsideVersion() {
  // Asked on a timer: a writer holding the file must not freeze the window
  // for the whole busy wait, so a locked file answers busy at once.
  ApplyWait(0);
  StoreResult<std::int64_t> result;
  {
    sql::Statement query(db_, "PRAGMA data_version");
    if (query.ok() && query.Next() == sql::Statement::Step::Row) {
      result.value = query.ColumnInt64(0);
    } else {
      result.status = StatusOf(db_);
    }
  }
  ApplyWait(busyTimeoutMs_);
  return result;
}

StoreResult<SearchResult> SheetStore::Search(std::string_view typed) {
  StoreResult<SearchResult> result;
  try {
    if (!FindSheets(db_, typed, result.value, aliases_)) return {StatusOf(db_), {}};
  } catch (const std::bad_alloc&) {
    return {Failure(StoreError::NoMemory, std::strerror(ENOMEM)), {}};
  }
  return result;
}

StoreResult<bool> SheetStore::Matches(std::string_view typed, std::int64_t id) {
  bool matches = true;
  if (!SheetMatches(db_, typed, id, matches, aliases_)) return {StatusOf(db_), true};
  return {Ok(), matches};
}

}  // namespace store
