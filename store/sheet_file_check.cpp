// SPDX-License-Identifier: GPL-3.0-or-later
// The foreign-file check; see sheet_file_check.h.
#include "store/sheet_file_check.h"

#include <sys/stat.h>

#include <cctype>
#include <string_view>
#include <utility>
#include <vector>

#include "common/path_parts.h"
#include "store/own_schema.h"
#include "store/schema.h"
#include "store/sqlite.h"

namespace store {
namespace {

constexpr std::string_view kSheetTable = "orvenne";

struct Column {
  std::string name;
  std::string type;
};

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool SameColumns(const std::vector<Column>& a, const std::vector<Column>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i].name) != Lower(b[i].name) || Lower(a[i].type) != Lower(b[i].type)) return false;
  return true;
}

// False when the table cannot be read; an absent table gives no columns.
bool ColumnsOf(sql::Database& db, std::vector<Column>& columns) {
  columns.clear();
  sql::Statement query(db, "SELECT name, type FROM pragma_table_info('orvenne')");
  if (!query.ok()) return false;
  for (;;) {
    const auto step = query.Next();
    if (step == sql::Statement::Step::Done) return true;
    if (step == sql::Statement::Step::Error) return false;
    columns.push_back({query.ColumnText(0), query.ColumnText(1)});
  }
}

// The sheet table's columns, as the engine reads them from our definition.
std::vector<Column> SheetColumns() {
  sql::Database memory;
  std::vector<Column> columns;
  if (memory.OpenReadWrite(":memory:") && memory.Exec(TableDefinition())) ColumnsOf(memory, columns);
  return columns;
}

bool InOurNames(const std::string& name) {
  const std::string lower = Lower(name);
  return lower == kSheetTable || lower.rfind("orvenne_", 0) == 0;
}

// What another program may have put into a file of ours that would run, or
// change what runs, when the program writes its sheets: a trigger or a view
// anywhere (a trigger fires on our writes, a view can stand in for one of
// our tables) and a virtual table under one of our names. Plain tables and
// indexes hold data only and never change a row (an index in the way of a
// definition is reported when the definition runs): tables are judged by
// the table check below, as before. An object of ours
// is known by its whole definition, never by its name alone, so a trigger
// named like ours that does something else is found too.
struct Found {
  std::vector<std::string> names;  // "le déclencheur x", "la vue y"
  bool allFeminine = true;         // for the agreement of « créé »
};

Found ForeignObjects(const std::vector<SchemaObject>& found, const std::vector<SchemaObject>& own) {
  const auto ours = [&own](const SchemaObject& object) {
    for (const SchemaObject& o : own)
      if (o.type == object.type && o.name == object.name && o.sql == object.sql) return true;
    return false;
  };
  Found foreign;
  const auto add = [&foreign](std::string what, bool feminine) {
    foreign.names.push_back(std::move(what));
    foreign.allFeminine = foreign.allFeminine && feminine;
  };
  for (const SchemaObject& object : found) {
    if (Lower(object.name).rfind("sqlite_", 0) == 0 || ours(object)) continue;
    const bool virtualTable = object.type == "table" && Lower(object.sql).rfind("create virtual table", 0) == 0;
    if (object.type == "trigger") {
      add("le déclencheur " + object.name, false);
    } else if (object.type == "view") {
      add("la vue " + object.name, true);
    } else if (virtualTable && InOurNames(object.name)) {
      add("la table virtuelle " + object.name, true);
    }
  }
  return foreign;
}

// Tables the program makes itself beside the sheet table (the search index
// and the engine's tables behind it, the sites, the instruments) and the
// engine's own: plain tables hold only data, so their names are enough.
bool OwnTable(const std::string& name, const std::vector<SchemaObject>& own) {
  const std::string lower = Lower(name);
  if (lower == kSheetTable || lower.rfind("sqlite_", 0) == 0) return true;
  for (const SchemaObject& o : own)
    if (o.type == "table" && Lower(o.name) == lower) return true;
  return false;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

}  // namespace

SheetFileCheck CheckSheetFile(const std::string& path) {
  SheetFileCheck result;
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0) return result;
  sql::Database db;
  if (!db.OpenReadOnly(path)) return result;
  std::vector<std::string> tables;
  bool sheetTable = false;
  {
    sql::Statement query(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    if (!query.ok()) return result;
    for (;;) {
      const auto step = query.Next();
      if (step == sql::Statement::Step::Error) return result;
      if (step == sql::Statement::Step::Done) break;
      std::string name = query.ColumnText(0);
      if (Lower(name) == kSheetTable) sheetTable = true;
      tables.push_back(std::move(name));
    }
  }
  const std::string intro = common::FileNameOf(path) + " n'est pas un fichier de fiches d'Orvenne : ";
  std::vector<SchemaObject> schema;
  if (!ReadSchema(db, schema)) return result;
  const std::vector<SchemaObject> own = OwnSchema();
  // Without the program's own definitions (the engine could not make them
  // in memory), every object of ours would look foreign: left to opening.
  if (own.empty()) return result;
  if (const Found foreign = ForeignObjects(schema, own); !foreign.names.empty()) {
    const bool several = foreign.names.size() > 1;
    result.foreign = true;
    result.message = intro + "il contient " + Joined(foreign.names) + ", qu'Orvenne n'a pas créé" +
                     (foreign.allFeminine ? "e" : "") + (several ? "s" : "") + " et qui pourrai" +
                     (several ? "ent" : "t") + " agir sur les fiches.";
    return result;
  }
  if (!sheetTable) {
    std::vector<std::string> others;
    for (const std::string& name : tables)
      if (!OwnTable(name, own)) others.push_back(name);
    // Only tables of the program's own: a sheet file whose table went
    // missing, which opening gives back.
    if (others.empty()) return result;
    result.foreign = true;
    result.message = intro + "il contient " + (others.size() > 1 ? "les tables " : "la table ") + Joined(others) +
                     " mais pas la table orvenne.";
    return result;
  }
  std::vector<Column> found;
  if (!ColumnsOf(db, found)) return result;
  if (SameColumns(found, SheetColumns())) return result;
  std::vector<std::string> names;
  for (const Column& column : found) names.push_back(column.name);
  result.foreign = true;
  result.message = intro + "sa table orvenne a les colonnes " + Joined(names) +
                   ", qui ne sont pas celles d'une table de fiches.";
  return result;
}

}  // namespace store
