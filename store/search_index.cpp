// SPDX-License-Identifier: GPL-3.0-or-later
// The search index; see search_index.h.
#include "store/search_index.h"

#include <algorithm>
#include <array>

#include "store/search_query.h"
#include "store/short_grams.h"
#include "store/sheet.h"
#include "store/text_fold.h"

namespace store {
namespace {

// Trigrams of an already folded text: the tokenizer need not fold again.
// detail=full keeps positions, so a word is found as a phrase of trigrams
// without reading the sheets' texts back.
constexpr const char* kCreateIndex =
    "CREATE VIRTUAL TABLE orvenne_recherche USING fts5(texte, tokenize='trigram case_sensitive 1')";
// Contentless and without positions: only which sheets hold a piece is
// needed, and the pieces are worked out again from the trigram table's text
// when a sheet changes.
constexpr const char* kCreateShort =
    "CREATE VIRTUAL TABLE orvenne_recherche_court USING fts5(pieces, content='', detail=none, tokenize='ascii')";
constexpr const char* kCreatePending = "CREATE TABLE IF NOT EXISTS orvenne_recherche_attente (id INTEGER PRIMARY KEY)";
constexpr const char* kCreateVersion = "CREATE TABLE IF NOT EXISTS orvenne_recherche_version (version INTEGER NOT NULL)";
// Only plain SQL in the triggers: any program that writes the table (an
// earlier version, the sqlite3 shell) keeps the list of changes right.
constexpr std::array<const char*, 3> kTriggers = {
    "CREATE TRIGGER IF NOT EXISTS orvenne_recherche_ajout AFTER INSERT ON orvenne BEGIN "
    "INSERT OR IGNORE INTO orvenne_recherche_attente(id) VALUES (NEW.id_orvenne); END",
    "CREATE TRIGGER IF NOT EXISTS orvenne_recherche_modif AFTER UPDATE ON orvenne BEGIN "
    "INSERT OR IGNORE INTO orvenne_recherche_attente(id) VALUES (OLD.id_orvenne); "
    "INSERT OR IGNORE INTO orvenne_recherche_attente(id) VALUES (NEW.id_orvenne); END",
    "CREATE TRIGGER IF NOT EXISTS orvenne_recherche_suppr AFTER DELETE ON orvenne BEGIN "
    "INSERT OR IGNORE INTO orvenne_recherche_attente(id) VALUES (OLD.id_orvenne); END",
};
constexpr std::array<const char*, 7> kObjects = {"orvenne_recherche",       "orvenne_recherche_court",
                                                 "orvenne_recherche_attente", "orvenne_recherche_ajout",
                                                 "orvenne_recherche_modif", "orvenne_recherche_suppr",
                                                 "orvenne_recherche_version"};

bool Exists(sql::Database& db, const char* name, bool& exists) {
  sql::Statement query(db, "SELECT 1 FROM sqlite_master WHERE name=?");
  if (!query.ok() || !query.BindText(1, name)) return false;
  const auto step = query.Next();
  exists = step == sql::Statement::Step::Row;
  return step != sql::Statement::Step::Error;
}

// Whether the index holds the text this version writes: a file indexed by
// an earlier version (which had no version table) or a later one does not.
bool CurrentVersion(sql::Database& db, bool& current) {
  sql::Statement query(db, "SELECT version FROM orvenne_recherche_version");
  if (!query.ok()) return false;
  const auto step = query.Next();
  current = step == sql::Statement::Step::Row && query.ColumnInt64(0) == kIndexVersion;
  return step != sql::Statement::Step::Error;
}

bool HasPending(sql::Database& db, bool& pending) {
  sql::Statement query(db, "SELECT 1 FROM orvenne_recherche_attente LIMIT 1");
  if (!query.ok()) return false;
  const auto step = query.Next();
  pending = step == sql::Statement::Step::Row;
  return step != sql::Statement::Step::Error;
}

constexpr std::size_t kProgressEvery = 2000;

// Takes up the pending ids inside the caller's savepoint, in ascending order
// and at most limit of them (0: all).
bool IndexPending(sql::Database& db, bool freshIndex, const NameAliases& aliases, const IndexProgress& progress = {},
                  std::size_t total = 0, std::size_t limit = 0) {
  std::string select = "SELECT a.id, o.id_orvenne";
  for (const SheetField field : kSheetFields) select += std::string(", o.") + ColumnName(field);
  select += " FROM orvenne_recherche_attente a LEFT JOIN orvenne o ON o.id_orvenne = a.id";
  if (limit > 0) select += " ORDER BY a.id LIMIT " + std::to_string(limit);
  sql::Statement pending(db, select);
  sql::Statement previous(db, "SELECT texte FROM orvenne_recherche WHERE rowid = ?");
  sql::Statement remove(db, "DELETE FROM orvenne_recherche WHERE rowid = ?");
  // A contentless table forgets a row only when told exactly what it held.
  sql::Statement forget(db,
                        "INSERT INTO orvenne_recherche_court(orvenne_recherche_court, rowid, pieces) "
                        "VALUES ('delete', ?, ?)");
  sql::Statement insert(db, "INSERT INTO orvenne_recherche(rowid, texte) VALUES (?, ?)");
  sql::Statement insertShort(db, "INSERT INTO orvenne_recherche_court(rowid, pieces) VALUES (?, ?)");
  if (!pending.ok() || !previous.ok() || !remove.ok() || !forget.ok() || !insert.ok() || !insertShort.ok()) {
    return false;
  }
  std::vector<std::string_view> texts(kSheetFieldCount);
  std::size_t done = 0;
  std::int64_t last = 0;
  for (;; ++done) {
    if (progress && done % kProgressEvery == 0) progress(done, total);
    const auto step = pending.Next();
    if (step == sql::Statement::Step::Done) break;
    if (step == sql::Statement::Step::Error) return false;
    const std::int64_t id = pending.ColumnInt64(0);
    last = id;
    if (!freshIndex) {
      if (!previous.Reset() || !previous.BindInt64(1, id)) return false;
      const auto found = previous.Next();
      if (found == sql::Statement::Step::Error) return false;
      if (found == sql::Statement::Step::Row) {
        const std::string pieces = ShortGrams(previous.ColumnTextView(0));
        if (!previous.Reset()) return false;
        if (!forget.Reset() || !forget.BindInt64(1, id) || !forget.BindText(2, pieces) ||
            forget.Next() != sql::Statement::Step::Done) {
          return false;
        }
        if (!remove.Reset() || !remove.BindInt64(1, id) || remove.Next() != sql::Statement::Step::Done) return false;
      }
    }
    if (pending.ColumnTextView(1).empty()) continue;  // the sheet is gone
    for (std::size_t i = 0; i < kSheetFieldCount; ++i) texts[i] = pending.ColumnTextView(static_cast<int>(i) + 2);
    const std::string text = IndexedText(texts, aliases);
    if (!insert.Reset() || !insert.BindInt64(1, id) || !insert.BindText(2, text) || insert.Next() != sql::Statement::Step::Done) {
      return false;
    }
    if (!insertShort.Reset() || !insertShort.BindInt64(1, id) || !insertShort.BindText(2, ShortGrams(text)) ||
        insertShort.Next() != sql::Statement::Step::Done) {
      return false;
    }
  }
  if (limit == 0) return db.Exec("DELETE FROM orvenne_recherche_attente");
  // Inside one transaction no other writer added ids meanwhile: every
  // pending id up to the last one read was taken up.
  sql::Statement taken(db, "DELETE FROM orvenne_recherche_attente WHERE id <= ?");
  return taken.ok() && taken.BindInt64(1, last) && taken.Next() == sql::Statement::Step::Done;
}



// Runs work inside a savepoint: all of it or nothing.
template <typename Work>
bool Atomically(sql::Database& db, Work work) {
  sql::Savepoint savepoint(db, "orvenne_recherche");
  if (!savepoint.ok()) return false;
  if (work() && savepoint.Release()) return true;
  savepoint.Rollback();
  // The caller reads the connection's status: work that gave up without an
  // error of the engine must still read as a failure there.
  if (db.LastCode() == sql::Code::Ok) db.RecordError(sql::Code::Other, db.LastError());
  return false;
}

bool Collect(sql::Statement& query, std::vector<std::int64_t>& ids) {
  for (;;) {
    switch (query.Next()) {
      case sql::Statement::Step::Row: ids.push_back(query.ColumnInt64(0)); break;
      case sql::Statement::Step::Done: return true;
      case sql::Statement::Step::Error: return false;
    }
  }
}

bool Bind(sql::Statement& statement, const SearchSql& search) {
  int index = 1;
  for (const std::string& text : search.texts) {
    if (!statement.BindText(index++, text)) return false;
  }
  return !search.sheetId || statement.BindInt64(index, *search.sheetId);
}

}  // namespace

std::string IndexedText(const std::vector<std::string_view>& texts, const NameAliases& aliases) {
  // One line per field: a typed word has no blank, so it never matches
  // across two fields.
  std::string text;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) text.push_back('\n');
    AppendFolded(text, texts[i]);
  }
  if (!aliases) return text;
  // Then a line for each of the two names that names a known object; a
  // second name for the same object adds nothing.
  std::string previous;
  for (const SheetField field : {SheetField::Name, SheetField::OtherName}) {
    const auto at = static_cast<std::size_t>(field);
    if (at >= texts.size() || texts[at].empty()) continue;
    std::string names = aliases(texts[at]);
    if (names.empty() || names == previous) continue;
    text.push_back('\n');
    AppendFolded(text, names);
    previous = std::move(names);
  }
  return text;
}

bool PendingCount(sql::Database& db, std::size_t& count) {
  sql::Statement query(db, "SELECT count(*) FROM orvenne_recherche_attente");
  if (!query.ok() || query.Next() != sql::Statement::Step::Row) return false;
  count = static_cast<std::size_t>(query.ColumnInt64(0));
  return true;
}

bool PrepareSearchIndex(sql::Database& db, bool& rebuilt) {
  rebuilt = false;
  bool complete = true;
  for (const char* name : kObjects) {
    bool exists = false;
    if (!Exists(db, name, exists)) return false;
    complete = complete && exists;
  }
  if (complete) {
    bool current = false;
    if (!CurrentVersion(db, current)) return false;
    if (current) return true;
  }
  // Something is missing (a file of an earlier version, or a part dropped by
  // hand), or the index holds another version's text: changes may have gone
  // unnoticed, or the texts read differently, so every sheet is listed to be
  // indexed anew. The triggers come in the same step, so a sheet written
  // while the list is taken up in batches is listed again.
  rebuilt = Atomically(db, [&] {
    for (const char* table : {kSearchTable, kShortTable}) {
      bool exists = false;
      if (!Exists(db, table, exists)) return false;
      if (exists && !db.Exec(std::string("DROP TABLE ") + table)) return false;
    }
    if (!db.Exec(kCreateIndex) || !db.Exec(kCreateShort) || !db.Exec(kCreatePending) || !db.Exec(kCreateVersion) ||
        !db.Exec("DELETE FROM orvenne_recherche_version") ||
        !db.Exec("INSERT INTO orvenne_recherche_version(version) VALUES (" + std::to_string(kIndexVersion) + ")")) {
      return false;
    }
    for (const char* trigger : kTriggers) {
      if (!db.Exec(trigger)) return false;
    }
    return db.Exec("DELETE FROM orvenne_recherche_attente") &&
           db.Exec("INSERT INTO orvenne_recherche_attente(id) SELECT id_orvenne FROM orvenne");
  });
  return rebuilt;
}

bool IndexSomePending(sql::Database& db, std::size_t limit, std::size_t& left, const NameAliases& aliases) {
  if (!Atomically(db, [&] { return IndexPending(db, false, aliases, {}, 0, limit == 0 ? 1 : limit); })) return false;
  return PendingCount(db, left);
}

bool EnsureSearchIndex(sql::Database& db, const IndexProgress& progress, const NameAliases& aliases) {
  bool rebuilt = false;
  if (!PrepareSearchIndex(db, rebuilt)) return false;
  if (!rebuilt) {
    bool pending = false;
    if (!HasPending(db, pending)) return false;
    return !pending || SyncSearchIndex(db, aliases);
  }
  return IndexEveryPending(db, progress, aliases);
}

bool IndexEveryPending(sql::Database& db, const IndexProgress& progress, const NameAliases& aliases) {
  // Indexed in batches, each kept once done: an interrupted start goes on
  // from there the next time.
  std::size_t total = 0;
  if (!PendingCount(db, total)) return false;
  std::size_t left = total;
  while (left > 0) {
    if (progress) progress(total - std::min(left, total), total);
    if (!IndexSomePending(db, kIndexBatch, left, aliases)) return false;
  }
  if (progress) progress(total, total);
  return true;
}

bool SyncSearchIndex(sql::Database& db, const NameAliases& aliases) {
  bool pending = false;
  if (!HasPending(db, pending)) return false;
  if (!pending) return true;
  return Atomically(db, [&] { return IndexPending(db, false, aliases); });
}

bool FindSheets(sql::Database& db, std::string_view typed, SearchResult& result, const NameAliases& aliases) {
  result = {};
  const SearchSql search = BuildSearchSql(ParseSearch(typed));
  if (search.sql.empty()) return true;
  // Made again here when the start could not make it (a lock, a full disk).
  if (!EnsureSearchIndex(db, {}, aliases)) return false;
  sql::Statement query(db, search.sql);
  if (!query.ok() || !Bind(query, search)) return false;
  result.filtered = true;
  return Collect(query, result.ids);
}

bool SheetMatches(sql::Database& db, std::string_view typed, std::int64_t id, bool& matches,
                  const NameAliases& aliases) {
  matches = true;
  const SearchSql search = BuildSearchSql(ParseSearch(typed), id);
  if (search.sql.empty()) return true;
  if (!EnsureSearchIndex(db, {}, aliases)) return false;
  sql::Statement query(db, search.sql);
  if (!query.ok() || !Bind(query, search)) return false;
  const auto step = query.Next();
  matches = step == sql::Statement::Step::Row;
  return step != sql::Statement::Step::Error;
}

}  // namespace store
