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

class InstrumentsTest : public ::testing::Test {
 protected:
  testsupport::ScratchFolder folder_{"orvenne-instruments"};
  void SetUp() override {
    ASSERT_TRUE(folder_.Made()) << "no scratch folder under /tmp";
    path_ = folder_.Path() + "/Orvenne.sqlite";
    Reopen();
  }
  void Reopen() {
    const OpenStatus open = sheets_.Open(path_);
    ASSERT_TRUE(open.ok()) << open.status.message;
    ASSERT_TRUE(open.instrumentTables.ok()) << open.instrumentTables.message;
  }
  std::int64_t Count(const char* table) {
    sql::Statement query(SheetStoreProbe::Connection(sheets_), std::string("SELECT count(*) FROM ") + table);
    return query.Next() == sql::Statement::Step::Row ? query.ColumnInt64(0) : -1;
  }

  SheetStore sheets_;
  std::string path_;
};

TEST_F(InstrumentsTest, TablesStandBesideTheSheetTableUnderTheProgramsPrefix) {
  sql::Statement query(SheetStoreProbe::Connection(sheets_),
                       "SELECT name FROM sqlite_master WHERE type='table' AND name LIKE 'orvenne_%' "
                       "AND name NOT LIKE 'orvenne_recherche%' ORDER BY name");
  std::vector<std::string> names;
  while (query.Next() == sql::Statement::Step::Row) names.push_back(query.ColumnText(0));
  EXPECT_EQ(names, (std::vector<std::string>{"orvenne_filtres", "orvenne_lentilles", "orvenne_oculaires",
                                             "orvenne_sites", "orvenne_telescopes"}));
}

TEST_F(InstrumentsTest, ValuesComeBackAsWrittenAfterReopening) {
  InstrumentBook book = sheets_.Instruments();
  std::int64_t ids[5] = {};
  ASSERT_TRUE(book.Add(Telescope{0, "Dobson « 8 pouces »", "Newton", 203.2, 1200}, &ids[0]).ok());
  ASSERT_TRUE(book.Add(Telescope{0, "Lunette", "Réfracteur apo", 80, 480.5}, &ids[1]).ok());
  ASSERT_TRUE(book.Add(Eyepiece{0, "Nagler", 3.5, 82}, &ids[2]).ok());
  ASSERT_TRUE(book.Add(Lens{0, "Réducteur", 0.63}, &ids[3]).ok());
  ASSERT_TRUE(book.Add(Filter{0, "UHC-S", "Nébuleuses"}, &ids[4]).ok());
  EXPECT_NE(ids[0], ids[1]);

  // The book speaks through the store's connection, which the reopening renews.
  sheets_.Close();
  Reopen();
  const auto telescopes = book.Telescopes();
  ASSERT_TRUE(telescopes.ok()) << telescopes.status.message;
  ASSERT_EQ(telescopes.value.size(), 2u);
  const Telescope& first = telescopes.value[0];
  EXPECT_EQ(first.id, ids[0]);
  EXPECT_EQ(first.name, "Dobson « 8 pouces »");
  EXPECT_EQ(first.type, "Newton");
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
  ASSERT_TRUE(book.Add(Eyepiece{0, "Plössl", 25, 52}, &eyepiece).ok());

  EXPECT_TRUE(book.Update(Telescope{changed, "Lunette ED", "Apo", 102, 714}).ok());
  auto telescopes = book.Telescopes().value;
  ASSERT_EQ(telescopes.size(), 2u);
  EXPECT_EQ(telescopes[0].name, "Dobson");
  EXPECT_EQ(telescopes[0].apertureMm, 203);
  EXPECT_EQ(telescopes[1].name, "Lunette ED");
  EXPECT_EQ(telescopes[1].type, "Apo");
  EXPECT_EQ(telescopes[1].apertureMm, 102);
  EXPECT_EQ(telescopes[1].focalMm, 714);

  const InstrumentStatus missing = book.Update(Eyepiece{eyepiece + 100, "Fantôme", 10, 50});
  EXPECT_EQ(missing.store.error, StoreError::NotFound);
  // The eyepiece's id in the telescope table names no telescope.
  EXPECT_EQ(book.Delete(InstrumentKind::Telescope, eyepiece + 100).error, StoreError::NotFound);

  ASSERT_TRUE(book.Delete(InstrumentKind::Telescope, kept).ok());
  telescopes = book.Telescopes().value;
  ASSERT_EQ(telescopes.size(), 1u);
  EXPECT_EQ(telescopes[0].id, changed);
  ASSERT_EQ(book.Eyepieces().value.size(), 1u) << "a telescope's deletion reached the eyepieces";
  EXPECT_EQ(book.Eyepieces().value[0].name, "Plössl");
}

TEST_F(InstrumentsTest, RefusesWhatTheFormulasCannotUseAndWritesNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  InstrumentBook book = sheets_.Instruments();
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
      {"negative eyepiece focal", book.Add(Eyepiece{0, "E", -25, 52}), InstrumentRefusal::Focal},
      {"zero apparent field", book.Add(Eyepiece{0, "E", 25, 0}), InstrumentRefusal::ApparentField},
      {"zero factor", book.Add(Lens{0, "Barlow", 0}), InstrumentRefusal::Factor},
      {"negative factor", book.Add(Lens{0, "Barlow", -2}), InstrumentRefusal::Factor},
      {"filter without name", book.Add(Filter{0, "", "UHC"}), InstrumentRefusal::Name},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.status.refusal, c.expected) << c.what;
    EXPECT_FALSE(c.status.ok()) << c.what;
  }
  for (const char* table : {"orvenne_telescopes", "orvenne_oculaires", "orvenne_lentilles", "orvenne_filtres"})
    EXPECT_EQ(Count(table), 0) << table;

  // An update is refused the same way, and the instrument keeps its values.
  std::int64_t id = 0;
  ASSERT_TRUE(book.Add(Lens{0, "Barlow", 2}, &id).ok());
  EXPECT_EQ(book.Update(Lens{id, "Barlow", 0}).refusal, InstrumentRefusal::Factor);
  EXPECT_EQ(book.Lenses().value.at(0).factor, 2);

  // Another writer meets the same rule in the file itself.
  EXPECT_FALSE(SheetStoreProbe::Connection(sheets_).Exec(
      "INSERT INTO orvenne_telescopes(nom, type, diametre_mm, focale_mm) VALUES ('T', '', 0, 1000)"));
  EXPECT_EQ(Count("orvenne_telescopes"), 0);
}

}  // namespace
}  // namespace store::test
