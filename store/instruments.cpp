// SPDX-License-Identifier: GPL-3.0-or-later
// The instrument tables; see instruments.h.
#include "store/instruments.h"

#include <array>
#include <optional>
#include <cmath>
#include <string_view>
#include <utility>

namespace store {
namespace {

// One table: its text columns (the name first) and its number columns, each
// of which must hold a positive value; those past the required ones may be
// empty (NULL), for a value not known.
struct Table {
  std::string_view name;
  std::array<std::string_view, 2> texts;
  // Slots of texts past this count hold "" and never reach the SQL; numberCount does the same for
  // numbers.
  std::size_t textCount;
  std::array<std::string_view, 3> numbers;
  std::size_t numberCount;
  // Counts from the front of numbers, so required columns must be listed before the optional ones.
  std::size_t requiredNumbers;
};

// The position of a column here is its index in Row: RowOf and the list functions below rely on
// texts[1] being type and numbers[1] being focale_mm. Reordering a table means changing both.
constexpr Table kTelescopes{"orvenne_telescopes", {"nom", "type"}, 2, {"diametre_mm", "focale_mm", ""}, 2, 2};
// Only focale_mm is required. An unknown apparent field or a missing longest focal length is
// stored as NULL.
constexpr Table kEyepieces{
    "orvenne_oculaires", {"nom", ""}, 1, {"focale_mm", "champ_apparent_deg", "focale_max_mm"}, 3, 1};
constexpr Table kLenses{"orvenne_lentilles", {"nom", ""}, 1, {"facteur", "", ""}, 1, 1};
constexpr Table kFilters{"orvenne_filtres", {"nom", "type"}, 2, {"", "", ""}, 0, 0};
constexpr Table kFixedOptics{
    "orvenne_optiques_fixes", {"nom", ""}, 1, {"diametre_mm", "grossissement", "champ_reel_deg"}, 3, 2};
// What EnsureInstrumentTables creates. A new kind needs an entry here as well as a case in
// TableOf.
constexpr std::array<const Table*, 5> kTables = {&kTelescopes, &kEyepieces, &kLenses, &kFilters, &kFixedOptics};

// Filter leaves the switch and shares the final return, so every path yields a table.
const Table& TableOf(InstrumentKind kind) {
  switch (kind) {
    case InstrumentKind::Telescope:
      return kTelescopes;
    case InstrumentKind::Eyepiece:
      return kEyepieces;
    case InstrumentKind::Lens:
      return kLenses;
    case InstrumentKind::FixedOptics:
      return kFixedOptics;
    case InstrumentKind::Filter:
      break;
  }
  return kFilters;
}

// An instrument as its table holds it.
struct Row {
  std::int64_t id = 0;
  std::array<std::string, 2> texts;
  // An empty slot is written as NULL when its column exists, and is ignored past the table's
  // numberCount.
  std::array<std::optional<double>, 3> numbers{};
};

// Gives the one column order that the INSERT, the SELECT and BindValues share: texts, then
// numbers. For kEyepieces it is "nom, focale_mm, champ_apparent_deg, focale_max_mm". The second
// loop always writes a comma first, which needs at least one text column in each table.
std::string Columns(const Table& table) {
  std::string text;
  for (std::size_t i = 0; i < table.textCount; ++i) text += (text.empty() ? "" : ", ") + std::string(table.texts[i]);
  for (std::size_t i = 0; i < table.numberCount; ++i) text += ", " + std::string(table.numbers[i]);
  return text;
}

// The engine checks the numbers too, so that no other writer can leave an
// instrument the formulas would divide by zero with.
std::string Definition(const Table& table, std::string_view name) {
  // The name is passed apart from the table so that UpgradeEyepieces can build the same columns
  // under a temporary name. AUTOINCREMENT makes the engine record the highest id given in
  // sqlite_sequence, which LastId reads.
  std::string text = "CREATE TABLE IF NOT EXISTS " + std::string(name) +
                     " (id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL";
  for (std::size_t i = 0; i < table.textCount; ++i) text += ", " + std::string(table.texts[i]) + " TEXT NOT NULL";
  for (std::size_t i = 0; i < table.numberCount; ++i) {
    const std::string column(table.numbers[i]);
    // SQLite lets a CHECK pass when its expression is NULL, so an optional column accepts NULL and
    // still refuses 0 or a negative number.
    text += ", " + column + (i < table.requiredNumbers ? " REAL NOT NULL" : " REAL") + " CHECK (" + column + " > 0)";
  }
  return text + ")";
}

// Whether the eyepiece table has its zoom column; none when it cannot be told.
std::optional<bool> HasZoomColumn(sql::Database& db) {
  // A count gives one row even when nothing matches, so anything but a row here is a failure and
  // not a missing column.
  sql::Statement zoom(db, "SELECT count(*) FROM pragma_table_info('orvenne_oculaires') WHERE name='focale_max_mm'");
  if (!zoom.ok() || zoom.Next() != sql::Statement::Step::Row) return std::nullopt;
  return zoom.ColumnInt64(0) != 0;
}

// The last id the engine gave in a table (0 when none yet), so that a rebuilt
// table never gives an id again.
std::optional<std::int64_t> LastId(sql::Database& db, const char* table) {
  // max over no rows is NULL, which coalesce turns into 0: a table without a sequence entry still
  // gives a row, and an empty result means only that the query failed.
  sql::Statement seq(db, "SELECT coalesce(max(seq), 0) FROM sqlite_sequence WHERE name=?");
  if (!seq.ok() || !seq.BindText(1, table) || seq.Next() != sql::Statement::Step::Row) return std::nullopt;
  return seq.ColumnInt64(0);
}

// Files written before zoom eyepieces had an eyepiece table whose apparent
// field could not be left empty: it is rebuilt with the columns of today,
// ids and the table's sequence kept, inside the caller's transaction.
bool UpgradeEyepieces(sql::Database& db) {
  const std::optional<bool> upToDate = HasZoomColumn(db);
  if (!upToDate) return false;
  if (*upToDate) return true;
  // Read before the DROP below, because SQLite deletes a table's sqlite_sequence entry together
  // with the table.
  const std::optional<std::int64_t> lastId = LastId(db, "orvenne_oculaires");
  if (!lastId) return false;
  // The ids are copied explicitly, which also sets the new table's sequence to the largest copied
  // id, and the rename carries that entry to the final name. The column left out of the INSERT,
  // focale_max_mm, becomes NULL: old eyepieces are not zooms.
  if (!db.Exec(Definition(kEyepieces, "orvenne_oculaires_neuf")) ||
      !db.Exec("INSERT INTO orvenne_oculaires_neuf(id, nom, focale_mm, champ_apparent_deg) "
               "SELECT id, nom, focale_mm, champ_apparent_deg FROM orvenne_oculaires") ||
      !db.Exec("DROP TABLE orvenne_oculaires") ||
      !db.Exec("ALTER TABLE orvenne_oculaires_neuf RENAME TO orvenne_oculaires"))
    return false;
  {
    // The copy knows only the ids still present. If ids up to 7 had been given and 6 and 7
    // deleted, the copied sequence stands at 5; this raises it to 7, so the next eyepiece gets 8.
    sql::Statement keep(db, "UPDATE sqlite_sequence SET seq=max(seq, ?) WHERE name='orvenne_oculaires'");
    if (!keep.ok() || !keep.BindInt64(1, *lastId) || keep.Next() != sql::Statement::Step::Done) return false;
  }
  // One changed row means the sequence entry existed and is now right. With lastId 0 no id was
  // ever given, so there is nothing to keep.
  if (db.Changes() != 0 || *lastId == 0) return true;
  // Every eyepiece had been deleted: the new table has no sequence yet.
  sql::Statement start(db, "INSERT INTO sqlite_sequence(name, seq) VALUES ('orvenne_oculaires', ?)");
  return start.ok() && start.BindInt64(1, *lastId) && start.Next() == sql::Statement::Step::Done;
}

// The number of placeholders a full row takes, the id not counted; UpdateRow puts the id right
// after them.
std::size_t ValueCount(const Table& table) { return table.textCount + table.numberCount; }

// Parameters are numbered from 1 in the order of Columns. For an eyepiece, nom is 1, focale_mm 2,
// champ_apparent_deg 3 and focale_max_mm 4.
bool BindValues(sql::Statement& statement, const Table& table, const Row& row) {
  int index = 1;
  for (std::size_t i = 0; i < table.textCount; ++i)
    if (!statement.BindText(index++, row.texts[i])) return false;
  for (std::size_t i = 0; i < table.numberCount; ++i) {
    const std::optional<double>& number = row.numbers[i];
    if (!(number ? statement.BindDouble(index, *number) : statement.BindNull(index))) return false;
    ++index;
  }
  return true;
}

// AUTOINCREMENT ids only grow, so ordering by id gives the order in which the instruments were
// added.
StoreResult<std::vector<Row>> ReadRows(sql::Database& db, const Table& table) {
  StoreResult<std::vector<Row>> result;
  sql::Statement query(db, "SELECT id, " + Columns(table) + " FROM " + std::string(table.name) + " ORDER BY id");
  if (!query.ok()) return {StatusOf(db), {}};
  for (;;) {
    const auto step = query.Next();
    if (step == sql::Statement::Step::Done) return result;
    // Rows read before the error are dropped: callers get a whole list or an empty one with the
    // status.
    if (step == sql::Statement::Step::Error) return {StatusOf(db), {}};
    Row row;
    row.id = query.ColumnInt64(0);
    // Result columns count from 0, unlike parameters, and 0 is the id.
    int column = 1;
    for (std::size_t i = 0; i < table.textCount; ++i) row.texts[i] = query.ColumnText(column++);
    // The column advances past a NULL too, so an eyepiece without an apparent field still gets its
    // longest focal length in numbers[2].
    for (std::size_t i = 0; i < table.numberCount; ++i, ++column)
      if (!query.ColumnIsNull(column)) row.numbers[i] = query.ColumnDouble(column);
    result.value.push_back(std::move(row));
  }
}

// A savepoint can be opened inside a transaction already under way, as during an import, where a
// plain BEGIN would fail; with none open it starts one itself.
StoreStatus InsertRow(sql::Database& db, const Table& table, const Row& row, std::int64_t* id) {
  sql::Savepoint transaction(db, "orvenne_instrument");
  if (!transaction.ok()) return StatusOf(db);
  std::string marks;
  for (std::size_t i = 0; i < ValueCount(table); ++i) marks += i == 0 ? "?" : ", ?";
  // Only names from the Table constants go into the SQL text; the instrument's own values are
  // bound.
  sql::Statement insert(db, "INSERT INTO " + std::string(table.name) + "(" + Columns(table) + ") VALUES (" + marks + ")");
  if (!insert.ok() || !BindValues(insert, table, row) || insert.Next() != sql::Statement::Step::Done) return StatusOf(db);
  // Taken right after the INSERT, but handed to the caller only once the savepoint is released, so
  // *id keeps its value when the write fails.
  const std::int64_t newId = db.LastInsertRowid();
  if (!transaction.Release()) return StatusOf(db);
  if (id != nullptr) *id = newId;
  return {};
}

// Builds "nom=?, type=?, diametre_mm=?, focale_mm=?" for a telescope, which makes the id of the
// WHERE clause parameter 5.
StoreStatus UpdateRow(sql::Database& db, const Table& table, const Row& row) {
  sql::Savepoint transaction(db, "orvenne_instrument");
  if (!transaction.ok()) return StatusOf(db);
  std::string assignments;
  for (std::size_t i = 0; i < table.textCount; ++i)
    assignments += (assignments.empty() ? "" : ", ") + std::string(table.texts[i]) + "=?";
  for (std::size_t i = 0; i < table.numberCount; ++i) assignments += ", " + std::string(table.numbers[i]) + "=?";
  sql::Statement update(db, "UPDATE " + std::string(table.name) + " SET " + assignments + " WHERE id=?");
  if (!update.ok() || !BindValues(update, table, row) ||
      !update.BindInt64(static_cast<int>(ValueCount(table)) + 1, row.id) ||
      update.Next() != sql::Statement::Step::Done) {
    return StatusOf(db);
  }
  // SQLite counts matched rows even when the new values equal the old ones, so 0 means that the id
  // does not exist.
  if (db.Changes() == 0) return {StoreError::NotFound, "no such instrument"};
  if (!transaction.Release()) return StatusOf(db);
  return {};
}

// Infinity is above 0 and would pass the table's CHECK as well, hence the finite test.
bool Positive(double value) { return std::isfinite(value) && value > 0; }

// An empty text is blank too: the search finds nothing in it.
bool Blank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

InstrumentStatus Refused(InstrumentRefusal refusal) { return {refusal, {}}; }
// With refusal None, ok() depends on the store's status alone.
InstrumentStatus Written(StoreStatus status) { return {InstrumentRefusal::None, std::move(status)}; }

// Each RowOf lays the fields out in the order of its Table. Fields that are already optional pass
// through, so an unknown value reaches the file as NULL and not as 0.
Row RowOf(const Telescope& t) { return {t.id, {t.name, t.type}, {t.apertureMm, t.focalMm, {}}}; }
Row RowOf(const Eyepiece& e) { return {e.id, {e.name, ""}, {e.focalMm, e.apparentFieldDeg, e.maxFocalMm}}; }
Row RowOf(const Lens& l) { return {l.id, {l.name, ""}, {l.factor, {}, {}}}; }
Row RowOf(const Filter& f) { return {f.id, {f.name, f.type}, {}}; }
Row RowOf(const FixedOptics& o) { return {o.id, {o.name, ""}, {o.apertureMm, o.magnification, o.trueFieldDeg}}; }

template <class T>
InstrumentStatus AddChecked(sql::Database& db, const Table& table, const T& instrument, std::int64_t* id) {
  // The type of the instrument picks the Check overload, and a refusal returns before any
  // statement is prepared.
  const InstrumentRefusal refusal = Check(instrument);
  if (refusal != InstrumentRefusal::None) return Refused(refusal);
  return Written(InsertRow(db, table, RowOf(instrument), id));
}

template <class T>
InstrumentStatus UpdateChecked(sql::Database& db, const Table& table, const T& instrument) {
  const InstrumentRefusal refusal = Check(instrument);
  if (refusal != InstrumentRefusal::None) return Refused(refusal);
  return Written(UpdateRow(db, table, RowOf(instrument)));
}

// T appears in no parameter, so callers have to name it; make turns one Row into a T.
template <class T, class Make>
StoreResult<std::vector<T>> ListOf(sql::Database& db, const Table& table, Make make) {
  auto rows = ReadRows(db, table);
  if (!rows.ok()) return {rows.status, {}};
  StoreResult<std::vector<T>> result;
  for (const Row& row : rows.value) result.value.push_back(make(row));
  return result;
}

}  // namespace

// The first failing test decides the answer: a telescope with neither name nor aperture is refused
// for its name.
InstrumentRefusal Check(const Telescope& telescope) {
  if (Blank(telescope.name)) return InstrumentRefusal::Name;
  if (!Positive(telescope.apertureMm)) return InstrumentRefusal::Aperture;
  if (!Positive(telescope.focalMm)) return InstrumentRefusal::Focal;
  return InstrumentRefusal::None;
}

InstrumentRefusal Check(const Eyepiece& eyepiece) {
  if (Blank(eyepiece.name)) return InstrumentRefusal::Name;
  if (!Positive(eyepiece.focalMm)) return InstrumentRefusal::Focal;
  if (eyepiece.apparentFieldDeg && !Positive(*eyepiece.apparentFieldDeg)) return InstrumentRefusal::ApparentField;
  // The longest focal length must be strictly above the shortest: 8 to 24 passes, 8 to 8 does not.
  // The table's CHECK compares it with 0 only, so this rule holds through Check alone.
  if (eyepiece.maxFocalMm && !(Positive(*eyepiece.maxFocalMm) && *eyepiece.maxFocalMm > eyepiece.focalMm))
    return InstrumentRefusal::MaxFocal;
  return InstrumentRefusal::None;
}

InstrumentRefusal Check(const FixedOptics& optics) {
  if (Blank(optics.name)) return InstrumentRefusal::Name;
  if (!Positive(optics.apertureMm)) return InstrumentRefusal::Aperture;
  // Stricter than the table, which accepts anything above 0: 0.5 is refused here, 1 is the lowest
  // allowed.
  if (!(std::isfinite(optics.magnification) && optics.magnification >= 1)) return InstrumentRefusal::Magnification;
  if (optics.trueFieldDeg && !Positive(*optics.trueFieldDeg)) return InstrumentRefusal::TrueField;
  return InstrumentRefusal::None;
}

InstrumentRefusal Check(const Lens& lens) {
  if (Blank(lens.name)) return InstrumentRefusal::Name;
  if (!Positive(lens.factor)) return InstrumentRefusal::Factor;
  return InstrumentRefusal::None;
}

// The type may stay blank; only the name is required.
InstrumentRefusal Check(const Filter& filter) {
  return Blank(filter.name) ? InstrumentRefusal::Name : InstrumentRefusal::None;
}

StoreStatus EnsureInstrumentTables(sql::Database& db) {
  sql::Transaction transaction(db);
  if (!transaction.ok()) return StatusOf(db);
  // Creation comes before the upgrade so that the eyepiece table exists when its columns are
  // looked up. A new one already has the zoom column and the upgrade returns at once; an older one
  // is left as it was by IF NOT EXISTS and is rebuilt next.
  for (const Table* table : kTables)
    if (!db.Exec(Definition(*table, table->name))) return StatusOf(db);
  if (!UpgradeEyepieces(db)) return StatusOf(db);
  if (!transaction.Commit()) return StatusOf(db);
  return {};
}

StoreResult<std::vector<Telescope>> InstrumentBook::Telescopes() {
  return ListOf<Telescope>(db_, kTelescopes, [](const Row& r) {
    // These columns are NOT NULL, so value_or only unwraps the optional.
    return Telescope{r.id, r.texts[0], r.texts[1], r.numbers[0].value_or(0), r.numbers[1].value_or(0)};
  });
}

StoreResult<std::vector<Eyepiece>> InstrumentBook::Eyepieces() {
  return ListOf<Eyepiece>(db_, kEyepieces, [](const Row& r) {
    // The last two stay optional, which keeps an unknown value apart from a number.
    return Eyepiece{r.id, r.texts[0], r.numbers[0].value_or(0), r.numbers[1], r.numbers[2]};
  });
}

StoreResult<std::vector<Lens>> InstrumentBook::Lenses() {
  return ListOf<Lens>(db_, kLenses, [](const Row& r) { return Lens{r.id, r.texts[0], r.numbers[0].value_or(0)}; });
}

StoreResult<std::vector<Filter>> InstrumentBook::Filters() {
  return ListOf<Filter>(db_, kFilters, [](const Row& r) { return Filter{r.id, r.texts[0], r.texts[1]}; });
}

StoreResult<std::vector<FixedOptics>> InstrumentBook::FixedOpticsList() {
  return ListOf<FixedOptics>(db_, kFixedOptics, [](const Row& r) {
    return FixedOptics{r.id, r.texts[0], r.numbers[0].value_or(0), r.numbers[1].value_or(0), r.numbers[2]};
  });
}

// The id inside the instrument is ignored, since the INSERT does not name that column; the new one
// comes back through *id only. The same holds for the other Add overloads.
InstrumentStatus InstrumentBook::Add(const Telescope& telescope, std::int64_t* id) {
  return AddChecked(db_, kTelescopes, telescope, id);
}
InstrumentStatus InstrumentBook::Add(const Eyepiece& eyepiece, std::int64_t* id) {
  return AddChecked(db_, kEyepieces, eyepiece, id);
}
InstrumentStatus InstrumentBook::Add(const Lens& lens, std::int64_t* id) { return AddChecked(db_, kLenses, lens, id); }
InstrumentStatus InstrumentBook::Add(const Filter& filter, std::int64_t* id) {
  return AddChecked(db_, kFilters, filter, id);
}
InstrumentStatus InstrumentBook::Add(const FixedOptics& optics, std::int64_t* id) {
  return AddChecked(db_, kFixedOptics, optics, id);
}

// The row is found by the instrument's own id. One that still has the default 0 gets NotFound, as
// the engine gives ids from 1 up.
InstrumentStatus InstrumentBook::Update(const Telescope& telescope) {
  return UpdateChecked(db_, kTelescopes, telescope);
}
InstrumentStatus InstrumentBook::Update(const Eyepiece& eyepiece) { return UpdateChecked(db_, kEyepieces, eyepiece); }
InstrumentStatus InstrumentBook::Update(const Lens& lens) { return UpdateChecked(db_, kLenses, lens); }
InstrumentStatus InstrumentBook::Update(const Filter& filter) { return UpdateChecked(db_, kFilters, filter); }
InstrumentStatus InstrumentBook::Update(const FixedOptics& optics) {
  return UpdateChecked(db_, kFixedOptics, optics);
}

// Ids are counted per table, so the same id can exist in several kinds, and the kind chooses which
// instrument goes.
StoreStatus InstrumentBook::Delete(InstrumentKind kind, std::int64_t id) {
  sql::Savepoint transaction(db_, "orvenne_instrument");
  if (!transaction.ok()) return StatusOf(db_);
  sql::Statement remove(db_, "DELETE FROM " + std::string(TableOf(kind).name) + " WHERE id=?");
  if (!remove.ok() || !remove.BindInt64(1, id) || remove.Next() != sql::Statement::Step::Done) return StatusOf(db_);
  if (db_.Changes() == 0) return {StoreError::NotFound, "no such instrument"};
  if (!transaction.Release()) return StatusOf(db_);
  return {};
}

}  // namespace store
