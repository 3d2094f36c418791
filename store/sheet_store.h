// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet file without any window: opening it with the start-up checks,
// reading, inserting, updating and deleting sheets, and the list rows. Every
// operation returns a status that names the kind of failure and carries the
// engine's message; none throws.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/backup.h"
#include "store/csv_separator.h"
#include "store/lock_wait.h"
#include "store/search_index.h"
#include "store/sheet.h"
#include "store/sqlite.h"

namespace store {

class InstrumentBook;

// Foreign: another program's file, which is left untouched; the message is
// the whole sentence for the user (sheet_file_check.h).
enum class StoreError { None, NotFound, Busy, Full, Corrupt, NotADatabase, NoMemory, Foreign, Other };

struct StoreStatus {
  StoreError error = StoreError::None;
  std::string message;  // the engine's text (or the system's), empty on success
  bool ok() const { return error == StoreError::None; }
};

template <class T>
struct StoreResult {
  StoreStatus status;
  T value{};
  bool ok() const { return status.ok(); }
};

// One row of the sheet list: the id and the six list texts as stored.
struct ListRow {
  std::int64_t id = 0;
  std::array<std::string, kListColumnCount> columns;
};
// The same without copies, valid only during the callback that receives it.
struct ListRowView {
  std::int64_t id = 0;
  std::array<std::string_view, kListColumnCount> columns;
};

// The check of Open that failed.
enum class OpenStep { None, ForeignFile, CreateFile, OpenFile, FolderCheck, SchemaCheck };

struct OpenStatus {
  StoreStatus status;                // failure that leaves no usable file (closed again)
  OpenStep failedAt = OpenStep::None;
  StoreStatus tableDefinition;       // a failed table definition: the file stays open
  StoreStatus searchIndex;           // the search index could not be made: the file stays open
  // Sheets left for a build in the background (SetIndexInBackground), 0
  // when the index is complete.
  std::size_t indexPending = 0;
  StoreStatus instrumentTables;      // the instrument tables could not be made: the file stays open
  bool ok() const { return status.ok(); }
};

// How long a statement waits for another program's lock.
inline constexpr int kBusyTimeoutMs = 20000;
// The sheet file's name, in the folder the program works in.
inline constexpr const char* kDatabaseFile = "Orvenne.sqlite";

class SheetStore {
 public:
  SheetStore() = default;
  ~SheetStore() { Close(); }
  SheetStore(const SheetStore&) = delete;
  SheetStore& operator=(const SheetStore&) = delete;

  // Refuses another program's file untouched (sheet_file_check.h), creates a
  // missing file (zero bytes), opens it for reading and writing,
  // refuses a folder that takes no writes and a file whose schema cannot be
  // read, then runs the table definition.
  OpenStatus Open(const std::string& path);
  // For a command that only reads: the same refusals, but the file is opened
  // read-only and nothing is written to it (a journal left by a killed
  // writer is first rolled back, hot_journal.h), so a file the user may only
  // read is read. Tables a file of an earlier version lacks read as empty;
  // the search index is neither made nor used.
  OpenStatus OpenForReading(const std::string& path);
  void Close() noexcept;
  bool IsOpen() const { return db_.IsOpen(); }

  // Applies now when open, and to every later Open.
  void SetBusyTimeout(int milliseconds);
  // Waits for a locked file in steps with the caller's clock and pause
  // (lock_wait.h) instead of the engine's plain sleep, still within the busy
  // timeout. Applies now when open, and to every later Open.
  void SetLockWait(LockWaitHooks hooks);
  // Back to the engine's plain busy timeout.
  void ClearLockWait();
  // With a lock wait: until EndWaitSpan, all statements together wait at
  // most this long (a start that must not keep its window unpainted).
  void BeginWaitSpan(int milliseconds) {
    if (lockWait_ != nullptr) lockWait_->BeginSpan(milliseconds);
  }
  void EndWaitSpan() {
    if (lockWait_ != nullptr) lockWait_->EndSpan();
  }
  // True while a statement waits for the file inside such a pause: the
  // connection is busy then, and must not be used.
  bool Waiting() const { return lockWait_ != nullptr && lockWait_->Waiting(); }
  // Told how far the indexing of every sheet has gone when an Open has to
  // index a file of an earlier version; empty: not told.
  void SetIndexProgress(IndexProgress progress) { indexProgress_ = std::move(progress); }
  // When set, an Open that finds more sheets to index than one batch leaves
  // them pending (told in OpenStatus::indexPending) for an IndexBuilder on a
  // thread of its own (index_build.h); searches must wait for it to end.
  void SetIndexInBackground(bool background) { indexInBackground_ = background; }
  // The other names a sheet is also found by (search_index.h), used by every
  // later indexing on this connection; an IndexBuilder for the same file
  // must be given the same.
  void SetNameAliases(NameAliases aliases) { aliases_ = std::move(aliases); }
  const NameAliases& Aliases() const { return aliases_; }
  int BusyTimeout() const { return busyTimeoutMs_; }

  // NotFound when no sheet has that id.
  StoreResult<Sheet> Read(std::int64_t id);
  // Takes one piece of a photo; false stops the reading there (the read
  // still succeeds: the taker knows why it stopped).
  using PhotoPiece = std::function<bool(std::span<const unsigned char> piece)>;
  // The sheet without its photo, whose bytes go to piece in order, at most
  // pieceBytes at a time, never held whole: a photo of any size costs one
  // piece. Nothing goes to piece for a sheet without a photo. NotFound when
  // no sheet has that id.
  StoreResult<Sheet> ReadInPieces(std::int64_t id, std::size_t pieceBytes, const PhotoPiece& piece);
  // Returns the id the engine gave the new sheet.
  StoreResult<std::int64_t> Insert(const Sheet& sheet);
  // The photo is bound where it lies, without a copy.
  StoreResult<std::int64_t> Insert(const SheetTexts& texts, std::span<const unsigned char> photo);
  // NotFound when no sheet has that id (nothing is written then).
  StoreStatus Update(std::int64_t id, const Sheet& sheet);
  StoreStatus Update(std::int64_t id, const SheetTexts& texts, std::span<const unsigned char> photo);
  // NotFound when no sheet has that id.
  StoreStatus Delete(std::int64_t id);

  // Every sheet's list row in ascending id; never reads a photo. A failure
  // may come after some rows were handed out.
  StoreStatus ForEachListRow(const std::function<void(const ListRowView&)>& visit);
  StoreResult<std::vector<ListRow>> ListRows();
  // Every sheet's eleven texts in ascending id; never reads a photo. A
  // failure may come after some sheets were handed out.
  StoreStatus ForEachSheetTexts(const std::function<void(std::int64_t id, const SheetTexts& texts)>& visit);
  // Every sheet's name, other name and date in ascending id, in one
  // statement and without copies (the views last for the call only); never
  // reads a photo. A failure may come after some sheets were handed out.
  StoreStatus ForEachNameAndDate(
      const std::function<void(std::int64_t id, std::string_view name, std::string_view otherName,
                               std::string_view date)>& visit);
  // One sheet's list row; NotFound when no sheet has that id.
  StoreResult<ListRow> ReadListRow(std::int64_t id);

  // The sheets whose texts contain every typed word, case and accents
  // ignored (search_index.h); nothing typed: not filtered.
  StoreResult<SearchResult> Search(std::string_view typed);
  // Whether one sheet contains every typed word.
  StoreResult<bool> Matches(std::string_view typed, std::int64_t id);

  // The largest photo (or text) one value may hold, in bytes: the
  // connection's limit, or the engine's default while closed.
  std::int64_t PhotoSizeLimit() const { return db_.LengthLimit(); }

  // A number that changes whenever another connection (another program, the
  // command line's import) has committed to the file since the last call
  // saw it; this connection's own writes leave it alone. Never waits: a file
  // another program holds locked is Busy at once.
  StoreResult<std::int64_t> OutsideVersion();
  // Grows with every row this connection writes: a reader of the sheets can
  // tell its own program's saves without a statement. Starts again at Open.
  std::int64_t OwnChanges() const { return db_.TotalChanges(); }

  // A transaction on the store's connection: every Insert, Update and Delete
  // until its Commit is kept, or none (see sql::Transaction). Immediate
  // takes the write lock at once, so a locked file is refused before
  // anything is written.
  sql::Transaction BeginTransaction(sql::Transaction::Mode mode = sql::Transaction::Mode::Deferred) {
    return sql::Transaction(db_, mode);
  }

  // The instruments kept in the same file (instruments.h).
  InstrumentBook Instruments();

  // The kind and text of the connection's last failure (a transaction's
  // failed commit among them).
  StoreStatus LastFailure() const;

  // Every sheet as CSV into path (csv_export.h); rows receives the count.
  StoreStatus ExportCsv(const std::string& path, std::int64_t* rows = nullptr,
                        CsvSeparator separator = CsvSeparator::Comma);
  // A checked copy of the file into folder (backup.h).
  BackupResult BackupInto(const std::string& folder, const LocalTime& when);

  // Open syncs the journal's deletion too (synchronous=EXTRA); false leaves
  // that to the engine's default (FULL) until the next Open, to measure
  // what the extra sync costs.
  void SetJournalDeletionSynced(bool synced);

 private:
  // The suites reach the connection through their probe, to plant faults
  // that no user action makes (a length limit, an authorizer, a lost table).
  friend struct SheetStoreProbe;
  // The search index's part of Open: made, checked, or left to the background.
  void IndexAtOpen(OpenStatus& result);
  // The sites live in the same file and go through the same connection.
  friend class SiteBook;

  // Puts the wait in force on the connection, for at most milliseconds.
  void ApplyWait(int milliseconds);

  sql::Database db_;
  int busyTimeoutMs_ = kBusyTimeoutMs;
  std::unique_ptr<LockWait> lockWait_;
  IndexProgress indexProgress_;
  bool indexInBackground_ = false;
  NameAliases aliases_;
};

// The kind of failure of the connection's last error.
StoreStatus StatusOf(const sql::Database& db);

}  // namespace store
