// SPDX-License-Identifier: GPL-3.0-or-later
// Searching and sorting sheets without any window: folding, the typed words,
// the index in the file and how it follows every writer, the list's orders.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "astro/catalogue.h"
#include "astro/object_aliases.h"
#include "store/index_build.h"
#include "store/list_book.h"
#include "store/schema.h"
#include "store/search_index.h"
#include "store/search_query.h"
#include "store/sheet_store.h"
#include "store/short_grams.h"
#include "store/text_fold.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/sheet_store_probe.h"

namespace store::test {
namespace {

namespace fs = std::filesystem;

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return "[" + text + "]";
}

TEST(FoldTextTest, CaseAccentsLigaturesApostrophesAndBlanks) {
  struct Case {
    const char* text;
    const char* folded;
  };
  const Case cases[] = {
      {"Nébuleuse d'Orion", "nebuleuse d'orion"},
      {"ÉTOILE DOUBLE À L'EST", "etoile double a l'est"},
      {"L’Œil de Bœuf", "l'oeil de boeuf"},
      {"Ærø, Straße, Þór", "aero, strasse, thor"},
      {"Łódź Čeština ĳ", "lodz cestina ij"},
      {"Ÿvoire ÿ", "yvoire y"},
      {"Ne\xCC\x81" "buleuse", "nebuleuse"},  // e + combining acute accent
      {"Α Centauri, Ω", "α centauri, ω"},
      {"Туманность", "туманность"},
      {"a\r\nb\tc\xC2\xA0" "d\xE2\x80\xAF" "e", "a  b c d e"},
      {"M42 – M43", "m42 - m43"},
      {"\xFF" "abc\xC3", "\xFF" "abc\xC3"},  // not UTF-8: bytes kept
      {"ℕ 😀 ×", "ℕ 😀 ×"},
  };
  for (const Case& c : cases) EXPECT_EQ(FoldText(c.text), c.folded) << "folding \"" << c.text << "\"";
}

// The pieces a short word is found by: every character and neighbouring pair,
// never across a blank or a field break, each token once.
TEST(ShortGramsTest, PiecesOfTextsAndTokensOfWords) {
  struct Text {
    const char* folded;
    const char* pieces;
  };
  const Text texts[] = {
      {"", ""},
      {"m42", "32 34 3432 6d 6d34"},
      {"m m", "6d"},
      {"ab\nb", "61 6162 62"},
      {"ω1", "31 cf89 cf8931"},
      {"\xFF" "a", "61 ff ff61"},  // not UTF-8: a stray byte counts as a character
      {"a\xC3", "61 61c3 c3"},
      {"😀😀 a😀", "61 61f09f9880 f09f9880 f09f9880f09f9880"},  // a piece of eight bytes
      {"\xC3\x80\x80\x80\x80\x80\x80\x80", "c380808080808080"},   // one stray character of eight
  };
  for (const Text& t : texts) EXPECT_EQ(ShortGrams(t.folded), t.pieces) << "pieces of \"" << t.folded << "\"";

  struct Word {
    const char* word;
    const char* token;  // empty: the short-piece index cannot answer
  };
  const Word words[] = {
      {"m", "6d"}, {"m4", "6d34"}, {"ω", "cf89"}, {"ω1", "cf8931"}, {"m42", ""},
      {"", ""},    {"\x89", ""},  // starts inside a character
      {"a b", ""},
  };
  for (const Word& w : words) EXPECT_EQ(ShortGramToken(w.word), w.token) << "token of \"" << w.word << "\"";
}

TEST(ParseSearchTest, WordsAndTheDatesTheyMayBe) {
  struct Case {
    const char* typed;
    std::vector<std::pair<std::string, std::string>> words;  // folded text, stored date
  };
  const Case cases[] = {
      {"", {}},
      {"   \t ", {}},
      {"  M42  Orion m42 ", {{"m42", ""}, {"orion", ""}}},
      {"15/3/2026", {{"15/3/2026", "15/03/2026"}}},
      {"15.03.2026", {{"15.03.2026", "15/03/2026"}}},
      {"2026-03-15", {{"2026-03-15", "15/03/2026"}}},
      {"3/2026", {{"3/2026", "03/2026"}}},
      {"2026-3", {{"2026-3", "03/2026"}}},
      {"03/2026", {{"03/2026", ""}}},  // already as stored
      {"2026", {{"2026", ""}}},
      {"13/2026 32/01/2026 1/2/3 15/03-2026", {{"13/2026", ""}, {"32/01/2026", ""}, {"1/2/3", ""}, {"15/03-2026", ""}}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, std::string>> words;
    for (const SearchWord& w : ParseSearch(c.typed)) words.emplace_back(w.text, w.date);
    EXPECT_EQ(words, c.words) << "typed \"" << c.typed << "\"";
  }
}

class SearchTest : public ::testing::Test {
 protected:
  testsupport::ScratchFolder folder_{"orvenne-search"};  // first made, last removed
  void SetUp() override {
    ASSERT_TRUE(folder_.Made()) << "no scratch folder under /tmp";
    dir_ = folder_.Path();
    path_ = dir_ + "/Orvenne.sqlite";
  }
  void TearDown() override {
    sheets_.Close();
  }

  void Open() {
    const OpenStatus open = sheets_.Open(path_);
    ASSERT_TRUE(open.ok()) << open.status.message;
    ASSERT_TRUE(open.tableDefinition.ok()) << open.tableDefinition.message;
    ASSERT_TRUE(open.searchIndex.ok()) << open.searchIndex.message;
  }

  // A sheet named name; fields given by index override the plain texts.
  std::int64_t Add(const std::string& name, const std::map<SheetField, std::string>& fields = {}) {
    Sheet sheet;
    for (const SheetField field : kSheetFields) sheet[field] = "-";
    sheet[SheetField::Name] = name;
    sheet[SheetField::Date] = "01/01/2020";
    for (const auto& [field, text] : fields) sheet[field] = text;
    const auto inserted = sheets_.Insert(sheet);
    EXPECT_TRUE(inserted.ok()) << inserted.status.message;
    names_[inserted.value] = name;
    return inserted.value;
  }

  std::vector<std::string> Found(const std::string& typed) {
    const auto found = sheets_.Search(typed);
    EXPECT_TRUE(found.ok()) << "searching \"" << typed << "\": " << found.status.message;
    std::vector<std::string> names;
    for (const std::int64_t id : found.value.ids) names.push_back(names_.count(id) ? names_[id] : std::to_string(id));
    return names;
  }

  // Another program on the same file: the plain engine, none of our code.
  void Other(const std::string& statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &error);
    const std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
  }

  std::string dir_;
  std::string path_;
  SheetStore sheets_;
  std::map<std::int64_t, std::string> names_;
};

TEST_F(SearchTest, EveryTypedWordInAnyTextCaseAndAccentsIgnored) {
  Open();
  Add("M42", {{SheetField::OtherName, "Grande nébuleuse d'Orion"}, {SheetField::Type, "Nébuleuse diffuse"},
              {SheetField::Date, "15/03/2026"}});
  Add("M4", {{SheetField::Type, "Amas globulaire"}, {SheetField::Date, "02/04/2026"}});
  Add("NGC 2026", {{SheetField::Type, "Amas ouvert"}, {SheetField::Date, "20/12/2019"}});
  Add("L’Étoile du berger", {{SheetField::Type, "Planète"}, {SheetField::Date, "15/03/2025"}});
  Add("M57", {{SheetField::Type, "Nébuleuse planétaire"},
              {SheetField::Details, "Anneau net à 150x.\r\nÉtoile centrale devinée en vision décalée ; ciel d'ŒIL nu 6,2."}});
  Add("Abc", {{SheetField::OtherName, "def"}});
  Add("Sans date", {{SheetField::Date, "pas de date"}, {SheetField::Place, "Saint-Véran 2026"}});

  struct Case {
    const char* typed;
    std::vector<std::string> found;
  };
  const Case cases[] = {
      {"nebuleuse", {"M42", "M57"}},
      {"NÉBULEUSE", {"M42", "M57"}},
      {"nébuleuse planétaire", {"M57"}},
      {"m42", {"M42"}},
      {"m4", {"M42", "M4"}},  // two characters: the index of short pieces
      {"m", {"M42", "M4", "NGC 2026", "M57"}},  // "amas"
      {"orion m42", {"M42"}},
      {"orion m4", {"M42"}},
      {"orion m31", {}},
      {"2026", {"M42", "M4", "NGC 2026", "Sans date"}},
      {"03/2026", {"M42"}},
      {"3/2026", {"M42"}},
      {"2026-03", {"M42"}},
      {"15/3/2026", {"M42"}},
      {"15.03.2025", {"L’Étoile du berger"}},
      {"15/03", {"M42", "L’Étoile du berger"}},
      {"l'etoile", {"L’Étoile du berger"}},
      {"oeil nu", {"M57"}},
      {"vision decalee", {"M57"}},
      {"decalee;", {}},
      {"abc def", {"Abc"}},
      {"abcdef", {}},  // never across two fields
      {"abc\ndef", {"Abc"}},  // a line break typed is a blank between words
      {"veran", {"Sans date"}},
      {"\"m42", {}},
      {"or", {"M42"}},
      {"and or not near", {}},
      {"*", {}},
      {"m4*", {}},
      {"'; DROP TABLE orvenne; --", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Joined(Found(c.typed)), Joined(c.found)) << "typed \"" << c.typed << "\"";

  const auto all = sheets_.Search("   ");
  ASSERT_TRUE(all.ok());
  EXPECT_FALSE(all.value.filtered) << "nothing typed filters nothing";
  EXPECT_EQ(sheets_.ListRows().value.size(), 7u) << "a typed statement changed the table";
}

TEST_F(SearchTest, OneSheetMatchesOrNot) {
  Open();
  const std::int64_t m42 = Add("M42", {{SheetField::Type, "Nébuleuse"}});
  const std::int64_t m31 = Add("M31", {{SheetField::Type, "Galaxie"}});
  EXPECT_TRUE(sheets_.Matches("nebuleuse m4", m42).value);
  EXPECT_FALSE(sheets_.Matches("nebuleuse", m31).value);
  EXPECT_TRUE(sheets_.Matches("", m31).value);
  EXPECT_FALSE(sheets_.Matches("m", 999).value) << "no such sheet";
}

// Whoever writes the table (this program, another program, an earlier
// version), the next search sees the change.
TEST_F(SearchTest, IndexFollowsEveryWriter) {
  Open();
  const std::int64_t m42 = Add("M42");
  const std::int64_t m31 = Add("M31");
  Sheet changed = sheets_.Read(m31).value;
  changed[SheetField::Type] = "Galaxie d'Andromède";
  ASSERT_TRUE(sheets_.Update(m31, changed).ok());
  EXPECT_EQ(Joined(Found("andromede")), Joined({"M31"}));
  ASSERT_TRUE(sheets_.Delete(m42).ok());
  EXPECT_EQ(Joined(Found("m42")), Joined({}));

  Other("INSERT INTO orvenne(id_orvenne, orvenne_nom, orvenne_type) VALUES (50, 'NGC 7000', 'Nébuleuse');"
        "UPDATE orvenne SET orvenne_nom='M31 Andromède', orvenne_type='Spirale' WHERE id_orvenne=" +
        std::to_string(m31) + ";");
  names_[50] = "NGC 7000";
  EXPECT_EQ(Joined(Found("nebuleuse")), Joined({"NGC 7000"}));
  EXPECT_EQ(Joined(Found("galaxie")), Joined({}));
  EXPECT_EQ(Joined(Found("spirale")), Joined({"M31"}));
  EXPECT_EQ(Joined(Found("m31 andromede")), Joined({"M31"}));
  Other("DELETE FROM orvenne WHERE id_orvenne=50; UPDATE orvenne SET id_orvenne=60 WHERE id_orvenne=" +
        std::to_string(m31));
  names_[60] = "M31";
  EXPECT_EQ(Joined(Found("n")), Joined({"M31"}));
  EXPECT_EQ(Joined(Found("m31")), Joined({"M31"}));
  const auto found = sheets_.Search("m31");
  EXPECT_EQ(found.value.ids, std::vector<std::int64_t>{60}) << "the sheet's new id";
}

// Words of one or two characters have an index of their own, which must
// forget what a changed or deleted sheet held, whoever changed it.
TEST_F(SearchTest, ShortWordsFollowEveryChange) {
  Open();
  const std::int64_t m31 = Add("M31", {{SheetField::Type, "Galaxie"}});
  const std::int64_t ngc = Add("NGC 7", {{SheetField::Type, "Amas"}});
  // Indexed as they are now, before they change.
  EXPECT_EQ(Joined(Found("31")), Joined({"M31"}));
  EXPECT_EQ(Joined(Found("7")), Joined({"NGC 7"}));
  Sheet changed = sheets_.Read(m31).value;
  changed[SheetField::Name] = "M5";
  ASSERT_TRUE(sheets_.Update(m31, changed).ok());
  names_[m31] = "M5";
  ASSERT_TRUE(sheets_.Delete(ngc).ok());
  Other("INSERT INTO orvenne(id_orvenne, orvenne_nom, orvenne_type) VALUES (40, 'Ω Cen', 'Amas');"
        "UPDATE orvenne SET orvenne_type='-' WHERE id_orvenne=" + std::to_string(m31) + ";");
  names_[40] = "Ω Cen";
  struct Case {
    const char* typed;
    std::vector<std::string> found;
  };
  const Case cases[] = {
      {"31", {}}, {"m5", {"M5"}}, {"m", {"M5", "Ω Cen"}}, {"g", {}}, {"7", {}}, {"ω", {"Ω Cen"}},
      {"am", {"Ω Cen"}}, {"m ω", {"Ω Cen"}}, {"\x89", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Joined(Found(c.typed)), Joined(c.found)) << "typed \"" << c.typed << "\"";
  // A contentless table told the wrong text on a change would be damaged.
  EXPECT_TRUE(SheetStoreProbe::Connection(sheets_).Exec(
      "INSERT INTO orvenne_recherche_court(orvenne_recherche_court) VALUES ('integrity-check')"))
      << SheetStoreProbe::Connection(sheets_).LastError();

  // A file indexed by the version before the short pieces gets them.
  sheets_.Close();
  Other("DROP TABLE orvenne_recherche_court");
  Open();
  EXPECT_EQ(Joined(Found("m5")), Joined({"M5"}));
}

TEST_F(SearchTest, FileOfAnEarlierVersionIsIndexedAndItsTableKept) {
  // Written as earlier versions did: the table and nothing else.
  {
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
  }
  Other(TableDefinition() +
        "; INSERT INTO orvenne(orvenne_nom, orvenne_type, orvenne_detailsobserv) VALUES "
        "('M13', 'Amas globulaire', 'Résolu jusqu''au centre'), ('M27', 'Nébuleuse planétaire', 'Trognon de pomme')");
  names_ = {{1, "M13"}, {2, "M27"}};
  Open();
  EXPECT_EQ(Joined(Found("resolu")), Joined({"M13"}));
  EXPECT_EQ(Joined(Found("pomme nebuleuse")), Joined({"M27"}));

  sql::Statement definition(SheetStoreProbe::Connection(sheets_), "SELECT sql FROM sqlite_master WHERE name='orvenne'");
  ASSERT_EQ(definition.Next(), sql::Statement::Step::Row);
  EXPECT_EQ(definition.ColumnText(0),
            "CREATE TABLE orvenne (id_orvenne INTEGER PRIMARY KEY AUTOINCREMENT Not NULL, orvenne_nom TEXT, "
            "orvenne_autrenom TEXT, orvenne_type TEXT, orvenne_date TEXT, orvene_heure TEXT, orvenne_lieu TEXT, "
            "orvenne_infoscomp TEXT, orvenne_atmospherique TEXT, orvenne_instruments TEXT, orvenne_equipements "
            "TEXT, orvenne_detailsobserv TEXT, orvenne_photo BLOB, orvenne_photo_size INTEGER)");
}

// Indexing every sheet tells how far it has gone, from 0 to the total, now
// and then; a complete index has nothing to tell.
TEST_F(SearchTest, IndexingEverySheetTellsItsProgress) {
  {
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
  }
  Other(TableDefinition() +
        "; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4500) "
        "INSERT INTO orvenne(orvenne_nom) SELECT 'NGC ' || i FROM n");
  std::vector<std::pair<std::size_t, std::size_t>> told;
  sheets_.SetIndexProgress([&](std::size_t done, std::size_t total) { told.emplace_back(done, total); });
  Open();
  const std::vector<std::pair<std::size_t, std::size_t>> expected = {{0, 4500}, {2000, 4500}, {4000, 4500}, {4500, 4500}};
  EXPECT_EQ(told, expected);
  names_[4321] = "NGC 4321";
  EXPECT_EQ(Joined(Found("ngc 4321")), Joined({"NGC 4321"}));

  told.clear();
  sheets_.Close();
  Open();
  EXPECT_TRUE(told.empty()) << "a complete index was indexed again";
}

// A part of the index removed by hand: changes may have been missed meanwhile,
// so the next start indexes everything again.
TEST_F(SearchTest, IndexWithAMissingPartIsMadeAnew) {
  Open();
  Add("M13");
  sheets_.Close();
  Other("DROP TRIGGER orvenne_recherche_modif; UPDATE orvenne SET orvenne_nom='M92' WHERE id_orvenne=1;");
  names_[1] = "M92";
  Open();
  EXPECT_EQ(Joined(Found("m92")), Joined({"M92"}));
  EXPECT_EQ(Joined(Found("m13")), Joined({}));
  Other("UPDATE orvenne SET orvenne_nom='M3' WHERE id_orvenne=1;");
  names_[1] = "M3";
  EXPECT_EQ(Joined(Found("m92")), Joined({})) << "the trigger is back";
}

// What the trigram table holds for each sheet, read by a plain connection.
std::map<std::int64_t, std::string> IndexedTexts(const std::string& path) {
  std::map<std::int64_t, std::string> texts;
  sql::Database db;
  EXPECT_TRUE(db.OpenReadOnly(path)) << db.LastError();
  sql::Statement rows(db, "SELECT rowid, texte FROM orvenne_recherche");
  while (rows.ok() && rows.Next() == sql::Statement::Step::Row) texts[rows.ColumnInt64(0)] = rows.ColumnText(1);
  return texts;
}

std::int64_t CountOf(const std::string& path, const std::string& query) {
  sql::Database db;
  EXPECT_TRUE(db.OpenReadOnly(path)) << db.LastError();
  sql::Statement count(db, query);
  EXPECT_EQ(count.Next(), sql::Statement::Step::Row) << query << ": " << db.LastError();
  return count.ColumnInt64(0);
}

// A file of an earlier version indexed batch by batch on a connection of its
// own, stopped after one batch while the window writes sheets, and finished
// by a later build, ends with the index a build from scratch makes.
TEST_F(SearchTest, IndexBuiltInBatchesResumesAndEndsAsAFreshBuild) {
  {
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
  }
  Other(TableDefinition() +
        "; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4500) "
        "INSERT INTO orvenne(orvenne_nom, orvenne_type) SELECT 'NGC ' || i, CASE i % 3 WHEN 0 THEN 'Galaxie' "
        "ELSE 'Amas' END FROM n");
  {
    sql::Database db;
    ASSERT_TRUE(db.OpenReadWrite(path_));
    bool rebuilt = false;
    ASSERT_TRUE(PrepareSearchIndex(db, rebuilt)) << db.LastError();
    EXPECT_TRUE(rebuilt);
  }
  IndexBuilder first;
  first.restMs = 0;
  int batches = 0;
  first.afterBatch = [&] {
    if (++batches > 1) return;
    // Written meanwhile: an indexed sheet, a pending one, a removed and a new one.
    Other("UPDATE orvenne SET orvenne_nom='M31' WHERE id_orvenne=10; "
          "UPDATE orvenne SET orvenne_nom='M42' WHERE id_orvenne=4000; DELETE FROM orvenne WHERE id_orvenne=20; "
          "INSERT INTO orvenne(orvenne_nom, orvenne_type) VALUES ('IC 434', 'Nébuleuse obscure')");
    first.Stop();
  };
  const StoreStatus stopped = first.Run(path_);
  ASSERT_TRUE(stopped.ok()) << stopped.message;
  EXPECT_EQ(batches, 1);
  EXPECT_FALSE(first.Finished());
  EXPECT_EQ(first.Total(), 4500u);
  EXPECT_EQ(first.Done(), IndexBuilder::kBatch);
  EXPECT_EQ(CountOf(path_, "SELECT count(*) FROM orvenne_recherche"), static_cast<std::int64_t>(IndexBuilder::kBatch));
  // Left for later: the ids past the batch, and the three written meanwhile.
  EXPECT_EQ(CountOf(path_, "SELECT count(*) FROM orvenne_recherche_attente"), 4500 - 500 + 3);

  IndexBuilder second;
  second.restMs = 0;
  const StoreStatus resumed = second.Run(path_);
  ASSERT_TRUE(resumed.ok()) << resumed.message;
  EXPECT_TRUE(second.Finished());
  EXPECT_EQ(second.Total(), 4003u);
  EXPECT_EQ(second.Done(), 4003u);
  EXPECT_EQ(CountOf(path_, "SELECT count(*) FROM orvenne_recherche_attente"), 0);

  // The same sheets indexed at once, from nothing.
  const std::string fresh = dir_ + "/fresh.sqlite";
  Other("VACUUM INTO '" + fresh + "'");
  {
    sql::Database db;
    ASSERT_TRUE(db.OpenReadWrite(fresh));
    ASSERT_TRUE(db.Exec("DROP TABLE orvenne_recherche; DROP TABLE orvenne_recherche_court; "
                        "DROP TABLE orvenne_recherche_attente"));
  }
  SheetStore scratch;
  ASSERT_TRUE(scratch.Open(fresh).searchIndex.ok());
  EXPECT_EQ(IndexedTexts(path_), IndexedTexts(fresh));
  Open();
  for (const char* typed : {"m31", "m42", "ngc 20", "ngc 10", "ic", "434", "ga", "ngc 4500", "obscure", "1"}) {
    const auto resumedFinds = sheets_.Search(typed);
    const auto freshFinds = scratch.Search(typed);
    ASSERT_TRUE(resumedFinds.ok() && freshFinds.ok()) << typed;
    EXPECT_EQ(resumedFinds.value.ids, freshFinds.value.ids) << "searching \"" << typed << "\"";
  }
  EXPECT_EQ(sheets_.Search("m31").value.ids, std::vector<std::int64_t>{10});
  const std::vector<std::int64_t> twenty = sheets_.Search("ngc 20").value.ids;
  EXPECT_EQ(std::count(twenty.begin(), twenty.end(), 20), 0) << "the removed sheet is still found";
  EXPECT_EQ(std::count(twenty.begin(), twenty.end(), 2000), 1) << "a sheet of a later batch is not found";
}

// A build cut short (the program ended mid-way) is finished by the next start.
TEST_F(SearchTest, InterruptedBuildIsFinishedAtTheNextStart) {
  {
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
  }
  Other(TableDefinition() +
        "; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500) "
        "INSERT INTO orvenne(orvenne_nom) SELECT 'NGC ' || i FROM n");
  {
    sql::Database db;
    ASSERT_TRUE(db.OpenReadWrite(path_));
    bool rebuilt = false;
    ASSERT_TRUE(PrepareSearchIndex(db, rebuilt));
    std::size_t left = 0;
    ASSERT_TRUE(IndexSomePending(db, 700, left));
    EXPECT_EQ(left, 1800u);
  }
  for (std::int64_t id = 1; id <= 2500; ++id) names_[id] = "NGC " + std::to_string(id);
  Open();
  EXPECT_EQ(CountOf(path_, "SELECT count(*) FROM orvenne_recherche_attente"), 0);
  EXPECT_EQ(Joined(Found("ngc 2345")), Joined({"NGC 2345"}));
  EXPECT_EQ(Joined(Found("ngc 345")), Joined({"NGC 345", "NGC 1345", "NGC 2345"}));
}

// The catalogue's names, as the program gives them to the store.
class CatalogueSearchTest : public SearchTest {
 protected:
  NameAliases Aliases() const {
    return [this](std::string_view name) { return astro::ObjectAliases(catalogue_, name); };
  }
  const astro::Catalogue catalogue_;
};

// A sheet is found by every name of the object its « Nom » or « Autre nom »
// names, and by nothing a longer number would be.
TEST_F(CatalogueSearchTest, SheetsAreFoundByTheOtherNamesOfTheirObject) {
  sheets_.SetNameAliases(Aliases());
  Open();
  // Without a date: "c" and "20" would also meet in « ngc » and in 2020.
  const std::map<SheetField, std::string> undated = {{SheetField::Date, ""}};
  const std::int64_t m42 = Add("M 42", undated);
  const std::int64_t ngc7000 = Add("NGC 7000", undated);
  Add("Saturne", undated);
  Add("m31", undated);
  Add("Renard", {{SheetField::Date, ""}, {SheetField::OtherName, "M 27 (haltère)"}});
  Add("Observation du ciel", undated);
  struct Case {
    const char* typed;
    std::vector<std::string> found;
  };
  const Case cases[] = {
      {"NGC 1976", {"M 42"}},
      {"ngc1976", {"M 42"}},
      {"orion", {"M 42"}},
      {"Grande nébuleuse", {"M 42"}},
      {"m42", {"M 42"}},
      {"C 20", {"NGC 7000"}},
      {"c20", {"NGC 7000"}},
      {"North America", {"NGC 7000"}},
      {"amérique du nord", {"NGC 7000"}},
      {"Saturn", {"Saturne"}},
      {"NGC 224", {"m31"}},
      {"andromeda galaxy", {"m31"}},
      {"dumbbell nebula", {"Renard"}},
      {"nebula", {"M 42", "NGC 7000", "Renard"}},
      {"M 420", {}},
      {"NGC 19760", {}},
      {"ngc 70000", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Joined(Found(c.typed)), Joined(c.found)) << "typed \"" << c.typed << "\"";
  EXPECT_TRUE(sheets_.Matches("orion", m42).value);
  EXPECT_FALSE(sheets_.Matches("orion", ngc7000).value);

  // Another program writes the table: its sheets are found by their names
  // too, and a renamed sheet loses those of its old name.
  Other("INSERT INTO orvenne(id_orvenne, orvenne_nom, orvenne_autrenom) VALUES (90, 'Dentelles', 'NGC 6960');"
        "UPDATE orvenne SET orvenne_nom='Jupiter' WHERE orvenne_nom='Saturne';");
  names_[90] = "Dentelles";
  EXPECT_EQ(Joined(Found("veil nebula")), Joined({"Dentelles"}));
  EXPECT_EQ(Joined(Found("c 34")), Joined({"Dentelles"}));
  EXPECT_EQ(Joined(Found("saturn")), Joined({})) << "the renamed sheet keeps its old object's names";
}

// A file indexed by the version before, without the names, is indexed anew
// with them, once: at the start, or batch by batch on a connection of its
// own; so is an index of any other version.
TEST_F(CatalogueSearchTest, IndexOfAnotherVersionIsMadeAnewWithTheNames) {
  Open();
  Add("M 42");
  Add("NGC 7000", {{SheetField::OtherName, "Nébuleuse"}});
  EXPECT_EQ(Joined(Found("orion")), Joined({})) << "found without the catalogue";
  sheets_.Close();
  // The version before kept everything but the version.
  Other("DROP TABLE orvenne_recherche_version");
  const std::string copy = dir_ + "/copy.sqlite";
  fs::copy_file(path_, copy);

  sheets_.SetNameAliases(Aliases());
  std::vector<std::pair<std::size_t, std::size_t>> told;
  sheets_.SetIndexProgress([&](std::size_t done, std::size_t total) { told.emplace_back(done, total); });
  Open();
  EXPECT_EQ(Joined(Found("orion")), Joined({"M 42"}));
  EXPECT_EQ(Joined(Found("north america nebuleuse")), Joined({"NGC 7000"}));
  EXPECT_EQ(CountOf(path_, "SELECT version FROM orvenne_recherche_version"), kIndexVersion);
  EXPECT_FALSE(told.empty()) << "the sheets were not indexed anew";

  told.clear();
  sheets_.Close();
  // Nothing to index: the catalogue, which takes a while to read, is left alone.
  int lookups = 0;
  sheets_.SetNameAliases([&](std::string_view name) {
    ++lookups;
    return astro::ObjectAliases(catalogue_, name);
  });
  Open();
  EXPECT_TRUE(told.empty()) << "an index of this version was indexed again";
  EXPECT_EQ(lookups, 0) << "opening an indexed file looked names up";
  sheets_.Close();
  Other("UPDATE orvenne_recherche_version SET version = 1");
  Open();
  EXPECT_FALSE(told.empty()) << "an index of another version was kept";

  {
    sql::Database db;
    ASSERT_TRUE(db.OpenReadWrite(copy));
    bool rebuilt = false;
    ASSERT_TRUE(PrepareSearchIndex(db, rebuilt)) << db.LastError();
    EXPECT_TRUE(rebuilt);
  }
  IndexBuilder builder;
  builder.restMs = 0;
  builder.aliases = sheets_.Aliases();
  const StoreStatus built = builder.Run(copy);
  ASSERT_TRUE(built.ok()) << built.message;
  EXPECT_TRUE(builder.Finished());
  EXPECT_EQ(IndexedTexts(copy), IndexedTexts(path_)) << "built in batches, the index differs from the start's";
}

TEST(ListBookTest, ColumnsSortNaturallyDatesAsDatesTimesAsTimes) {
  ListBook book;
  // id, name, date, time
  const std::vector<std::tuple<std::int64_t, std::string, std::string, std::string>> rows = {
      {1, "NGC 1976", "05/11/2021", "22:10:00"}, {2, "M8", "14/02/2019", "9:05"},
      {3, "m42", "01/12/2021", "21:00:00"},       {4, "Écrevisse", "inconnue", "vers minuit"},
      {5, "NGC 224", "05/11/2021", "03:15:00"},  {6, "ecrevisse", "05/11/2021", "22:10:00"},
      {7, "M42", "31/01/2020", ""},
  };
  for (const auto& [id, name, date, time] : rows) book.Add(id, {name, "", "", date, time, ""});

  struct Case {
    int column;
    bool descending;
    std::vector<std::int64_t> order;
  };
  const Case cases[] = {
      {-1, false, {1, 2, 3, 4, 5, 6, 7}},
      {-1, true, {7, 6, 5, 4, 3, 2, 1}},
      {0, false, {4, 6, 2, 3, 7, 5, 1}},  // écrevisse = ecrevisse (by id), M8 < m42 = M42, NGC 224 < NGC 1976
      {0, true, {1, 5, 7, 3, 2, 6, 4}},
      {3, false, {4, 2, 7, 1, 5, 6, 3}},  // unreadable date first, then 2019 < 2020 < 05/11/2021 < 01/12/2021
      {4, false, {7, 4, 5, 2, 3, 1, 6}},  // unreadable times first (empty before text), then 03:15 < 9:05 < 21:00
  };
  for (const Case& c : cases) {
    std::vector<std::int64_t> ids = book.Ids();
    book.Sort(ids, c.column, c.descending);
    EXPECT_EQ(ids, c.order) << "column " << c.column << (c.descending ? " descending" : " ascending");
  }

  book.SetTexts(2, {"Z", "", "", "01/01/2030", "", ""});
  std::vector<std::int64_t> ids = book.Ids();
  book.Sort(ids, 0, false);
  EXPECT_EQ(ids.back(), 2) << "a changed text sorts anew";
  book.Remove(4);
  EXPECT_EQ(book.Keep({1, 2, 4, 8, 9}), (std::vector<std::int64_t>{1, 2}));
  EXPECT_EQ(book.Keep({1, 2, 4, 6, 8}), (std::vector<std::int64_t>{1, 2, 6}));
}

// The time column reads every way of writing a time that the rest of the
// program reads: "9 h" is before "21h30", whatever their spelling.
TEST(ListBookTest, TimesSortByTheTimeTheyWriteWhateverTheirForm) {
  ListBook book;
  const std::vector<std::pair<std::int64_t, std::string>> times = {
      {1, "21h30"}, {2, "9:05"}, {3, "soir"}, {4, "21:30:15"}, {5, "9 h"}, {6, "20.45"}, {7, "24:00"}, {8, "9h05m30s"},
  };
  for (const auto& [id, time] : times) book.Add(id, {"M13", "", "", "01/01/2026", time, ""});
  std::vector<std::int64_t> ids = book.Ids();
  book.Sort(ids, 4, false);
  // Texts that are no time ("24:00" is none) first, then 9:00 < 9:05 < 9:05:30 < 20:45 < 21:30 < 21:30:15.
  const std::vector<std::int64_t> expected = {7, 3, 5, 2, 8, 6, 1, 4};
  std::string got;
  for (const std::int64_t id : ids) got += "\"" + times[static_cast<std::size_t>(id - 1)].second + "\" ";
  EXPECT_EQ(ids, expected) << "ascending by time the list shows " << got;
}

}  // namespace
}  // namespace store::test
