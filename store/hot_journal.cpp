// SPDX-License-Identifier: GPL-3.0-or-later
// The journal of an interrupted write; see hot_journal.h.
#include "store/hot_journal.h"

#include <sys/stat.h>
#include <unistd.h>

#include "common/path_parts.h"
#include "store/sqlite.h"

namespace store {

void RollBackInterruptedWrite(const std::string& path) {
  struct stat info {};
  if (stat((path + "-journal").c_str(), &info) != 0 || info.st_size == 0) return;
  if (access(path.c_str(), W_OK) != 0 || access(common::FolderOf(path).c_str(), W_OK | X_OK) != 0) return;
  sql::Database db;
  if (!db.OpenReadWrite(path)) return;
  // No wait: a journal whose writer still runs is no leftover, and a locked
  // file is waited for once, by the caller's own open. The first read is
  // where the engine plays a hot journal back.
  db.SetBusyTimeout(0);
  sql::Statement read(db, "SELECT count(*) FROM sqlite_master");
  if (read.ok()) read.Next();
}

}  // namespace store
