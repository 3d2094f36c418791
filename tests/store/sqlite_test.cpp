// SPDX-License-Identifier: GPL-3.0-or-later
// The database layer and the line-break conversion under the store.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "store/line_breaks.h"
#include "store/sqlite.h"
#include "tests/support/scratch_folder.h"

namespace store::test {
namespace {

namespace fs = std::filesystem;

// Tests the sql layer beneath the store by itself, along with the conversion between LF in memory
// and CR LF in the file. The fixture prepares a path but no file: opening never creates one, so a
// test that needs a database calls MakeFile before OpenReadWrite. Statements then bind values, are
// stepped with Next and are read by column, and failures are looked up in the connection's
// LastError.
class SqliteLayerTest : public ::testing::Test {
 protected:
  testsupport::ScratchFolder folder_{"orvenne-sql"};  // first made, last removed
  void SetUp() override {
    ASSERT_TRUE(folder_.Made()) << "no scratch folder under /tmp";
    dir_ = folder_.Path();
    path_ = dir_ + "/t.sqlite";
  }
  // SQLite takes a file of zero bytes as a new, empty database, so creating it is enough.
  void MakeFile() { ASSERT_TRUE(std::ofstream(path_).good()); }

  std::string dir_;
  std::string path_;
};

TEST_F(SqliteLayerTest, OpenNeverCreatesTheFile) {
  sql::Database db;
  EXPECT_FALSE(db.OpenReadWrite(path_));
  EXPECT_FALSE(db.IsOpen());
  EXPECT_NE(db.LastError().find("unable to open database file"), std::string::npos) << db.LastError();
  EXPECT_FALSE(fs::exists(path_));
  // Statements on a closed connection fail with a message instead of crashing.
  sql::Statement query(db, "SELECT 1");
  EXPECT_FALSE(query.ok());
  EXPECT_EQ(query.Next(), sql::Statement::Step::Error);
  EXPECT_FALSE(db.LastError().empty());
  // With no connection to ask, the limit falls back to the layer's default.
  EXPECT_EQ(db.LengthLimit(), sql::kDefaultLengthLimit);
}

TEST_F(SqliteLayerTest, ValuesGoThroughParametersUnchanged) {
  MakeFile();
  sql::Database db;
  ASSERT_TRUE(db.OpenReadWrite(path_)) << db.LastError();
  ASSERT_TRUE(db.Exec("CREATE TABLE t (a TEXT, b BLOB, c INTEGER)"));
  // The length of 20 covers the 19 characters and the literal's closing nul, so the text has a nul
  // both inside and at its end.
  const std::string text("nul\0au milieu ' \" ?", 20);
  const unsigned char blob[] = {0, 1, 2, 0xFF, 0};
  {
    sql::Statement insert(db, "INSERT INTO t VALUES (?, ?, ?)");
    ASSERT_TRUE(insert.BindText(1, text));
    // The bytes are not copied, so blob is declared outside this block and outlives the statement
    // that uses it.
    ASSERT_TRUE(insert.BindBlobNoCopy(2, blob, sizeof blob));
    // Five billion is beyond 32 bits, whose unsigned maximum is 4,294,967,295, so any narrowing on
    // the way would show.
    ASSERT_TRUE(insert.BindInt64(3, 5'000'000'000));
    ASSERT_EQ(insert.Next(), sql::Statement::Step::Done);
    EXPECT_EQ(db.Changes(), 1);
    EXPECT_EQ(db.LastInsertRowid(), 1);
  }
  {
    sql::Statement insert(db, "INSERT INTO t VALUES (?, ?, ?)");
    ASSERT_TRUE(insert.BindNull(1));
    // SQLite itself binds NULL when it is given a null pointer, so the layer has to turn zero
    // bytes into an empty blob; typeof(b) below tells the two apart.
    ASSERT_TRUE(insert.BindBlobNoCopy(2, nullptr, 0));
    ASSERT_TRUE(insert.BindNull(3));
    ASSERT_EQ(insert.Next(), sql::Statement::Step::Done);
  }
  sql::Statement query(db, "SELECT a, b, c, typeof(b) FROM t ORDER BY rowid");
  ASSERT_EQ(query.Next(), sql::Statement::Step::Row);
  EXPECT_EQ(query.ColumnText(0), text);
  const auto bytes = query.ColumnBlob(1);
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.end()), std::vector<unsigned char>(blob, blob + sizeof blob));
  EXPECT_EQ(query.ColumnInt64(2), 5'000'000'000);
  ASSERT_EQ(query.Next(), sql::Statement::Step::Row);
  // The second row's NULL text reads as an empty string, and its NULL integer as 0.
  EXPECT_EQ(query.ColumnText(0), "");
  EXPECT_TRUE(query.ColumnBlob(1).empty());
  EXPECT_EQ(query.ColumnText(3), "blob") << "an empty photo is an empty blob, not NULL";
  EXPECT_EQ(query.ColumnInt32(2), 0);
  EXPECT_EQ(query.Next(), sql::Statement::Step::Done);
}

TEST_F(SqliteLayerTest, FailuresCarryTheEnginesMessage) {
  MakeFile();
  sql::Database db;
  ASSERT_TRUE(db.OpenReadWrite(path_));
  EXPECT_FALSE(db.Exec("INSERT INTO absente VALUES (1)"));
  EXPECT_EQ(db.LastError(), "no such table: absente");
  sql::Statement bad(db, "SELEC 1");
  EXPECT_FALSE(bad.ok());
  EXPECT_EQ(db.LastError(), "near \"SELEC\": syntax error");
  ASSERT_TRUE(db.Exec("CREATE TABLE u (x UNIQUE)"));
  // A statement that succeeds clears the previous error, so LastError speaks of the latest call.
  EXPECT_TRUE(db.LastError().empty());
  ASSERT_TRUE(db.Exec("INSERT INTO u VALUES (1)"));
  sql::Statement again(db, "INSERT INTO u VALUES (1)");
  // Preparing succeeds because the statement is well formed; the constraint is checked only when
  // Next runs it.
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again.Next(), sql::Statement::Step::Error);
  EXPECT_EQ(db.LastError(), "UNIQUE constraint failed: u.x");
}

TEST(LineBreaks, FileHoldsCrLfAndEveryTextComesBack) {
  EXPECT_EQ(ToStoredText("a\nb\n"), "a\r\nb\r\n");
  EXPECT_EQ(FromStoredText("a\r\nb\r\n"), "a\nb\n");
  EXPECT_EQ(FromStoredText("a\rb\n\r"), "a\rb\n\r") << "only CR LF pairs are line breaks of the file";
  // Texts that already contain CR are the hard ones. With one CR added before each LF, "\r\n" is
  // stored as "\r\r\n"; dropping one CR per pair gives "\r\n" back.
  for (const std::string text : {"", "\n", "\r", "\r\n", "\n\r", "\r\r\n\n", "x\r\ny\rz\n", "\n\n\n"}) {
    EXPECT_EQ(FromStoredText(ToStoredText(text)), text);
  }
}

}  // namespace
}  // namespace store::test)
