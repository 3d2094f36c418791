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

namespace store::sql {

// The engine's own cap on one value when the connection does not tell.
constexpr std::int64_t kDefaultLengthLimit = 1'000'000'000;

// The primary result codes the callers tell apart.
enum class Code { Ok, Busy, Full, Corrupt, NotADatabase, Other };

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
  void SetBusyTimeout(int milliseconds);

  // The message of the most recent failure (empty after a success of Exec,
  // Open or a statement's preparation).
  const std::string& LastError() const { return lastError_; }
  Code LastCode() const { return lastCode_; }
  int Changes() const;
  std::int64_t LastInsertRowid() const;
  // The largest string or blob the connection accepts, in bytes.
  std::int64_t LengthLimit() const;

  sqlite3* Handle() const { return db_; }

  // Records the connection's current error (called by statements).
  void RecordError(int resultCode);
  void RecordError(Code code, std::string message);
  void ClearError();

 private:
  sqlite3* db_ = nullptr;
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
  // The stored bytes of a value, valid until the next step or column call.
  std::span<const unsigned char> ColumnBlob(int column) const;

 private:
  Database& db_;
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace store::sql
