// SPDX-License-Identifier: GPL-3.0-or-later
// « Ciel de l'observation » on the started program: opened by Ctrl+E and the
// list's context menu, it follows the sheet loaded from the list and the
// sites as they change, in a window of its own.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "store/sites.h"
#include "tests/app/app_fixture.h"
#include "toolkit/detail/qt_access.h"
#include "toolkit/toolkit.h"
#include "toolkit/window_owner.h"
#include "ui/commands.h"
#include "ui/instruments_ids.h"
#include "ui/main_window_ids.h"
#include "ui/observation_sky_ids.h"
#include "ui/sites_ids.h"
#include "ui/unsaved_sheet.h"

namespace {

using apptest::ControlEvent;
using apptest::MenuEvent;
using namespace form;

// Drives the started program through its event handler and reads the results back from the
// toolkit's controls. Most steps hand an event straight to ui::HandleEvent, so its effects can be
// checked on the next line; key presses go through QTest instead and are picked up by polling the
// queue. The tests share the fixture's program and its scripted dialogs, so a menu choice or an
// answer must be queued before the event that asks for it. Save puts sheets in the list, Load
// makes one the form's sheet, and the sky window's label then tells what was made of it.
class ObservationSky : public apptest::StartedShell {
 protected:
  void Run(const tk::Event& event) { ui::HandleEvent(program->window, event); }
  // Stores a sheet through the form, as « Enregistrer » does.
  void Save(const std::string& name, const std::string& time, const std::string& place) {
    // The "-" also lands in the additional information, which the insert test relies on: its text
    // must start with "-" and the stored sheet must still hold just that.
    apptest::FillForm("-");
    tk::SetControlText(FieldName, name);
    tk::SetControlText(FieldTime, time);
    tk::SetControlText(FieldPlace, place);
    // Saving asks one question while the event is handled, so the Yes has to be waiting
    // beforehand.
    dialogs.QueueAnswer(tk::AnswerYes);
    Run(MenuEvent(ItemSave));
  }
  // Finds the row by the text of its first column, so no test depends on the list's order. A
  // missing name records a failure without stopping the test, and -1 is returned.
  int RowOf(const std::string& name) {
    for (int row = 0; row < tk::ListRowCount(ListSheets); ++row)
      if (tk::ListCellText(ListSheets, row, 0) == name) return row;
    ADD_FAILURE() << "no row " << name;
    return -1;
  }
  void Load(const std::string& name) {
    tk::SelectListRow(ListSheets, RowOf(name));
    Run(ControlEvent(ListSheets, 0, tk::TypeChange));
  }
  std::string Shown() { return tk::ControlText(LabelObservationSky); }
};

TEST_F(ObservationSky, CtrlEIsAKeyOfTheMainWindow) {
  QWidget* main = tk::detail::WindowWidgetOf(WindowMain.id);
  tk::ActivateWindow(WindowMain);
  // Qt fires a window's shortcuts only while that window is active, so the key must wait for the
  // activation.
  ASSERT_TRUE(QTest::qWaitForWindowActive(main));
  // Drops what start-up and activation queued, so that the menu events counted below come from the
  // key alone.
  tk::ClearQueue();
  QTest::keyClick(main, Qt::Key_E, Qt::ControlModifier);
  std::vector<int> items;
  tk::Event e;
  // Events are collected, not handled, so the sky window does not open here. Comparing the whole
  // vector also catches a key that fires its item twice.
  while (tk::PollEvent(e)) {
    if (e.kind == tk::EventMenu && e.window == WindowMain) items.push_back(e.object);
  }
  EXPECT_EQ(items, (std::vector<int>{ItemObservationSky.id}));
}

TEST_F(ObservationSky, TheWindowFollowsTheLoadedSheetAndTheSites) {
  // The date picker keeps the start-up date, 14/03/2026.
  Save("M42", "22:10:05", " plateau de CALERN");
  Save("M31", "21:00", "Jardin");
  ASSERT_EQ(tk::ListRowCount(ListSheets), 2);
  // Taken before any other window opens, in the order of MainWindowControls, so the same index
  // finds each control again at the end.
  std::vector<std::pair<int, int>> places;
  for (const tk::Control control : MainWindowControls)
    places.emplace_back(tk::ControlX(control), tk::ControlY(control));

  Run(MenuEvent(ItemObservationSky));
  ASSERT_TRUE(tk::IsWindow(WindowObservationSky));
  EXPECT_EQ(tk::WindowTitle(WindowObservationSky), "Ciel de l'observation");
  EXPECT_NE(Shown().find("Chargez une fiche"), std::string::npos) << Shown();

  Load("M42");
  EXPECT_NE(Shown().find("n'est aucun des lieux d'observation connus"), std::string::npos) << Shown();

  // A site added in its window is taken at once.
  Run(MenuEvent(ItemSites));
  tk::SetControlText(FieldSiteName, "Plateau de Calern");
  tk::SetControlText(FieldSiteLatitude, "43.7533");
  tk::SetControlText(FieldSiteLongitude, "6.9217");
  tk::SetControlText(FieldSiteZone, "Europe/Paris");
  Run(ControlEvent(ButtonSiteAdd, 0));
  // Read without loading the sheet again: the open window refreshed itself. The sheet's " plateau
  // de CALERN" matched the site despite its leading space and its case. Paris is still on winter
  // time on 14 March, one hour ahead of UT, so 22:10:05 gives 21:10:05Z.
  EXPECT_NE(Shown().find("Instant (TU) : 2026-03-14T21:10:05Z"), std::string::npos) << Shown();
  EXPECT_NE(Shown().find("Ciel : nuit"), std::string::npos) << Shown();

  Load("M31");
  EXPECT_NE(Shown().find("« Jardin »"), std::string::npos) << Shown();

  // The main window's controls stayed where they were.
  for (std::size_t i = 0; i < MainWindowControls.size(); ++i)
    EXPECT_EQ(places[i], std::make_pair(tk::ControlX(MainWindowControls[i]), tk::ControlY(MainWindowControls[i])))
        << "control " << MainWindowControls[i].id << " moved";

  // Continue means the program's loop goes on: closing this window must not end the program.
  EXPECT_EQ(ui::HandleEvent(program->window, apptest::CloseEvent(WindowObservationSky)), ui::LoopStep::Continue);
  EXPECT_FALSE(tk::IsWindow(WindowObservationSky));
  EXPECT_TRUE(tk::IsWindow(WindowMain));
  EXPECT_TRUE(dialogs.messages.size() == 2u) << dialogs.messages.size() << " boxes, the two saves' questions expected";
}

// The sites, instruments and sky windows belong to the main window: they
// stay above it, open beside it rather than over the list, and Escape closes
// them as their close box does.
TEST_F(ObservationSky, TheMainWindowsOwnWindowsStayAboveItAndCloseOnEscape) {
  // Right-clicks twice: the first menu is closed with -1 just to learn its entries, the second is
  // answered with the position where the label was found. The entry may thus move within the menu
  // without breaking the test.
  const auto openInstruments = [this] {
    dialogs.QueueMenuChoice(-1);
    Run(ControlEvent(ListSheets, -1, tk::TypeRightClick));
    // A reference into the recorded menus: the position must be worked out before the second right
    // click records another one, which may move them in memory.
    const std::vector<std::string>& items = dialogs.menus.back();
    const auto at = std::find(items.begin(), items.end(), "Instruments…");
    ASSERT_NE(at, items.end());
    dialogs.QueueMenuChoice(static_cast<int>(at - items.begin()));
    Run(ControlEvent(ListSheets, -1, tk::TypeRightClick));
  };
  struct Case {
    const char* name;
    std::function<void()> open;
    tk::Window window;
    tk::Control pressedIn;  // where the keyboard is when Escape is pressed
  };
  const Case cases[] = {
      {"Lieux d'observation", [this] { Run(MenuEvent(ItemSites)); }, WindowSites, FieldSiteName},
      {"Instruments", openInstruments, WindowInstruments, ListInstrumentKinds},
      {"Ciel de l'observation", [this] { Run(MenuEvent(ItemObservationSky)); }, WindowObservationSky,
       ButtonObservationSkyInsert},
  };
  QWidget* main = tk::detail::WindowWidgetOf(WindowMain.id);
  ASSERT_NE(main, nullptr);
  for (const Case& c : cases) {
    c.open();
    ASSERT_TRUE(tk::IsWindow(c.window)) << c.name;
    EXPECT_EQ(tk::WindowOwner(c.window).id, WindowMain.id) << c.name << ": the owner window number";
    QWidget* widget = tk::detail::WindowWidgetOf(c.window.id);
    ASSERT_NE(widget, nullptr) << c.name;
    // Qt has no window handle for a widget until its native window exists, so this is checked
    // before the handle is used.
    ASSERT_NE(widget->windowHandle(), nullptr) << c.name;
    // The transient parent is what Qt passes to the window system to keep one window above
    // another, so it is checked besides the toolkit's own owner number.
    EXPECT_EQ(widget->windowHandle()->transientParent(), main->windowHandle()) << c.name << ": not above the main window";
    tk::ClearQueue();
    QWidget* control = tk::detail::ControlWidget(c.pressedIn.id);
    ASSERT_NE(control, nullptr) << c.name;
    // The key goes to a control inside the window, not to the window itself: Escape must work
    // wherever the keyboard is.
    QTest::keyClick(control, Qt::Key_Escape);
    tk::Event e;
    while (tk::PollEvent(e)) Run(e);
    EXPECT_FALSE(tk::IsWindow(c.window)) << c.name << " still open after Escape";
  }
}

TEST_F(ObservationSky, TheListsContextMenuOpensTheWindow) {
  dialogs.QueueMenuChoice(-1);
  Run(ControlEvent(ListSheets, -1, tk::TypeRightClick));
  ASSERT_EQ(dialogs.menus.size(), 1u);
  const std::vector<std::string>& items = dialogs.menus[0];
  const auto at = std::find(items.begin(), items.end(), "Ciel de l'observation…");
  ASSERT_NE(at, items.end()) << "no « Ciel de l'observation… » in the menu";
  dialogs.QueueMenuChoice(static_cast<int>(at - items.begin()));
  Run(ControlEvent(ListSheets, -1, tk::TypeRightClick));
  EXPECT_TRUE(tk::IsWindow(WindowObservationSky));
}

// The button puts the sky in the form's « Informations complémentaires »,
// once, as typed text: nothing is stored until the sheet is saved.
TEST_F(ObservationSky, TheInsertButtonAppendsTheSkyToTheFormOnce) {
  // Adds the site straight to the program's store, before the sky window opens, so the sites
  // window is not needed here.
  store::SiteBook book(program->window.store);
  ASSERT_TRUE(book.Add({0, "Plateau de Calern", 43.7533, 6.9217, 1270, "Europe/Paris", 3, {}, ""}).ok());
  Save("M42", "22:10", "Plateau de Calern");
  Save("M31", "21:00", "Jardin");
  Run(MenuEvent(ItemObservationSky));
  QWidget* button = tk::detail::ControlWidget(ButtonObservationSkyInsert.id);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(tk::ControlText(ButtonObservationSkyInsert), "Insérer dans les informations complémentaires");
  EXPECT_FALSE(button->isEnabled()) << "enabled with no sheet loaded";

  Load("M42");
  EXPECT_NE(Shown().find("Objet NGC 1976 : hauteur "), std::string::npos) << Shown();
  ASSERT_TRUE(button->isEnabled());
  // Loading must leave the form unedited, otherwise the edit expected after the insertion would
  // prove nothing.
  ASSERT_FALSE(program->window.edits.FormHasUnsavedEdits());
  Run(ControlEvent(ButtonObservationSkyInsert, 0));
  const std::string once = tk::ControlText(FieldExtraInfo);
  // A search backwards from position 0 can match only at the start, so this checks that the old
  // "-" comes first, then a blank line, then the sky.
  EXPECT_EQ(once.rfind("-\n\nCiel du 14/03/2026 à ", 0), 0u) << once;
  EXPECT_NE(once.find(" à Plateau de Calern (TU 2026-03-14T21:10:00Z) : nuit"), std::string::npos) << once;
  EXPECT_NE(once.find("\nNGC 1976 : hauteur "), std::string::npos) << once;
  EXPECT_TRUE(program->window.edits.FormHasUnsavedEdits()) << "the inserted sky is not seen as an edit";
  // The block is already in the text, so a second press must leave it exactly as it was.
  Run(ControlEvent(ButtonObservationSkyInsert, 0));
  EXPECT_EQ(tk::ControlText(FieldExtraInfo), once) << "inserted twice";

  // What is stored stays as it was until the user saves.
  const auto stored = program->window.store.Read(program->window.sheets.SheetIdOfRow(RowOf("M42")));
  ASSERT_TRUE(stored.ok());
  EXPECT_EQ(stored.value[store::SheetField::ExtraInfo], "-");

  dialogs.QueueAnswer(tk::AnswerYes);  // the inserted sky is given up
  Load("M31");
  EXPECT_FALSE(button->isEnabled()) << "enabled for a sheet at no known site";
}

}  // namespace
