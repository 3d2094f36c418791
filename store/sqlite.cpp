// SPDX-License-Identifier: GPL-3.0-or-later
// RAII layer over the SQLite C API; see sqlite.h.
#include "store/sqlite.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

namespace store::sql {
namespace {

Code CodeOf(int resultCode) {
  switch (resultCode & 0xFF) {
    case SQLITE_OK:
      return Code::Ok;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Code::Busy;
    case SQLITE_FULL:
      return Code::Full;
    case SQLITE_CORRUPT:
      return Code::Corrupt;
    case SQLITE_NOTADB:
      return Code::NotADatabase;
    default:
      return Code::Other;
  }
}

// The engine's message, followed by the system's reason when the failure came
// from the operating system (a missing folder, a directory, a refused access).
std::string MessageOf(sqlite3* db, int resultCode) {
  std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(resultCode);
  const int systemError = db != nullptr ? sqlite3_system_errno(db) : 0;
  if (systemError != 0) {
    message += " (";
    message += std::strerror(systemError);
    message += ")";
  }
  return message;
}

// Tells a failure to the connection when even its message could not be made.
void RecordNoMemory(Database& db) noexcept {
  try {
    db.RecordError(Code::Other, std::strerror(ENOMEM));
  } catch (const std::bad_alloc&) {
  }
}

// The failure's text for the transaction's own record; runs only after a
// failure, where a message that cannot be copied is left out.
void Keep(std::string& into, std::string_view text) noexcept {
  try {
    into.assign(text);
  } catch (const std::bad_alloc&) {
    into.clear();
  }
}
void Keep(std::string& into, const Database& db) noexcept { Keep(into, db.LastError()); }

// Runs sql without touching the connection's recorded error: a rollback on
// the way out must not replace the failure that led to it.
void ExecQuietly(const Database& db, const char* sql) noexcept {
  if (db.Handle() != nullptr) sqlite3_exec(db.Handle(), sql, nullptr, nullptr, nullptr);
}

constexpr std::string_view kNothingOpen = "aucune transaction en cours";

}  // namespace

Database::~Database() { Close(); }

bool Database::OpenReadWrite(const std::string& path) {
  Close();
  ClearError();
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc != SQLITE_OK) {
    RecordError(CodeOf(rc), MessageOf(db, rc));
    sqlite3_close_v2(db);
    return false;
  }
  // The engine silently falls back to read-only when the file refuses writes;
  // nothing could ever be saved then.
  if (sqlite3_db_readonly(db, "main") == 1) {
    RecordError(Code::Other, std::string(sqlite3_errstr(SQLITE_READONLY)) + " (" + std::strerror(EACCES) + ")");
    sqlite3_close_v2(db);
    return false;
  }
  db_ = db;
  return true;
}

bool Database::OpenReadOnly(const std::string& path) {
  Close();
  ClearError();
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  if (rc != SQLITE_OK) {
    RecordError(CodeOf(rc), MessageOf(db, rc));
    sqlite3_close_v2(db);
    return false;
  }
  db_ = db;
  return true;
}

void Database::Close() noexcept {
  if (db_ != nullptr) {
    // close_v2 defers the release while statements are still alive instead of
    // failing; every Statement finalizes itself in its destructor.
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
  waiting_ = false;
}

bool Database::Exec(const std::string& sql) {
  ClearError();
  if (db_ == nullptr) {
    RecordError(Code::Other, "la base de données n'est pas ouverte");
    return false;
  }
  const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
  StepEnded();
  if (rc != SQLITE_OK) {
    RecordError(rc);
    return false;
  }
  return true;
}

void Database::SetBusyTimeout(int milliseconds) {
  waiter_ = nullptr;
  if (db_ != nullptr) sqlite3_busy_timeout(db_, milliseconds);
}

void Database::SetBusyWaiter(BusyWaiter* waiter) {
  waiter_ = waiter;
  if (db_ == nullptr) return;
  if (waiter == nullptr) {
    sqlite3_busy_handler(db_, nullptr, nullptr);
  } else {
    sqlite3_busy_handler(db_, &Database::OnBusy, this);
  }
}

int Database::OnBusy(void* self, int tries) {
  auto* db = static_cast<Database*>(self);
  if (db->waiter_ == nullptr) return 0;
  db->waiting_ = true;
  return db->waiter_->Busy(tries) ? 1 : 0;
}

void Database::StepEnded() {
  if (!waiting_) return;
  waiting_ = false;
  if (waiter_ != nullptr) waiter_->Done();
}

bool Database::InTransaction() const { return db_ != nullptr && sqlite3_get_autocommit(db_) == 0; }

int Database::Changes() const { return db_ != nullptr ? sqlite3_changes(db_) : 0; }
std::int64_t Database::TotalChanges() const { return db_ != nullptr ? sqlite3_total_changes64(db_) : 0; }

std::int64_t Database::LastInsertRowid() const {
  return db_ != nullptr ? sqlite3_last_insert_rowid(db_) : 0;
}

std::int64_t Database::LengthLimit() const {
  return db_ != nullptr ? sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, -1) : kDefaultLengthLimit;
}

void Database::RecordError(int resultCode) { RecordError(CodeOf(resultCode), MessageOf(db_, resultCode)); }

void Database::RecordError(Code code, std::string message) {
  lastCode_ = code == Code::Ok ? Code::Other : code;
  lastError_ = std::move(message);
}

void Database::ClearError() {
  lastCode_ = Code::Ok;
  lastError_.clear();
}

Transaction::Transaction(Database& db, Mode mode) noexcept : db_(db) {
  try {
    begun_ = db_.Exec(mode == Mode::Immediate ? "BEGIN IMMEDIATE" : "BEGIN");
  } catch (const std::bad_alloc&) {
    RecordNoMemory(db_);
  }
  if (!begun_) Keep(error_, db_);
  open_ = begun_;
}

Transaction::~Transaction() { Rollback(); }

bool Transaction::Commit() noexcept {
  if (!open_) {
    if (error_.empty()) Keep(error_, kNothingOpen);
    return false;
  }
  bool committed = false;
  try {
    committed = db_.Exec("COMMIT");
  } catch (const std::bad_alloc&) {
    RecordNoMemory(db_);
  }
  if (committed) {
    open_ = false;
    error_.clear();
    return true;
  }
  Keep(error_, db_);
  // A busy commit leaves the transaction open for the rollback; other
  // failures (a full disk) may have rolled it back already.
  open_ = db_.InTransaction();
  return false;
}

void Transaction::Rollback() noexcept {
  if (!open_) return;
  open_ = false;
  if (db_.InTransaction()) ExecQuietly(db_, "ROLLBACK");
}

Savepoint::Savepoint(Database& db, std::string_view name) noexcept : db_(db) {
  try {
    release_ = "RELEASE " + std::string(name);
    rollback_ = "ROLLBACK TO " + std::string(name);
    outermost_ = !db_.InTransaction();
    begun_ = Run("SAVEPOINT " + std::string(name));
  } catch (const std::bad_alloc&) {
    RecordNoMemory(db_);
    Keep(error_, db_);
  }
  open_ = begun_;
}

Savepoint::~Savepoint() { Rollback(); }

bool Savepoint::Run(const std::string& sql) noexcept {
  bool done = false;
  try {
    done = db_.Exec(sql);
  } catch (const std::bad_alloc&) {
    RecordNoMemory(db_);
  }
  if (done) {
    error_.clear();
  } else {
    Keep(error_, db_);
  }
  return done;
}

bool Savepoint::Release() noexcept {
  if (!open_) {
    if (error_.empty()) Keep(error_, kNothingOpen);
    return false;
  }
  if (!Run(release_)) return false;
  open_ = false;
  return true;
}

void Savepoint::Rollback() noexcept {
  if (!open_) return;
  open_ = false;
  // Back to the savepoint, then off the stack: what was done before it
  // stays, and an enclosing transaction goes on.
  ExecQuietly(db_, rollback_.c_str());
  ExecQuietly(db_, release_.c_str());
  // Released without a transaction around it, the savepoint ends in a
  // commit, which another program's read can refuse: the connection would
  // then stay inside a transaction that every later write joins.
  if (outermost_ && db_.InTransaction()) ExecQuietly(db_, "ROLLBACK");
}

Statement::Statement(Database& db, std::string_view sql) : db_(db) {
  db_.ClearError();
  if (!db_.IsOpen()) {
    db_.RecordError(Code::Other, "la base de données n'est pas ouverte");
    return;
  }
  const int rc = sqlite3_prepare_v2(db_.Handle(), sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
  // Reading the schema may have waited for the file too.
  db_.StepEnded();
  if (rc != SQLITE_OK) {
    db_.RecordError(rc);
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

bool Statement::BindText(int index, std::string_view text) {
  if (stmt_ == nullptr) return false;
  const int rc = sqlite3_bind_text64(stmt_, index, text.data() != nullptr ? text.data() : "", text.size(),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
  if (rc != SQLITE_OK) db_.RecordError(rc);
  return rc == SQLITE_OK;
}

bool Statement::BindInt64(int index, std::int64_t value) {
  if (stmt_ == nullptr) return false;
  const int rc = sqlite3_bind_int64(stmt_, index, value);
  if (rc != SQLITE_OK) db_.RecordError(rc);
  return rc == SQLITE_OK;
}

bool Statement::BindDouble(int index, double value) {
  if (stmt_ == nullptr) return false;
  const int rc = sqlite3_bind_double(stmt_, index, value);
  if (rc != SQLITE_OK) db_.RecordError(rc);
  return rc == SQLITE_OK;
}

bool Statement::BindNull(int index) {
  if (stmt_ == nullptr) return false;
  const int rc = sqlite3_bind_null(stmt_, index);
  if (rc != SQLITE_OK) db_.RecordError(rc);
  return rc == SQLITE_OK;
}

bool Statement::BindBlobNoCopy(int index, const void* data, std::size_t size) {
  if (stmt_ == nullptr) return false;
  // A null pointer would bind NULL instead of an empty blob.
  const int rc = sqlite3_bind_blob64(stmt_, index, data != nullptr ? data : "", size, SQLITE_STATIC);
  if (rc != SQLITE_OK) db_.RecordError(rc);
  return rc == SQLITE_OK;
}

Statement::Step Statement::Next() {
  if (stmt_ == nullptr) return Step::Error;
  const int rc = sqlite3_step(stmt_);
  db_.StepEnded();
  if (rc == SQLITE_ROW) return Step::Row;
  if (rc == SQLITE_DONE) return Step::Done;
  db_.RecordError(rc);
  return Step::Error;
}

bool Statement::Reset() {
  if (stmt_ == nullptr) return false;
  // The code returned repeats the last step's failure, which was reported then.
  sqlite3_reset(stmt_);
  return true;
}

std::string_view Statement::ColumnTextView(int column) const {
  const unsigned char* text = sqlite3_column_text(stmt_, column);
  if (text == nullptr) return {};
  return {reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))};
}

std::string Statement::ColumnText(int column) const { return std::string(ColumnTextView(column)); }

std::int32_t Statement::ColumnInt32(int column) const { return sqlite3_column_int(stmt_, column); }

std::int64_t Statement::ColumnInt64(int column) const { return sqlite3_column_int64(stmt_, column); }

double Statement::ColumnDouble(int column) const { return sqlite3_column_double(stmt_, column); }

bool Statement::ColumnIsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

std::span<const unsigned char> Statement::ColumnBlob(int column) const {
  const void* data = sqlite3_column_blob(stmt_, column);
  const int size = sqlite3_column_bytes(stmt_, column);
  if (data == nullptr || size <= 0) return {};
  return {static_cast<const unsigned char*>(data), static_cast<std::size_t>(size)};
}

BlobReader::BlobReader(Database& db, const char* table, const char* column, std::int64_t rowid) : db_(db) {
  const int rc = sqlite3_blob_open(db.Handle(), "main", table, column, rowid, 0, &blob_);
  if (rc != SQLITE_OK) {
    db_.RecordError(rc);
    sqlite3_blob_close(blob_);
    blob_ = nullptr;
  }
}

BlobReader::~BlobReader() { sqlite3_blob_close(blob_); }

std::int64_t BlobReader::Size() const { return blob_ != nullptr ? sqlite3_blob_bytes(blob_) : 0; }

bool BlobReader::Read(void* into, std::size_t size, std::int64_t offset) {
  if (blob_ == nullptr) return false;
  // The engine counts in int: a larger piece is read in several.
  constexpr std::size_t kMostAtOnce = std::size_t{1} << 30;
  auto* at = static_cast<unsigned char*>(into);
  while (size > 0) {
    const std::size_t piece = size < kMostAtOnce ? size : kMostAtOnce;
    const int rc = sqlite3_blob_read(blob_, at, static_cast<int>(piece), static_cast<int>(offset));
    if (rc != SQLITE_OK) {
      db_.RecordError(rc);
      return false;
    }
    at += piece;
    offset += static_cast<std::int64_t>(piece);
    size -= piece;
  }
  return true;
}

}  // namespace store::sql
