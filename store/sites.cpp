// SPDX-License-Identifier: GPL-3.0-or-later
// The observing sites; see sites.h.
#include "store/sites.h"

#include <optional>
#include <utility>

#include "store/text_fold.h"

namespace store {
namespace {

// Sites are rows of one table, and each operation is a single SQL statement whose columns and
// parameters are matched by position. Reads step through a select and copy each row into a Site;
// writes go through WriteOne, which wraps the statement in a transaction or savepoint and returns
// the changed-row count. Place texts are compared in memory on folded keys, not in SQL, so a
// lookup loads the whole list. SiteBook does not create the table, which must exist before its
// methods are used.
constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS orvenne_sites(id INTEGER PRIMARY KEY, nom TEXT NOT NULL, latitude REAL, "
    "longitude REAL, altitude REAL, fuseau TEXT, bortle INTEGER NULL, sqm REAL NULL, notes TEXT)";
// SiteOf reads these columns by index, so the two change together. The order by id also decides
// which site SiteOfPlace picks among equal names.
constexpr const char* kSelect =
    "SELECT id, nom, latitude, longitude, altitude, fuseau, bortle, sqm, notes FROM orvenne_sites ORDER BY id";
constexpr const char* kInsert =
    "INSERT INTO orvenne_sites(nom, latitude, longitude, altitude, fuseau, bortle, sqm, notes) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
// The first eight parameters keep the insert's order so that BindSite serves both statements; the
// id follows as the ninth.
constexpr const char* kUpdate =
    "UPDATE orvenne_sites SET nom=?, latitude=?, longitude=?, altitude=?, fuseau=?, bortle=?, sqm=?, notes=? "
    "WHERE id=?";
constexpr const char* kDelete = "DELETE FROM orvenne_sites WHERE id=?";
constexpr int kIdParameter = 9;

StoreStatus NotFound() { return {StoreError::NotFound, "no such site"}; }

// Parameters 1 to 8, in the column order of the insert.
bool BindSite(sql::Statement& statement, const Site& site) {
  // The chain stops at the first bind that fails, leaving that failure as the connection's last
  // error. An empty optional is stored as NULL, which keeps "not given" apart from 0.
  return statement.BindText(1, site.name) && statement.BindDouble(2, site.latitude) &&
         statement.BindDouble(3, site.longitude) && statement.BindDouble(4, site.altitude) &&
         statement.BindText(5, site.zone) &&
         (site.bortle ? statement.BindInt64(6, *site.bortle) : statement.BindNull(6)) &&
         (site.sqm ? statement.BindDouble(7, *site.sqm) : statement.BindNull(7)) && statement.BindText(8, site.notes);
}

Site SiteOf(const sql::Statement& row) {
  Site site;
  site.id = row.ColumnInt64(0);
  site.name = row.ColumnText(1);
  site.latitude = row.ColumnDouble(2);
  site.longitude = row.ColumnDouble(3);
  site.altitude = row.ColumnDouble(4);
  site.zone = row.ColumnText(5);
  // The engine reads NULL as 0, so without this test an absent value would come back as a real 0.
  if (!row.ColumnIsNull(6)) site.bortle = row.ColumnInt32(6);
  if (!row.ColumnIsNull(7)) site.sqm = row.ColumnDouble(7);
  site.notes = row.ColumnText(8);
  return site;
}

}  // namespace

// Folding turns every kind of blank into a plain space, so one trim is enough.
std::string PlaceKey(std::string_view text) {
  std::string folded = FoldText(text);
  const std::size_t first = folded.find_first_not_of(' ');
  // Empty or all-blank text gives the empty key, which the callers treat as naming nothing.
  if (first == std::string::npos) return {};
  const std::size_t last = folded.find_last_not_of(' ');
  // For " pic ", first is 1 and last is 3, so 3 characters are kept. Blanks inside the text stay
  // and count in comparisons.
  return folded.substr(first, last - first + 1);
}

namespace {

// Runs one write, all or nothing: its own transaction, or a part of the
// caller's (an import's) when one is open. The number of rows changed, or
// none on failure.
template <class Bind>
std::optional<int> WriteOne(sql::Database& db, const char* text, Bind bind) {
  // Declared before the statement so that, on an early return, the statement is finalized first
  // and the rollback follows.
  std::optional<sql::Transaction> own;
  std::optional<sql::Savepoint> part;
  // SQLite refuses a BEGIN inside an open transaction, hence the savepoint in that case.
  if (db.InTransaction()) {
    part.emplace(db, "orvenne_site");
    if (!part->ok()) return std::nullopt;
  } else {
    own.emplace(db, sql::Transaction::Mode::Immediate);
    if (!own->ok()) return std::nullopt;
  }
  sql::Statement statement(db, text);
  if (!statement.ok() || !bind(statement) || statement.Next() != sql::Statement::Step::Done) return std::nullopt;
  // Zero is still a success here: the statement ran but matched no row.
  const int changed = db.Changes();
  // Exactly one of the two is engaged. If ending it fails, its destructor undoes the work and
  // leaves the connection's error for the caller to report.
  if (own ? !own->Commit() : !part->Release()) return std::nullopt;
  return changed;
}

}  // namespace

bool EnsureSitesTable(sql::Database& db) { return db.Exec(kCreate); }

StoreResult<std::vector<Site>> ListSites(sql::Database& db) {
  StoreResult<std::vector<Site>> result;
  sql::Statement query(db, kSelect);
  if (!query.ok()) return {StatusOf(db), {}};
  for (;;) {
    const auto step = query.Next();
    if (step == sql::Statement::Step::Done) return result;
    // Rows already read are dropped, so a failure never passes for a shorter list.
    if (step == sql::Statement::Step::Error) return {StatusOf(db), {}};
    result.value.push_back(SiteOf(query));
  }
}

bool PlaceNamesSite(std::string_view place, std::string_view siteName) {
  const std::string key = PlaceKey(place);
  // Two blank texts have equal keys, so the emptiness test is what keeps them from matching.
  return !key.empty() && key == PlaceKey(siteName);
}

SiteBook::SiteBook(SheetStore& sheets) : sheets_(sheets) {}

StoreResult<std::vector<Site>> SiteBook::List() { return ListSites(sheets_.db_); }

StoreResult<std::int64_t> SiteBook::Add(const Site& site) {
  const auto written =
      WriteOne(sheets_.db_, kInsert, [&](sql::Statement& statement) { return BindSite(statement, site); });
  if (!written) return {StatusOf(sheets_.db_), 0};
  return {{}, sheets_.db_.LastInsertRowid()};
}

StoreStatus SiteBook::Update(const Site& site) {
  const auto written = WriteOne(sheets_.db_, kUpdate, [&](sql::Statement& statement) {
    return BindSite(statement, site) && statement.BindInt64(kIdParameter, site.id);
  });
  if (!written) return StatusOf(sheets_.db_);
  // SQLite counts the rows an update matches, even when the values are unchanged, so saving an
  // identical site is not NotFound.
  return *written == 0 ? NotFound() : StoreStatus{};
}

StoreStatus SiteBook::Delete(std::int64_t id) {
  const auto written =
      WriteOne(sheets_.db_, kDelete, [&](sql::Statement& statement) { return statement.BindInt64(1, id); });
  if (!written) return StatusOf(sheets_.db_);
  return *written == 0 ? NotFound() : StoreStatus{};
}

StoreResult<std::optional<Site>> SiteBook::SiteOfPlace(std::string_view place) {
  const std::string key = PlaceKey(place);
  if (key.empty()) return {};
  StoreResult<std::vector<Site>> sites = List();
  if (!sites.ok()) return {std::move(sites.status), std::nullopt};
  for (Site& site : sites.value) {
    // With ids 3 and 7 both named "Pic du Midi", the place "pic du midi" gives 3.
    if (PlaceKey(site.name) == key) return {{}, std::move(site)};
  }
  return {};
}

StoreResult<std::optional<Site>> SiteBook::SiteOfSheet(std::int64_t sheetId) {
  // A failed read returns its own status, whereas a sheet whose place matches no site is a success
  // with an empty optional.
  const StoreResult<ListRow> row = sheets_.ReadListRow(sheetId);
  if (!row.ok()) return {row.status, std::nullopt};
  return SiteOfPlace(row.value.columns[static_cast<std::size_t>(SheetField::Place)]);
}

}  // namespace store
