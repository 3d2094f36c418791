// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet list under a search and a sort, through the real list control:
// rows map to sheets by their ids, whatever is shown and in whatever order.
#include <algorithm>
#include <chrono>
#include <map>

#include "ui/main_window_ids.h"
#include "ui/sheet_list.h"
#include "ui/sheet_form.h"
#include "tests/ui/store_fixture.h"
#include "toolkit/controls.h"
#include "toolkit/list_order.h"
#include "toolkit/windows.h"

namespace store::test {
namespace {

// Drives the sheet list through searches, sorts, saves, deletes and outside writes, and checks
// that a row number as shown still reaches the right sheet. SetUp stores five sheets through the
// form and records their ids by name. The tests then act by row through the presenter and read the
// file by id over a second connection, so a row mapped to the wrong sheet shows up as a change to
// another name. The database, the list control, the form and the status bar are shared state,
// which is why TearDown resets the list.
class SearchListTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    using namespace form;
    tk::UseControlWindow(WindowMain);
    ASSERT_NE(tk::StatusBarCreate(StatusBarMain, WindowMain), tk::StatusBar{0});
    // Fields count from 0: the third one, index 2, is the one that carries the search count.
    for (const int width : {100, 100, 4000}) tk::AddStatusField(StatusBarMain, width);
    tk::SetStatusText(StatusBarMain, tk::StatusField{2}, "/tmp/Orvenne.sqlite");
    ASSERT_TRUE(sheets.DB_Init());
    // name, type, date
    const std::vector<std::array<std::string, 3>> samples = {
        {"M42", "Nébuleuse diffuse", "15/03/2026"}, {"M31", "Galaxie", "02/01/2024"},
        {"M57", "Nébuleuse planétaire", "20/07/2025"}, {"M13", "Amas globulaire", "11/06/2025"},
        {"NGC 7000", "Nébuleuse", "05/08/2023"},
    };
    // No sort or search is on yet, so the list shows the sheets in this order of insertion, which
    // is also what an unsorted list must come back to.
    for (const auto& [name, type, date] : samples) {
      FormTexts texts = Sheet(name);
      // The other fields keep texts built from the name, such as "M42 lieu"; only type and date
      // are set apart, to give the searches and sorts something to tell the sheets by.
      texts[IndexOf(SheetField::Type)] = type;
      texts[IndexOf(SheetField::Date)] = date;
      FillForm(texts);
      ASSERT_TRUE(sheets.DB_InsertOrvenne()) << name;
      // The last row is the sheet just stored only because the list is unsorted and unfiltered
      // here.
      ids[name] = RowIds().back();
    }
    // With the form emptied, a text found there later comes from a sheet the test loaded or from
    // its own typing.
    ClearFormTexts();
  }
  void TearDown() override {
    // SetUp is undone in reverse: the list's state, then the status bar, then the base fixture.
    sheets.ResetSheetList();
    tk::FreeStatusBar(form::StatusBarMain);
    StoreTest::TearDown();
  }

  void Select(int row) {
    tk::SelectListRow(form::ListSheets, row);
    sheets.ApplySelectionRule();
  }
  // The names of the rows as shown.
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int row = 0; row < tk::ListRowCount(form::ListSheets); ++row)
      names.push_back(tk::ListCellText(form::ListSheets, row, 0));
    return names;
  }
  static int RowOf(const std::string& name) {
    // Searches the rows as shown, so a sheet hidden by the search gives -1, and the first of two
    // equal names wins.
    const std::vector<std::string> names = Names();
    const auto at = std::find(names.begin(), names.end(), name);
    return at == names.end() ? -1 : static_cast<int>(at - names.begin());
  }
  // A text as the file holds it, "(none)" when the sheet is gone.
  std::string Stored(const std::string& column, const std::string& name) {
    // The name must be one given at insertion: operator[] would add an unknown name with id 0. A
    // sheet renamed in the file is still found under its old name.
    const StoredValue value = PeerValue(column, ids[name]);
    // A value that is not text comes back as its type in parentheses, so it can't pass for an
    // empty text.
    return value.type == "text" ? std::string(value.bytes.begin(), value.bytes.end()) : "(" + value.type + ")";
  }
  bool IsStored(const std::string& name) {
    // A count gives a row even when the sheet is gone, so a failed query and a missing sheet both
    // end as false. Parameters count from 1, columns from 0.
    sql::Statement query(Peer(), "SELECT count(*) FROM orvenne WHERE id_orvenne=?");
    query.BindInt64(1, ids[name]);
    return query.Next() == sql::Statement::Step::Row && query.ColumnInt64(0) == 1;
  }
  static std::string Count() { return tk::StatusText(form::StatusBarMain, tk::StatusField{2}); }

  std::map<std::string, std::int64_t> ids;
};

using Rows = std::vector<std::string>;

// French counts 0 and 1 in the singular.
TEST(SearchCount, SingularForZeroAndOne) {
  struct Case {
    std::size_t shown, total;
    const char* text;
  };
  // The number shown decides the plural, not the total: 1 of 5 is singular although 5 sheets
  // exist, and 2 is the first plural.
  const Case cases[] = {{0, 5, "0 fiche sur 5"}, {1, 5, "1 fiche sur 5"}, {2, 5, "2 fiches sur 5"},
                        {0, 0, "0 fiche sur 0"}, {1, 1, "1 fiche sur 1"}, {1000, 1000, "1000 fiches sur 1000"}};
  for (const Case& c : cases) EXPECT_EQ(ui::SearchCountText(c.shown, c.total), c.text) << c.shown << " of " << c.total;
}

TEST_F(SearchListTest, FilteredRowsLoadUpdateAndDeleteTheirOwnSheets) {
  // Typed without its accent, the word still finds "Nébuleuse" in the types of M42, M57 and NGC
  // 7000.
  sheets.ApplySheetSearch("nebuleuse");
  ASSERT_EQ(Names(), (Rows{"M42", "M57", "NGC 7000"}));
  EXPECT_EQ(Count(), "3 fiches sur 5");

  // In the full list row 1 is M31, so loading by position in the file would fail here.
  Select(1);
  EXPECT_EQ(tk::ControlText(form::FieldName), "M57") << "row 1 as shown is M57";
  EXPECT_EQ(sheets.LastLoadedRow(), 1);
  tk::SetControlText(form::FieldPlace, "Pic du Midi");
  ASSERT_TRUE(sheets.DB_UpdateOrvenne(1));
  EXPECT_EQ(Stored("orvenne_lieu", "M57"), "Pic du Midi");
  EXPECT_EQ(tk::ListCellText(form::ListSheets, 1, 5), "Pic du Midi");
  // An update that took row 1 for the second stored sheet would have written over M31.
  for (const char* other : {"M42", "M31", "M13", "NGC 7000"}) {
    EXPECT_EQ(Stored("orvenne_lieu", other), std::string(other) + " lieu") << other << " was written over";
  }

  // Row 2 of the full list would be M57. Both numbers of the count must drop, from 3 of 5 to 2 of
  // 4.
  sheets.DB_DeleteOrvenne(2);
  EXPECT_EQ(PeerCount(), 4);
  EXPECT_FALSE(IsStored("NGC 7000")) << "row 2 as shown, NGC 7000, is the one deleted";
  EXPECT_EQ(Names(), (Rows{"M42", "M57"}));
  EXPECT_EQ(Count(), "2 fiches sur 4");

  // The search changes under the loaded sheet: it keeps its selection under
  // its new row number, or loses it when hidden.
  Select(1);
  ASSERT_EQ(tk::ControlText(form::FieldName), "M57");
  sheets.ApplySheetSearch("planetaire");
  EXPECT_EQ(Names(), (Rows{"M57"}));
  EXPECT_EQ(Count(), "1 fiche sur 4");
  EXPECT_EQ(sheets.LastLoadedRow(), 0);
  EXPECT_EQ(tk::ListSelectedRow(form::ListSheets), 0);
  sheets.ApplySheetSearch("galaxie");
  EXPECT_EQ(Names(), (Rows{"M31"}));
  EXPECT_EQ(sheets.LastLoadedRow(), -1);
  EXPECT_EQ(tk::ListSelectedRow(form::ListSheets), -1) << "no row may stand for the sheet in the form";
  // Once the loaded sheet is hidden its row is -1, and an update with that row must be refused.
  EXPECT_FALSE(sheets.DB_UpdateOrvenne(-1));

  sheets.ApplySheetSearch("");
  EXPECT_EQ(Names(), (Rows{"M42", "M31", "M57", "M13"}));
  EXPECT_EQ(Count(), "/tmp/Orvenne.sqlite") << "the status bar's text comes back";
  EXPECT_EQ(RowIds(), (std::vector<std::int64_t>{ids["M42"], ids["M31"], ids["M57"], ids["M13"]}));
}

TEST_F(SearchListTest, NewSheetAppearsWhenItMatchesAndIsAnnouncedWhenNot) {
  sheets.ApplySheetSearch("amas");
  ASSERT_EQ(Names(), (Rows{"M13"}));

  FormTexts texts = Sheet("M92");
  // This type is what makes M92 match "amas" and join the rows.
  texts[IndexOf(SheetField::Type)] = "Amas globulaire";
  FillForm(texts);
  ASSERT_TRUE(sheets.DB_InsertOrvenne());
  EXPECT_EQ(Names(), (Rows{"M13", "M92"}));
  EXPECT_EQ(Count(), "2 fiches sur 6");
  EXPECT_TRUE(dialogs.messages.empty());

  // The notice is a message box, so its answer is queued before the save that brings it up.
  dialogs.QueueAnswer(tk::AnswerOk);
  FillForm(Sheet("Jupiter"));
  ASSERT_TRUE(sheets.DB_InsertOrvenne());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "Fiche enregistrée ; elle n'apparaît pas dans la recherche en cours.");
  EXPECT_EQ(Names(), (Rows{"M13", "M92"}));
  EXPECT_EQ(Count(), "2 fiches sur 7");
  EXPECT_EQ(PeerCount(), 7) << "the hidden sheet is stored all the same";

  sheets.ApplySheetSearch("jupiter");
  EXPECT_EQ(Names(), (Rows{"Jupiter"}));
  Select(0);
  EXPECT_EQ(tk::ControlText(form::FieldType), "Jupiter type");
}

TEST_F(SearchListTest, ColumnsSortBothWaysAndRowsStillLoadTheirSheets) {
  Select(RowOf("M57"));
  ASSERT_EQ(tk::ControlText(form::FieldName), "M57");

  sheets.SortSheetList(3);  // dates as dates, not as day-first texts
  // Sorted as texts, "02/01/2024" would put M31 first and "20/07/2025" would put M57 last; as
  // dates, 2023 comes first and 2026 last.
  EXPECT_EQ(Names(), (Rows{"NGC 7000", "M31", "M13", "M57", "M42"}));
  // Starts as true so that the false expected below has to be written by the call.
  bool descending = true;
  EXPECT_EQ(tk::ListSortMarkColumn(form::ListSheets, &descending), 3);
  EXPECT_FALSE(descending);
  EXPECT_EQ(sheets.LastLoadedRow(), 3) << "the loaded sheet keeps its selection in its new place";
  EXPECT_EQ(tk::ListSelectedRow(form::ListSheets), 3);

  // The same column again turns the order round, and M57 moves from row 3 to row 1.
  sheets.SortSheetList(3);
  EXPECT_EQ(Names(), (Rows{"M42", "M57", "M13", "M31", "NGC 7000"}));
  EXPECT_EQ(tk::ListSortMarkColumn(form::ListSheets, &descending), 3);
  EXPECT_TRUE(descending);
  EXPECT_EQ(sheets.LastLoadedRow(), 1);

  Select(4);
  EXPECT_EQ(tk::ControlText(form::FieldName), "NGC 7000");
  sheets.SortSheetList(0);  // another column: ascending, names in natural order
  EXPECT_EQ(Names(), (Rows{"M13", "M31", "M42", "M57", "NGC 7000"}));
  sheets.ApplySheetSearch("nebuleuse");
  EXPECT_EQ(Names(), (Rows{"M42", "M57", "NGC 7000"})) << "the search keeps the order";
  EXPECT_EQ(sheets.LastLoadedRow(), 2);
  tk::SetControlText(form::FieldType, "Nébuleuse de l'Amérique");
  ASSERT_TRUE(sheets.DB_UpdateOrvenne(2));
  EXPECT_EQ(Stored("orvenne_type", "NGC 7000"), "Nébuleuse de l'Amérique");

  // Row 0 is M42 only under both the search and the name order; the full sorted list has M13
  // there.
  sheets.DB_DeleteOrvenne(0);
  EXPECT_FALSE(IsStored("M42"));
  EXPECT_TRUE(IsStored("M57"));
  EXPECT_EQ(Names(), (Rows{"M57", "NGC 7000"}));
  sheets.ApplySheetSearch("");
  EXPECT_EQ(Names(), (Rows{"M13", "M31", "M57", "NGC 7000"}));
}

// Another program writes the file while the window is open (an import typed
// in a terminal): the list follows, with its search, order and loaded sheet.
TEST_F(SearchListTest, ListFollowsWhatAnotherProgramWrites) {
  sheets.SortSheetList(0);
  sheets.SortSheetList(0);  // names, descending
  sheets.ApplySheetSearch("nebuleuse");
  ASSERT_EQ(Names(), (Rows{"NGC 7000", "M57", "M42"}));
  Select(RowOf("M57"));
  ASSERT_EQ(tk::ControlText(form::FieldName), "M57");
  // An unsaved edit in the loaded sheet shows whether following the file reloads the form, which
  // would wipe it.
  tk::SetControlText(form::FieldPlace, "typed, not saved");

  sheets.FollowOutsideChanges();
  EXPECT_EQ(Names(), (Rows{"NGC 7000", "M57", "M42"})) << "nothing was written";

  // Each statement tests one case: M1 matches and joins, M45 only raises the total, NGC 7000
  // changes its text in place, M42 leaves. The total goes 5 + 2 - 1 = 6, with 3 shown.
  ASSERT_TRUE(Peer().Exec(
      "INSERT INTO orvenne(orvenne_nom, orvenne_type, orvenne_date) VALUES ('M1', 'Nébuleuse', '01/02/2026'), "
      "('M45', 'Amas ouvert', '01/02/2026');"
      "UPDATE orvenne SET orvenne_nom = 'NGC 7000 Amérique' WHERE orvenne_nom = 'NGC 7000';"
      "DELETE FROM orvenne WHERE orvenne_nom = 'M42';"))
      << Peer().LastError();
  sheets.FollowOutsideChanges();
  EXPECT_EQ(Names(), (Rows{"NGC 7000 Amérique", "M57", "M1"}));
  EXPECT_EQ(Count(), "3 fiches sur 6");
  EXPECT_EQ(sheets.LastLoadedRow(), 1);
  EXPECT_EQ(tk::ListSelectedRow(form::ListSheets), 1) << "the loaded sheet keeps its selection";
  EXPECT_EQ(tk::ControlText(form::FieldPlace), "typed, not saved") << "the form is the user's";

  sheets.ApplySheetSearch("");
  EXPECT_EQ(Names(), (Rows{"NGC 7000 Amérique", "M57", "M45", "M31", "M13", "M1"}));
  Select(RowOf("M13"));
  ASSERT_TRUE(Peer().Exec("DELETE FROM orvenne WHERE orvenne_nom = 'M13'")) << Peer().LastError();
  sheets.FollowOutsideChanges();
  EXPECT_EQ(Names(), (Rows{"NGC 7000 Amérique", "M57", "M45", "M31", "M1"}));
  EXPECT_EQ(sheets.LastLoadedRow(), -1) << "the loaded sheet is gone: no row may stand for it";
  EXPECT_EQ(tk::ListSelectedRow(form::ListSheets), -1);
  // The form still holds M13's texts, but the update must neither reach another sheet nor store
  // M13 again: the file stays at 5.
  EXPECT_FALSE(sheets.DB_UpdateOrvenne(sheets.LastLoadedRow()));
  EXPECT_EQ(PeerCount(), 5);

  // A writer holding the file: the look is given up at once (the window
  // asks every second) and taken up again once the file is free.
  ASSERT_TRUE(Peer().Exec("BEGIN EXCLUSIVE; DELETE FROM orvenne WHERE orvenne_nom = 'M1'")) << Peer().LastError();
  const auto start = std::chrono::steady_clock::now();
  sheets.FollowOutsideChanges();
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_LT(waited.count(), 1000) << "the window waited " << waited.count() << " ms on a locked file";
  // M1's delete is not committed yet, so the rows stay as they were last read.
  EXPECT_EQ(Names(), (Rows{"NGC 7000 Amérique", "M57", "M45", "M31", "M1"}));
  ASSERT_TRUE(Peer().Exec("COMMIT")) << Peer().LastError();
  // The look given up under the lock must not count as done, or M1 would stay in the list.
  sheets.FollowOutsideChanges();
  EXPECT_EQ(Names(), (Rows{"NGC 7000 Amérique", "M57", "M45", "M31"}));
}

}  // namespace
}  // namespace store::test
