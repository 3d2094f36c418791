// SPDX-License-Identifier: GPL-3.0-or-later
// The observing sites on a fresh sheet file: written, read back, matched to
// sheets by their place, and the file still opened as before.
#include "store/sites.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "store/schema.h"
#include "store/site_file.h"
#include "store/sheet_store.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/sheet_store_probe.h"

namespace store::test {
namespace {

// These tests write observing sites through SiteBook, which works on an already open SheetStore,
// and read them back through it or through ReadSitesOfFile, which is given just a path. Sheets
// carry no site id: SiteOfSheet finds a sheet's site by comparing its place with the site names,
// under the rules that PlaceNamesSite is tested for on its own. The remaining tests cover the file
// around the sites: reopening it, adding a missing site table, reading it from outside while it is
// read-only or locked, and writes inside a transaction the caller holds. The site built here is
// the usual sample.
Site Pic() {
  Site site;
  site.name = "Pic du Midi";
  site.latitude = 42.9364;
  site.longitude = 0.1425;
  site.altitude = 2877;
  site.zone = "Europe/Paris";
  // sqm stays unset here, while the garden of the first test has sqm and no bortle, so each
  // optional value is tried both present and absent.
  site.bortle = 2;
  site.notes = "coupole T1M";
  return site;
}

// There is no TearDown: sheets_ is declared after folder_, so it is destroyed first, while the
// folder still exists.
class SitesTest : public ::testing::Test {
 protected:
  testsupport::ScratchFolder folder_{"orvenne-sites"};
  std::string path_;
  SheetStore sheets_;
  void SetUp() override {
    ASSERT_TRUE(folder_.Made()) << "no scratch folder under /tmp";
    path_ = folder_.Path() + "/Orvenne.sqlite";
    const OpenStatus open = sheets_.Open(path_);
    ASSERT_TRUE(open.ok()) << open.status.message;
    ASSERT_TRUE(open.tableDefinition.ok()) << open.tableDefinition.message;
  }
  // Every sheet gets the same name, so a site can only be found through the place.
  std::int64_t SheetAt(const std::string& place) {
    Sheet sheet;
    sheet[SheetField::Name] = "M42";
    sheet[SheetField::Place] = place;
    const auto inserted = sheets_.Insert(sheet);
    EXPECT_TRUE(inserted.ok()) << inserted.status.message;
    return inserted.value;
  }
};

TEST_F(SitesTest, AddedSitesAreListedChangedAndDeletedByTheirId) {
  SiteBook book(sheets_);
  Site pic = Pic();
  Site garden;
  garden.name = "Jardin";
  // Both coordinates are negative, south and west, to show that signs survive the round trip.
  garden.latitude = -33.5;
  garden.longitude = -70.25;
  garden.zone = "America/Santiago";
  garden.sqm = 20.85;  // a sky measured, no Bortle class
  const auto first = book.Add(pic);
  const auto second = book.Add(garden);
  ASSERT_TRUE(first.ok() && second.ok()) << first.status.message << second.status.message;
  EXPECT_NE(first.value, second.value);
  // Update and Delete find the row by the id inside or taken from these objects, so the ids given
  // by Add are copied in.
  pic.id = first.value;
  garden.id = second.value;

  auto listed = book.List();
  ASSERT_TRUE(listed.ok()) << listed.status.message;
  // This has to stop the test on a mismatch, because the next lines index into the list.
  ASSERT_EQ(listed.value.size(), 2u);
  EXPECT_EQ(listed.value[0], pic) << "read back: " << listed.value[0].name;
  EXPECT_EQ(listed.value[1], garden) << "read back: " << listed.value[1].name << " sqm "
                                     << listed.value[1].sqm.value_or(-1);
  // An absent class has to come back as absent and not as 0, which would read as a value.
  EXPECT_FALSE(listed.value[1].bortle.has_value()) << "an absent Bortle class read back as "
                                                   << listed.value[1].bortle.value_or(-1);

  garden.bortle = 4;
  // Clearing a value that is already stored checks that Update writes the absence over the earlier
  // 20.85 instead of skipping an empty field.
  garden.sqm.reset();
  garden.notes = "derrière la haie";
  ASSERT_TRUE(book.Update(garden).ok());
  listed = book.List();
  ASSERT_EQ(listed.value.size(), 2u);
  EXPECT_EQ(listed.value[1], garden) << "after update, bortle " << listed.value[1].bortle.value_or(-1) << " notes "
                                     << listed.value[1].notes;
  EXPECT_EQ(listed.value[0], pic) << "the other site changed too";

  ASSERT_TRUE(book.Delete(pic.id).ok());
  listed = book.List();
  ASSERT_EQ(listed.value.size(), 1u);
  EXPECT_EQ(listed.value[0].id, garden.id);

  // pic still carries the id of the row just deleted.
  Site gone = pic;
  EXPECT_EQ(book.Update(gone).error, StoreError::NotFound);
  EXPECT_EQ(book.Delete(pic.id).error, StoreError::NotFound);
  EXPECT_EQ(book.List().value.size(), 1u) << "a refused update wrote a row";
}

TEST(PlaceNamesSite, CaseAccentsAndSurroundingBlanksDoNotCount) {
  struct Case {
    const char* place;
    const char* site;
    bool same;
  };
  // Case, accents and blanks at either end are ignored, with a tab, line break or no-break space
  // counting as blank, and Œ equals oe. What remains has to match as a whole: a doubled inner
  // blank or a mere beginning such as "Pic" is not enough. Blank names match nothing, not even
  // each other, so a sheet without a place is never put at a site.
  const Case cases[] = {
      {"Pic du Midi", "Pic du Midi", true},
      {"pic du midi", "PIC DU MIDI", true},
      {"  Pic du Midi\t", "Pic du Midi ", true},
      {"\xC2\xA0Pic du Midi\n", "Pic du Midi", true},  // no-break space and line break
      {"Col de l'Écluse", "col de l'ecluse", true},
      {"SAINT-VÉRAN", "Saint-Véran", true},
      {"Œil-de-Bœuf", "oeil-de-boeuf", true},
      {"Pic du  Midi", "Pic du Midi", false},  // inner blanks are part of the name
      {"Pic du Midi 2", "Pic du Midi", false},
      {"Pic", "Pic du Midi", false},
      {"", "", false},
      {"   ", "   ", false},
      {"", "Jardin", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlaceNamesSite(c.place, c.site), c.same) << "place \"" << c.place << "\" and site \"" << c.site << "\"";
  }
}

TEST_F(SitesTest, SheetIsAtTheSiteItsPlaceNames) {
  SiteBook book(sheets_);
  const auto pic = book.Add(Pic());
  // The twin's name differs only in case, so both sites match the same place; its other latitude
  // makes it a different site.
  Site twin = Pic();
  twin.name = "PIC DU MIDI";
  twin.latitude = 0;
  ASSERT_TRUE(pic.ok() && book.Add(twin).ok());

  const std::int64_t there = SheetAt(" pic du midi ");
  const std::int64_t elsewhere = SheetAt("Jardin");
  const std::int64_t nowhere = SheetAt("");

  const auto found = book.SiteOfSheet(there);
  ASSERT_TRUE(found.ok()) << found.status.message;
  ASSERT_TRUE(found.value.has_value()) << "no site for \" pic du midi \"";
  EXPECT_EQ(found.value->id, pic.value) << "of two sites of the same name, the oldest is taken";
  for (const std::int64_t id : {elsewhere, nowhere}) {
    const auto none = book.SiteOfSheet(id);
    // Having no site is a successful answer with an empty value; only a sheet that doesn't exist
    // gives NotFound, as checked after the loop.
    ASSERT_TRUE(none.ok()) << none.status.message;
    // The message dereferences the value, which is fine because gtest evaluates it only when the
    // check fails, that is when there is a value.
    EXPECT_FALSE(none.value.has_value()) << "sheet " << id << " found at " << none.value->name;
  }
  // nowhere is the last sheet inserted, so an id 100 higher can't exist.
  EXPECT_EQ(book.SiteOfSheet(nowhere + 100).status.error, StoreError::NotFound);
}

TEST_F(SitesTest, FileWithSitesOpensAgainAndTheSheetTableIsUnchanged) {
  ASSERT_TRUE(SiteBook(sheets_).Add(Pic()).ok());
  const std::int64_t sheet = SheetAt("Pic du Midi");
  sheets_.Close();

  SheetStore again;
  const OpenStatus open = again.Open(path_);
  ASSERT_TRUE(open.ok()) << open.status.message;
  EXPECT_TRUE(open.tableDefinition.ok()) << open.tableDefinition.message;
  EXPECT_TRUE(open.searchIndex.ok()) << open.searchIndex.message;
  EXPECT_TRUE(again.Read(sheet).ok());
  const auto sites = SiteBook(again).List();
  ASSERT_TRUE(sites.ok()) << sites.status.message;
  EXPECT_EQ(sites.value.size(), 1u);

  // sqlite_master keeps the text a table was created with, so comparing it shows whether adding
  // sites altered the sheet table in any way.
  sql::Statement query(SheetStoreProbe::Connection(again), "SELECT sql FROM sqlite_master WHERE name='orvenne'");
  ASSERT_EQ(query.Next(), sql::Statement::Step::Row);
  std::string expected = TableDefinition();
  // SQLite stores the statement without its IF NOT EXISTS, so those 14 characters, leading blank
  // included, are cut from the expected text. If the definition lost that clause, find would
  // return npos and erase would throw.
  expected.erase(expected.find(" IF NOT EXISTS"), 14);
  EXPECT_EQ(query.ColumnText(0), expected);
}

TEST_F(SitesTest, FileOfAnEarlierVersionGetsTheSiteTable) {
  sql::Database& db = SheetStoreProbe::Connection(sheets_);
  // Dropping the table gives a file that has sheets but no place for sites; opening it again has
  // to add one.
  ASSERT_TRUE(db.Exec("DROP TABLE orvenne_sites")) << db.LastError();
  sheets_.Close();
  SheetStore again;
  const OpenStatus open = again.Open(path_);
  ASSERT_TRUE(open.ok() && open.tableDefinition.ok()) << open.status.message << open.tableDefinition.message;
  SiteBook book(again);
  EXPECT_TRUE(book.Add(Pic()).ok());
  EXPECT_EQ(book.List().value.size(), 1u);
}

std::string Bytes(const std::string& path) {
  // Binary mode keeps the bytes exactly as they are on disk, as the before and after comparison
  // needs.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Another program reads the sites while the notebook has the file open: it
// gets them, and the file, even one that takes no writes, is left as it was.
TEST_F(SitesTest, ReaderFromOutsideGetsTheSitesAndLeavesTheFileAlone) {
  Site pic = Pic();
  const auto added = SiteBook(sheets_).Add(pic);
  ASSERT_TRUE(added.ok()) << added.status.message;
  pic.id = added.value;
  const std::string before = Bytes(path_);
  // The mode changes only after the store has opened the file, so the store keeps its access while
  // the reader meets a file without write permission.
  ASSERT_EQ(chmod(path_.c_str(), 0444), 0);

  const auto read = ReadSitesOfFile(path_);
  ASSERT_TRUE(read.ok()) << read.status.message;
  ASSERT_EQ(read.value.size(), 1u);
  EXPECT_EQ(read.value[0], pic) << "read back: " << read.value[0].name;
  EXPECT_EQ(Bytes(path_), before) << "the reader changed the file";
  EXPECT_FALSE(std::filesystem::exists(path_ + "-journal")) << "the reader left a journal";
}

TEST_F(SitesTest, ReaderFromOutsideNeitherMakesAFileNorATableNorWaitsLong) {
  const std::string missing = folder_.Path() + "/Absent.sqlite";
  EXPECT_FALSE(ReadSitesOfFile(missing).ok());
  EXPECT_FALSE(std::filesystem::exists(missing)) << "reading made " << missing;

  sql::Database& db = SheetStoreProbe::Connection(sheets_);
  // The lock is held by the store's own connection, so the reader gets Busy only because it opens
  // a separate one.
  ASSERT_TRUE(db.Exec("BEGIN EXCLUSIVE")) << db.LastError();
  // A steady clock is not moved by changes to the system time, so the measured wait can't jump.
  const auto start = std::chrono::steady_clock::now();
  const auto locked = ReadSitesOfFile(path_);
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_EQ(locked.status.error, StoreError::Busy) << locked.status.message;
  EXPECT_LT(waited.count(), 2000) << "a locked file held the reader " << waited.count() << " ms";
  // The lock has to go first, or the next read would fail for being busy and not for the missing
  // table.
  ASSERT_TRUE(db.Exec("ROLLBACK")) << db.LastError();

  ASSERT_TRUE(db.Exec("DROP TABLE orvenne_sites")) << db.LastError();
  EXPECT_FALSE(ReadSitesOfFile(path_).ok()) << "sites read from a file without their table";
  sql::Statement table(db, "SELECT count(*) FROM sqlite_master WHERE name='orvenne_sites'");
  ASSERT_EQ(table.Next(), sql::Statement::Step::Row);
  EXPECT_EQ(table.ColumnInt64(0), 0) << "the reader made the sites' table";
}

// Inside a transaction the caller holds (an import's), a site's write is part
// of it: rolled back with it, and never committed on its own.
TEST_F(SitesTest, WritesInsideAnOpenTransactionGoWithIt) {
  {
    // outer is never committed, so the end of this block rolls it back, and the list read
    // afterwards shows what is left.
    sql::Transaction outer = sheets_.BeginTransaction(sql::Transaction::Mode::Immediate);
    ASSERT_TRUE(outer.ok()) << outer.Error();
    SiteBook book(sheets_);
    const StoreResult<std::int64_t> added = book.Add(Pic());
    ASSERT_TRUE(added.ok()) << added.status.message;
    Site changed = Pic();
    changed.id = added.value;
    changed.sqm = 21.4;
    EXPECT_TRUE(book.Update(changed).ok());
    // Still being in a transaction after two writes shows that neither Add nor Update committed on
    // its own.
    EXPECT_TRUE(SheetStoreProbe::Connection(sheets_).InTransaction()) << "a site's write ended the import's";
  }
  const StoreResult<std::vector<Site>> listed = SiteBook(sheets_).List();
  ASSERT_TRUE(listed.ok()) << listed.status.message;
  EXPECT_TRUE(listed.value.empty()) << "a site outlived the transaction it was written in";
}

}  // namespace
}  // namespace store::test
