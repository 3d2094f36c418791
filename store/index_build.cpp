// SPDX-License-Identifier: GPL-3.0-or-later
// The search index built batch by batch; see index_build.h.
#include "store/index_build.h"

#include <chrono>
#include <thread>

#include "store/search_index.h"

namespace store {

StoreStatus IndexBuilder::Run(const std::string& path, int busyTimeoutMs) {
  finished_ = false;
  done_ = 0;
  total_ = 0;
  sql::Database db;
  if (!db.OpenReadWrite(path)) return StatusOf(db);
  db.SetBusyTimeout(busyTimeoutMs);
  sql::Statement count(db, "SELECT count(*) FROM orvenne_recherche_attente");
  if (!count.ok() || count.Next() != sql::Statement::Step::Row) return StatusOf(db);
  const auto total = static_cast<std::size_t>(count.ColumnInt64(0));
  count.Reset();
  total_ = total;
  std::size_t left = total;
  while (left > 0 && !stop_) {
    // Takes the write lock at once: a deferred batch that first reads and
    // then writes could meet the window's save halfway and give up.
    sql::Transaction transaction(db, sql::Transaction::Mode::Immediate);
    if (!transaction.ok() || !IndexSomePending(db, batch, left, aliases) || !transaction.Commit()) return StatusOf(db);
    done_ = left < total ? total - left : 0;
    if (afterBatch) afterBatch();
    if (left > 0 && restMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(restMs));
  }
  finished_ = left == 0;
  if (finished_) done_ = total;
  return {};
}

}  // namespace store
