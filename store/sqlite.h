// SPDX-License-Identifier: GPL-3.0-or-later
// A thin RAII layer over the SQLite C API: one connection, prepared statements
// with bound parameters, errors as return values plus the engine's message.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_blob;

namespace store::sql {

// The engine's own cap on one value when the connection does not tell.
constexpr std::int64_t kDefaultLengthLimit = 1'000'000'000;

// The primary result codes the callers tell apart.
enum class Code { Ok, Busy, Full, Corrupt, NotADatabase, Other };

// Decides, try by try, how long a statement waits for another program's lock,
// in place of a plain timeout. It runs inside the engine: it must not use
// the connection that is waiting.
class BusyWaiter {
 public:
  virtual ~BusyWaiter() = default;
  // The file was found locked; tries counts from 0 for each statement. True:
  // try again (after waiting a little), false: give up with Busy.
  virtual bool Busy(int tries) = 0;
  // The statement that waited has stopped waiting, whether it got the file
  // or gave up.
  virtual void Done() = 0;
};

class Database {
 public:
  Database() = default;
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Opens an existing file for reading and writing; never creates it. An open
  // that the engine could only do read-only counts as a failure.
  bool OpenReadWrite(const std::string& path);
  // Opens an existing file that is only read (exports, backups); never creates it.
  bool OpenReadOnly(const std::string& path);
  void Close() noexcept;
  bool IsOpen() const { return db_ != nullptr; }

  // Runs statements without results.
  bool Exec(const std::string& sql);
  // Either a plain timeout or a waiter (not owned; nullptr: none); setting
  // one replaces the other.
  void SetBusyTimeout(int milliseconds);
  void SetBusyWaiter(BusyWaiter* waiter);

  // The message of the most recent failure (empty after a success of Exec,
  // Open or a statement's preparation).
  const std::string& LastError() const { return lastError_; }
  Code LastCode() const { return lastCode_; }
  int Changes() const;
  // Rows this connection has inserted, updated or deleted since it opened.
  std::int64_t TotalChanges() const;
  // Whether a transaction is open (begun and neither committed nor rolled
  // back, by the caller or by the engine after a failure).
  bool InTransaction() const;
  std::int64_t LastInsertRowid() const;
  // The largest string or blob the connection accepts, in bytes.
  std::int64_t LengthLimit() const;

  sqlite3* Handle() const { return db_; }

  // Records the connection's current error (called by statements).
  void RecordError(int resultCode);
  void RecordError(Code code, std::string message);
  void ClearError();

  // Called by statements after every step, so the waiter hears that a wait
  // is over.
  void StepEnded();

 private:
  static int OnBusy(void* self, int tries);

  sqlite3* db_ = nullptr;
  BusyWaiter* waiter_ = nullptr;
  bool waiting_ = false;
  std::string lastError_;
  Code lastCode_ = Code::Ok;
};

class Statement {
 public:
  enum class Step { Row, Done, Error };

  // Prepares sql on db; ok() tells whether it worked (db.LastError() why).
  Statement(Database& db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return stmt_ != nullptr; }

  // Parameters count from 1. Text is copied by the engine; a blob is used
  // where it lies, so it must outlive the statement's execution.
  bool BindText(int index, std::string_view text);
  bool BindInt64(int index, std::int64_t value);
  bool BindDouble(int index, double value);
  bool BindNull(int index);
  bool BindBlobNoCopy(int index, const void* data, std::size_t size);

  Step Next();
  // Makes the statement ready to run again; its bindings stay.
  bool Reset();

  // Columns count from 0. Text is empty for NULL.
  std::string ColumnText(int column) const;
  std::string_view ColumnTextView(int column) const;
  std::int32_t ColumnInt32(int column) const;
  std::int64_t ColumnInt64(int column) const;
  double ColumnDouble(int column) const;
  bool ColumnIsNull(int column) const;
  // The stored bytes of a value, valid until the next step or column call.
  std::span<const unsigned char> ColumnBlob(int column) const;

 private:
  Database& db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// One stored blob read piece by piece where it lies (SQLite's incremental
// reading), never copied whole: a photo of hundreds of megabytes costs only
// the piece asked for. Opened while a statement still stands on that row,
// it reads the same state of the file as the statement.
class BlobReader {
 public:
  // ok() tells whether the row's value could be opened (db.LastError() why).
  BlobReader(Database& db, const char* table, const char* column, std::int64_t rowid);
  ~BlobReader();
  BlobReader(const BlobReader&) = delete;
  BlobReader& operator=(const BlobReader&) = delete;

  bool ok() const { return blob_ != nullptr; }
  std::int64_t Size() const;
  // size bytes from offset, all of them or false.
  bool Read(void* into, std::size_t size, std::int64_t offset);

 private:
  Database& db_;
  sqlite3_blob* blob_ = nullptr;
};

// A transaction that lives as long as the object: begun when made, rolled
// back when it goes uncommitted, so no early return can leave the connection
// inside a transaction. Nothing throws; failures are told by return values
// and Error(), and are also the connection's last error.
class Transaction {
 public:
  // Deferred takes the write lock at the first write; Immediate takes it at
  // once, waiting the busy timeout for another program to let go.
  enum class Mode { Deferred, Immediate };

  explicit Transaction(Database& db, Mode mode = Mode::Deferred) noexcept;
  // Rolls back unless committed, leaving the connection's last error as it
  // was: the failure that led there is what the caller reports.
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // Whether the transaction began (Error() says why not).
  bool ok() const { return begun_; }
  // False when the commit failed (Error() says why) or nothing was begun;
  // a failed commit stays open, and goes with the destructor's rollback.
  bool Commit() noexcept;
  // Gives up now instead of at the end of the scope.
  void Rollback() noexcept;
  // The text of the begin's or the commit's failure; empty otherwise.
  const std::string& Error() const { return error_; }

 private:
  Database& db_;
  bool begun_ = false;
  bool open_ = false;
  std::string error_;
};

// A named savepoint, for work that must be all or nothing whether or not the
// caller already has a transaction open: released on request, otherwise
// rolled back to and released when the object goes, which undoes this
// savepoint's own work only. Nothing throws.
class Savepoint {
 public:
  // name is a plain identifier, used as it is in the statements.
  Savepoint(Database& db, std::string_view name) noexcept;
  // Undoes the work since the savepoint unless released, leaving the
  // connection's last error as it was.
  ~Savepoint();
  Savepoint(const Savepoint&) = delete;
  Savepoint& operator=(const Savepoint&) = delete;

  bool ok() const { return begun_; }
  // Keeps the work. Without an enclosing transaction this is the commit, and
  // it can fail like one (Error() says why); a failed release stays open.
  bool Release() noexcept;
  // Undoes the work now instead of at the end of the scope.
  void Rollback() noexcept;
  const std::string& Error() const { return error_; }

 private:
  bool Run(const std::string& sql) noexcept;

  Database& db_;
  bool begun_ = false;
  bool open_ = false;
  bool outermost_ = false;  // began the connection's transaction itself
  std::string release_;
  std::string rollback_;
  std::string error_;
};

}  // namespace store::sql
