// SPDX-License-Identifier: GPL-3.0-or-later
// A text field's right-click menu keeps Qt's editing entries and ends, after a
// separator, with the entries added to it, each posting its menu item.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/controls.h"
#include "toolkit/detail/qt_access.h"
#include "toolkit/events.h"
#include "toolkit/field_menu.h"
#include "toolkit/windows.h"

namespace {

// Compares a field's right-click menu with the one Qt builds for the same widget, before and after
// entries are added. Expected positions are counted from the length of Qt's menu, so they hold
// whatever number of entries Qt offers. Entries are chosen through the toolkit's test functions,
// and one test sends a real context menu event to check that it shows the same list. What a choice
// posts is read back from the event queue, which SetUp leaves empty.
constexpr tk::Window kWindow{90};
constexpr tk::Control kField{91};
constexpr tk::Control kEditor{92};
constexpr tk::MenuItem kSites{31};
constexpr tk::MenuItem kSky{32};
// The ellipsis is not ASCII, so comparing labels also checks that UTF-8 text passes through the
// menu unchanged.
const std::string kSitesLabel = "Lieux d'observation…";
const std::string kSkyLabel = "Ciel de l'observation…";

class FieldMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(tk::OpenWindow(kWindow, 0, 0, 300, 200, "menu", 0), kWindow);
    ASSERT_EQ(tk::StringControl(kField, 10, 10, 120, 20, "Vega"), kField);
    ASSERT_EQ(tk::EditorControl(kEditor, 10, 40, 120, 60, true), kEditor);
    // The cast gives null for any widget that is not a QLineEdit. The fatal check after it keeps
    // the test bodies from running with a null field_.
    field_ = qobject_cast<QLineEdit*>(tk::detail::ControlWidget(kField.id));
    ASSERT_NE(field_, nullptr);
    // Drops whatever opening the window and making the controls queued, so the tests see only
    // their own events.
    tk::ClearQueue();
  }
  void TearDown() override {
    tk::CloseWindow(kWindow);
    tk::ClearQueue();
  }
  // Qt's own menu of the field, as it would show it untouched.
  std::vector<std::string> StandardTexts() const {
    // Qt hands the new menu to the caller, who must delete it, hence the unique_ptr. It is built
    // by Qt alone and so never contains the added entries.
    const std::unique_ptr<QMenu> menu(field_->createStandardContextMenu());
    std::vector<std::string> texts;
    for (const QAction* action : menu->actions())
      texts.push_back(action->isSeparator() ? "" : action->text().toStdString());
    return texts;
  }
  // Empties the queue as it reads: events of other kinds are dropped, and a second call returns
  // only what was posted since the first.
  static std::vector<int> PostedMenuItems() {
    std::vector<int> items;
    tk::Event e;
    while (tk::PollEvent(e)) {
      if (e.kind == tk::EventMenu) {
        EXPECT_EQ(e.window, kWindow) << "menu event of window " << e.window.id;
        items.push_back(e.object);
      }
    }
    return items;
  }

  // Borrowed from the toolkit, not owned. It must be fetched again once the control is made anew
  // under its number.
  QLineEdit* field_ = nullptr;
};

TEST_F(FieldMenu, AddedEntriesFollowTheEditingEntriesAfterASeparator) {
  const std::vector<std::string> standard = StandardTexts();
  // Guards the comparisons below, which would prove little if Qt's menu were empty.
  ASSERT_GE(standard.size(), 5u) << "Qt's editing menu looks empty";
  EXPECT_EQ(tk::test::FieldMenuTexts(kField), standard) << "an untouched field's menu is Qt's own";

  ASSERT_TRUE(tk::AddFieldMenuItem(kField, kSitesLabel, kSites));
  ASSERT_TRUE(tk::AddFieldMenuItem(kField, kSkyLabel, kSky));
  std::vector<std::string> expected = standard;
  // The empty text stands for a separator. There is one for both added entries, not one each.
  expected.insert(expected.end(), {"", kSitesLabel, kSkyLabel});
  EXPECT_EQ(tk::test::FieldMenuTexts(kField), expected);
}

TEST_F(FieldMenu, ChoosingAnAddedEntryPostsItsMenuItemOnly) {
  ASSERT_TRUE(tk::AddFieldMenuItem(kField, kSitesLabel, kSites));
  ASSERT_TRUE(tk::AddFieldMenuItem(kField, kSkyLabel, kSky));
  // With 10 standard entries, Qt's take indexes 0 to 9, the separator 10 and the added ones 11 and
  // 12, so first is 11 and 13 is past the end.
  const int first = static_cast<int>(StandardTexts().size()) + 1;
  struct Case {
    int index;
    std::vector<int> posted;
  };
  for (const Case& c : {Case{first, {kSites.id}}, Case{first + 1, {kSky.id}}}) {
    EXPECT_TRUE(tk::test::ChooseFieldMenuEntry(kField, c.index)) << "entry " << c.index;
    EXPECT_EQ(PostedMenuItems(), c.posted) << "entry " << c.index;
  }
  // The separator and past the end choose nothing.
  EXPECT_FALSE(tk::test::ChooseFieldMenuEntry(kField, first - 1));
  EXPECT_FALSE(tk::test::ChooseFieldMenuEntry(kField, first + 2));
  EXPECT_TRUE(PostedMenuItems().empty());
}

TEST_F(FieldMenu, TheEditingEntriesStillWorkOnTheField) {
  ASSERT_TRUE(tk::AddFieldMenuItem(kField, kSitesLabel, kSites));
  // Qt ends its editing entries with « select all », the one a field
  // with text and no selection has enabled.
  const int selectAll = static_cast<int>(StandardTexts().size()) - 1;
  EXPECT_TRUE(tk::test::ChooseFieldMenuEntry(kField, selectAll)) << StandardTexts().back();
  // The whole text is selected, so the choice acted on the live field and not on a detached copy
  // of the menu.
  EXPECT_EQ(field_->selectedText().toStdString(), "Vega");
  EXPECT_TRUE(PostedMenuItems().empty());
}

TEST_F(FieldMenu, ARightClickShowsTheSameMenu) {
  ASSERT_TRUE(tk::AddFieldMenuItem(kField, kSitesLabel, kSites));
  const std::vector<std::string> expected = tk::test::FieldMenuTexts(kField);
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), field_->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(field_, &click);
  // sendEvent returns only after the field has handled the click, so the menu must be open but not
  // blocking by now; one run with exec would hold the test in the line above.
  auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(shown, nullptr) << "the right click showed no menu";
  std::vector<std::string> texts;
  for (const QAction* action : shown->actions())
    texts.push_back(action->isSeparator() ? "" : action->text().toStdString());
  EXPECT_EQ(texts, expected);
  // An open popup would stay active into the next test, so it is closed and the pending events are
  // run while its window still exists.
  shown->close();
  tk::ProcessPending();
}

TEST_F(FieldMenu, OnlyOneLineFieldsTakeEntries) {
  // The editor is refused for having several lines, and 999 because no control has that number.
  EXPECT_FALSE(tk::AddFieldMenuItem(kEditor, kSitesLabel, kSites));
  EXPECT_FALSE(tk::AddFieldMenuItem(tk::Control{999}, kSitesLabel, kSites));
  EXPECT_TRUE(tk::test::FieldMenuTexts(kEditor).empty());
  // A field made again under the number is a new one, as with its shortcuts.
  ASSERT_TRUE(tk::AddFieldMenuItem(kField, kSitesLabel, kSites));
  // This replaces the widget, so field_ is looked up again before StandardTexts uses it.
  ASSERT_EQ(tk::StringControl(kField, 10, 10, 120, 20, "Vega"), kField);
  field_ = qobject_cast<QLineEdit*>(tk::detail::ControlWidget(kField.id));
  EXPECT_EQ(tk::test::FieldMenuTexts(kField), StandardTexts());
}

}  // namespace
