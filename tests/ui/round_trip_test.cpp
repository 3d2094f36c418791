// SPDX-License-Identifier: GPL-3.0-or-later
// Texts typed into the form come back from the file exactly; the file keeps
// CR LF in the multi-line fields.
#include <string>

#include "ui/main_window_ids.h"
#include "ui/sheet_form.h"
#include "tests/ui/store_fixture.h"
#include "toolkit/controls.h"

namespace store::test {
namespace {

using RoundTripTest = StoreTest;

// Texts are followed from the form into the database file and back, with their exact bytes checked
// on the way. The first test types each case, saves it, closes and reopens the database, then
// compares the stored values and the reloaded form with the input. The other two start from rows
// written straight into the file, load them and write them back with an update. Throughout,
// multi-line fields use plain line feeds in the form and CR LF in the file.
struct TextCase {
  const char* name;
  std::string line;   // put into the single-line fields
  std::string lines;  // put into the multi-line fields
  std::string storedLines;  // what the file must hold for them
};

// The short cases spell out what must be stored; only for the long one is it computed. Quotes,
// parameter marks and SQL statements are included because they must reach the file as plain data.
std::vector<TextCase> TextCases() {
  const std::string longDetails = [] {
    std::string text;
    // 100 000 characters, cut between two characters rather than inside one.
    const std::string line = "Seeing 3/5, transparence 4/5 ; M13 résolu jusqu'au cœur 🔭.\n";
    std::size_t characters = 0;
    while (characters < 100'000) {
      for (const char c : line) {
        // In UTF-8 the bytes that continue a character have 10 as their top two bits. « œ » is C5
        // 93: C5 masked gives C0 and starts a character, 93 masked gives 80 and does not.
        const bool starts = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        // Stops only when another character would begin, so the remaining bytes of the last one
        // are still added.
        if (starts && characters == 100'000) break;
        if (starts) ++characters;
        text += c;
      }
    }
    return text;
  }();
  std::string storedLong;
  for (const char c : longDetails) {
    // Puts a carriage return before each line feed, which makes the stored text one byte longer
    // per line.
    if (c == '\n') storedLong += '\r';
    storedLong += c;
  }
  return {
      {"apostrophes", "L'Étoile du berger", "C'est l'''été'\nqu'il fait", "C'est l'''été'\r\nqu'il fait"},
      {"double quotes", "\"Dentelles\" du \"Cygne\"", "dit \"superbe\"\n\"\"", "dit \"superbe\"\r\n\"\""},
      {"parameter marks", "M31 ? ?1 :nom @x $y", "?\n? ?,?", "?\r\n? ?,?"},
      {"statement text", "'); DROP TABLE orvenne; --", "x'; DELETE FROM orvenne; --\n", "x'; DELETE FROM orvenne; --\r\n"},
      {"accents", "Nébuleuse d'Orion, près d'Ærø", "Très net, façon «œil de chat»\nàâäéèêëîïôöùûüç",
       "Très net, façon «œil de chat»\r\nàâäéèêëîïôöùûüç"},
      {"emoji", "🌕 Lune 🔭", "✨🌌\n🪐 Saturne", "✨🌌\r\n🪐 Saturne"},
      {"non-Latin scripts", "Туманность Андромеды 仙女座星系", "مجرة المرأة المسلسلة\nアンドロメダ銀河",
       "مجرة المرأة المسلسلة\r\nアンドロメダ銀河"},
      {"blank lines", " ", "\n\nfin\n\n", "\r\n\r\nfin\r\n\r\n"},
      {"empty", "", "", ""},
      {"100 000 characters", "-", longDetails, storedLong},
  };
}

TEST_F(RoundTripTest, TextsComeBackFromTheFileAsTyped) {
  ASSERT_TRUE(sheets.DB_Init());
  const auto cases = TextCases();
  for (const TextCase& c : cases) {
    FormTexts typed;
    for (const SheetField field : kSheetFields)
      typed[IndexOf(field)] = field == SheetField::Date ? "05/11/2021" : IsMultiLine(field) ? c.lines : c.line;
    SCOPED_TRACE(c.name);
    FillForm(typed);
    // Checked before saving, so that a text altered by a control is not blamed on the database.
    ASSERT_EQ(ReadForm(), typed) << "the form itself does not keep the text";
    ASSERT_TRUE(sheets.DB_InsertOrvenne());
  }
  EXPECT_TRUE(dialogs.messages.empty());

  // Through the real file: a new start, then each sheet loaded into a cleared form.
  sheets.DB_Close();
  ASSERT_TRUE(sheets.DB_Init());
  // One row per case, in the order of insertion, which lets the row number serve as the index into
  // the cases.
  ASSERT_EQ(tk::ListRowCount(form::ListSheets), static_cast<int>(cases.size()));
  for (int row = 0; row < static_cast<int>(cases.size()); ++row) {
    const TextCase& c = cases[static_cast<std::size_t>(row)];
    SCOPED_TRACE(c.name);
    const std::int64_t id = tk::ListRowData(form::ListSheets, row);
    EXPECT_EQ(tk::ListCellText(form::ListSheets, row, 0), c.line);
    EXPECT_EQ(tk::ListCellText(form::ListSheets, row, 5), c.line);

    const StoredValue name = PeerValue("orvenne_nom", id);
    // This holds for the empty case as well: an empty field is stored as empty text, not as NULL.
    EXPECT_EQ(name.type, "text");
    EXPECT_EQ(std::string(name.bytes.begin(), name.bytes.end()), c.line);
    for (const char* column : {"orvenne_infoscomp", "orvenne_atmospherique", "orvenne_equipements", "orvenne_detailsobserv"}) {
      const StoredValue stored = PeerValue(column, id);
      EXPECT_EQ(stored.type, "text") << column;
      // Built from the raw bytes, so a missing or doubled carriage return shows up as a
      // difference.
      EXPECT_EQ(std::string(stored.bytes.begin(), stored.bytes.end()), c.storedLines) << column;
    }

    // Without this, texts left from the previous row could hide a field that the load does not
    // fill.
    ClearFormTexts();
    sheets.DB_SelectOrvenne(row);
    const FormTexts loaded = ReadForm();
    for (const SheetField field : kSheetFields) {
      const std::string expected = field == SheetField::Date ? "05/11/2021" : IsMultiLine(field) ? c.lines : c.line;
      EXPECT_EQ(loaded[IndexOf(field)], expected) << "column " << ColumnName(field);
    }
  }
  EXPECT_TRUE(dialogs.messages.empty());
}

// Files written on Windows hold CR LF; the editors show plain line feeds, and
// an update writes CR LF again.
TEST_F(RoundTripTest, CrLfFromTheFileShowsAsLineFeeds) {
  ASSERT_TRUE(sheets.DB_Init());
  // char(13, 10) builds the line ending inside SQL. The four fields place it in the middle, at the
  // end, at the start and twice in a row, so that none is trimmed or merged unnoticed.
  PeerExec(
      "INSERT INTO orvenne VALUES (NULL, 'Véga', 'α Lyr', 'étoile', '12/08/2020', '23:00', 'Jardin', "
      "'ligne 1' || char(13, 10) || 'ligne 2', 'calme' || char(13, 10), 'Lunette 80/600', "
      "char(13, 10) || 'Barlow', 'a' || char(13, 10, 13, 10) || 'b', '0', 0)");
  // The row was written behind the program's back, so the database is reopened for the list to
  // show it.
  sheets.DB_Close();
  ASSERT_TRUE(sheets.DB_Init());
  ASSERT_EQ(tk::ListRowCount(form::ListSheets), 1);
  sheets.DB_SelectOrvenne(0);
  EXPECT_EQ(tk::ControlText(form::FieldExtraInfo), "ligne 1\nligne 2");
  EXPECT_EQ(tk::ControlText(form::FieldAtmosphere), "calme\n");
  EXPECT_EQ(tk::ControlText(form::FieldEquipment), "\nBarlow");
  EXPECT_EQ(tk::ControlText(form::FieldDetails), "a\n\nb");
  EXPECT_EQ(tk::ControlText(form::FieldInstruments), "Lunette 80/600");

  // Nothing was edited, so the update must write back the bytes it loaded.
  ASSERT_TRUE(sheets.DB_UpdateOrvenne(0));
  const StoredValue details = PeerValue("orvenne_detailsobserv", 1);
  // The two breaks survive as two pairs, 13 10 13 10, with no carriage return added or lost.
  EXPECT_EQ(std::string(details.bytes.begin(), details.bytes.end()), "a\r\n\r\nb");
  const StoredValue extra = PeerValue("orvenne_infoscomp", 1);
  EXPECT_EQ(std::string(extra.bytes.begin(), extra.bytes.end()), "ligne 1\r\nligne 2");
}

// A single-line text longer than a line edit holds by default (32 767
// characters), written by another tool, comes back whole through a load and
// an update.
TEST_F(RoundTripTest, LongSingleLineTextsSurviveLoadAndUpdate) {
  ASSERT_TRUE(sheets.DB_Init());
  std::string name;
  for (int i = 0; i < 10'000; ++i) name += "Nébuleuse ";  // 100 000 characters
  // The euro sign is the 100 000th character and takes three bytes, so a text cut short anywhere
  // loses it or breaks it.
  const std::string place = std::string(99'999, 'p') + "€";
  // Pasting the texts between quotes works here because neither of them contains an apostrophe.
  PeerExec("INSERT INTO orvenne VALUES (NULL, '" + name + "', 'autre', 'type', '12/08/2020', '23:00', '" + place +
           "', 'infos', 'ciel', 'lunette', 'oculaire', 'détails', '0', 0)");
  sheets.DB_Close();
  ASSERT_TRUE(sheets.DB_Init());
  ASSERT_EQ(tk::ListRowCount(form::ListSheets), 1);
  sheets.DB_SelectOrvenne(0);
  // Compared whole, reported by length: the texts are too long to print.
  const auto same = [](const std::string& got, const std::string& want, const char* what) {
    EXPECT_TRUE(got == want) << what << ": " << got.size() << " bytes, want " << want.size();
  };
  same(tk::ControlText(form::FieldName), name, "name loaded into the form");
  same(tk::ControlText(form::FieldPlace), place, "place loaded into the form");

  ASSERT_TRUE(sheets.DB_UpdateOrvenne(0));
  // The file is read as well as the form, since the update could still shorten a text that was
  // loaded whole.
  const StoredValue storedName = PeerValue("orvenne_nom", 1);
  same(std::string(storedName.bytes.begin(), storedName.bytes.end()), name, "name written by the update");
  const StoredValue storedPlace = PeerValue("orvenne_lieu", 1);
  same(std::string(storedPlace.bytes.begin(), storedPlace.bytes.end()), place, "place written by the update");
  EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
}  // namespace store::test
