// SPDX-License-Identifier: GPL-3.0-or-later
// « Programmes d'observation » on the started program: opened by Ctrl+G and
// the list's context menu, it counts the sheets' objects, follows this
// program's and other programs' writes, loads an object's first sheet on a
// double click (asking about edits as the list does) and exports and prints.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/app_fixture.h"
#include "toolkit/detail/qt_access.h"
#include "toolkit/toolkit.h"
#include "ui/commands.h"
#include "ui/main_window_ids.h"
#include "ui/programmes_ids.h"

namespace {

using apptest::ControlEvent;
using apptest::MenuEvent;
using namespace form;

// The programmes window is exercised from end to end: sheets are saved through the main form, the
// window counts them, and a double click leads back to the form and the main list. Events go
// straight to the handler and the controls are read afterwards, except in the key test, which
// sends a real key press through Qt and reads the event queue. Answers to dialogs must be queued
// before the event that opens them. Writes made directly to the database file stand for another
// program.
class Programmes : public apptest::StartedShell {
 protected:
  void Run(const tk::Event& event) { ui::HandleEvent(program->window, event); }
  // Stores a sheet through the form, as « Enregistrer » does.
  void Save(const std::string& name, int year, int month, int day) {
    // Every field gets a filler first, then the name and the date are replaced; only these two
    // matter to the counts.
    apptest::FillForm("-");
    tk::SetControlText(FieldName, name);
    tk::SetDate(FieldDate, tk::MakeDate(year, month, day));
    // The save asks a question, and its answer has to be waiting before the event is handled.
    dialogs.QueueAnswer(tk::AnswerYes);
    Run(MenuEvent(ItemSave));
  }
  static std::string Progress() { return tk::ControlText(LabelProgrammeProgress); }
  // Each shown row's number, tick, first date and count.
  static std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (int row = 0; row < tk::ListRowCount(ListProgrammeObjects); ++row) {
      std::string text;
      // These four columns are joined by bars, without one in front of the first, as in « M
      // 42|✔|02/01/2025|2 ».
      for (const int column : {0, 5, 6, 7}) text += (column > 0 ? "|" : "") + tk::ListCellText(ListProgrammeObjects, row, column);
      rows.push_back(text);
    }
    return rows;
  }
  void DoubleClick(int row) {
    // The event carries 0 whatever the row, so it is the selection made here that tells the
    // handler which object was meant.
    tk::SelectListRow(ListProgrammeObjects, row);
    Run(ControlEvent(ListProgrammeObjects, 0, tk::TypeLeftDoubleClick));
  }
};

TEST_F(Programmes, CtrlGIsAKeyOfTheMainWindow) {
  QWidget* main = tk::detail::WindowWidgetOf(WindowMain.id);
  tk::ActivateWindow(WindowMain);
  // Activation is asynchronous and a shortcut needs the active window, so a key sent too early
  // could be lost.
  ASSERT_TRUE(QTest::qWaitForWindowActive(main));
  // Drops events left from the start and the activation, so that what is polled below comes from
  // the key press.
  tk::ClearQueue();
  QTest::keyClick(main, Qt::Key_G, Qt::ControlModifier);
  std::vector<int> items;
  tk::Event e;
  while (tk::PollEvent(e)) {
    if (e.kind == tk::EventMenu && e.window == WindowMain) items.push_back(e.object);
  }
  // Exactly one menu event: the key must neither be missed nor reported twice.
  EXPECT_EQ(items, (std::vector<int>{ItemProgrammes.id}));
}

TEST_F(Programmes, CountsFollowsWritesAndLoadsTheFirstSheet) {
  Save("M 42", 2025, 2, 1);
  Save("Jardin", 2025, 1, 1);
  Save("m42", 2025, 1, 2);  // 02/01/2025: the first observation
  Save("NGC 253", 2024, 10, 10);

  Run(MenuEvent(ItemProgrammes));
  ASSERT_TRUE(tk::IsWindow(WindowProgrammes));
  EXPECT_EQ(tk::WindowTitle(WindowProgrammes), "Programmes d'observation");
  // Two sheets name M 42 but the line counts objects, not sheets. « Jardin » is no object, and NGC
  // 253 belongs to the other programme as C 65.
  EXPECT_EQ(Progress(), "1 objet observé sur 110");
  ASSERT_EQ(tk::ListRowCount(ListProgrammeObjects), 110);
  Run(ControlEvent(ButtonProgrammeObserved, 0));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"M 42|✔|02/01/2025|2"}));
  Run(ControlEvent(ButtonProgrammeCaldwell, 0));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"C 65|✔|10/10/2024|1"}));
  EXPECT_EQ(Progress(), "1 objet observé sur 109");
  Run(ControlEvent(ButtonProgrammeToObserve, 0));
  // 109 Caldwell objects less the one observed.
  EXPECT_EQ(tk::ListRowCount(ListProgrammeObjects), 108);
  Run(ControlEvent(ButtonProgrammeMessier, 0));
  Run(ControlEvent(ButtonProgrammeObserved, 0));

  // This program's save shows at once, another program's on the timer.
  Save("M 13", 2026, 3, 1);
  EXPECT_EQ(Progress(), "2 objets observés sur 110");
  // The main name is not recognised, so the other name, M 57, is the one that counts.
  apptest::ExecuteOnDatabaseFile(
      "INSERT INTO orvenne (orvenne_nom, orvenne_autrenom, orvenne_date) VALUES ('Jardin', 'M 57', '05/05/2026')");
  program->window.programmes.Follow(false);
  EXPECT_EQ(Progress(), "2 objets observés sur 110") << "another program's write seen without the timer";
  // The argument separates the two situations: with false the other program's row stays unseen,
  // with true it is picked up and the count goes from 2 to 3.
  program->window.programmes.Follow(true);
  EXPECT_EQ(Progress(), "3 objets observés sur 110");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"M 13|✔|01/03/2026|1", "M 42|✔|02/01/2025|2", "M 57|✔|05/05/2026|1"}));

  // Edits in the form are asked about; No keeps them.
  tk::SetControlText(FieldDetails, "en cours");
  dialogs.QueueAnswer(tk::AnswerNo);
  // Earlier saves have left messages in the record, so the question is recognised by an increase
  // of one.
  const std::size_t asked = dialogs.messages.size();
  // Row 1 is M 42 in the list just checked, between M 13 and M 57.
  DoubleClick(1);
  ASSERT_EQ(dialogs.messages.size(), asked + 1) << "no question about the edits";
  EXPECT_NE(dialogs.messages.back().text.find("modifications non enregistrées"), std::string::npos);
  EXPECT_EQ(tk::ControlText(FieldDetails), "en cours");

  // A search that hides the first sheet is emptied so that its row shows.
  tk::SetControlText(FieldSearch, "Jardin");
  // The new text is set by the test, so the change event is handed over as well to make the list
  // filter.
  Run(ControlEvent(FieldSearch, 0, tk::TypeChange));
  ASSERT_EQ(tk::ListRowCount(ListSheets), 1) << "the search does not show the one « Jardin » sheet saved here";
  dialogs.QueueAnswer(tk::AnswerYes);
  DoubleClick(1);
  // The first sheet of M 42 is « m42 », dated 2 January, which a search for « Jardin » hides.
  EXPECT_EQ(tk::ControlText(FieldSearch), "");
  // The five sheets saved through the form. The one inserted into the file counts in the
  // programmes window but is not in this list.
  EXPECT_EQ(tk::ListRowCount(ListSheets), 5);
  EXPECT_EQ(tk::ControlText(FieldName), "m42");
  const int selected = tk::ListSelectedRow(ListSheets);
  ASSERT_GE(selected, 0);
  EXPECT_EQ(tk::ListCellText(ListSheets, selected, 0), "m42");
  // The highlighted row and the row the form was loaded from must be the same sheet.
  EXPECT_EQ(program->window.sheets.LastLoadedRow(), selected);

  // An object without a sheet loads nothing.
  Run(ControlEvent(ButtonProgrammeAll, 0));
  // With every object shown, row 0 is M 1, for which no sheet was saved. No answer is queued
  // because no question is expected.
  DoubleClick(0);
  EXPECT_EQ(tk::ControlText(FieldName), "m42");

  // Closing this window must not end the program, so the loop goes on and the main window stays.
  EXPECT_EQ(ui::HandleEvent(program->window, apptest::CloseEvent(WindowProgrammes)), ui::LoopStep::Continue);
  EXPECT_FALSE(tk::IsWindow(WindowProgrammes));
  EXPECT_TRUE(tk::IsWindow(WindowMain));
}

TEST_F(Programmes, ExportsTheShownRowsAndPrintsTheWholeProgramme) {
  Save("M 31", 2025, 9, 1);
  Run(MenuEvent(ItemProgrammes));
  Run(ControlEvent(ButtonProgrammeByConstellation, 0));

  const std::string csv = (std::filesystem::current_path() / "programme.csv").string();
  dialogs.QueueSaveFile(csv);
  Run(ControlEvent(ButtonProgrammeExportCsv, 0));
  ASSERT_EQ(dialogs.saveRequests.size(), 1u);
  // Read in binary mode so that the CR LF endings reach the checks unchanged.
  std::ifstream in(csv, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string written = text.str();
  // A header and all 110 Messier objects, since only the order was changed and no filter was
  // chosen.
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 111) << written;
  // Sorted by constellation, Andromeda's objects come first, M 31 among them.
  const auto m31 = written.find("M 31,NGC 224,");
  ASSERT_NE(m31, std::string::npos) << written;
  // Sorted by number, M 1 would come first; finding it after M 31 shows that the export follows
  // the chosen order.
  EXPECT_LT(m31, written.find("M 1,")) << "not in the window's order";
  EXPECT_NE(written.find(",And,oui,01/09/2025,1\r\n", m31), std::string::npos) << written.substr(m31, 120);

  const std::string pdf = (std::filesystem::current_path() / "programme.pdf").string();
  dialogs.QueuePrint(pdf);
  Run(ControlEvent(ButtonProgrammePrint, 0));
  ASSERT_EQ(dialogs.prints.size(), 1u);
  EXPECT_EQ(dialogs.prints[0].title, "Programme Messier");
  EXPECT_GT(std::filesystem::file_size(pdf), 0u);
}

TEST_F(Programmes, TheListsContextMenuOpensTheWindow) {
  // The first menu is opened only to read its entries and is closed without a choice.
  dialogs.QueueMenuChoice(-1);
  Run(ControlEvent(ListSheets, -1, tk::TypeRightClick));
  ASSERT_EQ(dialogs.menus.size(), 1u);
  const std::vector<std::string>& items = dialogs.menus[0];
  const auto at = std::find(items.begin(), items.end(), "Programmes d'observation…");
  ASSERT_NE(at, items.end()) << "no « Programmes d'observation… » in the menu";
  // The position is looked up instead of written down, so the test keeps working when entries are
  // added before this one.
  dialogs.QueueMenuChoice(static_cast<int>(at - items.begin()));
  Run(ControlEvent(ListSheets, -1, tk::TypeRightClick));
  EXPECT_TRUE(tk::IsWindow(WindowProgrammes));
}

}  // namespace
