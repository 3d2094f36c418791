// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own schema; see own_schema.h.
#include "store/own_schema.h"

#include "store/instruments.h"
#include "store/schema.h"
#include "store/search_index.h"
#include "store/sites.h"

namespace store {

// Lists a database's schema entries from sqlite_master in name order, and obtains the program's
// own by running its definitions in memory and reading them back through the same query.
bool ReadSchema(sql::Database& db, std::vector<SchemaObject>& objects) {
  objects.clear();
  sql::Statement query(db, "SELECT type, name, tbl_name, sql FROM main.sqlite_master ORDER BY name");
  if (!query.ok()) return false;
  for (;;) {
    const auto step = query.Next();
    if (step == sql::Statement::Step::Done) return true;
    if (step == sql::Statement::Step::Error) return false;
    objects.push_back({query.ColumnText(0), query.ColumnText(1), query.ColumnText(2), query.ColumnText(3)});
  }
}

std::vector<SchemaObject> OwnSchema() {
  sql::Database memory;
  std::vector<SchemaObject> objects;
  bool rebuilt = false;
  // The table comes first: the search index attaches its triggers to it and lists its rows as
  // pending. A step that fails skips the rest, so the list stays empty.
  if (memory.OpenReadWrite(":memory:") && memory.Exec(TableDefinition()) && PrepareSearchIndex(memory, rebuilt) &&
      EnsureSitesTable(memory) && EnsureInstrumentTables(memory).ok())
    ReadSchema(memory, objects);
  return objects;
}

}  // namespace store
