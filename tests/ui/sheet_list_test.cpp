// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet list: its rows, and which selection loads a sheet.
#include "ui/main_window_ids.h"
#include "ui/sheet_form.h"
#include "tests/ui/store_fixture.h"
#include "toolkit/controls.h"

namespace store::test {
namespace {

using SheetListTest = StoreTest;

// Checks how stored rows appear in the list and when a selection loads a sheet into the form.
// Select sets the row and then applies the presenter's rule, which compares it with the row last
// loaded. Each test opens the database with DB_Init before it stores or selects sheets.
void Select(ui::SheetPresenter& sheets, int row) {
  tk::SelectListRow(form::ListSheets, row);
  sheets.ApplySelectionRule();
}

TEST_F(SheetListTest, FillShowsNullsEmptyAndKeepsColumnsInPlace) {
  ASSERT_TRUE(sheets.DB_Init());
  PeerExec("INSERT INTO orvenne (id_orvenne) VALUES (7)");
  PeerExec(
      "INSERT INTO orvenne (id_orvenne, orvenne_nom, orvenne_autrenom, orvenne_type, orvenne_date, orvene_heure, "
      "orvenne_lieu) VALUES (9, 'Deux' || char(10) || 'lignes', 'b', 'c' || char(13, 10) || 'd', '01/01/2001', "
      "'t', 'lieu')");
  // The rows were written over the other connection; closing and opening again makes the list read
  // them.
  sheets.DB_Close();
  ASSERT_TRUE(sheets.DB_Init());
  ASSERT_EQ(RowIds(), (std::vector<std::int64_t>{7, 9}));
  EXPECT_EQ(RowTexts(0), "|||||");
  // Each line break character becomes one space, so the pair 13, 10 leaves two between c and d.
  EXPECT_EQ(RowTexts(1), "Deux lignes|b|c  d|01/01/2001|t|lieu");
}

TEST_F(SheetListTest, SelectingTheLoadedRowAgainKeepsTheEdits) {
  ASSERT_TRUE(sheets.DB_Init());
  InsertSheet("A");
  InsertSheet("B");
  InsertSheet("C");
  ClearFormTexts();

  Select(sheets, 0);
  EXPECT_EQ(sheets.LastLoadedRow(), 0);
  EXPECT_EQ(tk::ControlText(form::FieldName), "A");
  tk::SetControlText(form::FieldName, "A corrigé");
  // Row 0 is already the loaded row, so the rule leaves the form alone; going to row 1 and back
  // loads the stored text again and the edit is lost.
  Select(sheets, 0);
  EXPECT_EQ(tk::ControlText(form::FieldName), "A corrigé");

  Select(sheets, 1);
  EXPECT_EQ(tk::ControlText(form::FieldName), "B");
  Select(sheets, 0);
  EXPECT_EQ(tk::ControlText(form::FieldName), "A");

  // With no row selected nothing loads, and row 0 stays recorded as the last loaded.
  Select(sheets, -1);
  tk::SetControlText(form::FieldName, "");
  sheets.ApplySelectionRule();
  EXPECT_EQ(tk::ControlText(form::FieldName), "");
  EXPECT_EQ(sheets.LastLoadedRow(), 0);
}

TEST_F(SheetListTest, AfterDeletingTheLoadedRowTheRowThatMovedUpLoads) {
  ASSERT_TRUE(sheets.DB_Init());
  InsertSheet("A");
  InsertSheet("B");
  InsertSheet("C");
  Select(sheets, 0);
  ASSERT_EQ(tk::ControlText(form::FieldName), "A");
  sheets.DB_DeleteOrvenne(0);
  // Were 0 still recorded here, selecting row 0 below would count as the same sheet and B would
  // not load.
  EXPECT_EQ(sheets.LastLoadedRow(), -1);
  EXPECT_EQ(tk::ListSelectedRow(form::ListSheets), -1) << "the row that moved up is not the sheet in the form";
  EXPECT_EQ(RowIds(), (std::vector<std::int64_t>{2, 3}));
  EXPECT_EQ(tk::ControlText(form::FieldName), "A") << "a delete leaves the form alone";

  Select(sheets, 0);
  EXPECT_EQ(tk::ControlText(form::FieldName), "B");
  EXPECT_EQ(sheets.LastLoadedRow(), 0);
}

TEST_F(SheetListTest, UpdateAndDeleteIgnoreRowsOutsideTheList) {
  ASSERT_TRUE(sheets.DB_Init());
  InsertSheet("A");
  FillForm(Sheet("Z"));
  // With one sheet stored only row 0 exists: these are one below, one past the end and far
  // outside.
  for (const int row : {-1, 1, 100}) {
    EXPECT_FALSE(sheets.DB_UpdateOrvenne(row));
    sheets.DB_DeleteOrvenne(row);
    sheets.DB_SelectOrvenne(row);
  }
  EXPECT_EQ(RowIds(), std::vector<std::int64_t>{1});
  EXPECT_EQ(PeerCount(), 1);
  EXPECT_EQ(ReadForm(), Sheet("Z"));
  EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
}  // namespace store::test
