// SPDX-License-Identifier: GPL-3.0-or-later
// Another program's SQLite file named Orvenne.sqlite is refused with a
// sentence naming what it holds, and left byte for byte as it was; a file of
// our own (with the tables the program adds beside the sheet table), an empty
// file and one without tables are opened as before.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "store/schema.h"
#include "store/sheet_store.h"
#include "tests/support/scratch_folder.h"

namespace store::test {
namespace {

namespace fs = std::filesystem;

// Each case builds a database with plain SQLite calls in a folder of its own, then hands it to
// SheetStore::Open. The whole folder is read into a map of file names and bytes before opening
// and, for a refused file, again after closing, so an added side file counts as a change just as
// an altered byte does. Accepted files must take a new sheet and open a second time.
std::map<std::string, std::string> FolderContent(const std::string& folder) {
  std::map<std::string, std::string> content;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    content[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return content;
}

// Runs statements on a new file with the engine alone.
void MakeFile(const std::string& path, const std::vector<std::string>& statements) {
  // Makes the file exist even when there are no statements, since SQLite can put off creating it
  // until the first write. SQLite takes a file of zero bytes as an empty database.
  std::ofstream(path, std::ios::binary).flush();
  sqlite3* db = nullptr;
  // ASSERT in a helper returns from the helper alone; the calling test goes on.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  for (const std::string& statement : statements)
    EXPECT_EQ(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << statement;
  // Closed before the caller takes its snapshot, so that the engine has finished with the file.
  sqlite3_close(db);
}

TEST(ForeignFile, RefusedUntouchedWhenItIsAnotherProgramsAndOpenedWhenOurs) {
  testsupport::ScratchFolder folder("orvenne-foreign");
  ASSERT_TRUE(folder.Made());
  struct Case {
    const char* name;
    std::vector<std::string> statements;  // none: an empty file
    // Only the end of the message; the part shared by all refusals is put in front when comparing.
    const char* refusal;                  // empty: opened
  };
  const std::string intro = "Orvenne.sqlite n'est pas un fichier de fiches d'Orvenne : ";
  // The first case creates b before a, yet the message says "a, b", and it leaves out the index. A
  // trigger is judged by its body as well as its name: orvenne_recherche_ajout is refused when it
  // deletes sheets and accepted when it only queues ids. Foreign tables and indexes are no
  // obstacle beside a real sheet table, but a table such as orvenne_compta does not make up for a
  // missing one. The user_version case is a database that has content in its file but no table.
  const Case cases[] = {
      {"other tables only",
       {"CREATE TABLE b (y)", "CREATE TABLE a (x)", "CREATE INDEX ax ON a(x)", "INSERT INTO a VALUES (1)"},
       "il contient les tables a, b mais pas la table orvenne."},
      {"one other table", {"CREATE TABLE clients (nom TEXT)"}, "il contient la table clients mais pas la table orvenne."},
      {"orvenne with other columns",
       {"CREATE TABLE orvenne (id INTEGER PRIMARY KEY, nom TEXT, prix REAL)"},
       "sa table orvenne a les colonnes id, nom, prix, qui ne sont pas celles d'une table de fiches."},
      {"orvenne with one column fewer",
       {"CREATE TABLE orvenne (id_orvenne INTEGER PRIMARY KEY AUTOINCREMENT Not NULL, orvenne_nom TEXT)"},
       "sa table orvenne a les colonnes id_orvenne, orvenne_nom, qui ne sont pas celles d'une table de fiches."},
      {"our table and our own tables beside it",
       {TableDefinition(), "CREATE TABLE orvenne_sites (id INTEGER PRIMARY KEY, nom TEXT)",
        "INSERT INTO orvenne (orvenne_nom) VALUES ('M31')"},
       ""},
      {"a trigger named like ours that empties the sheets",
       {TableDefinition(), "INSERT INTO orvenne (orvenne_nom) VALUES ('M31')",
        "CREATE TRIGGER orvenne_recherche_x AFTER INSERT ON orvenne BEGIN DELETE FROM orvenne; END"},
       "il contient le déclencheur orvenne_recherche_x, qu'Orvenne n'a pas créé et qui pourrait agir sur les "
       "fiches."},
      {"one of our trigger names with another body",
       {TableDefinition(), "CREATE TABLE orvenne_recherche_attente (id INTEGER PRIMARY KEY)",
        "CREATE TRIGGER orvenne_recherche_ajout AFTER INSERT ON orvenne BEGIN DELETE FROM orvenne; END"},
       "il contient le déclencheur orvenne_recherche_ajout, qu'Orvenne n'a pas créé et qui pourrait agir sur les "
       "fiches."},
      {"a view named orvenne", {"CREATE VIEW orvenne AS SELECT 1 AS id_orvenne"},
       "il contient la vue orvenne, qu'Orvenne n'a pas créée et qui pourrait agir sur les fiches."},
      {"a trigger and a view, with another program's index",
       {TableDefinition(), "CREATE INDEX par_nom ON orvenne(orvenne_nom)",
        "CREATE VIEW liste AS SELECT orvenne_nom FROM orvenne",
        "CREATE TRIGGER trace AFTER UPDATE ON orvenne BEGIN SELECT 1; END"},
       "il contient la vue liste, le déclencheur trace, qu'Orvenne n'a pas créés et qui pourraient agir sur les "
       "fiches."},
      {"a table under our names and no sheet table", {"CREATE TABLE orvenne_compta (x)"},
       "il contient la table orvenne_compta mais pas la table orvenne."},
      {"another program's table and index beside ours",
       {TableDefinition(), "CREATE TABLE notes (x)", "CREATE INDEX notes_x ON notes(x)"},
       ""},
      {"an index of an earlier version",
       {TableDefinition(), "CREATE VIRTUAL TABLE orvenne_recherche USING fts5(texte, tokenize='trigram case_sensitive 1')",
        "CREATE TABLE IF NOT EXISTS orvenne_recherche_attente (id INTEGER PRIMARY KEY)",
        "CREATE TRIGGER IF NOT EXISTS orvenne_recherche_ajout AFTER INSERT ON orvenne BEGIN "
        "INSERT OR IGNORE INTO orvenne_recherche_attente(id) VALUES (NEW.id_orvenne); END",
        "CREATE TRIGGER IF NOT EXISTS orvenne_recherche_modif AFTER UPDATE ON orvenne BEGIN "
        "INSERT OR IGNORE INTO orvenne_recherche_attente(id) VALUES (OLD.id_orvenne); "
        "INSERT OR IGNORE INTO orvenne_recherche_attente(id) VALUES (NEW.id_orvenne); END",
        "CREATE TRIGGER IF NOT EXISTS orvenne_recherche_suppr AFTER DELETE ON orvenne BEGIN "
        "INSERT OR IGNORE INTO orvenne_recherche_attente(id) VALUES (OLD.id_orvenne); END",
        "INSERT INTO orvenne (orvenne_nom) VALUES ('M31')"},
       ""},
      {"empty file", {}, ""},
      {"no table at all", {"PRAGMA user_version = 7"}, ""},
  };
  for (const Case& c : cases) {
    // The case name becomes a folder name, so names must be unique and hold no slash.
    const std::string dir = folder.Path() + "/" + c.name;
    fs::create_directory(dir);
    const std::string path = dir + "/Orvenne.sqlite";
    MakeFile(path, c.statements);
    const auto before = FolderContent(dir);

    // A new store for each case, so nothing carries over from the one before.
    SheetStore sheets;
    const OpenStatus opened = sheets.Open(path);
    // An empty refusal text selects the branch for files that must open.
    if (*c.refusal != '\0') {
      EXPECT_FALSE(opened.ok()) << c.name << " was opened";
      EXPECT_EQ(opened.failedAt, OpenStep::ForeignFile) << c.name;
      EXPECT_EQ(opened.status.error, StoreError::Foreign) << c.name;
      EXPECT_EQ(opened.status.message, intro + c.refusal) << c.name;
      EXPECT_FALSE(sheets.IsOpen()) << c.name;
      // Closed before the second snapshot, so anything that closing would write or leave behind is
      // caught too.
      sheets.Close();
      // Comparing inside EXPECT_TRUE makes a mismatch print the case name and not the bytes of
      // both databases.
      EXPECT_TRUE(FolderContent(dir) == before) << c.name << " changed the folder or the file";
    } else {
      // ASSERT ends the whole loop here, since the checks below need an open store.
      ASSERT_TRUE(opened.ok()) << c.name << ": " << opened.status.message;
      // The state of the table definition is reported apart from the opening itself, so it is
      // checked on its own.
      EXPECT_TRUE(opened.tableDefinition.ok()) << c.name << ": " << opened.tableDefinition.message;
      // For the empty file and the one without tables, this insertion shows that opening created
      // the sheet table.
      EXPECT_TRUE(sheets.Insert(Sheet{}).ok()) << c.name << ": no sheet table to write to";
      // What the program made or upgraded there is its own at the next start.
      sheets.Close();
      // The same object is opened again after Close, now on a file holding whatever the first
      // opening added.
      const OpenStatus again = sheets.Open(path);
      EXPECT_TRUE(again.ok()) << c.name << " refused once the program had opened it: " << again.status.message;
    }
  }
}

}  // namespace
}  // namespace store::test
