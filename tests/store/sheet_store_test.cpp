// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet core on a fresh file per test, without any window.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "store/sheet_store.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/sheet_store_probe.h"

namespace store::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// Each test drives SheetStore against a real SQLite file that SetUp creates in its own scratch
// folder, so ids and row counts start from nothing. Sheets go in through Insert and Update and are
// checked through the store's own reads; where those could hide what was really written, raw SQL
// runs on the store's connection, reached through SheetStoreProbe. The later tests make the store
// fail on purpose, by dropping its table, locking the file, capping its size or opening unsuitable
// paths, and check the error code and message. folder_ is the first member so that the store is
// gone before the folder is removed.
class SheetStoreTest : public ::testing::Test {
 protected:
  testsupport::ScratchFolder folder_{"orvenne-core"};  // first made, last removed
  void SetUp() override {
    ASSERT_TRUE(folder_.Made()) << "no scratch folder under /tmp";
    dir_ = folder_.Path();
    path_ = dir_ + "/Orvenne.sqlite";
    const OpenStatus open = sheets_.Open(path_);
    ASSERT_TRUE(open.ok()) << open.status.message;
    ASSERT_TRUE(open.tableDefinition.ok()) << open.tableDefinition.message;
  }
  void TearDown() override {
    sheets_.Close();
  }

  // Gives each field its own text, for example "M31 orvenne_nom" for the name, so that two swapped
  // columns show up in a comparison. The date is then replaced by one fixed value, the same for
  // every sheet, and the photo is left unset.
  static Sheet Named(const std::string& name) {
    Sheet sheet;
    for (const SheetField field : kSheetFields) sheet[field] = name + " " + ColumnName(field);
    sheet[SheetField::Date] = "01/02/2023";
    return sheet;
  }

  std::int64_t Insert(const Sheet& sheet) {
    const auto inserted = sheets_.Insert(sheet);
    // EXPECT is used because ASSERT returns without a value and can't stand in a function that
    // returns an id.
    EXPECT_TRUE(inserted.ok()) << inserted.status.message;
    return inserted.value;
  }

  // What the file holds, read with a statement of its own.
  std::string StoredType(const char* column, std::int64_t id) {
    // A column name can't be a bound parameter in SQL, so it is joined into the text; callers pass
    // literals. The id is bound.
    sql::Statement query(Db(), std::string("SELECT typeof(") + column + ") FROM orvenne WHERE id_orvenne=?");
    query.BindInt64(1, id);
    // typeof yields "null" for a NULL value, so "(no row)" can't be mistaken for an answer about
    // an existing row.
    return query.Next() == sql::Statement::Step::Row ? query.ColumnText(0) : "(no row)";
  }
  std::int64_t StoredInt(const char* column, std::int64_t id) {
    sql::Statement query(Db(), std::string("SELECT ") + column + " FROM orvenne WHERE id_orvenne=?");
    query.BindInt64(1, id);
    return query.Next() == sql::Statement::Step::Row ? query.ColumnInt64(0) : -1;
  }

  // Statements run here share the store's own connection, so they see its settings and don't
  // compete with it for the file lock.
  sql::Database& Db() { return SheetStoreProbe::Connection(sheets_); }

  SheetStore sheets_;
  std::string dir_;
  std::string path_;
};

// Texts that a statement built from pieces would mangle, in every kind of field.
TEST_F(SheetStoreTest, TextsComeBackByteForByteThroughInsertAndUpdate) {
  struct Case {
    const char* name;
    SheetField field;
    std::string text;
  };
  // The nul case needs its explicit length, or the string would end at the nul: 5 bytes for
  // "avant", 1 nul and 6 for "après", whose è takes two in UTF-8, make 12. The multi-line long
  // text is 99,998 characters plus CR LF, 100,000 in all.
  const Case cases[] = {
      {"quotes", SheetField::Name, "L'Étoile du berger \"dite\" ''"},
      {"question marks", SheetField::Details, "? ?1 :a @b $c -- ;"},
      {"CR LF", SheetField::Atmosphere, "ligne 1\r\nligne 2\r\n\r\nfin"},
      {"lone CR and LF", SheetField::Equipment, "a\rb\nc"},
      {"accents", SheetField::Place, "Saint-Véran, Hautes-Alpes, à l'aube : œil ç"},
      {"emoji", SheetField::ExtraInfo, "🔭🌕✨ astéroïde"},
      {"non-Latin", SheetField::OtherName, "天の川 Млечный Путь درب التبانة"},
      {"empty", SheetField::Type, ""},
      {"100 000 characters, single line", SheetField::Place, std::string(100000, 'x')},
      {"100 000 characters, multi-line", SheetField::Details, std::string(99998, 'd') + "\r\n"},
      {"nul inside", SheetField::Instruments, std::string("avant\0après", 12)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sheet sheet = Named("M31");
    sheet[c.field] = c.text;
    const std::int64_t id = Insert(sheet);
    auto read = sheets_.Read(id);
    ASSERT_TRUE(read.ok()) << read.status.message;
    EXPECT_EQ(read.value.id, id);
    // All texts are compared, not just the one under test, so a value that spills into another
    // column fails too. Comparing inside EXPECT_TRUE keeps a 100,000-character text out of the
    // failure output, which shows the first 80 bytes.
    EXPECT_TRUE(read.value.texts == sheet.texts) << "field " << ColumnName(c.field) << " came back as «"
                                                 << read.value[c.field].substr(0, 80) << "»";

    // Update writes the text into a sheet that held something else.
    Sheet other = Named("M42");
    // The row is stored with its ordinary texts first, so the later match can only come from
    // Update.
    const std::int64_t otherId = Insert(other);
    other[c.field] = c.text;
    const StoreStatus updated = sheets_.Update(otherId, other);
    ASSERT_TRUE(updated.ok()) << updated.message;
    read = sheets_.Read(otherId);
    ASSERT_TRUE(read.ok()) << read.status.message;
    EXPECT_TRUE(read.value.texts == other.texts) << "field " << ColumnName(c.field) << " came back as «"
                                                 << read.value[c.field].substr(0, 80) << "»";
  }
}

TEST_F(SheetStoreTest, PhotoIsStoredAsGivenAndNoPhotoAsTextZero) {
  Sheet withPhoto = Named("M51");
  // Ten bytes with nuls in the middle: a length taken up to the first nul would give 4, and the
  // quote and question mark would upset SQL built from pieces.
  withPhoto.photo = {0x89, 'P', 'N', 'G', 0, 0, 0xFF, 0, '\'', '?'};
  const std::int64_t photoId = Insert(withPhoto);
  const std::int64_t plainId = Insert(Named("M1"));

  // typeof reports the storage class SQLite really used for the value, which the store's own Read
  // would not reveal.
  EXPECT_EQ(StoredType("orvenne_photo", photoId), "blob");
  EXPECT_EQ(StoredInt("orvenne_photo_size", photoId), 10);
  EXPECT_EQ(sheets_.Read(photoId).value.photo, withPhoto.photo);

  EXPECT_EQ(StoredType("orvenne_photo", plainId), "text");
  EXPECT_EQ(StoredInt("orvenne_photo_size", plainId), 0);
  EXPECT_TRUE(sheets_.Read(plainId).value.photo.empty());

  // An update without a photo drops it; one with a photo replaces both values.
  Sheet changed = Named("M51");
  ASSERT_TRUE(sheets_.Update(photoId, changed).ok());
  EXPECT_EQ(StoredType("orvenne_photo", photoId), "text");
  EXPECT_EQ(StoredInt("orvenne_photo_size", photoId), 0);
  // 300,000 bytes exceed SQLite's largest page of 65,536, so this photo has to spread over several
  // pages. It goes to the sheet that had none, the opposite change to the one above.
  changed.photo = Bytes(300000, 0xAB);
  ASSERT_TRUE(sheets_.Update(plainId, changed).ok());
  EXPECT_EQ(StoredInt("orvenne_photo_size", plainId), 300000);
  EXPECT_EQ(sheets_.Read(plainId).value.photo, changed.photo);
}

// Another tool may have written a size that disagrees with the blob.
TEST_F(SheetStoreTest, PhotoIsToldBySizeAndNeverPadded) {
  const std::int64_t id = Insert(Named("M13"));
  struct Case {
    const char* name;
    const char* set;
    std::size_t want;
  };
  // The photo's length is the smaller of the recorded size and the blob's real length: 10 against
  // 3 bytes gives 3, 2 against 3 gives 2, and 0 against 2 gives no photo. Each case sets both
  // columns, so none depends on the one before.
  const Case cases[] = {
      {"blob with size 0", "orvenne_photo=x'0102', orvenne_photo_size=0", 0},
      {"size larger than the blob", "orvenne_photo=x'010203', orvenne_photo_size=10", 3},
      {"size smaller than the blob", "orvenne_photo=x'010203', orvenne_photo_size=2", 2},
      {"NULL photo, size 5", "orvenne_photo=NULL, orvenne_photo_size=5", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without a WHERE clause this changes every row, which here is the single sheet inserted
    // above.
    ASSERT_TRUE(Db().Exec(std::string("UPDATE orvenne SET ") + c.set));
    const auto read = sheets_.Read(id);
    ASSERT_TRUE(read.ok()) << read.status.message;
    EXPECT_EQ(read.value.photo.size(), c.want);
  }
}

TEST_F(SheetStoreTest, MissingSheetIsNotFoundAndNothingIsWritten) {
  const std::int64_t id = Insert(Named("M45"));
  // On a fresh file with one sheet, the next id can't exist yet.
  const std::int64_t missing = id + 1;
  EXPECT_EQ(sheets_.Read(missing).status.error, StoreError::NotFound);
  EXPECT_EQ(sheets_.ReadListRow(missing).status.error, StoreError::NotFound);
  EXPECT_EQ(sheets_.Update(missing, Named("X")).error, StoreError::NotFound);
  EXPECT_EQ(sheets_.Delete(missing).error, StoreError::NotFound);
  const auto rows = sheets_.ListRows();
  ASSERT_TRUE(rows.ok()) << rows.status.message;
  // An Update that fell back to inserting would leave two rows here.
  ASSERT_EQ(rows.value.size(), 1u);
  EXPECT_EQ(rows.value[0].id, id);
  // The name is still M45's, so the refused update with "X" did not land on the existing sheet
  // either.
  EXPECT_EQ(rows.value[0].columns[0], "M45 orvenne_nom");
}

TEST_F(SheetStoreTest, IdsGrowAndAreNeverGivenAgain) {
  const std::int64_t a = Insert(Named("A"));
  const std::int64_t b = Insert(Named("B"));
  const std::int64_t c = Insert(Named("C"));
  EXPECT_EQ(std::vector<std::int64_t>({a, b, c}), std::vector<std::int64_t>({1, 2, 3}));
  // The two highest ids are deleted because that is where a plain SQLite rowid would be reused:
  // with only id 1 left, the next would be 2. Expecting 4 requires the file to remember the
  // highest id ever given.
  ASSERT_TRUE(sheets_.Delete(c).ok());
  ASSERT_TRUE(sheets_.Delete(b).ok());
  EXPECT_EQ(Insert(Named("D")), 4);
  const auto rows = sheets_.ListRows();
  ASSERT_TRUE(rows.ok());
  std::vector<std::int64_t> ids;
  for (const ListRow& row : rows.value) ids.push_back(row.id);
  EXPECT_EQ(ids, std::vector<std::int64_t>({1, 4}));
  const auto row = sheets_.ReadListRow(4);
  ASSERT_TRUE(row.ok());
  // The expected texts spell the column names exactly as ColumnName gives them, orvene_heure
  // included, in the order of the list's columns: name, other name, type, date, hour, place.
  const std::array<std::string, kListColumnCount> want = {"D orvenne_nom", "D orvenne_autrenom", "D orvenne_type",
                                                          "01/02/2023",    "D orvene_heure",     "D orvenne_lieu"};
  EXPECT_EQ(row.value.columns, want);
}

// A photo column that may not be read at all: the list still fills, loading a sheet does not.
int DenyPhotoReads(void*, int action, const char*, const char* column, const char*, const char*) {
  // SQLite asks this callback while it prepares a statement, and SQLITE_DENY makes the preparation
  // fail, whereas SQLITE_IGNORE would quietly read NULL. The column argument can be null for other
  // actions. The whole name is compared, so orvenne_photo_size stays readable.
  if (action == SQLITE_READ && column != nullptr && std::strcmp(column, "orvenne_photo") == 0) return SQLITE_DENY;
  return SQLITE_OK;
}

TEST_F(SheetStoreTest, ListRowsNeverReadThePhoto) {
  Sheet sheet = Named("M57");
  sheet.photo = Bytes(1000, 7);
  const std::int64_t id = Insert(sheet);
  sqlite3_set_authorizer(Db().Handle(), DenyPhotoReads, nullptr);
  const auto rows = sheets_.ListRows();
  // EXPECT rather than ASSERT from here on lets the test reach its last line, which takes the
  // authorizer off the connection again.
  EXPECT_TRUE(rows.ok()) << rows.status.message;
  EXPECT_EQ(rows.value.size(), 1u);
  const auto row = sheets_.ReadListRow(id);
  EXPECT_TRUE(row.ok()) << row.status.message;
  int visited = 0;
  EXPECT_TRUE(sheets_.ForEachNameAndDate([&visited](std::int64_t, auto, auto, auto) { ++visited; }).ok());
  EXPECT_EQ(visited, 1);
  // The authorizer does bite: reading the whole sheet needs the photo.
  const auto read = sheets_.Read(id);
  EXPECT_FALSE(read.ok());
  EXPECT_NE(read.status.message.find("orvenne_photo is prohibited"), std::string::npos) << read.status.message;
  sqlite3_set_authorizer(Db().Handle(), nullptr, nullptr);
}

// The names and dates come in id order, each with its own sheet's id, and
// every write of this connection shows in OwnChanges.
TEST_F(SheetStoreTest, NamesAndDatesOfEverySheetAndOwnWrites) {
  const std::int64_t before = sheets_.OwnChanges();
  Sheet m42 = Named("M42");
  m42[SheetField::OtherName] = "NGC 1976";
  m42[SheetField::Date] = "02/01/2025";
  const std::int64_t first = Insert(m42);
  const std::int64_t second = Insert(Named("M31"));
  const std::int64_t afterInserts = sheets_.OwnChanges();
  // Only growth is checked, not an amount, so the test doesn't fix how many changes one insert
  // counts for.
  EXPECT_GT(afterInserts, before);
  ASSERT_TRUE(sheets_.Delete(first).ok());
  // The same sheet comes back under a new, higher id, so M42 is now expected after M31 although it
  // was written first.
  const std::int64_t third = Insert(m42);
  EXPECT_GT(sheets_.OwnChanges(), afterInserts);

  std::vector<std::string> seen;
  const StoreStatus read = sheets_.ForEachNameAndDate(
      [&seen](std::int64_t id, std::string_view name, std::string_view otherName, std::string_view date) {
        // The texts arrive as views, so they are copied into a string during the call and don't
        // depend on how long the views stay valid.
        seen.push_back(std::to_string(id) + "|" + std::string(name) + "|" + std::string(otherName) + "|" +
                       std::string(date));
      });
  ASSERT_TRUE(read.ok()) << read.message;
  EXPECT_EQ(seen, (std::vector<std::string>{std::to_string(second) + "|M31 orvenne_nom|M31 orvenne_autrenom|01/02/2023",
                                            std::to_string(third) + "|M42 orvenne_nom|NGC 1976|02/01/2025"}));
}

TEST_F(SheetStoreTest, FailuresCarryTheEnginesMessage) {
  const std::int64_t id = Insert(Named("M81"));
  ASSERT_TRUE(Db().Exec("DROP TABLE orvenne"));
  const std::string want = "no such table: orvenne";
  struct Case {
    const char* name;
    StoreStatus status;
  };
  // A braced list is evaluated in order, so every call has run and its status is captured before
  // the loop looks at the first one.
  const Case cases[] = {
      {"Read", sheets_.Read(id).status},
      {"Insert", sheets_.Insert(Named("M82")).status},
      {"Update", sheets_.Update(id, Named("M83"))},
      {"Delete", sheets_.Delete(id)},
      {"ListRows", sheets_.ListRows().status},
      {"ReadListRow", sheets_.ReadListRow(id).status},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.status.error, StoreError::Other) << c.name;
    EXPECT_EQ(c.status.message, want) << c.name;
  }
}

TEST_F(SheetStoreTest, OpenTellsWhichCheckRefusedTheFile) {
  sheets_.Close();
  const std::string folder = dir_ + "/a-folder";
  fs::create_directory(folder);
  const std::string notADatabase = dir_ + "/notes.txt";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before Open sees it.
  std::ofstream(notADatabase) << std::string(4096, 'n');
  struct Case {
    const char* name;
    std::string path;
    OpenStep step;
    StoreError error;
    const char* message;
  };
  // The text file gets past OpenFile because SQLite doesn't look at a file's content until the
  // first statement reads it, which is why SchemaCheck is the step that refuses it. The missing
  // folder's message is the system's; the other two are SQLite's.
  const Case cases[] = {
      {"directory", folder, OpenStep::OpenFile, StoreError::Other, "unable to open database file"},
      {"missing folder", dir_ + "/missing/Orvenne.sqlite", OpenStep::CreateFile, StoreError::Other,
       "No such file or directory"},
      {"text file", notADatabase, OpenStep::SchemaCheck, StoreError::NotADatabase, "file is not a database"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OpenStatus open = sheets_.Open(c.path);
    EXPECT_EQ(open.failedAt, c.step);
    EXPECT_EQ(open.status.error, c.error);
    EXPECT_NE(open.status.message.find(c.message), std::string::npos) << open.status.message;
    // A refused file leaves the store closed, so the next case can call Open directly.
    EXPECT_FALSE(sheets_.IsOpen());
  }
  // A missing file is made, then defined.
  const OpenStatus open = sheets_.Open(dir_ + "/new.sqlite");
  ASSERT_TRUE(open.ok()) << open.status.message;
  // Listing succeeds only if the sheet table exists, which shows the new file was defined and not
  // just created.
  EXPECT_TRUE(sheets_.ListRows().ok());
}

std::int64_t PragmaValue(sql::Database& db, const std::string& pragma) {
  sql::Statement query(db, "PRAGMA " + pragma);
  return query.Next() == sql::Statement::Step::Row ? query.ColumnInt64(0) : -1;
}

// The journal's deletion is synced (EXTRA = 3), and locks are waited for 20 s
// unless told otherwise.
TEST_F(SheetStoreTest, ConnectionSyncsTheJournalAndWaitsForLocks) {
  EXPECT_EQ(PragmaValue(Db(), "synchronous"), 3);
  EXPECT_EQ(PragmaValue(Db(), "busy_timeout"), 20000);
  sheets_.SetBusyTimeout(75);
  EXPECT_EQ(PragmaValue(Db(), "busy_timeout"), 75);
  ASSERT_TRUE(sheets_.Open(path_).ok());
  EXPECT_EQ(PragmaValue(Db(), "busy_timeout"), 75) << "a reopen forgot the wait it was given";
  EXPECT_EQ(PragmaValue(Db(), "synchronous"), 3);
}

TEST_F(SheetStoreTest, LockAndFullDiskAreToldApart) {
  const std::int64_t id = Insert(Named("M1"));
  sql::Database other;
  ASSERT_TRUE(other.OpenReadWrite(path_)) << other.LastError();
  // An exclusive transaction keeps out readers as well as writers, which is why Read and ListRows
  // are expected to be busy too.
  ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE")) << other.LastError();
  // At 20 ms each, the five refused calls wait about 0.1 s together; at the default 20 s they
  // would take 100 s.
  sheets_.SetBusyTimeout(20);
  for (const StoreStatus& status : {sheets_.Insert(Named("M2")).status, sheets_.Read(id).status,
                                    sheets_.Update(id, Named("M3")), sheets_.Delete(id), sheets_.ListRows().status}) {
    EXPECT_EQ(status.error, StoreError::Busy) << status.message;
    EXPECT_EQ(status.message, "database is locked");
  }
  ASSERT_TRUE(other.Exec("ROLLBACK"));

  // SQLite won't set this limit below the file's present size, so the file keeps its pages but
  // can't grow. A text of 100,000 bytes doesn't fit in a single page and needs new ones.
  ASSERT_TRUE(Db().Exec("PRAGMA max_page_count = 1"));
  Sheet big = Named("M4");
  big[SheetField::Details] = std::string(100000, 'd');
  for (const StoreStatus& status : {sheets_.Insert(big).status, sheets_.Update(id, big)}) {
    EXPECT_EQ(status.error, StoreError::Full) << status.message;
    EXPECT_EQ(status.message, "database or disk is full");
  }
  EXPECT_EQ(sheets_.Read(id).value.texts, Named("M1").texts) << "a failed update wrote part of the sheet";
}

}  // namespace
}  // namespace store::test
