// SPDX-License-Identifier: GPL-3.0-or-later
// The list control: rows at positions, per-row data, cells, selection, events.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/controls.h"
#include "toolkit/detail/qt_access.h"
#include "toolkit/events.h"
#include "toolkit/list_order.h"
#include "toolkit/windows.h"

namespace {

// Drives the list control through the tk calls and, where mouse input or painting matters, through
// the Qt view behind it. The fixture opens window 2 with control 43, one column made with the
// control and two added after it, so a test starts with three columns, no rows and an empty queue.
// Tests change the list by row index, read it back through the getters or Names(), and poll the
// queue for what a click raised or a program change did not. Simulated clicks wait until the
// window is exposed and the queue is cleared, so the events polled belong to the click.
class List : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
    // window or control that was not made.
    ASSERT_EQ(tk::OpenWindow(tk::Window{2}, 0, 0, 600, 400, "list", 0), tk::Window{2});
    ASSERT_EQ(tk::ListControl(tk::Control{43}, 10, 10, 580, 380, "Nom objet", 100,
                              tk::ListGridLines | tk::ListFullRowSelect | tk::ListAlwaysShowSelection), tk::Control{43});
    tk::AddListColumn(tk::Control{43}, 1, "Autre nom", 100);
    tk::AddListColumn(tk::Control{43}, 2, "Type", 200);
    // Tests that expect an empty queue must not count what opening the window and filling the
    // columns may have raised.
    tk::ClearQueue();
  }
  void TearDown() override {
    tk::CloseWindow(tk::Window{2});
    // The queue is not tied to a window, so events left here would be polled by the next test.
    tk::ClearQueue();
  }
  // Joins the first cell of each row, with ";" after each, so one comparison checks order and
  // count together: two rows give "M1;M31;", an empty list gives "". After a show by data it walks
  // the shown rows only.
  static std::string Names() {
    std::string names;
    for (int row = 0; row < tk::ListRowCount(tk::Control{43}); ++row) names += tk::ListCellText(tk::Control{43}, row, 0) + ";";
    return names;
  }
};

TEST_F(List, ColumnsHaveTheirTitlesAndWidths) {
  EXPECT_EQ(tk::ListColumnCount(tk::Control{43}), 3);
  EXPECT_EQ(tk::ListColumnTitle(tk::Control{43}, 0), "Nom objet");
  EXPECT_EQ(tk::ListColumnTitle(tk::Control{43}, 2), "Type");
  EXPECT_EQ(tk::ListColumnWidth(tk::Control{43}, 2), 200);
  // Column 3 is one past the last; its title reads as an empty string instead of failing.
  EXPECT_EQ(tk::ListColumnTitle(tk::Control{43}, 3), "");
}

TEST_F(List, RowsGoWhereAskedAndSplitIntoColumns) {
  // Position -1 appends, which on an empty list is row 0.
  EXPECT_EQ(tk::AddListRow(tk::Control{43}, -1, "M31\nAndromeda\nGalaxy"), 0);
  EXPECT_EQ(tk::AddListRow(tk::Control{43}, 1, "M42\nOrion\nNebula"), 1);  // = row count: appends
  // Inserting at 0 pushes M31 to row 1 and M42 to row 2, so the insert at 2 that follows lands
  // between them.
  EXPECT_EQ(tk::AddListRow(tk::Control{43}, 0, "M1\nCrab"), 0);            // at the top
  EXPECT_EQ(tk::AddListRow(tk::Control{43}, 2, "M13"), 2);                 // in between
  EXPECT_EQ(Names(), "M1;M31;M13;M42;");
  EXPECT_EQ(tk::ListCellText(tk::Control{43}, 1, 1), "Andromeda");
  EXPECT_EQ(tk::ListCellText(tk::Control{43}, 1, 2), "Galaxy");
  EXPECT_EQ(tk::ListCellText(tk::Control{43}, 0, 2), "");  // fewer texts than columns
  EXPECT_EQ(tk::ListCellText(tk::Control{43}, 9, 0), "");
  // An unknown control number yields -1, which cannot be mistaken for a row index.
  EXPECT_EQ(tk::AddListRow(tk::Control{12345}, -1, "x"), -1);
  // Row 2 was added with a single text; setting its texts again also fills the cells that were
  // empty.
  tk::SetListRowTexts(tk::Control{43}, 2, "M13\nHercules\nCluster");
  EXPECT_EQ(tk::ListCellText(tk::Control{43}, 2, 2), "Cluster");
}

TEST_F(List, DataMovesWithItsRow) {
  for (int i = 0; i < 5; ++i) {
    const int row = tk::AddListRow(tk::Control{43}, -1, "row" + std::to_string(i));
    tk::SetListRowData(tk::Control{43}, row, 1000 + i);
  }
  // Removing the higher index first keeps the second index valid. Rows 2, 3 and 4 remain with
  // 1002, 1003 and 1004; data tied to positions would still give 1000 at row 0.
  tk::RemoveListRow(tk::Control{43}, 1);
  tk::RemoveListRow(tk::Control{43}, 0);
  ASSERT_EQ(tk::ListRowCount(tk::Control{43}), 3);
  EXPECT_EQ(tk::ListCellText(tk::Control{43}, 0, 0), "row2");
  EXPECT_EQ(tk::ListRowData(tk::Control{43}, 0), 1002);
  EXPECT_EQ(tk::ListRowData(tk::Control{43}, 2), 1004);
  tk::AddListRow(tk::Control{43}, 0, "top");
  // A row added without data reads 0 and does not take over the 1002 of the row it pushed down.
  EXPECT_EQ(tk::ListRowData(tk::Control{43}, 0), 0);
  EXPECT_EQ(tk::ListRowData(tk::Control{43}, 1), 1002);
  tk::ClearList(tk::Control{43});
  EXPECT_EQ(tk::ListRowCount(tk::Control{43}), 0);
  EXPECT_EQ(tk::ListSelectedRow(tk::Control{43}), -1);
}

TEST_F(List, ProgramSelectionIsReadBackAndRaisesNoEvent) {
  for (int i = 0; i < 4; ++i) tk::AddListRow(tk::Control{43}, -1, "r" + std::to_string(i));
  EXPECT_EQ(tk::ListSelectedRow(tk::Control{43}), -1);
  tk::SelectListRow(tk::Control{43}, 2);
  EXPECT_EQ(tk::ListSelectedRow(tk::Control{43}), 2);
  // Asked twice on purpose: reading the selection must not use it up.
  EXPECT_EQ(tk::ListSelectedRow(tk::Control{43}), 2);
  EXPECT_EQ(tk::ControlText(tk::Control{43}), "r2");
  tk::RemoveListRow(tk::Control{43}, 0);  // the selection moves up with its row
  EXPECT_EQ(tk::ListSelectedRow(tk::Control{43}), 1);
  tk::SelectListRow(tk::Control{43}, -1);
  EXPECT_EQ(tk::ListSelectedRow(tk::Control{43}), -1);
  // Pending work runs before the count, so an event raised late by the selection changes would be
  // caught too.
  tk::ProcessPending();
  EXPECT_EQ(tk::QueuedEvents(), 0);
}

TEST_F(List, UserClickSelectsTheRowAndRaisesControlEvents) {
  for (int i = 0; i < 4; ++i) tk::AddListRow(tk::Control{43}, -1, "r" + std::to_string(i) + "\nx\ny");
  // The cast is unchecked, so it relies on the widget of a list control being an item view.
  auto* view = static_cast<QAbstractItemView*>(tk::detail::ControlWidget(43));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
  tk::ProcessPending();
  tk::ClearQueue();
  // A click on the second column of row 1 selects the whole row.
  const QRect cell = view->visualRect(view->model()->index(1, 1));
  ASSERT_TRUE(cell.isValid());
  // visualRect() answers in viewport coordinates, so the click has to go to the viewport and not
  // to the view.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(tk::ListSelectedRow(tk::Control{43}), 1);
  bool change = false, click = false;
  tk::Event e;
  while (tk::PollEvent(e)) {
    // Events of other kinds or objects are skipped. The loop records that a change and a click
    // each came at least once, not their order or number.
    if (e.kind != tk::EventControl || e.object != 43) continue;
    EXPECT_EQ(e.window, tk::Window{2});
    change = change || e.type == tk::TypeChange;
    click = click || e.type == tk::TypeLeftClick;
  }
  EXPECT_TRUE(change);
  EXPECT_TRUE(click);
}

// A right click selects the row under the pointer and reports that row; below
// the last row it reports -1.
TEST_F(List, RightClickReportsTheRowUnderThePointer) {
  for (int i = 0; i < 4; ++i) tk::AddListRow(tk::Control{43}, -1, "r" + std::to_string(i) + "\nx\ny");
  auto* view = static_cast<QAbstractItemView*>(tk::detail::ControlWidget(43));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
  tk::ProcessPending();
  const QRect cell = view->visualRect(view->model()->index(2, 0));
  // A point 30 pixels under the bottom of row 3, the last one, in the same column: inside the
  // viewport but on no row.
  const QPoint below(cell.center().x(), view->visualRect(view->model()->index(3, 0)).bottom() + 30);
  for (const auto& [where, row] : {std::pair{cell.center(), 2}, std::pair{below, -1}}) {
    tk::ClearQueue();
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, where);
    // QTest sends the button events only, so the context menu event that a desktop would add is
    // built by hand and sent between press and release.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, where, view->viewport()->mapToGlobal(where));
    QApplication::sendEvent(view->viewport(), &menu);
    QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, where);
    std::vector<std::int64_t> reported;
    tk::Event e;
    while (tk::PollEvent(e)) {
      if (e.kind == tk::EventControl && e.object == 43 && e.type == tk::TypeRightClick) reported.push_back(e.data);
    }
    // Comparing whole vectors demands exactly one right click event carrying the row; a second
    // report for the same click would fail.
    EXPECT_EQ(reported, std::vector<std::int64_t>{row}) << "right click at (" << where.x() << ", " << where.y() << ")";
    if (row >= 0) {
      EXPECT_EQ(tk::ListSelectedRow(tk::Control{43}), row);
    }
  }
}

TEST_F(List, BackgroundColourFillsTheRowsNotTheHeader) {
  auto* view = static_cast<QTableView*>(tk::detail::ControlWidget(43));
  // Read before the colour is set, so the check below compares the header with its own earlier
  // state, whatever the style.
  const QColor header = view->horizontalHeader()->palette().color(QPalette::Button);
  tk::SetControlColor(tk::Control{43}, tk::ColorBack, 0xB4B4B4);
  // 0xB4 is 180 in each channel, so this value does not depend on the channel order.
  EXPECT_EQ(view->viewport()->palette().color(QPalette::Base), QColor(180, 180, 180));
  EXPECT_EQ(view->horizontalHeader()->palette().color(QPalette::Button), header);
  // The fixture asked for grid lines, full row selection and an always visible selection; these
  // checks look for them on the Qt view after the colour change.
  EXPECT_TRUE(view->showGrid());
  EXPECT_EQ(view->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(view->selectionMode(), QAbstractItemView::SingleSelection);
  // The selection keeps its colour without the focus.
  EXPECT_EQ(view->palette().color(QPalette::Inactive, QPalette::Highlight),
            view->palette().color(QPalette::Active, QPalette::Highlight));
}

// Rows shown by their data: indices count shown rows, hidden rows stay.
TEST_F(List, RowsShownByDataInTheirOrderAndIndicesCountShownRows) {
  for (int i = 0; i < 5; ++i) {
    const int row = tk::AddListRow(tk::Control{43}, -1, "r" + std::to_string(i));
    tk::SetListRowData(tk::Control{43}, row, 10 + i);
  }
  // Something must be selected first, or the check that a new order clears the selection would
  // pass for nothing.
  tk::SelectListRow(tk::Control{43}, 1);
  tk::ClearQueue();
  const std::vector<std::int64_t> order = {14, 99, 11, 13};  // 99: no such row
  // 14, 11 and 13 match r4, r1 and r3; 99 matches nothing and is neither shown nor counted, hence
  // 3. r0 and r2 stay stored but hidden.
  EXPECT_EQ(tk::ShowListRowsByData(tk::Control{43}, order), 3);
  EXPECT_EQ(Names(), "r4;r1;r3;");
  EXPECT_EQ(tk::ListRowCount(tk::Control{43}), 3);
  EXPECT_EQ(tk::ListStoredRowCount(tk::Control{43}), 5);
  EXPECT_EQ(tk::ListRowData(tk::Control{43}, 1), 11);
  EXPECT_EQ(tk::ListSelectedRow(tk::Control{43}), -1) << "a new order clears the selection";
  EXPECT_EQ(tk::QueuedEvents(), 0) << "quietly";

  // Index 2 means the third shown row, r3. Taken as a stored index it would rename the hidden r2.
  tk::SetListRowTexts(tk::Control{43}, 2, "r3 bis");
  // Removal deletes the row from the store and not just from view: 5 stored rows become 4, and the
  // two added below make 6.
  tk::RemoveListRow(tk::Control{43}, 0);  // r4
  EXPECT_EQ(Names(), "r1;r3 bis;");
  EXPECT_EQ(tk::AddListRow(tk::Control{43}, -1, "r5"), 2) << "a new row is shown at the end";
  tk::SetListRowData(tk::Control{43}, 2, 15);
  EXPECT_EQ(tk::AddListRow(tk::Control{43}, 0, "r6"), 0);
  tk::SetListRowData(tk::Control{43}, 0, 16);
  EXPECT_EQ(Names(), "r6;r1;r3 bis;r5;");
  EXPECT_EQ(tk::ListStoredRowCount(tk::Control{43}), 6);

  // 14 is missing because r4 was removed; the other six values name each stored row once.
  const std::vector<std::int64_t> all = {10, 11, 12, 13, 15, 16};
  EXPECT_EQ(tk::ShowListRowsByData(tk::Control{43}, all), 6);
  EXPECT_EQ(Names(), "r0;r1;r2;r3 bis;r5;r6;") << "hidden rows come back with their texts";
  EXPECT_EQ(tk::ListRowData(tk::Control{43}, 4), 15);
}

TEST_F(List, ColumnTitleClicksAreReportedAndTheSortMarkShown) {
  // The fixture's list lacks ListSortableColumns, so the window is rebuilt under the same numbers,
  // which lets TearDown close it as usual.
  tk::CloseWindow(tk::Window{2});
  ASSERT_EQ(tk::OpenWindow(tk::Window{2}, 0, 0, 600, 400, "list", 0), tk::Window{2});
  ASSERT_EQ(tk::ListControl(tk::Control{43}, 10, 10, 580, 380, "Nom objet", 100, tk::ListFullRowSelect | tk::ListSortableColumns), tk::Control{43});
  tk::AddListColumn(tk::Control{43}, 1, "Date", 100);
  auto* view = static_cast<QTableView*>(tk::detail::ControlWidget(43));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
  tk::ProcessPending();
  tk::ClearQueue();
  QHeaderView* header = view->horizontalHeader();
  // 20 pixels inside the second title, away from its edge, where a press would start a column
  // resize.
  const QPoint date(header->sectionViewportPosition(1) + 20, header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, date);
  tk::Event e;
  int clicks = 0;
  while (tk::PollEvent(e)) {
    if (e.kind != tk::EventControl || e.object != 43 || e.type != tk::TypeColumnClick) continue;
    ++clicks;
    EXPECT_EQ(e.data, 1) << "the column clicked at x " << date.x();
  }
  EXPECT_EQ(clicks, 1);

  // The click alone leaves no mark; the program has to set it.
  EXPECT_EQ(tk::ListSortMarkColumn(tk::Control{43}), -1);
  tk::SetListSortMark(tk::Control{43}, 1, true);
  bool descending = false;
  EXPECT_EQ(tk::ListSortMarkColumn(tk::Control{43}, &descending), 1);
  EXPECT_TRUE(descending);
  EXPECT_TRUE(header->isSortIndicatorShown());
  tk::SetListSortMark(tk::Control{43}, -1, false);
  EXPECT_EQ(tk::ListSortMarkColumn(tk::Control{43}), -1);
  EXPECT_FALSE(view->isSortingEnabled()) << "the view must never sort the rows itself";
}

TEST_F(List, TitlesOfAPlainListAreNotClickable) {
  auto* view = static_cast<QTableView*>(tk::detail::ControlWidget(43));
  EXPECT_FALSE(view->horizontalHeader()->sectionsClickable());
}

// Rows "Objet 0".."Objet n-1", each with its number as data, shown.
void AddObjects(int count) {
  for (int i = 0; i < count; ++i) {
    const int row = tk::AddListRow(tk::Control{43}, -1, "Objet " + std::to_string(i) + "\nautre\ntype");
    tk::SetListRowData(tk::Control{43}, row, i);
  }
  // Runs inside the timed span, so the view's deferred work for the new rows counts towards the
  // limit.
  tk::ProcessPending();
}

TEST_F(List, HundredThousandRowsFillQuickly) {
  const auto start = std::chrono::steady_clock::now();
  AddObjects(100000);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(tk::ListRowCount(tk::Control{43}), 100000);
  EXPECT_EQ(tk::ListCellText(tk::Control{43}, 99999, 0), "Objet 99999");
  // Each row's data equals its index, so one row in the middle shows whether data and positions
  // have drifted apart.
  EXPECT_EQ(tk::ListRowData(tk::Control{43}, 54321), 54321);
  tk::SelectListRow(tk::Control{43}, 99999);
  EXPECT_EQ(tk::ListSelectedRow(tk::Control{43}), 99999);
  EXPECT_LT(seconds, 3.0);

  // Filled again after the rows were shown by their data (a search), as a
  // list refilled after another program wrote the file is: just as quick.
  std::vector<std::int64_t> newestFirst;
  // Reversed order puts data 99999 at row 0 and leaves no row at its stored place, the costly case
  // for the refill.
  for (int i = 99999; i >= 0; --i) newestFirst.push_back(i);
  ASSERT_EQ(tk::ShowListRowsByData(tk::Control{43}, newestFirst), 100000);
  const auto again = std::chrono::steady_clock::now();
  // Clearing is timed with the refill. Row 54321 holding 54321 afterwards shows that the reversed
  // order did not survive it.
  tk::ClearList(tk::Control{43});
  AddObjects(100000);
  const double refill = std::chrono::duration<double>(std::chrono::steady_clock::now() - again).count();
  EXPECT_EQ(tk::ListRowCount(tk::Control{43}), 100000);
  EXPECT_EQ(tk::ListRowData(tk::Control{43}, 54321), 54321);
  EXPECT_LT(refill, 3.0) << "100 000 rows added after a show by data took " << refill << " s";
}

}  // namespace
