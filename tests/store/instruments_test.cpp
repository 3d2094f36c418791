// SPDX-License-Identifier: GPL-3.0-or-later
// Instruments kept beside the sheets: their tables made at open, values read
// back as written after the file is reopened, updates and deletions of one
// instrument only, and the instruments refused before anything is written.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "store/instruments.h"
#include "store/sheet_store.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/sheet_store_probe.h"

namespace store::test {
namespace {

// Instruments are written and read through an InstrumentBook obtained from an open SheetStore,
// with one table for each kind of instrument. The fixture opens the store on a file in its scratch
// folder, and tests that need stored values rather than remembered ones close it and call Reopen.
// Row counts and older table layouts go through SQL on the store's own connection, beside the
// book. Refusals are checked both in the status returned and in the tables, which must stay empty.
class InstrumentsTest : public ::testing::Test {
 protected:
  testsupport::ScratchFolder folder_{"orvenne-instruments"};
  void SetUp() override {
    ASSERT_TRUE(folder_.Made()) << "no scratch folder under /tmp";
    path_ = folder_.Path() + "/Orvenne.sqlite";
    Reopen();
  }
  // Does not close the store, so a test calls Close first. A fatal failure here returns only to
  // the caller: from SetUp it stops the test body from running, but a test that calls Reopen
  // midway goes on.
  void Reopen() {
    const OpenStatus open = sheets_.Open(path_);
    ASSERT_TRUE(open.ok()) << open.status.message;
    // The instrument tables have a status of their own beside that of the opening, so both are
    // asserted.
    ASSERT_TRUE(open.instrumentTables.ok()) << open.instrumentTables.message;
  }
  // Gives -1 when the query yields no row, as for a table that does not exist; an existing empty
  // table gives 0. The name is pasted into the SQL because a table name cannot be a bound
  // parameter.
  std::int64_t Count(const char* table) {
    sql::Statement query(SheetStoreProbe::Connection(sheets_), std::string("SELECT count(*) FROM ") + table);
    return query.Next() == sql::Statement::Step::Row ? query.ColumnInt64(0) : -1;
  }

  SheetStore sheets_;
  std::string path_;
};

TEST_F(InstrumentsTest, TablesStandBesideTheSheetTableUnderTheProgramsPrefix) {
  // In LIKE the underscore stands for any one character, so the pattern needs at least one
  // character after "orvenne" and leaves out the sheet table itself. The second condition drops
  // the search index and the tables that go with it.
  sql::Statement query(SheetStoreProbe::Connection(sheets_),
                       "SELECT name FROM sqlite_master WHERE type='table' AND name LIKE 'orvenne_%' "
                       "AND name NOT LIKE 'orvenne_recherche%' ORDER BY name");
  std::vector<std::string> names;
  while (query.Next() == sql::Statement::Step::Row) names.push_back(query.ColumnText(0));
  // The list is exact, so a new table under this prefix has to be added here. orvenne_sites
  // appears because the query selects by name and not by kind.
  EXPECT_EQ(names, (std::vector<std::string>{"orvenne_filtres", "orvenne_lentilles", "orvenne_oculaires",
                                             "orvenne_optiques_fixes", "orvenne_sites", "orvenne_telescopes"}));
}

TEST_F(InstrumentsTest, ValuesComeBackAsWrittenAfterReopening) {
  InstrumentBook book = sheets_.Instruments();
  std::int64_t ids[5] = {};
  ASSERT_TRUE(book.Add(Telescope{0, "Dobson « 8 pouces »", "Newton", 203.2, 1200}, &ids[0]).ok());
  ASSERT_TRUE(book.Add(Telescope{0, "Lunette", "Réfracteur apo", 80, 480.5}, &ids[1]).ok());
  // The empty braces leave the longest focal length without a value: this eyepiece is no zoom.
  ASSERT_TRUE(book.Add(Eyepiece{0, "Nagler", 3.5, 82, {}}, &ids[2]).ok());
  ASSERT_TRUE(book.Add(Lens{0, "Réducteur", 0.63}, &ids[3]).ok());
  ASSERT_TRUE(book.Add(Filter{0, "UHC-S", "Nébuleuses"}, &ids[4]).ok());
  // Only ids of the same kind are compared, since each kind has its own table and ids may coincide
  // between tables.
  EXPECT_NE(ids[0], ids[1]);

  // The book speaks through the store's connection, which the reopening renews.
  sheets_.Close();
  Reopen();
  const auto telescopes = book.Telescopes();
  ASSERT_TRUE(telescopes.ok()) << telescopes.status.message;
  // ASSERT, because the lines below index the list.
  ASSERT_EQ(telescopes.value.size(), 2u);
  const Telescope& first = telescopes.value[0];
  EXPECT_EQ(first.id, ids[0]);
  EXPECT_EQ(first.name, "Dobson « 8 pouces »");
  EXPECT_EQ(first.type, "Newton");
  // Exact comparison holds even for 203.2, which binary cannot represent exactly: an SQLite REAL
  // keeps the same eight-byte value.
  EXPECT_EQ(first.apertureMm, 203.2);
  EXPECT_EQ(first.focalMm, 1200);
  EXPECT_EQ(telescopes.value[1].name, "Lunette");
  EXPECT_EQ(telescopes.value[1].focalMm, 480.5);

  const auto eyepieces = book.Eyepieces();
  ASSERT_EQ(eyepieces.value.size(), 1u);
  EXPECT_EQ(eyepieces.value[0].id, ids[2]);
  EXPECT_EQ(eyepieces.value[0].name, "Nagler");
  EXPECT_EQ(eyepieces.value[0].focalMm, 3.5);
  EXPECT_EQ(eyepieces.value[0].apparentFieldDeg, 82);
  const auto lenses = book.Lenses();
  ASSERT_EQ(lenses.value.size(), 1u);
  EXPECT_EQ(lenses.value[0].name, "Réducteur");
  EXPECT_EQ(lenses.value[0].factor, 0.63);
  const auto filters = book.Filters();
  ASSERT_EQ(filters.value.size(), 1u);
  EXPECT_EQ(filters.value[0].name, "UHC-S");
  EXPECT_EQ(filters.value[0].type, "Nébuleuses");
}

TEST_F(InstrumentsTest, UpdateAndDeleteTouchOneInstrumentOfOneKind) {
  InstrumentBook book = sheets_.Instruments();
  std::int64_t kept = 0, changed = 0, eyepiece = 0;
  ASSERT_TRUE(book.Add(Telescope{0, "Dobson", "Newton", 203, 1200}, &kept).ok());
  ASSERT_TRUE(book.Add(Telescope{0, "Lunette", "", 80, 400}, &changed).ok());
  ASSERT_TRUE(book.Add(Eyepiece{0, "Plössl", 25, 52, {}}, &eyepiece).ok());

  // The row is found by its id and all its other values are replaced; Dobson is read back below to
  // show that the update stayed on one row.
  EXPECT_TRUE(book.Update(Telescope{changed, "Lunette ED", "Apo", 102, 714}).ok());
  auto telescopes = book.Telescopes().value;
  ASSERT_EQ(telescopes.size(), 2u);
  EXPECT_EQ(telescopes[0].name, "Dobson");
  EXPECT_EQ(telescopes[0].apertureMm, 203);
  EXPECT_EQ(telescopes[1].name, "Lunette ED");
  EXPECT_EQ(telescopes[1].type, "Apo");
  EXPECT_EQ(telescopes[1].apertureMm, 102);
  EXPECT_EQ(telescopes[1].focalMm, 714);

  // An update of an id that names no row must report NotFound and not add the instrument.
  const InstrumentStatus missing = book.Update(Eyepiece{eyepiece + 100, "Fantôme", 10, 50, {}});
  EXPECT_EQ(missing.store.error, StoreError::NotFound);
  // The eyepiece's id in the telescope table names no telescope.
  EXPECT_EQ(book.Delete(InstrumentKind::Telescope, eyepiece + 100).error, StoreError::NotFound);

  // Ids are counted in each table, so this telescope can have the same id as the eyepiece. A
  // deletion that ignored the kind would then remove Plössl.
  ASSERT_TRUE(book.Delete(InstrumentKind::Telescope, kept).ok());
  telescopes = book.Telescopes().value;
  ASSERT_EQ(telescopes.size(), 1u);
  EXPECT_EQ(telescopes[0].id, changed);
  ASSERT_EQ(book.Eyepieces().value.size(), 1u) << "a telescope's deletion reached the eyepieces";
  EXPECT_EQ(book.Eyepieces().value[0].name, "Plössl");
}

TEST_F(InstrumentsTest, RefusesWhatTheFormulasCannotUseAndWritesNothing) {
  // NaN makes every ordered comparison false, so a check written as "value <= 0" would let it
  // through.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  InstrumentBook book = sheets_.Instruments();
  // The Add calls run while this array is being filled, so all the attempts are over before the
  // first check. Each row has one unusable value, which the expected refusal names. A name of
  // spaces counts as none. A zoom's longest focal length must exceed its shortest: 24 with 8 is
  // refused, and so is 24 with 24. An apparent field left unknown is allowed, while a field of 0
  // is not.
  const struct {
    const char* what;
    InstrumentStatus status;
    InstrumentRefusal expected;
  } cases[] = {
      {"telescope without name", book.Add(Telescope{0, "  ", "Newton", 200, 1000}), InstrumentRefusal::Name},
      {"zero aperture", book.Add(Telescope{0, "T", "", 0, 1000}), InstrumentRefusal::Aperture},
      {"negative aperture", book.Add(Telescope{0, "T", "", -200, 1000}), InstrumentRefusal::Aperture},
      {"aperture not a number", book.Add(Telescope{0, "T", "", nan, 1000}), InstrumentRefusal::Aperture},
      {"zero telescope focal", book.Add(Telescope{0, "T", "", 200, 0}), InstrumentRefusal::Focal},
      {"negative eyepiece focal", book.Add(Eyepiece{0, "E", -25, 52, {}}), InstrumentRefusal::Focal},
      {"zero apparent field", book.Add(Eyepiece{0, "E", 25, 0, {}}), InstrumentRefusal::ApparentField},
      {"zoom shorter at its longest", book.Add(Eyepiece{0, "Zoom", 24, 60, 8}), InstrumentRefusal::MaxFocal},
      {"zoom of one focal length", book.Add(Eyepiece{0, "Zoom", 24, {}, 24}), InstrumentRefusal::MaxFocal},
      {"binoculars without aperture", book.Add(FixedOptics{0, "Jumelles", 0, 10, {}}), InstrumentRefusal::Aperture},
      {"binoculars below 1x", book.Add(FixedOptics{0, "Jumelles", 50, 0.5, {}}), InstrumentRefusal::Magnification},
      {"binoculars of no field", book.Add(FixedOptics{0, "Jumelles", 50, 10, 0}), InstrumentRefusal::TrueField},
      {"naked eye without name", book.Add(FixedOptics{0, " ", 7, 1, {}}), InstrumentRefusal::Name},
      {"zero factor", book.Add(Lens{0, "Barlow", 0}), InstrumentRefusal::Factor},
      {"negative factor", book.Add(Lens{0, "Barlow", -2}), InstrumentRefusal::Factor},
      {"filter without name", book.Add(Filter{0, "", "UHC"}), InstrumentRefusal::Name},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.status.refusal, c.expected) << c.what;
    // A refusal made before the store is reached must still turn ok() false.
    EXPECT_FALSE(c.status.ok()) << c.what;
  }
  for (const char* table :
       {"orvenne_telescopes", "orvenne_oculaires", "orvenne_lentilles", "orvenne_filtres", "orvenne_optiques_fixes"})
    EXPECT_EQ(Count(table), 0) << table;

  // An update is refused the same way, and the instrument keeps its values.
  std::int64_t id = 0;
  ASSERT_TRUE(book.Add(Lens{0, "Barlow", 2}, &id).ok());
  EXPECT_EQ(book.Update(Lens{id, "Barlow", 0}).refusal, InstrumentRefusal::Factor);
  // at() throws on an empty list, so a lost row fails the test instead of reading past the end.
  EXPECT_EQ(book.Lenses().value.at(0).factor, 2);

  // Another writer meets the same rule in the file itself.
  EXPECT_FALSE(SheetStoreProbe::Connection(sheets_).Exec(
      "INSERT INTO orvenne_telescopes(nom, type, diametre_mm, focale_mm) VALUES ('T', '', 0, 1000)"));
  // The direct insertion had an aperture of 0, which the table itself must reject, so the count is
  // still 0.
  EXPECT_EQ(Count("orvenne_telescopes"), 0);
}

// Zoom eyepieces, eyepieces of unknown field, binoculars and the naked eye
// come back as written, their unknown values unknown still.
TEST_F(InstrumentsTest, ZoomsUnknownFieldsAndFixedOpticsComeBackAsWritten) {
  InstrumentBook book = sheets_.Instruments();
  // The values are the shortest focal length, the apparent field, then the longest focal length: a
  // zoom from 8 to 24 mm with a field of 68 degrees.
  ASSERT_TRUE(book.Add(Eyepiece{0, "Hyperion Zoom", 8, 68, 24}).ok());
  ASSERT_TRUE(book.Add(Eyepiece{0, "Kellner", 25, {}, {}}).ok());
  ASSERT_TRUE(book.Add(FixedOptics{0, "Jumelles 10×50", 50, 10, 6.5}).ok());
  // A magnification of 1 is the naked eye's and is accepted, where 0.5 is refused.
  ASSERT_TRUE(book.Add(FixedOptics{0, "Œil nu", 7, 1, {}}).ok());
  sheets_.Close();
  Reopen();
  const auto eyepieces = book.Eyepieces();
  ASSERT_TRUE(eyepieces.ok()) << eyepieces.status.message;
  ASSERT_EQ(eyepieces.value.size(), 2u);
  EXPECT_EQ(eyepieces.value[0].maxFocalMm, 24) << "the zoom's longest focal length";
  EXPECT_EQ(eyepieces.value[0].apparentFieldDeg, 68);
  // An optional equals nullopt only when it is empty, so an unknown field stored as 0 would fail
  // here.
  EXPECT_EQ(eyepieces.value[1].apparentFieldDeg, std::nullopt) << "an unknown field became a value";
  EXPECT_EQ(eyepieces.value[1].maxFocalMm, std::nullopt);
  const auto fixed = book.FixedOpticsList();
  ASSERT_TRUE(fixed.ok()) << fixed.status.message;
  ASSERT_EQ(fixed.value.size(), 2u);
  EXPECT_EQ(fixed.value[0].name, "Jumelles 10×50");
  EXPECT_EQ(fixed.value[0].apertureMm, 50);
  EXPECT_EQ(fixed.value[0].magnification, 10);
  EXPECT_EQ(fixed.value[0].trueFieldDeg, 6.5);
  EXPECT_EQ(fixed.value[1].magnification, 1);
  EXPECT_EQ(fixed.value[1].trueFieldDeg, std::nullopt);
  // Gives a true field to an instrument that had none, so the update has to replace a missing
  // value with 100.
  ASSERT_TRUE(book.Update(FixedOptics{fixed.value[1].id, "Œil nu", 6, 1, 100}).ok());
  EXPECT_EQ(book.FixedOpticsList().value.at(1).trueFieldDeg, 100);
  EXPECT_EQ(book.FixedOpticsList().value.at(0).name, "Jumelles 10×50") << "the update reached another instrument";
  ASSERT_TRUE(book.Delete(InstrumentKind::FixedOptics, fixed.value[0].id).ok());
  EXPECT_EQ(book.FixedOpticsList().value.size(), 1u);
  EXPECT_EQ(book.Eyepieces().value.size(), 2u) << "deleting binoculars reached the eyepieces";
}

// A file written before zoom eyepieces: its eyepiece table could not hold an
// unknown field. Opened now, it keeps its eyepieces and their ids, takes the
// new values, and never gives an id again that a deleted eyepiece had.
TEST_F(InstrumentsTest, AnOlderEyepieceTableIsRebuiltKeepingItsRowsAndIds) {
  // This reference serves only until the Close below; the last check asks the probe for the
  // connection again.
  sql::Database& db = SheetStoreProbe::Connection(sheets_);
  ASSERT_TRUE(db.Exec("DROP TABLE orvenne_oculaires")) << db.LastError();
  // The earlier layout has no column for a longest focal length and demands an apparent field.
  ASSERT_TRUE(db.Exec("CREATE TABLE orvenne_oculaires (id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "
                      "nom TEXT NOT NULL, focale_mm REAL NOT NULL CHECK (focale_mm > 0), "
                      "champ_apparent_deg REAL NOT NULL CHECK (champ_apparent_deg > 0))"))
      << db.LastError();
  // The ids have gaps on purpose: a rebuild that numbered the rows afresh would turn 3 and 7 into
  // 1 and 2. With AUTOINCREMENT, SQLite also records 9 as the highest id given.
  ASSERT_TRUE(db.Exec("INSERT INTO orvenne_oculaires(id, nom, focale_mm, champ_apparent_deg) VALUES "
                      "(3, 'Plössl', 25, 52), (7, 'Nagler', 3.5, 82), (9, 'Perdu', 10, 50)"))
      << db.LastError();
  // The highest row is now 7, but SQLite's sequence still says 9.
  ASSERT_TRUE(db.Exec("DELETE FROM orvenne_oculaires WHERE id=9")) << db.LastError();
  sheets_.Close();
  Reopen();

  InstrumentBook book = sheets_.Instruments();
  const auto eyepieces = book.Eyepieces();
  ASSERT_TRUE(eyepieces.ok()) << eyepieces.status.message;
  ASSERT_EQ(eyepieces.value.size(), 2u);
  EXPECT_EQ(eyepieces.value[0].id, 3);
  EXPECT_EQ(eyepieces.value[0].name, "Plössl");
  EXPECT_EQ(eyepieces.value[0].apparentFieldDeg, 52);
  EXPECT_EQ(eyepieces.value[1].id, 7);
  EXPECT_EQ(eyepieces.value[1].focalMm, 3.5);
  std::int64_t id = 0;
  // This zoom has an unknown field and a longest focal length, neither of which the earlier table
  // could hold.
  const InstrumentStatus added = book.Add(Eyepiece{0, "Zoom", 8, {}, 24}, &id);
  ASSERT_TRUE(added.ok()) << added.store.message;
  // The sequence goes on from 9 to 10. A rebuild that copied only the rows would restart from 7
  // and give 8.
  EXPECT_EQ(id, 10) << "the id of the deleted eyepiece 9 was given again, or the sequence was lost";
  // -1 means that the query found no such table; a leftover one would give 0 or more.
  EXPECT_EQ(Count("orvenne_oculaires_neuf"), -1) << "the rebuilding table stayed behind";
  // The engine still refuses what the formulas cannot use.
  EXPECT_FALSE(SheetStoreProbe::Connection(sheets_).Exec(
      "INSERT INTO orvenne_oculaires(nom, focale_mm, champ_apparent_deg) VALUES ('E', 10, 0)"));
}

// Inside a transaction the caller holds (an import's), a write is part of it:
// rolled back with it, and never committed on its own.
TEST_F(InstrumentsTest, WritesInsideAnOpenTransactionGoWithIt) {
  {
    // The surrounding braces matter: the transaction is never committed, so it is rolled back when
    // outer goes out of scope, before the counts are read. Immediate mode takes SQLite's write
    // lock at the start and not at the first write.
    sql::Transaction outer = sheets_.BeginTransaction(sql::Transaction::Mode::Immediate);
    ASSERT_TRUE(outer.ok()) << outer.Error();
    InstrumentBook book = sheets_.Instruments();
    // SQLite refuses a BEGIN inside an open transaction, so Add has to work within the one already
    // begun on this connection.
    ASSERT_TRUE(book.Add(Telescope{0, "Dobson", "Newton", 254, 1200}).ok());
    ASSERT_TRUE(book.Add(FixedOptics{0, "Jumelles", 50, 10, {}}).ok());
    EXPECT_TRUE(SheetStoreProbe::Connection(sheets_).InTransaction()) << "an instrument's write ended the import's";
  }
  // Both Adds reported success, yet nothing remains: their rows went with the outer transaction.
  EXPECT_EQ(Count("orvenne_telescopes"), 0);
  EXPECT_EQ(Count("orvenne_optiques_fixes"), 0);
}

}  // namespace
}  // namespace store::test
