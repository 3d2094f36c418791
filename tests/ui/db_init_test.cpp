// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the sheet database: creating, reopening, refusing unusable files.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "ui/main_window_ids.h"
#include "ui/sheet_form.h"
#include "tests/ui/store_fixture.h"
#include "toolkit/controls.h"
#include "toolkit/search_field.h"
#include "ui/main_window_layout.h"
#include "tests/support/scripted.h"

namespace store::test {
namespace {

namespace fs = std::filesystem;

// What sqlite_master holds for the table in files written by every version.
constexpr const char* kStoredDefinition =
    "CREATE TABLE orvenne (id_orvenne INTEGER PRIMARY KEY AUTOINCREMENT Not NULL, orvenne_nom TEXT, "
    "orvenne_autrenom TEXT, orvenne_type TEXT, orvenne_date TEXT, orvene_heure TEXT, orvenne_lieu TEXT, "
    "orvenne_infoscomp TEXT, orvenne_atmospherique TEXT, orvenne_instruments TEXT, orvenne_equipements TEXT, "
    "orvenne_detailsobserv TEXT, orvenne_photo BLOB, orvenne_photo_size INTEGER)";

std::vector<std::string> MasterDefinitions(sql::Database& db, const std::string& name) {
  std::vector<std::string> sqls;
  sql::Statement query(db, "SELECT sql FROM sqlite_master WHERE name=?");
  query.BindText(1, name);
  while (query.Next() == sql::Statement::Step::Row) sqls.push_back(query.ColumnText(0));
  return sqls;
}

// Makes a database file by hand (the layer never creates one).
void MakeDatabase(const std::string& path, const std::string& schema) {
  ASSERT_TRUE(std::ofstream(path).good());
  sql::Database db;
  ASSERT_TRUE(db.OpenReadWrite(path)) << db.LastError();
  ASSERT_TRUE(db.Exec(schema)) << db.LastError();
}

using DbInitTest = StoreTest;

TEST_F(DbInitTest, FirstStartCreatesTheFileAndTheTableSilently) {
  ASSERT_FALSE(fs::exists("Orvenne.sqlite"));
  ASSERT_TRUE(sheets.DB_Init());
  EXPECT_TRUE(sheets.DB_IsOpen());
  EXPECT_TRUE(fs::is_regular_file("Orvenne.sqlite"));
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(tk::ListRowCount(form::ListSheets), 0);
  EXPECT_EQ(MasterDefinitions(Peer(), "orvenne"), std::vector<std::string>{kStoredDefinition});
}

TEST_F(DbInitTest, SecondStartListsEveryRowWrittenBefore) {
  ASSERT_TRUE(sheets.DB_Init());
  InsertSheet("M31");
  InsertSheet("M42");
  sheets.DB_Close();
  ASSERT_TRUE(sheets.DB_Init());
  ASSERT_EQ(RowIds(), (std::vector<std::int64_t>{1, 2}));
  EXPECT_EQ(RowTexts(0), "M31|M31 autre|M31 type|01/02/2023|22:10:00|M31 lieu");
  EXPECT_EQ(RowTexts(1), "M42|M42 autre|M42 type|01/02/2023|22:10:00|M42 lieu");
  EXPECT_EQ(MasterDefinitions(Peer(), "orvenne"), std::vector<std::string>{kStoredDefinition});
  EXPECT_TRUE(dialogs.messages.empty());
}

// A file of an earlier version is indexed for the search as it opens; the
// status bar says how far that has gone, and a start with the index says nothing.
TEST_F(DbInitTest, IndexingAnEarlierFileIsShownInTheStatusBar) {
  struct Case {
    std::size_t done, total;
    const char* text;
  };
  const Case cases[] = {{0, 100000, "Indexation de la recherche… 0 %"},
                        {44999, 100000, "Indexation de la recherche… 44 %"},
                        {100000, 100000, "Indexation de la recherche… 100 %"},
                        {0, 0, "Indexation de la recherche… 100 %"}};
  for (const Case& c : cases) EXPECT_EQ(ui::IndexingText(c.done, c.total), c.text) << c.done << " of " << c.total;

  ASSERT_NE(tk::StatusBarCreate(form::StatusBarMain, form::WindowMain), tk::StatusBar{0});
  for (const int width : {100, 100, 4000}) tk::AddStatusField(form::StatusBarMain, width);
  tk::SetStatusText(form::StatusBarMain, tk::StatusField{2}, "before");
  ASSERT_TRUE(sheets.DB_Init("new.sqlite"));
  EXPECT_EQ(tk::StatusText(form::StatusBarMain, tk::StatusField{2}), "before") << "a new file has nothing to index";
  sheets.DB_Close();
  MakeDatabase("Orvenne.sqlite", std::string(kStoredDefinition) +
                                     "; INSERT INTO orvenne(orvenne_nom) VALUES ('M1'), ('M2'), ('M3')");
  tk::SetStatusText(form::StatusBarMain, tk::StatusField{2}, "before");
  ASSERT_TRUE(sheets.DB_Init());
  EXPECT_EQ(tk::StatusText(form::StatusBarMain, tk::StatusField{2}), "Indexation de la recherche… 100 %");
  EXPECT_EQ(tk::ListRowCount(form::ListSheets), 3);
  sheets.DB_Close();
  tk::SetStatusText(form::StatusBarMain, tk::StatusField{2}, "before");
  ASSERT_TRUE(sheets.DB_Init());
  EXPECT_EQ(tk::StatusText(form::StatusBarMain, tk::StatusField{2}), "before") << "the index was there: nothing to say";
  tk::FreeStatusBar(form::StatusBarMain);
}

// A file of an earlier version with more sheets than one batch is indexed on
// a thread of its own: the start does not wait for it, the search field says
// how far it has gone, a search typed meanwhile waits for the index and is
// then applied, and a save meanwhile is indexed too.
TEST_F(DbInitTest, LargeEarlierFileIsIndexedInTheBackground) {
  tk::test::ScriptedClock clock;
  // The build runs on a real thread: a save that meets one of its batches
  // really waits for it.
  clock.onPause = [](int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); };
  using namespace form;
  ASSERT_NE(tk::SearchControl(FieldSearch, ui::PlaceOf(FieldSearch).x, ui::PlaceOf(FieldSearch).y,
                              ui::PlaceOf(FieldSearch).w, ui::PlaceOf(FieldSearch).h, "Rechercher…"),
            tk::Control{0});
  MakeDatabase("Orvenne.sqlite", std::string(kStoredDefinition) +
                                     "; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6000) "
                                     "INSERT INTO orvenne(orvenne_nom) SELECT 'NGC ' || i FROM n");
  ASSERT_TRUE(sheets.DB_Init());
  EXPECT_EQ(tk::ListRowCount(ListSheets), 6000);
  ASSERT_TRUE(sheets.Indexing()) << "the start indexed the file itself";
  EXPECT_TRUE(clock.HasTimer(WindowMain, TimerIndexing));
  const std::string told = tk::ControlPlaceholder(FieldSearch);
  EXPECT_EQ(told.rfind("Indexation… ", 0), 0u) << told;
  EXPECT_EQ(told.substr(told.size() - 2), " %") << told;
  EXPECT_EQ(ui::IndexingFieldText(2700, 6000), "Indexation… 45 %");

  sheets.ApplySheetSearch("ngc 4321");
  EXPECT_EQ(tk::ListRowCount(ListSheets), 6000) << "the search did not wait for the index";
  InsertSheet("NGC 4321 bis");
  // Another program's sheet: the list catches up once the build is over, not
  // at every batch of it.
  PeerExec("INSERT INTO orvenne(orvenne_nom) VALUES ('NGC 4321 ter')");
  sheets.FollowOutsideChanges();
  EXPECT_EQ(tk::ListRowCount(ListSheets), 6001) << "the list was filled again during the build";

  while (sheets.Indexing()) {
    clock.FireTimer(WindowMain, TimerIndexing);
    std::this_thread::yield();
  }
  EXPECT_FALSE(clock.HasTimer(WindowMain, TimerIndexing));
  EXPECT_EQ(tk::ControlPlaceholder(FieldSearch), "Rechercher…");
  EXPECT_EQ(RowIds(), (std::vector<std::int64_t>{4321, 6001}));
  sheets.FollowOutsideChanges();
  EXPECT_EQ(RowIds(), (std::vector<std::int64_t>{4321, 6001, 6002}));
  EXPECT_EQ(PeerCount(), 6002);
  sql::Statement pending(Peer(), "SELECT count(*) FROM orvenne_recherche_attente");
  ASSERT_EQ(pending.Next(), sql::Statement::Step::Row);
  EXPECT_EQ(pending.ColumnInt64(0), 0) << "the build ended with sheets still to index";
}

// The table is defined at every start, not only when the file was just made.
TEST_F(DbInitTest, ExistingFileWithoutTheTableGetsIt) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
  };
  const Case cases[] = {
      {"zero-byte file", [](const std::string& path) { WriteBytes(path, {}); }},
      // Only a table the program adds itself: the sheet table went missing.
      // (Another program's tables are refused: tests/store/foreign_file_test.cpp.)
      {"database with only a table of ours", [](const std::string& path) { MakeDatabase(path, "CREATE TABLE orvenne_sites(x); INSERT INTO orvenne_sites VALUES (7)"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = std::string("case-") + std::to_string(&c - cases);
    fs::create_directory(folder);
    const std::string path = folder + "/Orvenne.sqlite";
    c.make(path);
    ASSERT_TRUE(sheets.DB_Init(path));
    EXPECT_TRUE(dialogs.messages.empty());
    InsertSheet("NGC 7000");
    EXPECT_EQ(RowIds(), std::vector<std::int64_t>{1});
    sql::Database other;
    ASSERT_TRUE(other.OpenReadWrite(path));
    EXPECT_EQ(MasterDefinitions(other, "orvenne"), std::vector<std::string>{kStoredDefinition});
    sheets.DB_Close();
  }
}

TEST_F(DbInitTest, FailedDefinitionIsReportedAndStartGoesOn) {
  // An index may not share the table's name, "IF NOT EXISTS" or not.
  MakeDatabase("Orvenne.sqlite", "CREATE TABLE orvenne_sites(x); CREATE INDEX orvenne ON orvenne_sites(x)");
  dialogs.QueueAnswer(tk::AnswerOk);
  ASSERT_TRUE(sheets.DB_Init());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, "Orvenne - DB_Init()");
  EXPECT_EQ(dialogs.messages[0].text, "there is already an index named orvenne");
  EXPECT_EQ(dialogs.messages[0].flags, tk::MessageOk);
  EXPECT_TRUE(sheets.DB_IsOpen());
  EXPECT_EQ(tk::ListRowCount(form::ListSheets), 0);
}

// A file the engine cannot read is refused before anything could write to it.
TEST_F(DbInitTest, UnusableFileIsRefusedAndLeftByteForByte) {
  // A good file with three sheets, then damaged in several ways.
  ASSERT_TRUE(sheets.DB_Init("good.sqlite"));
  InsertSheet("A");
  InsertSheet("B");
  InsertSheet("C");
  sheets.DB_Close();
  const Bytes good = ReadBytes("good.sqlite");
  ASSERT_GE(good.size(), 4096u * 3);
  const std::size_t pageSize = (std::size_t{good[16]} << 8) | good[17];
  std::int64_t tableRoot = 0;
  {
    sql::Database db;
    ASSERT_TRUE(db.OpenReadWrite("good.sqlite"));
    sql::Statement query(db, "SELECT rootpage FROM sqlite_master WHERE name='orvenne'");
    ASSERT_EQ(query.Next(), sql::Statement::Step::Row);
    tableRoot = query.ColumnInt64(0);
  }
  ASSERT_GT(tableRoot, 1);

  struct Case {
    const char* name;
    Bytes bytes;
    const char* engineMessage;
  };
  Bytes text;
  for (const char c : std::string("Nom;Type\nM31;galaxie\n")) text.push_back(static_cast<unsigned char>(c));
  Bytes noise(8192);
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<unsigned char>((i * 7919u + 13u) >> 3);
  Bytes schemaPage = good;
  schemaPage[100] = 0;  // page type of the schema page
  Bytes tablePage = good;
  tablePage[static_cast<std::size_t>(tableRoot - 1) * pageSize] = 0;  // page type of the table's root

  const Case cases[] = {
      {"text file", text, "file is not a database"},
      {"noise", noise, "file is not a database"},
      {"damaged schema page", schemaPage, "database disk image is malformed"},
      {"damaged table page", tablePage, "database disk image is malformed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.messages.clear();
    WriteBytes("Orvenne.sqlite", c.bytes);
    dialogs.QueueAnswer(tk::AnswerOk);
    EXPECT_FALSE(sheets.DB_Init());
    EXPECT_FALSE(sheets.DB_IsOpen());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, "Orvenne");
    EXPECT_NE(dialogs.messages[0].text.find("Orvenne.sqlite"), std::string::npos) << dialogs.messages[0].text;
    EXPECT_NE(dialogs.messages[0].text.find(c.engineMessage), std::string::npos) << dialogs.messages[0].text;
    EXPECT_EQ(ReadBytes("Orvenne.sqlite"), c.bytes);
    EXPECT_FALSE(fs::exists("Orvenne.sqlite-journal"));
    EXPECT_FALSE(fs::exists("Orvenne.sqlite-wal"));
    EXPECT_EQ(tk::ListRowCount(form::ListSheets), 0);
  }
}

TEST_F(DbInitTest, DirectoryOfThatNameIsRefused) {
  fs::create_directory("Orvenne.sqlite");
  dialogs.QueueAnswer(tk::AnswerOk);
  EXPECT_FALSE(sheets.DB_Init());
  EXPECT_FALSE(sheets.DB_IsOpen());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, "Orvenne");
  EXPECT_NE(dialogs.messages[0].text.find("« Orvenne.sqlite »"), std::string::npos) << dialogs.messages[0].text;
  EXPECT_NE(dialogs.messages[0].text.find("unable to open database file"), std::string::npos);
  EXPECT_NE(dialogs.messages[0].text.find(std::strerror(EISDIR)), std::string::npos) << dialogs.messages[0].text;
  EXPECT_TRUE(fs::is_directory("Orvenne.sqlite"));
  EXPECT_TRUE(fs::is_empty("Orvenne.sqlite"));
}

TEST_F(DbInitTest, FolderThatCannotHoldTheFileIsRefused) {
  dialogs.QueueAnswer(tk::AnswerOk);
  EXPECT_FALSE(sheets.DB_Init("absent/Orvenne.sqlite"));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, "Orvenne");
  EXPECT_NE(dialogs.messages[0].text.find("« absent/Orvenne.sqlite » : "), std::string::npos) << dialogs.messages[0].text;
  // The reason follows the path.
  EXPECT_GT(dialogs.messages[0].text.size(),
            dialogs.messages[0].text.find("« absent/Orvenne.sqlite » : ") + std::string("« absent/Orvenne.sqlite » : ").size());
  EXPECT_FALSE(fs::exists("absent"));
  EXPECT_FALSE(sheets.DB_IsOpen());
}

TEST_F(DbInitTest, ReadOnlyWorkingDirectoryIsRefused) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser writes through folder permissions";
  // Without the file, and with a file made while the folder was writable.
  for (const bool withFile : {false, true}) {
    SCOPED_TRACE(withFile ? "existing file" : "no file");
    dialogs.messages.clear();
    if (withFile) {
      ASSERT_TRUE(sheets.DB_Init());
      sheets.DB_Close();
    }
    const Bytes before = withFile ? ReadBytes("Orvenne.sqlite") : Bytes{};
    ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
    dialogs.QueueAnswer(tk::AnswerOk);
    EXPECT_FALSE(sheets.DB_Init());
    chmod(dir.c_str(), 0755);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, "Orvenne");
    EXPECT_NE(dialogs.messages[0].text.find(std::strerror(EACCES)), std::string::npos) << dialogs.messages[0].text;
    EXPECT_EQ(fs::exists("Orvenne.sqlite"), withFile);
    if (withFile) {
      EXPECT_EQ(ReadBytes("Orvenne.sqlite"), before);
    }
  }
}

TEST_F(DbInitTest, ReadOnlyFileIsRefused) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser writes through file permissions";
  ASSERT_TRUE(sheets.DB_Init());
  InsertSheet("A");
  sheets.DB_Close();
  const Bytes before = ReadBytes("Orvenne.sqlite");
  ASSERT_EQ(chmod("Orvenne.sqlite", 0444), 0);
  dialogs.QueueAnswer(tk::AnswerOk);
  EXPECT_FALSE(sheets.DB_Init());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, "Orvenne");
  EXPECT_NE(dialogs.messages[0].text.find("attempt to write a readonly database"), std::string::npos)
      << dialogs.messages[0].text;
  EXPECT_EQ(ReadBytes("Orvenne.sqlite"), before);
  EXPECT_EQ(tk::ListRowCount(form::ListSheets), 0);
}

}  // namespace
}  // namespace store::test
