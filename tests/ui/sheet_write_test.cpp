// SPDX-License-Identifier: GPL-3.0-or-later
// Inserting, updating and deleting sheets, with the list kept in step.
#include <sqlite3.h>

#include <array>
#include <cstring>
#include <functional>

#include "ui/main_window_ids.h"
#include "ui/sheet_database.h"
#include "ui/sheet_form.h"
#include "tests/ui/store_fixture.h"
#include "tests/support/sheet_store_probe.h"
#include "toolkit/controls.h"

namespace store::test {
namespace {

using SheetWriteTest = StoreTest;

std::string Text(const StoredValue& value) { return std::string(value.bytes.begin(), value.bytes.end()); }

// Checks one insert in both places it must reach: the new list row, which shows the first six
// fields, and the stored sheet, read through the peer connection with all eleven.
TEST_F(SheetWriteTest, InsertStoresTheFormAndAppendsItsRow) {
  ASSERT_TRUE(sheets.DB_Init());
  InsertSheet("M57");
  ASSERT_EQ(RowIds(), std::vector<std::int64_t>{1});
  EXPECT_EQ(RowTexts(0), "M57|M57 autre|M57 type|01/02/2023|22:10:00|M57 lieu");
  const FormTexts expected = Sheet("M57");
  // Spelled out here, not taken from the store, so a wrong column name shows.
  const std::array<const char*, kSheetFieldCount> columns = {
      "orvenne_nom",       "orvenne_autrenom",      "orvenne_type",        "orvenne_date",
      "orvene_heure",      "orvenne_lieu",          "orvenne_infoscomp",   "orvenne_atmospherique",
      "orvenne_instruments", "orvenne_equipements", "orvenne_detailsobserv"};
  // The columns stand in the same order as the texts of Sheet, so index i names the same field in
  // both arrays.
  for (std::size_t i = 0; i < columns.size(); ++i) EXPECT_EQ(Text(PeerValue(columns[i], 1)), expected[i]) << columns[i];
  // No photo: the text '0' and the size 0.
  const StoredValue photo = PeerValue("orvenne_photo", 1);
  EXPECT_EQ(photo.type, "text");
  EXPECT_EQ(Text(photo), "0");
  // The size is stored as a number while the missing photo is stored as text; both read back as
  // "0", so only the type tells them apart.
  const StoredValue size = PeerValue("orvenne_photo_size", 1);
  EXPECT_EQ(size.type, "integer");
  EXPECT_EQ(Text(size), "0");
  EXPECT_TRUE(dialogs.messages.empty());
}

// Another program adds a sheet between the insert and the read-back: the list
// gets the sheet this insert made, not the one with the largest id.
TEST_F(SheetWriteTest, ReadBackTakesTheRowThisInsertMade) {
  ASSERT_TRUE(sheets.DB_Init());
  Peer();
  // Reaches the callback through SQLite's context pointer. The armed flag makes it act once, so
  // later queries on the connection add no further sheets.
  struct Hook {
    StoreTest* test;
    bool armed = true;
  } hook{this};
  // Captures nothing, because SQLite takes a plain C function pointer. For SQLITE_TRACE_STMT the
  // last argument is the statement's SQL text, and the call comes as the statement starts to run.
  auto onStatement = [](unsigned, void* context, void*, void* sqlText) -> int {
    auto* h = static_cast<Hook*>(context);
    // The first SELECT after the insert is the read-back, so the other sheet arrives exactly
    // between the two steps.
    if (h->armed && std::strncmp(static_cast<const char*>(sqlText), "SELECT", 6) == 0) {
      h->armed = false;
      // A connection of its own: its insert takes id 2 and leaves the last insert id of the
      // store's connection at 1. A read-back by largest id would find 'Intrus' instead.
      sql::Database other;
      if (other.OpenReadWrite("Orvenne.sqlite")) {
        other.Exec("INSERT INTO orvenne (orvenne_nom, orvenne_photo, orvenne_photo_size) VALUES ('Intrus', '0', 0)");
      }
    }
    return 0;
  };
  sqlite3_trace_v2(store::SheetStoreProbe::Connection(sheets.Store()).Handle(), SQLITE_TRACE_STMT, onStatement, &hook);
  InsertSheet("Albireo");
  // A zero mask stops the tracing. The hook lives on this function's stack, so the connection must
  // not keep its address after the test returns.
  sqlite3_trace_v2(store::SheetStoreProbe::Connection(sheets.Store()).Handle(), 0, nullptr, nullptr);

  // If the callback had never fired, the checks below would pass without any second sheet having
  // been added.
  ASSERT_FALSE(hook.armed) << "the read-back query never ran";
  EXPECT_EQ(PeerCount(), 2);
  // Two sheets are in the file, yet the list shows only id 1. The other sheet is not picked up by
  // an insert.
  ASSERT_EQ(RowIds(), std::vector<std::int64_t>{1});
  EXPECT_EQ(RowTexts(0), "Albireo|Albireo autre|Albireo type|01/02/2023|22:10:00|Albireo lieu");
}

TEST_F(SheetWriteTest, UpdateRewritesTheSheetAndItsRow) {
  ASSERT_TRUE(sheets.DB_Init());
  InsertSheet("A");
  InsertSheet("B");
  FillForm(Sheet("B2"));
  // The argument is a list position, not an id: row 1 is the sheet of id 2.
  EXPECT_TRUE(sheets.DB_UpdateOrvenne(1));
  // The row is rewritten in place, so ids and order stay as they were and no third row appears.
  EXPECT_EQ(RowIds(), (std::vector<std::int64_t>{1, 2}));
  EXPECT_EQ(RowTexts(0), "A|A autre|A type|01/02/2023|22:10:00|A lieu");
  EXPECT_EQ(RowTexts(1), "B2|B2 autre|B2 type|01/02/2023|22:10:00|B2 lieu");
  EXPECT_EQ(Text(PeerValue("orvenne_nom", 2)), "B2");
  EXPECT_EQ(Text(PeerValue("orvenne_detailsobserv", 2)), "B2 details");
  EXPECT_EQ(Text(PeerValue("orvenne_nom", 1)), "A");
  EXPECT_TRUE(dialogs.messages.empty());
}

// The sheet was deleted by another program: nothing is stored and the row
// keeps its texts.
TEST_F(SheetWriteTest, UpdateOfAVanishedSheetIsRefused) {
  ASSERT_TRUE(sheets.DB_Init());
  InsertSheet("A");
  InsertSheet("B");
  // Only the file changes. The list still shows two rows, and row 0 still carries id 1.
  PeerExec("DELETE FROM orvenne WHERE id_orvenne=1");
  FillForm(Sheet("A2"));
  // The refusal opens a message box, which needs its answer queued beforehand.
  dialogs.QueueAnswer(tk::AnswerOk);
  EXPECT_FALSE(sheets.DB_UpdateOrvenne(0));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, "Orvenne - DB_UpdateOrvenne()");
  EXPECT_EQ(dialogs.messages[0].text, "Cette fiche n'existe plus dans la base de données.");
  EXPECT_EQ(dialogs.messages[0].flags, tk::MessageOk);
  // The form holds A2, so a list row rewritten before the update was known to have worked would
  // show it here.
  EXPECT_EQ(RowTexts(0), "A|A autre|A type|01/02/2023|22:10:00|A lieu");
  // Only B remains: the update did not put the deleted sheet back.
  EXPECT_EQ(PeerCount(), 1);
}

// Each procedure reports the engine's message in its own box and leaves the
// list as it was.
TEST_F(SheetWriteTest, MissingTableIsReportedByEachProcedure) {
  ASSERT_TRUE(sheets.DB_Init());
  InsertSheet("A");
  InsertSheet("B");
  FillForm(Sheet("C"));
  // Dropped after the list was filled, so the rows keep valid ids and every procedure gets as far
  // as its own SQL statement.
  PeerExec("DROP TABLE orvenne");

  struct Case {
    const char* title;
    std::function<void()> run;
  };
  // The cases share one list and one form, so a change made by one would also show in those after
  // it. Titles are compared exactly; that of the select has no parentheses, unlike the other
  // three.
  const Case cases[] = {
      {"Orvenne - DB_InsertOrvenne()", [this] { EXPECT_FALSE(sheets.DB_InsertOrvenne()); }},
      {"Orvenne - DB_UpdateOrvenne()", [this] { EXPECT_FALSE(sheets.DB_UpdateOrvenne(0)); }},
      {"Orvenne - DB_DeleteOrvenne()", [this] { sheets.DB_DeleteOrvenne(1); }},
      {"Orvenne - DB_SelectOrvenne", [this] { sheets.DB_SelectOrvenne(1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // Emptied for each case so that the count of one covers this call alone.
    dialogs.messages.clear();
    dialogs.QueueAnswer(tk::AnswerOk);
    c.run();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, c.title);
    EXPECT_EQ(dialogs.messages[0].text, "no such table: orvenne");
    EXPECT_EQ(dialogs.messages[0].flags, tk::MessageOk);
    EXPECT_EQ(RowIds(), (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(RowTexts(0), "A|A autre|A type|01/02/2023|22:10:00|A lieu");
    EXPECT_EQ(RowTexts(1), "B|B autre|B type|01/02/2023|22:10:00|B lieu");
    // C was never saved, so it would be lost if a failed load or delete touched the form.
    EXPECT_EQ(ReadForm(), Sheet("C"));
  }
}

// Follows ids through deletions, a reopening and an emptied table. A reused id would let an old
// reference reach a different sheet.
TEST_F(SheetWriteTest, IdsAreNeverGivenOutAgain) {
  ASSERT_TRUE(sheets.DB_Init());
  InsertSheet("A");
  InsertSheet("B");
  InsertSheet("C");
  sheets.DB_DeleteOrvenne(1);
  // After the middle row goes, position 1 means id 3. Positions shift while ids do not, which is
  // why rows carry their id.
  EXPECT_EQ(RowIds(), (std::vector<std::int64_t>{1, 3}));
  EXPECT_EQ(PeerCount(), 2);

  sheets.DB_Close();
  ASSERT_TRUE(sheets.DB_Init());
  ASSERT_EQ(RowIds(), (std::vector<std::int64_t>{1, 3}));
  EXPECT_EQ(RowTexts(1), "C|C autre|C type|01/02/2023|22:10:00|C lieu");
  ClearFormTexts();
  // Row 1 must load C, id 3. Using the position plus one as the id would look for the deleted
  // sheet 2.
  sheets.DB_SelectOrvenne(1);
  EXPECT_EQ(tk::ControlText(form::FieldName), "C");

  InsertSheet("D");
  EXPECT_EQ(RowIds(), (std::vector<std::int64_t>{1, 3, 4}));
  // Deletes from the bottom up so that the positions still to be used do not move.
  sheets.DB_DeleteOrvenne(2);
  sheets.DB_DeleteOrvenne(1);
  sheets.DB_DeleteOrvenne(0);
  EXPECT_EQ(tk::ListRowCount(form::ListSheets), 0);
  InsertSheet("E");
  // The table is empty, so the largest id present plus one would be 1. Getting 5 shows that the
  // highest id ever given, 4, is remembered.
  EXPECT_EQ(RowIds(), std::vector<std::int64_t>{5});
  EXPECT_TRUE(dialogs.messages.empty());
}

// Ids beyond 32 bits: a sheet whose id would read as 1 when cut to 32 bits
// must never be confused with the sheet of id 1.
TEST_F(SheetWriteTest, IdsBeyondThirtyTwoBitsAddressTheirOwnSheet) {
  ASSERT_TRUE(sheets.DB_Init());
  InsertSheet("Petit");
  // 4294967296 + 1 = 4294967297, whose low 32 bits are 1, the id of 'Petit'.
  constexpr std::int64_t kBig = (std::int64_t{1} << 32) + 1;
  PeerExec("INSERT INTO orvenne (id_orvenne, orvenne_nom, orvenne_photo, orvenne_photo_size) VALUES (" +
           std::to_string(kBig) + ", 'Grand', '0', 0)");
  // The sheet came in through the peer, so the list has to be filled again to show it.
  sheets.DB_Close();
  ASSERT_TRUE(sheets.DB_Init());
  ASSERT_EQ(RowIds(), (std::vector<std::int64_t>{1, kBig}));

  ClearFormTexts();
  sheets.DB_SelectOrvenne(1);
  EXPECT_EQ(tk::ControlText(form::FieldName), "Grand");
  FillForm(Sheet("Grand2"));
  // An id cut to 32 bits anywhere on the way would overwrite 'Petit', so both names are checked.
  EXPECT_TRUE(sheets.DB_UpdateOrvenne(1));
  EXPECT_EQ(Text(PeerValue("orvenne_nom", kBig)), "Grand2");
  EXPECT_EQ(Text(PeerValue("orvenne_nom", 1)), "Petit");

  InsertSheet("Suivant");
  // New ids go on from the largest one, so the next sheet also lies beyond 32 bits.
  EXPECT_EQ(RowIds(), (std::vector<std::int64_t>{1, kBig, kBig + 1}));
  sheets.DB_DeleteOrvenne(1);
  EXPECT_EQ(RowIds(), (std::vector<std::int64_t>{1, kBig + 1}));
  EXPECT_EQ(PeerCount(), 2);
  // Deleting row 1 must remove only the large id; a shortened one would have taken this sheet.
  EXPECT_EQ(Text(PeerValue("orvenne_nom", 1)), "Petit");
  EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
}  // namespace store::test
