// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh sheet file for the benchmarks, written quickly: the table made
// afresh, then sheets added in one transaction, each as its eleven texts.
// Every call returns false once anything failed.
#pragma once
#include <sqlite3.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "store/schema.h"

namespace bench {

// The constructor creates the file, opens the transaction and prepares one INSERT, which each Add
// binds and runs again until Commit ends the transaction. A constructor can't return false, so ok_
// carries its outcome to the callers; once false, it makes Add and Commit return before they touch
// SQLite. Rows not committed when the writer is destroyed are rolled back.
class SheetFileWriter {
 public:
  explicit SheetFileWriter(const std::string& path) {
    std::filesystem::remove(path);
    { std::ofstream(path).flush(); }
    // Without SQLITE_OPEN_CREATE the open needs the empty file made just above. The INSERT is
    // prepared last, since preparing it needs the table to exist.
    ok_ = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
          sqlite3_exec(db_, (store::TableDefinition() + "; PRAGMA synchronous=OFF; BEGIN").c_str(), nullptr,
                       nullptr, nullptr) == SQLITE_OK &&
          sqlite3_prepare_v2(db_,
                             "INSERT INTO orvenne(orvenne_nom, orvenne_autrenom, orvenne_type, orvenne_date, "
                             "orvene_heure, orvenne_lieu, orvenne_infoscomp, orvenne_atmospherique, "
                             "orvenne_instruments, orvenne_equipements, orvenne_detailsobserv, orvenne_photo, "
                             "orvenne_photo_size) VALUES (?,?,?,?,?,?,?,?,?,?,?,'0',0)",
                             -1, &insert_, nullptr) == SQLITE_OK;
  }
  ~SheetFileWriter() {
    // SQLite refuses to close a connection that still has a live statement; both calls accept
    // null.
    sqlite3_finalize(insert_);
    sqlite3_close(db_);
  }
  SheetFileWriter(const SheetFileWriter&) = delete;
  SheetFileWriter& operator=(const SheetFileWriter&) = delete;

  bool Add(const std::array<std::string, 11>& texts) {
    if (!ok_) return false;
    // SQLite numbers parameters from 1, hence t + 1.
    for (int t = 0; t < 11; ++t) sqlite3_bind_text(insert_, t + 1, texts[t].c_str(), -1, SQLITE_TRANSIENT);
    ok_ = sqlite3_step(insert_) == SQLITE_DONE;
    sqlite3_reset(insert_);
    return ok_;
  }

  bool Commit() { return ok_ = ok_ && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK; }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  bool ok_ = false;
};

}  // namespace bench
