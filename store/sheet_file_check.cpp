// SPDX-License-Identifier: GPL-3.0-or-later
// The foreign-file check; see sheet_file_check.h.
#include "store/sheet_file_check.h"

#include <sys/stat.h>

#include <cctype>
#include <string_view>
#include <utility>
#include <vector>

#include "common/path_parts.h"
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

// Tables the program makes itself beside the sheet table (the search index,
// its shadow tables, whatever comes later) and the engine's own.
bool OwnTable(const std::string& name) {
  const std::string lower = Lower(name);
  return lower == kSheetTable || lower.rfind("orvenne_", 0) == 0 || lower.rfind("sqlite_", 0) == 0;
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
  if (!sheetTable) {
    std::vector<std::string> others;
    for (const std::string& name : tables)
      if (!OwnTable(name)) others.push_back(name);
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
