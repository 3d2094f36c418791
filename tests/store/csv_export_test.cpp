// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV export on a fresh sheet file per test: the quoting rules on their
// own, then the whole file as bytes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "store/csv_export.h"
#include "store/sheet_store.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/sheet_store_probe.h"

namespace store::test {
namespace {

namespace fs = std::filesystem;

// CsvField is checked alone against tables of texts and expected fields, while the fixture opens a
// SheetStore on a database in its scratch folder and reads the exported file back in binary. The
// id returned by an insertion goes into the record a test expects. States the store's own calls do
// not produce are made by running SQL on its connection through SheetStoreProbe. Some tests also
// compare the folder listing, so a stray file fails them even when the export's content is right.
TEST(CsvField, QuotesWhatRfc4180RequiresAndGuardsFormulas) {
  struct Case {
    const char* name;
    std::string text;
    // The whole expected output, enclosing quotes and guard apostrophe included.
    std::string field;
  };
  // The guard comes before the quoting: =HYPERLINK("x","y") gets its apostrophe first, then its
  // comma and quotes cause the enclosing, so the apostrophe ends up inside the quotes. A lone "-"
  // or "=" passes unchanged, but "--" is guarded. A text that already starts with an apostrophe
  // gets a second one, which keeps it distinct from a guarded field.
  const Case cases[] = {
      {"plain", "M42", "M42"},
      {"empty", "", ""},
      {"inner spaces kept unquoted", " Orion  ", " Orion  "},
      {"comma", "M42, M43", "\"M42, M43\""},
      {"quotes doubled", "dit \"superbe\"", "\"dit \"\"superbe\"\"\""},
      {"only a quote", "\"", "\"\"\"\""},
      {"CR LF", "ligne 1\r\nligne 2", "\"ligne 1\r\nligne 2\""},
      {"lone LF", "a\nb", "\"a\nb\""},
      {"lone CR inside", "a\rb", "\"a\rb\""},
      {"emoji and accents", "🔭 Nébuleuse", "🔭 Nébuleuse"},
      {"semicolon is no separator", "a;b", "a;b"},
      {"equals", "=1+1", "'=1+1"},
      {"plus", "+33 6", "'+33 6"},
      {"minus", "-5 °C", "'-5 °C"},
      {"a dash alone is no formula", "-", "-"},
      {"an equals sign alone", "=", "="},
      {"two dashes", "--", "'--"},
      {"at", "@SUM(A1)", "'@SUM(A1)"},
      {"tab first", "\tx", "'\tx"},
      {"CR first: guarded and quoted", "\rx", "\"'\rx\""},
      {"apostrophe first is guarded too", "'t Hooft", "''t Hooft"},
      {"formula with a comma", "=HYPERLINK(\"x\",\"y\")", "\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\""},
      {"sign inside is harmless", "M 4-2 = ok", "M 4-2 = ok"},
  };
  for (const Case& c : cases) {
    // No separator is passed, so these rows hold for the default, the comma. EXPECT lets the loop
    // go on, and the case name tells which rows failed.
    EXPECT_EQ(CsvField(c.text), c.field) << c.name;
  }
}

// Exports run while the store is still open, so the database file is part of each listing made by
// Entries.
class CsvExportTest : public ::testing::Test {
 protected:
  testsupport::ScratchFolder folder_{"orvenne-csv"};  // first made, last removed
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body.
    ASSERT_TRUE(folder_.Made()) << "no scratch folder under /tmp";
    dir_ = folder_.Path();
    const OpenStatus open = sheets_.Open(dir_ + "/Orvenne.sqlite");
    ASSERT_TRUE(open.ok()) << open.status.message;
  }
  void TearDown() override {
    // TearDown runs even after a fatal failure in SetUp, so Close can be called on a store that
    // did not open.
    sheets_.Close();
  }

  // Gives each text field a value of its own, "M31-0", "M31-1" and so on, so that swapped or
  // missing columns show up in the export.
  std::int64_t Insert(const std::string& name, std::vector<unsigned char> photo = {}) {
    Sheet sheet;
    for (const SheetField field : kSheetFields) sheet[field] = name + "-" + std::to_string(IndexOf(field));
    sheet.photo = std::move(photo);
    const auto inserted = sheets_.Insert(sheet);
    // ASSERT cannot be used in a function that returns a value, so a failed insertion is recorded
    // here and the test goes on.
    EXPECT_TRUE(inserted.ok()) << inserted.status.message;
    return inserted.value;
  }

  // Binary mode keeps the byte order mark and each CR LF as stored. A file that cannot be opened
  // reads as an empty string.
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order, so the names are sorted before a test compares them
    // with a list.
    std::sort(names.begin(), names.end());
    return names;
  }

  SheetStore sheets_;
  std::string dir_;
};

TEST_F(CsvExportTest, WritesBomHeaderAndOneCrLfRecordPerSheetWithPhotoSizes) {
  const std::int64_t withPhoto = Insert("M31", std::vector<unsigned char>(1234, 0x5A));
  const std::int64_t plain = Insert("M1");
  const std::int64_t damaged = Insert("M13", std::vector<unsigned char>(100, 0x01));
  // Another tool claimed more bytes than it stored: the sheet's photo is the
  // bytes that are there. A size of 0 means no photo whatever is stored.
  ASSERT_TRUE(SheetStoreProbe::Connection(sheets_).Exec("UPDATE orvenne SET orvenne_photo_size=5000 WHERE id_orvenne=" +
                                        std::to_string(damaged)));
  // Here 77 bytes are stored under a size of 0, so the record must end in 0, just like that of M1,
  // which has no photo.
  const std::int64_t zeroSize = Insert("M57", std::vector<unsigned char>(77, 0x02));
  ASSERT_TRUE(SheetStoreProbe::Connection(sheets_).Exec("UPDATE orvenne SET orvenne_photo_size=0 WHERE id_orvenne=" +
                                        std::to_string(zeroSize)));

  const std::string out = dir_ + "/fiches.csv";
  // Starting at -1 tells a count that was never written from a real count of 0.
  std::int64_t rows = -1;
  const StoreStatus written = sheets_.ExportCsv(out, &rows);
  ASSERT_TRUE(written.ok()) << written.message;
  EXPECT_EQ(rows, 4);

  // Builds the record without CsvField, which works because these values need no quoting. A sheet
  // M31 with id 1 gives 1,M31-0,...,M31-10,1234: the id, eleven texts and the photo size, matching
  // the thirteen header columns.
  auto record = [](std::int64_t id, const std::string& name, std::int64_t size) {
    std::string line = std::to_string(id);
    for (int i = 0; i < 11; ++i) line += "," + name + "-" + std::to_string(i);
    return line + "," + std::to_string(size) + "\r\n";
  };
  const std::string expected =
      "\xEF\xBB\xBF"
      "Numéro,Nom,Autre nom,Type,Date,Heure,Lieu,Informations complémentaires,Conditions atmosphériques,"
      "Instruments,Équipements,Détails de l'observation,Taille de la photo (octets)\r\n" +
      record(withPhoto, "M31", 1234) + record(plain, "M1", 0) + record(damaged, "M13", 100) +
      record(zeroSize, "M57", 0);
  EXPECT_EQ(Contents(out), expected);
  // The list is exact: a temporary file or an SQLite side file left in the folder would fail it.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Orvenne.sqlite", "fiches.csv"}));
}

// For spreadsheets set up for French: ';' between the fields, so a field
// holding one is quoted and a comma (their decimal mark) is left alone.
TEST(CsvField, WithSemicolonsQuotesTheSemicolonNotTheComma) {
  // "=1;2" needs both treatments: the apostrophe for the leading sign, then quotes for the
  // separator it holds.
  const struct {
    const char* text;
    const char* field;
  } cases[] = {
      {"a;b", "\"a;b\""}, {"12,5 mm", "12,5 mm"}, {"dit \"x\"", "\"dit \"\"x\"\"\""}, {"=1;2", "\"'=1;2\""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CsvField(c.text, store::CsvSeparator::Semicolon), c.field) << "the text " << c.text;
}

TEST_F(CsvExportTest, SemicolonSeparatorPartsEveryField) {
  Sheet sheet;
  // A lone dash is neither guarded nor quoted, so the filler fields appear in the record as they
  // are.
  for (const SheetField field : kSheetFields) sheet[field] = "-";
  sheet[SheetField::Name] = "M31";
  sheet[SheetField::Place] = "Lieu; ici";
  sheet[SheetField::Instruments] = "Lunette 80,5";
  const auto id = sheets_.Insert(sheet);
  ASSERT_TRUE(id.ok()) << id.status.message;
  const std::string out = dir_ + "/fiches.csv";
  ASSERT_TRUE(sheets_.ExportCsv(out, nullptr, store::CsvSeparator::Semicolon).ok());
  const std::string text = Contents(out);
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(text.rfind("\xEF\xBB\xBFNuméro;Nom;Autre nom;Type;", 0), 0u) << text;
  // The leading CR LF ties the match to the start of a record, and the final 0 is the size of the
  // absent photo.
  EXPECT_NE(text.find("\r\n" + std::to_string(id.value) + ";M31;-;-;-;-;\"Lieu; ici\";-;-;Lunette 80,5;-;-;0\r\n"),
            std::string::npos)
      << text;
}

TEST_F(CsvExportTest, EmptyTableGivesTheHeaderAlone) {
  const std::string out = dir_ + "/vide.csv";
  std::int64_t rows = -1;
  ASSERT_TRUE(sheets_.ExportCsv(out, &rows).ok());
  EXPECT_EQ(rows, 0);
  const std::string text = Contents(out);
  EXPECT_EQ(text.rfind("\xEF\xBB\xBFNuméro,", 0), 0u) << text;
  // The single line feed is the one that ends the header.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

// A failure leaves the file that was there and no stray temporary file.
TEST_F(CsvExportTest, FailureKeepsTheOldFileAndLeavesNothingBehind) {
  Insert("M42");
  const std::string out = dir_ + "/fiches.csv";
  { std::ofstream(out, std::ios::binary) << "ancien"; }

  // With the table renamed, the export fails on reading the sheets although its destination is
  // writable.
  ASSERT_TRUE(SheetStoreProbe::Connection(sheets_).Exec("ALTER TABLE orvenne RENAME TO autre"));
  StoreStatus written = sheets_.ExportCsv(out);
  EXPECT_FALSE(written.ok());
  EXPECT_NE(written.message.find("orvenne"), std::string::npos) << written.message;
  EXPECT_EQ(Contents(out), "ancien");
  // The name is put back so that the next two failures come from the destination and not from the
  // query.
  ASSERT_TRUE(SheetStoreProbe::Connection(sheets_).Exec("ALTER TABLE autre RENAME TO orvenne"));

  written = sheets_.ExportCsv(dir_ + "/absent/fiches.csv");
  EXPECT_FALSE(written.ok());
  EXPECT_NE(written.message.find("No such file"), std::string::npos) << written.message;

  // A folder already stands at the export's own path, and it must survive the attempt.
  fs::create_directory(dir_ + "/dossier.csv");
  written = sheets_.ExportCsv(dir_ + "/dossier.csv");
  EXPECT_FALSE(written.ok()) << "a folder was replaced by the export";
  // Checked after all three failures, so a temporary file left by one of them shows here.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Orvenne.sqlite", "dossier.csv", "fiches.csv"}));
}

}  // namespace
}  // namespace store::test
