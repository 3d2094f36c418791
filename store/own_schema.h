// SPDX-License-Identifier: GPL-3.0-or-later
// Everything the program makes in a sheet file, as the engine keeps it in
// sqlite_master: the definitions are run on an empty database in memory, so
// the texts are exactly those a file of ours holds. Earlier versions wrote
// the same definitions, or fewer of them (a search index without its
// short-word table or its version), never other texts.
#pragma once
#include <string>
#include <vector>

#include "store/sqlite.h"

namespace store {

// One entry of sqlite_master.
struct SchemaObject {
  std::string type;   // table, index, view, trigger
  std::string name;
  std::string table;  // tbl_name: what an index or a trigger belongs to
  std::string sql;    // empty for the engine's own (automatic indexes)
};

// The entries of db's main schema, by name; false when they cannot be read.
bool ReadSchema(sql::Database& db, std::vector<SchemaObject>& objects);

// The program's own entries; empty only if the engine cannot make them.
std::vector<SchemaObject> OwnSchema();

}  // namespace store
