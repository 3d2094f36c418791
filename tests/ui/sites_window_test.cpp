// SPDX-License-Identifier: GPL-3.0-or-later
// « Lieux d'observation » on the started program: opened by Ctrl+L, the
// list's context menu and the « Lieu » field's, a site typed into its fields
// added, changed and deleted in the sheet file, and a wrong field refused by
// name.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "astro/time_zone.h"
#include "store/sheet_store.h"
#include "store/sites.h"
#include "tests/app/app_fixture.h"
#include "toolkit/detail/qt_access.h"
#include "toolkit/toolkit.h"
#include "ui/commands.h"
#include "ui/main_window_ids.h"
#include "ui/sites_ids.h"

namespace {

using apptest::ControlEvent;
using apptest::MenuEvent;
using namespace form;

// Runs the tests against the started program's window. Events go straight to its handler, so their
// effect can be checked as soon as Run returns.
class Sites : public apptest::StartedShell {
 protected:
  void Run(const tk::Event& event) { ui::HandleEvent(program->window, event); }
  void Click(tk::Control button) { Run(ControlEvent(button, 0, tk::TypeLeftClick)); }
  // The sites in the file, read through a connection of their own.
  std::vector<store::Site> StoredSites() {
    // Opened anew on each call, so the result is what the file holds now and not what the window
    // or the program's own connection remembers.
    store::SheetStore file;
    EXPECT_TRUE(file.Open((directory.path() / "Orvenne.sqlite").string()).ok());
    const auto sites = store::SiteBook(file).List();
    EXPECT_TRUE(sites.ok()) << sites.status.message;
    return sites.value;
  }
  // Fills five fields and leaves the zone, the SQM and the notes as they are. Tests that add a
  // site therefore set the zone themselves.
  void Type(const std::string& name, const std::string& latitude, const std::string& longitude) {
    tk::SetControlText(FieldSiteName, name);
    tk::SetControlText(FieldSiteLatitude, latitude);
    tk::SetControlText(FieldSiteLongitude, longitude);
    tk::SetControlText(FieldSiteAltitude, "1270");
    tk::SetControlText(FieldSiteBortle, "3");
  }
};

TEST_F(Sites, CtrlLIsAKeyOfTheMainWindow) {
  QWidget* main = tk::detail::WindowWidgetOf(WindowMain.id);
  // Qt delivers shortcuts to the active window, so the key is sent only once the window system has
  // made it active.
  tk::ActivateWindow(WindowMain);
  ASSERT_TRUE(QTest::qWaitForWindowActive(main));
  // Drops events left from the start and the activation, so that only those caused by the key are
  // counted.
  tk::ClearQueue();
  QTest::keyClick(main, Qt::Key_L, Qt::ControlModifier);
  std::vector<int> items;
  tk::Event e;
  while (tk::PollEvent(e)) {
    if (e.kind == tk::EventMenu && e.window == WindowMain) items.push_back(e.object);
  }
  // Exactly one command is expected. The events are only read and not handled, so no window opens
  // in this test.
  EXPECT_EQ(items, (std::vector<int>{ItemSites.id}));
}

TEST_F(Sites, TheLastEntryOfThePlaceFieldsMenuOpensTheWindow) {
  const std::vector<std::string> texts = tk::test::FieldMenuTexts(FieldPlace);
  // Three entries at least, because the next lines read the last two and something must stand
  // above the separator.
  ASSERT_GE(texts.size(), 3u) << "the « Lieu » field's menu has " << texts.size() << " entries";
  EXPECT_EQ(texts.back(), "Lieux d'observation…");
  // A separator is reported as an entry with an empty text.
  EXPECT_EQ(texts[texts.size() - 2], "") << "no separator before the entry";
  tk::ClearQueue();
  // Entries are numbered from 0, so the last one is the size minus 1.
  ASSERT_TRUE(tk::test::ChooseFieldMenuEntry(FieldPlace, static_cast<int>(texts.size()) - 1));
  int menuEvents = 0;
  tk::Event e;
  // Empties the queue but handles only the menu events. They are counted because a command sent
  // twice would still leave the window open and go unnoticed.
  while (tk::PollEvent(e)) {
    if (e.kind != tk::EventMenu) continue;
    ++menuEvents;
    Run(e);
  }
  EXPECT_EQ(menuEvents, 1);
  EXPECT_TRUE(tk::IsWindow(WindowSites)) << "« Lieux d'observation » did not open";
}

TEST_F(Sites, ASiteTypedInTheWindowIsAddedChangedAndDeletedInTheFile) {
  Run(MenuEvent(ItemSites));
  ASSERT_TRUE(tk::IsWindow(WindowSites));
  EXPECT_EQ(tk::WindowTitle(WindowSites), "Lieux d'observation");
  // The zone starts as that of the machine. It is replaced right after, so the stored value does
  // not depend on where the test runs.
  EXPECT_EQ(tk::ControlText(FieldSiteZone), sky::SystemZoneName());
  tk::SetControlText(FieldSiteZone, "Europe/Paris");

  // A wrong field is named and nothing is written.
  Type("Plateau de Calern", "43°45'12\" N", "6,9217 Est");
  // The refusal shows a message box, so its answer is queued before the click.
  dialogs.QueueAnswer(tk::AnswerOk);
  Click(ButtonSiteAdd);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_NE(dialogs.messages[0].text.find("« Longitude »"), std::string::npos) << dialogs.messages[0].text;
  EXPECT_TRUE(StoredSites().empty());

  // Only the longitude is corrected: the other fields must still hold what was typed before the
  // refusal.
  tk::SetControlText(FieldSiteLongitude, "6,9217");
  Click(ButtonSiteAdd);
  // Still the one message from the refused attempt, so the second click succeeded without a word.
  EXPECT_EQ(dialogs.messages.size(), 1u) << dialogs.messages.back().text;
  std::vector<store::Site> stored = StoredSites();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].name, "Plateau de Calern");
  // 43 + 45/60 + 12/3600 is 43.7533333..., and the literal is cut to six decimals, hence the wider
  // tolerance here.
  EXPECT_NEAR(stored[0].latitude, 43.753333, 1e-6);
  EXPECT_NEAR(stored[0].longitude, 6.9217, 1e-9);
  EXPECT_EQ(stored[0].altitude, 1270);
  EXPECT_EQ(stored[0].zone, "Europe/Paris");
  EXPECT_EQ(stored[0].bortle, 3);
  ASSERT_EQ(tk::ListRowCount(ListSites), 1);
  EXPECT_EQ(tk::ListCellText(ListSites, 0, 0), "Plateau de Calern");
  // The steps below save and delete the shown site, so they depend on the new row being the
  // selected one.
  EXPECT_EQ(tk::ListSelectedRow(ListSites), 0) << "the new site is not the one shown";

  // The shown site saved with new notes; the same name again is refused.
  tk::SetControlText(FieldSiteNotes, "accès par la D12");
  Click(ButtonSiteSave);
  stored = StoredSites();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].notes, "accès par la D12");
  // Differs from the stored name only in spaces and case. It goes through the add button, because
  // saving the shown site under its own name would be allowed.
  tk::SetControlText(FieldSiteName, " plateau de calern ");
  dialogs.QueueAnswer(tk::AnswerOk);
  Click(ButtonSiteAdd);
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_NE(dialogs.messages[1].text.find("« Nom »"), std::string::npos) << dialogs.messages[1].text;
  EXPECT_EQ(StoredSites().size(), 1u);

  // Deleting asks, No by default; Yes deletes.
  dialogs.QueueAnswer(tk::AnswerNo);
  // Answered No, so the question is asked and the site must remain.
  Click(ButtonSiteDelete);
  EXPECT_EQ(StoredSites().size(), 1u);
  dialogs.QueueAnswer(tk::AnswerYes);
  Click(ButtonSiteDelete);
  // Four in all: the wrong longitude, the repeated name and the two delete questions. Index 3 is
  // the question that was answered Yes.
  ASSERT_EQ(dialogs.messages.size(), 4u);
  EXPECT_EQ(dialogs.messages[3].flags, tk::MessageYesNo | tk::MessageDefaultNo);
  EXPECT_TRUE(StoredSites().empty());
  EXPECT_EQ(tk::ListRowCount(ListSites), 0);

  // Its close box closes it; the program goes on.
  EXPECT_EQ(ui::HandleEvent(program->window, apptest::CloseEvent(WindowSites)), ui::LoopStep::Continue);
  // Closing this window must not end the event loop or take the main window with it.
  EXPECT_FALSE(tk::IsWindow(WindowSites));
  EXPECT_TRUE(tk::IsWindow(WindowMain));
}

// A latitude past what any number holds is refused by name like any other
// wrong latitude: the window stays, nothing is written.
TEST_F(Sites, ALatitudeOfTooManyDigitsIsRefusedByName) {
  Run(MenuEvent(ItemSites));
  ASSERT_TRUE(tk::IsWindow(WindowSites));
  tk::SetControlText(FieldSiteZone, "Europe/Paris");
  // The largest double is about 1.8e308, so a number of 310 nines cannot be held by one.
  const std::string nines(310, '9');
  // Each text overflows in another place: a plain number, one with a sign and a letter, the
  // minutes after valid degrees, and a long whole part with decimals.
  const std::string latitudes[] = {nines, "-" + nines + " N", "43 " + nines, "1" + std::string(400, '0') + ".5"};
  std::size_t said = 0;
  for (const std::string& latitude : latitudes) {
    Type("Plateau de Calern", latitude, "6,9217");
    dialogs.QueueAnswer(tk::AnswerOk);
    Click(ButtonSiteAdd);
    // The messages pile up over the loop, so the expected count grows by one for each latitude; a
    // value accepted silently would leave it behind.
    ASSERT_EQ(dialogs.messages.size(), ++said) << "no message for a latitude of " << latitude.size() << " characters";
    // The full phrase is required, so a refusal for some other reason that merely mentions the
    // field does not pass.
    EXPECT_NE(dialogs.messages.back().text.find("« Latitude » n'est pas une latitude"), std::string::npos)
        << dialogs.messages.back().text;
  }
  EXPECT_TRUE(StoredSites().empty());
  EXPECT_TRUE(tk::IsWindow(WindowSites));
}

TEST_F(Sites, TheListsContextMenuOpensTheWindow) {
  // Opens the menu without choosing anything, just to record its entries.
  dialogs.QueueMenuChoice(-1);
  Run(ControlEvent(ListSheets, -1, tk::TypeRightClick));
  ASSERT_EQ(dialogs.menus.size(), 1u);
  const std::vector<std::string>& items = dialogs.menus[0];
  ASSERT_FALSE(items.empty());
  // The position is looked up by text, so entries added above or below do not break the test.
  const auto at = std::find(items.begin(), items.end(), "Lieux d'observation…");
  ASSERT_NE(at, items.end()) << "no « Lieux d'observation… » in the menu";
  // Dismissing the menu must open nothing; otherwise the last check would prove nothing about the
  // entry.
  EXPECT_FALSE(tk::IsWindow(WindowSites));
  dialogs.QueueMenuChoice(static_cast<int>(at - items.begin()));
  Run(ControlEvent(ListSheets, -1, tk::TypeRightClick));
  EXPECT_TRUE(tk::IsWindow(WindowSites));
}

}  // namespace
