// SPDX-License-Identifier: GPL-3.0-or-later
// A field's completion list driven by keys and clicks: what the field holds,
// what the program was told, and that the list leaves focus and layout alone.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/completion.h"
#include "toolkit/controls.h"
#include "toolkit/detail/qt_access.h"
#include "toolkit/events.h"
#include "toolkit/windows.h"

namespace {

// These ids are reused by each test of the suite: SetUp creates the window and its fields afresh
// and TearDown closes the window, so no text or focus passes from one test to the next.
constexpr tk::Window kWindow{2};
constexpr tk::Control kName{19};
constexpr tk::Control kOther{21};

// The counts in the tests come from this list. Without regard to case, "m" starts four names, "m
// 4" starts two (M 42 and M 45), "ma" only Mars and "s" only Saturne. Adding a name changes those
// numbers.
const std::vector<std::string> kObjects = {"M 31", "M 42", "M 45", "Mars", "Saturne"};

// Each test starts with two empty fields, one above the other, and a completion on the upper one.
// The callbacks only record what they were given, so a test drives the field and then compares the
// records with the field's text.
class Completion : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(tk::OpenWindow(kWindow, 0, 0, 600, 400, "completion", 0), kWindow);
    ASSERT_EQ(tk::StringControl(kName, 90, 90, 170, 20, ""), kName);
    ASSERT_EQ(tk::StringControl(kOther, 90, 120, 170, 20, ""), kOther);
    tk::Completion completion;
    // The provider reads `names` when it is called, not when it is set, so a test can replace the
    // list after SetUp. The value it gives differs from the first cell: " (choisi)" tells whether
    // the field received the row's value or merely the text shown in the list.
    completion.rows = [this](const std::string& typed) {
      asked.push_back(typed);
      std::vector<tk::CompletionRow> rows;
      for (const std::string& name : names)
        if (QString::fromStdString(name).startsWith(QString::fromStdString(typed), Qt::CaseInsensitive))
          rows.push_back({{name, "col " + name}, name + " (choisi)"});
      return rows;
    };
    // The field is read inside the callback, so the record also proves the order: the field must
    // already hold the chosen value when the program is told.
    completion.chosen = [this](const tk::CompletionRow& row) {
      chosen.push_back(row.value + " / field: " + tk::ControlText(kName));
    };
    completion.left = [this] { ++left; };
    ASSERT_TRUE(tk::SetCompletion(kName, completion));
    QWidget* window = tk::detail::WindowWidgetOf(kWindow.id);
    window->activateWindow();
    // A Qt widget has the focus only while its window is the active one, so without this wait the
    // focus checks would depend on how quickly the window system answers.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    field = static_cast<QLineEdit*>(tk::detail::ControlWidget(kName.id));
    field->setFocus();
    tk::ClearQueue();
  }
  // The callbacks hold a pointer to this fixture, so the window is closed while the fixture's
  // members still exist.
  void TearDown() override {
    tk::CloseWindow(kWindow);
    tk::ClearQueue();
  }

  // The search goes by object name and finds a hidden list too. A null result means that no such
  // widget exists, so a test that cares about what is on screen must also ask isVisible().
  QListView* List() const { return tk::detail::WindowWidgetOf(kWindow.id)->findChild<QListView*>("Propositions"); }
  // A closed list counts zero rows and so gives an empty vector, which lets one comparison check
  // both that the list is open and what it shows.
  std::vector<std::string> ShownFirstColumn() const {
    std::vector<std::string> shown;
    for (int row = 0; row < tk::CompletionRowCount(kName); ++row) shown.push_back(tk::CompletionCellText(kName, row, 0));
    return shown;
  }

  // This is a copy, so a test may clear or refill it without changing kObjects for the others.
  std::vector<std::string> names = kObjects;
  // One entry is added for each call of the provider, in order, so its size shows whether an
  // action asked for rows at all.
  std::vector<std::string> asked;
  std::vector<std::string> chosen;
  int left = 0;
  // Set in SetUp once the control exists. The toolkit's window holds the widget, so the tests
  // never delete it.
  QLineEdit* field = nullptr;
};

TEST_F(Completion, TypingShowsRowsAndDownEnterChooses) {
  QTest::keyClicks(field, "m 4");
  EXPECT_EQ(ShownFirstColumn(), (std::vector<std::string>{"M 42", "M 45"}));
  EXPECT_EQ(tk::CompletionCellText(kName, 1, 1), "col M 45");
  // The provider is asked after each key with the whole text so far, and the trailing space of "m
  // " is passed on untrimmed.
  EXPECT_EQ(asked, (std::vector<std::string>{"m", "m ", "m 4"}));
  // -1 means that no row is picked. The list opens that way, so Enter cannot choose a row the user
  // has not moved to.
  EXPECT_EQ(tk::CompletionSelectedRow(kName), -1);

  // With two rows the selection goes from -1 to 0, then to 1, and the third Down leaves it at 1
  // instead of wrapping round to the first row.
  QTest::keyClick(field, Qt::Key_Down);
  QTest::keyClick(field, Qt::Key_Down);
  QTest::keyClick(field, Qt::Key_Down);
  EXPECT_EQ(tk::CompletionSelectedRow(kName), 1) << "Down goes no further than the last row";
  // Going back to row 0 also decides what Return takes below: M 42, not the last row reached.
  QTest::keyClick(field, Qt::Key_Up);
  EXPECT_EQ(tk::CompletionSelectedRow(kName), 0);
  EXPECT_EQ(tk::ControlText(kName), "m 4") << "moving in the list changed the field";
  EXPECT_TRUE(chosen.empty());

  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(tk::ControlText(kName), "M 42 (choisi)");
  EXPECT_EQ(chosen, (std::vector<std::string>{"M 42 (choisi) / field: M 42 (choisi)"}));
  EXPECT_EQ(tk::CompletionRowCount(kName), 0) << "the list stayed open after the choice";
  EXPECT_TRUE(field->hasFocus()) << "the field lost the focus to the list";
  // Choosing a row keeps the focus in the field, so it must not count as leaving it.
  EXPECT_EQ(left, 0);
}

// Typing goes on in the field with the list open; Escape closes it and keeps
// the text; Enter without a picked row is the field's.
TEST_F(Completion, EscapeClosesAndTypingGoesOn) {
  QTest::keyClicks(field, "m");
  ASSERT_EQ(tk::CompletionRowCount(kName), 4);
  // The second key narrows the open list: of the four rows for "m" only Mars starts with "ma".
  QTest::keyClicks(field, "a");
  EXPECT_EQ(tk::ControlText(kName), "ma");
  EXPECT_EQ(ShownFirstColumn(), (std::vector<std::string>{"Mars"}));
  QTest::keyClick(field, Qt::Key_Escape);
  EXPECT_EQ(tk::CompletionRowCount(kName), 0) << "Escape left the list open";
  EXPECT_EQ(tk::ControlText(kName), "ma");
  // The text has not changed since Escape, so it is the key alone that brings the rows back. This
  // Down opens the list without picking Mars, which is why the Enter that follows chooses nothing.
  QTest::keyClick(field, Qt::Key_Down);
  EXPECT_EQ(ShownFirstColumn(), (std::vector<std::string>{"Mars"})) << "Down did not open the list again";
  // Key_Enter is the keypad's key, while the choosing test presses Key_Return.
  QTest::keyClick(field, Qt::Key_Enter);
  EXPECT_EQ(tk::CompletionRowCount(kName), 0);
  EXPECT_EQ(tk::ControlText(kName), "ma");
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty vector.
  EXPECT_TRUE(chosen.empty()) << "Enter with no row picked chose " << chosen.front();
}

TEST_F(Completion, ClickChoosesWithoutTakingTheFocus) {
  QTest::keyClicks(field, "s");
  QListView* list = List();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->isVisible());
  // An item view takes its mouse events on the viewport, and visualRect() is given in the
  // viewport's coordinates, so the click has to go there and not to the list widget itself.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
  EXPECT_EQ(tk::ControlText(kName), "Saturne (choisi)");
  EXPECT_EQ(chosen, (std::vector<std::string>{"Saturne (choisi) / field: Saturne (choisi)"}));
  EXPECT_TRUE(field->hasFocus()) << "the click moved the focus";
  // The pointer is used again after the choice, so the list has to be hidden by then and not yet
  // destroyed.
  EXPECT_FALSE(list->isVisible());
}

// Beside the field, over the window: the field under it stays in sight, no
// control moves, the field keeps the keyboard, and a screen reader finds a
// list of the rows.
TEST_F(Completion, ListLiesBesideTheFieldAndIsReadAsAList) {
  QTest::keyClicks(field, "m");
  QListView* list = List();
  ASSERT_NE(list, nullptr);
  // geometry() is relative to the parent widget, so the field's place is mapped to the window. The
  // comparison holds as long as the list is a direct child of that window.
  const QRect fieldPlace(field->mapTo(field->window(), QPoint(0, 0)), field->size());
  // QRect::topRight() is the last pixel inside the rectangle, hence the one added. A field at 90
  // that is 170 wide ends on pixel 259, and the list starts at 260.
  const QPoint beside = fieldPlace.topRight() + QPoint(1, 0);
  EXPECT_EQ(list->geometry().topLeft(), beside)
      << "the list starts at " << list->x() << "," << list->y() << ", not at " << beside.x() << "," << beside.y()
      << " beside the field";
  EXPECT_FALSE(list->geometry().intersects(tk::detail::ControlWidget(kOther.id)->geometry()))
      << "the list covers the field under « " << tk::ControlText(kName) << " »";
  EXPECT_GE(list->width(), field->width());
  // Exactly four rows plus the frame above and below: the list leaves no blank space under its
  // last row and hides none of them.
  EXPECT_EQ(list->height(), 4 * list->sizeHintForRow(0) + 2 * list->frameWidth()) << "not four rows high";
  // Opening the list must leave both fields with the places and sizes that SetUp gave them.
  for (const tk::Control control : {kName, kOther}) {
    EXPECT_EQ(tk::ControlX(control), 90);
    EXPECT_EQ(tk::ControlWidth(control), 170);
    EXPECT_EQ(tk::ControlHeight(control), 20);
  }
  EXPECT_EQ(tk::ControlY(kOther), 120);
  EXPECT_TRUE(tk::HasKeyboardFocus(kName));
  EXPECT_EQ(QApplication::focusWidget(), field);

  QAccessibleInterface* access = QAccessible::queryAccessibleInterface(list);
  ASSERT_NE(access, nullptr);
  EXPECT_EQ(access->role(), QAccessible::List);
  EXPECT_EQ(access->text(QAccessible::Name).toStdString(), "Propositions");
  // A row is one accessible child, not one for each cell. Its name joins the cells with a comma,
  // so both columns are read together.
  ASSERT_EQ(access->childCount(), 4);
  EXPECT_EQ(access->child(1)->text(QAccessible::Name).toStdString(), "M 42, col M 42");
}

// Where the window leaves no room on the right the list goes to the left,
// with neither side free under the field; it always stays inside the window.
TEST_F(Completion, ListTakesTheSideTheWindowHasRoomFor) {
  // The window is 600 by 400. The first field ends at 260 and leaves 340 on its right. The second
  // ends at 590, with only 10 on the right but 420 on the left. The third leaves 10 on each side.
  // The last ends at 395 of 400, so its list fits beside it only by moving up.
  const struct {
    const char* name;
    int x, y, w;
    const char* side;  // "right", "left" or "under"
  } cases[] = {
      {"room on the right", 90, 90, 170, "right"},
      {"at the window's right edge", 420, 90, 170, "left"},
      {"as wide as the window", 10, 90, 580, "under"},
      {"at the window's foot", 90, 375, 170, "right"},
  };
  for (const auto& c : cases) {
    // Without this the second case would type "mm", which matches no name, and no list would open.
    tk::SetControlText(kName, "");
    tk::ResizeControl(kName, c.x, c.y, c.w, std::nullopt);
    field->setFocus();
    QTest::keyClicks(field, "m");
    QListView* list = List();
    ASSERT_NE(list, nullptr) << c.name;
    ASSERT_TRUE(list->isVisible()) << c.name;
    const QRect place = list->geometry();
    const QRect at(field->mapTo(field->window(), QPoint(0, 0)), field->size());
    // right() and bottom() name the last pixel inside a rectangle, so two that touch differ by
    // one. The sides are tried in this order, and a list that touches none of them is reported as
    // "elsewhere".
    const std::string side = place.left() == at.right() + 1  ? "right"
                             : place.right() == at.left() - 1 ? "left"
                             : place.top() == at.bottom() + 1 ? "under"
                                                              : "elsewhere";
    EXPECT_EQ(side, c.side) << c.name << ": the list lies at " << place.x() << "," << place.y() << " "
                            << place.width() << "x" << place.height() << " by the field at " << at.x() << ","
                            << at.y();
    EXPECT_TRUE(QRect(QPoint(0, 0), field->window()->size()).contains(place)) << c.name << ": the list leaves the window";
    // A list beside the field may start above it, as it must at the window's foot, so the check is
    // "not below" instead of "level with".
    if (side != "under") {
      EXPECT_LE(place.top(), at.top()) << c.name << ": the first row is under the field's line";
    }
  }
}

// A click outside the list closes it and reaches what it was aimed at, as the
// window system delivers it: the field under the typed one takes the focus
// and the next keys; a click on a label only closes the list.
TEST_F(Completion, AClickOutsideTheListClosesItAndReachesItsTarget) {
  ASSERT_EQ(tk::TextControl(tk::Control{23}, 300, 300, 100, 20, "étiquette", tk::TextLeft), tk::Control{23});
  QWidget* window = tk::detail::WindowWidgetOf(kWindow.id);
  // The click is given to the native window, not to the control, so Qt itself looks for the widget
  // at that point. A click sent straight to the control would miss whatever handles or covers it
  // on the way.
  auto click = [window](tk::Control control) {
    QWidget* target = tk::detail::ControlWidget(control.id);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, target->mapTo(window, target->rect().center()));
  };

  QTest::keyClicks(field, "m");
  ASSERT_EQ(tk::CompletionRowCount(kName), 4);
  click(tk::Control{23});
  EXPECT_EQ(tk::CompletionRowCount(kName), 0) << "a click on a label left the list open";
  EXPECT_TRUE(field->hasFocus());
  EXPECT_TRUE(chosen.empty()) << "a click on a label chose " << chosen.front();

  // The "a" is added to the "m" still in the field and the list opens again for "ma", so closing
  // it by a click does not switch the completion off.
  QTest::keyClicks(field, "a");
  ASSERT_EQ(tk::CompletionRowCount(kName), 1) << "no list for « ma »";
  click(kOther);
  EXPECT_TRUE(chosen.empty()) << "the click aimed at the next field chose " << chosen.front();
  EXPECT_EQ(tk::CompletionRowCount(kName), 0);
  // The count covers the whole test: the earlier click on the label did not add to it, since the
  // focus stayed in the field.
  EXPECT_EQ(left, 1);
  ASSERT_TRUE(tk::HasKeyboardFocus(kOther)) << "the click aimed at the next field did not give it the focus";
  // The keys go to whichever widget has the focus, so the text arriving in the second field proves
  // that real typing would arrive there too.
  QTest::keyClicks(QApplication::focusWidget(), "Andromeda");
  EXPECT_EQ(tk::ControlText(kOther), "Andromeda");
  EXPECT_EQ(tk::ControlText(kName), "ma");
}

// No list for an empty text, a text nothing matches or a text the program
// wrote; never more than ten rows.
TEST_F(Completion, NoListWithoutRowsAndTenRowsAtMost) {
  QTest::keyClicks(field, "x");
  EXPECT_EQ(tk::CompletionRowCount(kName), 0) << "a list with no rows";
  QTest::keyClick(field, Qt::Key_Backspace);
  // The Backspace emptied the field, and the record still holds only the "x" typed before it.
  EXPECT_EQ(asked, (std::vector<std::string>{"x"})) << "the provider was asked for an empty text";
  QTest::keyClicks(field, "m");
  ASSERT_EQ(tk::CompletionRowCount(kName), 4);
  // "Saturne" would match a name, so the list is closed because the program wrote the text and not
  // for want of rows.
  tk::SetControlText(kName, "Saturne");
  EXPECT_EQ(tk::CompletionRowCount(kName), 0) << "the program's text left the typed text's rows open";
  EXPECT_EQ(asked.size(), 2u) << "the program's text asked the provider";

  // The field is emptied first so that the "n" below is its whole text and matches the new names.
  tk::SetControlText(kName, "");
  names.clear();
  for (int i = 0; i < 15; ++i) names.push_back("NGC " + std::to_string(100 + i));
  QTest::keyClicks(field, "n");
  // All fifteen names match "n", and the first ten are kept in the provider's order: row 9 is 100
  // + 9, "NGC 109".
  EXPECT_EQ(tk::CompletionRowCount(kName), tk::kCompletionRows);
  EXPECT_EQ(tk::CompletionCellText(kName, 9, 0), "NGC 109");
}

// Leaving for another control is told; the list goes with the focus.
TEST_F(Completion, LeavingTheFieldIsToldAndClosesTheList) {
  QTest::keyClicks(field, "m");
  ASSERT_EQ(tk::CompletionRowCount(kName), 4);
  // Here the program moves the focus, with no click or key, and the field must still be reported
  // as left exactly once.
  tk::SetActiveControl(kOther);
  EXPECT_EQ(left, 1);
  EXPECT_EQ(tk::CompletionRowCount(kName), 0);
  EXPECT_TRUE(chosen.empty());

  tk::RemoveCompletion(kName);
  tk::ProcessPending();
  field->setFocus();
  QTest::keyClicks(field, "m");
  // The list widget may be gone or only hidden, and either will do.
  EXPECT_TRUE(List() == nullptr || !List()->isVisible()) << "a removed completion still shows rows";
  // The one entry dates from before the removal, so typing no longer reaches the provider.
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_FALSE(tk::SetCompletion(tk::Control{999}, {})) << "a completion on no field";
}

}  // namespace
