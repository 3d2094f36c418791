// SPDX-License-Identifier: GPL-3.0-or-later
// The sites of a sheet file read from outside the notebook; see site_file.h.
#include "store/site_file.h"

#include "store/sqlite.h"

namespace store {
namespace {

// The notebook holds its write lock only for a transaction's length; a
// reader waits that long at most, and no more, so as not to hold it up.
constexpr int kLockWaitMs = 250;

}  // namespace

StoreResult<std::vector<Site>> ReadSitesOfFile(const std::string& path) {
  sql::Database db;
  if (!db.OpenReadOnly(path)) return {StatusOf(db), {}};
  db.SetBusyTimeout(kLockWaitMs);
  return ListSites(db);
}

}  // namespace store
