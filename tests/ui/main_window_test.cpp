// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as built at start-up: every control, the list, the status
// bar and its clock, the toolbar's buttons, the window's frame.
#include <gtest/gtest.h>

#include <filesystem>

#include <QAbstractButton>
#include <QApplication>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QKeySequence>
#include <QTest>
#include <QTableView>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ui/commands.h"
#include "ui/main_window.h"
#include "ui/main_window_ids.h"
#include "ui/image_ids.h"
#include "ui/sheet_list.h"
#include "tests/app/app_fixture.h"
#include "tests/support/pixels.h"
#include "toolkit/detail/qt_access.h"
#include "toolkit/search_field.h"
#include "toolkit/toolkit.h"

namespace {

using namespace form;
using tk::detail::ControlWidget;

// Checks the started main window against fixed expectations, asking the toolkit for what it
// reports and Qt's own widgets for the rest. The kControls table feeds two tests: one compares
// kind, place, text and font row by row, the other compares creation order. The remaining tests
// carry their own expectations for focus, colours, the list, the frame, the status bar and the
// commands. Time and input are driven by hand: a test sets the clock and fires its timer, or sends
// keys and mouse events and then drains the toolkit's queue to see which menu events came out.
enum class Kind { Canvas, Frame, Text, Field, Editor, Date, ImageButton, Image, Button, List };
// Default means the control has no font object of its own. Bold and SmallBold differ in size
// alone, 10 points against 9, and Regular is the 10-point face without bold.
enum class Face { Default, Bold, Regular, SmallBold };

// One row of the table. Frames do not own the controls drawn inside them: FieldName at (90, 90)
// lies within FrameObject, which spans (10, 70) to (270, 180), yet the creation-order test finds
// both as direct children of the window's inner widget.
struct Expected {
  tk::Control number;
  Kind kind;
  int x, y, w, h;
  // Not compared for a List or a Canvas, so the empty string in those rows expects nothing; in the
  // other rows it means the control must start empty.
  const char* text;
  Face face;
};

// In creation order, the switch between "Charger" and the database frame.
const Expected kControls[] = {
    {FrameObject, Kind::Frame, 10, 70, 260, 110, "Objet :", Face::Bold},
    {LabelName, Kind::Text, 20, 90, 40, 20, "Nom", Face::Regular},
    {FieldName, Kind::Field, 90, 90, 170, 20, "", Face::Bold},
    {LabelOtherName, Kind::Text, 20, 120, 60, 15, "Autre nom", Face::Regular},
    {FieldOtherName, Kind::Field, 90, 120, 170, 20, "", Face::Bold},
    {LabelType, Kind::Text, 20, 150, 60, 15, "Type", Face::Regular},
    {FrameDateTime, Kind::Frame, 10, 190, 260, 55, "Date et Heure :", Face::Bold},
    {FieldTime, Kind::Field, 140, 215, 85, 20, "", Face::SmallBold},
    {FieldDate, Kind::Date, 20, 215, 105, 20, "14/03/2026", Face::Default},
    {ButtonNow, Kind::ImageButton, 230, 215, 30, 20, "", Face::Default},
    {FramePlace, Kind::Frame, 10, 255, 260, 180, "Lieu d'observation :", Face::Bold},
    {FieldPlace, Kind::Field, 75, 285, 185, 20, "", Face::Bold},
    {LabelPlace, Kind::Text, 20, 285, 40, 15, "Lieu", Face::Regular},
    {LabelExtraInfo, Kind::Text, 20, 315, 180, 15, "Informations complémentaires :", Face::Bold},
    {FieldExtraInfo, Kind::Editor, 20, 335, 240, 90, "", Face::Bold},
    {FrameAtmosphere, Kind::Frame, 10, 445, 260, 120, "Conditions atmosphériques :", Face::Bold},
    {FieldAtmosphere, Kind::Editor, 20, 470, 240, 85, "", Face::Bold},
    {FrameInstruments, Kind::Frame, 10, 580, 260, 210, "Instrument(s) et équipement(s) :", Face::Bold},
    {FieldInstruments, Kind::Field, 20, 605, 240, 20, "", Face::Bold},
    {FieldEquipment, Kind::Editor, 20, 635, 240, 140, "", Face::Bold},
    {FrameDetails, Kind::Frame, 280, 70, 605, 355, "Détails de l'observation :", Face::Bold},
    {FieldDetails, Kind::Editor, 290, 95, 585, 320, "", Face::Bold},
    {FramePhoto, Kind::Frame, 890, 70, 335, 355, "Photo/Vision nocturne :", Face::Bold},
    {ImagePhoto, Kind::Image, 900, 95, 315, 290, "", Face::Default},
    {ButtonLoadPhoto, Kind::Button, 900, 395, 60, 20, "Charger", Face::Regular},
    {SwitchNightVision, Kind::Canvas, 1155, 395, 60, 20, "", Face::Default},
    {FrameDatabase, Kind::Frame, 280, 435, 945, 355, "Base de données :", Face::Bold},
    {ListSheets, Kind::List, 290, 460, 925, 315, "", Face::Regular},
    {FieldType, Kind::Field, 90, 150, 170, 20, "", Face::Bold},
};

// Tells a kind by casting to the Qt class behind it. A null widget or one of another class gives a
// null cast and so false, while a subclass passes. Some kinds share a class, so the caller's text,
// image and font checks have to tell those apart.
bool IsKind(QWidget* w, Kind kind) {
  switch (kind) {
    case Kind::Canvas: return false;  // recognised by its drawing surface instead
    case Kind::Frame: return qobject_cast<QGroupBox*>(w) != nullptr;
    case Kind::Text: return qobject_cast<QLabel*>(w) != nullptr;
    case Kind::Field: return qobject_cast<QLineEdit*>(w) != nullptr;
    case Kind::Editor: {
      auto* editor = qobject_cast<QPlainTextEdit*>(w);
      // The wrap mode is part of the kind: a plain text editor that scrolls sideways instead of
      // wrapping at its own width does not count as an Editor.
      return editor != nullptr && editor->lineWrapMode() == QPlainTextEdit::WidgetWidth;
    }
    case Kind::Date: return qobject_cast<QDateTimeEdit*>(w) != nullptr;
    case Kind::ImageButton: {
      auto* button = qobject_cast<QPushButton*>(w);
      // The empty text sets it apart from a captioned button such as "Charger". Which image it
      // shows is checked separately through ControlImage.
      return button != nullptr && button->text().isEmpty();
    }
    // The same test as for Text, since both are labels; the picture itself is compared after the
    // table's loop.
    case Kind::Image: return qobject_cast<QLabel*>(w) != nullptr;
    case Kind::Button: return qobject_cast<QPushButton*>(w) != nullptr;
    case Kind::List: return qobject_cast<QTableView*>(w) != nullptr;
  }
  // The switch returns for each enumerator, so this is reached only with a value cast from outside
  // the enum.
  return false;
}

// Turns a font size in points, 72 to the inch, into the pixel size expected on this screen. At 96
// dpi, 10 points give 13.33 and so 13 pixels, and 9 points give exactly 12.
int PixelsFor(int points) {
  const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
  // Rounds to the nearest pixel rather than cutting off: at 120 dpi, 10 points are 16.67 pixels,
  // which must become 17 and not 16.
  return static_cast<int>(std::lround(points * dpi / 72.0));
}

// Adds nothing to the started shell but the suite's name. The clock, dialogs and program used
// below come from the base fixture, and googletest builds a new fixture object for each test.
class MainWindow : public apptest::StartedShell {};

TEST_F(MainWindow, EveryControlHasItsKindPlaceTextAndFont) {
  for (const Expected& c : kControls) {
    // Puts the control's description into any failure raised in this pass, as the checks below are
    // the same for all rows.
    SCOPED_TRACE(tk::Describe(c.number));
    // Stops the test here if the control is missing, because the queries that follow would have
    // nothing to ask.
    ASSERT_TRUE(tk::IsControl(c.number));
    EXPECT_EQ(tk::ControlWindow(c.number), WindowMain);
    QWidget* w = ControlWidget(c.number.id);
    ASSERT_NE(w, nullptr);
    if (c.kind == Kind::Canvas) {
      // A canvas is known by having a drawing surface with some width, not by its widget class.
      EXPECT_GT(tk::CanvasImageWidth(c.number), 0);
    } else {
      EXPECT_TRUE(IsKind(w, c.kind));
    }
    EXPECT_EQ(tk::ControlX(c.number), c.x);
    EXPECT_EQ(tk::ControlY(c.number), c.y);
    EXPECT_EQ(tk::ControlWidth(c.number), c.w);
    EXPECT_EQ(tk::ControlHeight(c.number), c.h);
    if (c.kind != Kind::List && c.kind != Kind::Canvas) {
      EXPECT_EQ(tk::ControlText(c.number), c.text);
    }
    if (c.face == Face::Default) {
      // A control with the default face must have no font registered under its number. The rest of
      // the loop body checks such a font, so the row ends here.
      EXPECT_FALSE(tk::IsFont(form::ControlFont(c.number)));
      continue;
    }
    // A font object of its own, numbered like the control.
    ASSERT_TRUE(tk::IsFont(form::ControlFont(c.number)));
    const QFont font = w->font();
    EXPECT_EQ(font.family().toStdString(), "Calibri");
    // Qt reports -1 as the pixel size of a font that was set in points, so this also requires the
    // toolkit to set its fonts in pixels.
    EXPECT_EQ(font.pixelSize(), PixelsFor(c.face == Face::SmallBold ? 9 : 10));
    // Default has already left the loop, so Regular is the only face that may be without bold.
    EXPECT_EQ(font.bold(), c.face != Face::Regular);
  }
  EXPECT_EQ(tk::ControlImage(ImagePhoto), ImgNoPhoto);
  EXPECT_EQ(tk::ControlImage(ButtonNow), ImgClock);
  EXPECT_EQ(tk::ControlTooltip(ButtonNow), "Ajouter la date et l'heure automatiquement.");
  // The alignment holds horizontal and vertical bits together; the mask drops the vertical ones
  // before comparing.
  EXPECT_EQ(qobject_cast<QLabel*>(ControlWidget(LabelExtraInfo.id))->alignment() & Qt::AlignHorizontal_Mask,
            Qt::AlignLeft);
}

TEST_F(MainWindow, ControlsAreCreatedInTableOrder) {
  // The toolbar has no row in the table but is expected before all the controls that do.
  std::vector<tk::Control> expectedOrder = {GadgetToolbar};
  for (const Expected& c : kControls) expectedOrder.push_back(c.number);
  std::vector<tk::Control> order;
  // Qt lists children in the order they were added, but raising or lowering a widget moves it in
  // that list. Such a call on one of these controls would therefore fail this test even with the
  // creation order unchanged.
  for (QObject* child : tk::detail::WindowInnerWidget(WindowMain.id)->children()) {
    // Children that match no expected number are passed over, so the search field does not disturb
    // the comparison. A missing or swapped control still does, as the two lists must be equal in
    // length and order.
    for (tk::Control number : expectedOrder)
      if (ControlWidget(number.id) == child) order.push_back(number);
  }
  EXPECT_EQ(order, expectedOrder);

}

// The Tab key reads the form as it is laid out: the object, its date and
// time, the place column, the details, the photo's controls, the search, the
// list; Shift+Tab goes back the same way. Nothing but these takes the focus.
TEST_F(MainWindow, TabFollowsTheFormAsItIsRead) {
  QWidget* window = tk::detail::WindowWidgetOf(WindowMain.id);
  window->activateWindow();
  // Qt gives keyboard focus only within the active window, so without this wait the first key
  // could find no focus widget.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window)) << "the main window never became active";
  // Not the creation order: FieldType is made last of the table's controls but comes third here.
  const std::vector<tk::Control> order = {FieldName,      FieldOtherName,   FieldType,       FieldDate,
                                          FieldTime,      ButtonNow,        FieldPlace,      FieldExtraInfo,
                                          FieldAtmosphere, FieldInstruments, FieldEquipment, FieldDetails,
                                          ButtonLoadPhoto, SwitchNightVision, FieldSearch,   ListSheets};
  // The control whose widget (or a child of it, as in the date picker) has the focus.
  const auto focused = [&order]() -> std::string {
    // Climbs from the focus widget through its parents until one is a listed control, so focus in
    // an inner part counts for the control around it.
    for (QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget())
      for (const tk::Control c : order)
        if (ControlWidget(c.id) == w) return tk::Describe(c);
    return QApplication::focusWidget() == nullptr ? "nothing" : "another widget";
  };
  for (const bool back : {false, true}) {
    tk::SetActiveControl(back ? order.back() : order.front());
    for (std::size_t i = 1; i < order.size(); ++i) {
      // Going back, the indices run from the end. With 16 controls and i = 1, the step starts at
      // order[15], ListSheets, and must land on order[14], FieldSearch.
      const tk::Control expected = back ? order[order.size() - 1 - i] : order[i];
      const tk::Control from = back ? order[order.size() - i] : order[i - 1];
      // Inside the date picker Tab first walks its day, month and year.
      int presses = 0;
      // Presses once in any case, and again only while leaving FieldDate and still inside it. The
      // counter goes up before it is compared, so at most three presses are sent and a picker that
      // traps the focus fails the check instead of looping.
      do {
        // The focus widget is asked for anew at each press, since the one before may have moved
        // it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
      } while (from == FieldDate && focused() == tk::Describe(FieldDate) && ++presses < 3);
      EXPECT_EQ(focused(), tk::Describe(expected)) << (back ? "Shift+Tab" : "Tab") << " from " << tk::Describe(from);
      tk::SetActiveControl(expected);  // the next step starts where it should be
    }
  }
}

// The ten entry fields share one pair of colours. The date picker is checked apart because its
// colours are set through roles of its own, for the title, the calendar and the month.
TEST_F(MainWindow, EntryColoursAndTheDatePickersCalendar) {
  for (const tk::Control field : {FieldName, FieldOtherName, FieldType, FieldTime, FieldPlace, FieldExtraInfo,
                          FieldAtmosphere, FieldInstruments, FieldEquipment, FieldDetails}) {
    EXPECT_COLOUR(tk::ControlColor(field, tk::ColorFront), 0xFFFF00) << field;
    EXPECT_COLOUR(tk::ControlColor(field, tk::ColorBack), 0x981300) << field;
  }
  EXPECT_COLOUR(tk::ControlColor(FieldDate, tk::ColorTitleBack), 0xFFFF00);
  EXPECT_COLOUR(tk::ControlColor(FieldDate, tk::ColorCalendarBack), 0x981300);
  EXPECT_COLOUR(tk::ControlColor(FieldDate, tk::ColorMonthBack), 0x981300);
}

TEST_F(MainWindow, ListHasSixColumnsGridWholeRowSingleSelectionAndGreyBackground) {
  const std::vector<std::pair<std::string, int>> columns = {
      {"Nom objet", 100}, {"Autre nom", 100}, {"Type", 200}, {"Date", 80}, {"Heure", 80}, {"Lieu", 300}};
  // Stops here on a wrong count, so that the loop does not ask for columns that are not there.
  ASSERT_EQ(tk::ListColumnCount(ListSheets), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(tk::ListColumnTitle(ListSheets, i), columns[static_cast<std::size_t>(i)].first);
    EXPECT_EQ(tk::ListColumnWidth(ListSheets, i), columns[static_cast<std::size_t>(i)].second);
  }
  auto* list = qobject_cast<QTableView*>(ControlWidget(ListSheets.id));
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->showGrid());
  EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
  // Qt paints a window without focus from the Inactive group; equal highlights keep the selected
  // row looking the same when another window is in front.
  EXPECT_EQ(list->palette().color(QPalette::Inactive, QPalette::Highlight),
            list->palette().color(QPalette::Active, QPalette::Highlight));
  EXPECT_COLOUR(tk::ControlColor(ListSheets, tk::ColorBack), 0xB4B4B4);
  EXPECT_EQ(tk::ListRowCount(ListSheets), 0);
}

// The search field sits on the title line of "Base de données :", right of
// its label and above the list, so that every other control keeps its place;
// the Tab key reaches it after the form's fields.
TEST_F(MainWindow, SearchFieldOnTheDatabaseFramesTitleLine) {
  ASSERT_TRUE(tk::IsControl(FieldSearch));
  EXPECT_EQ(tk::ControlPlaceholder(FieldSearch), "Rechercher…");
  const int x = tk::ControlX(FieldSearch), y = tk::ControlY(FieldSearch);
  const int w = tk::ControlWidth(FieldSearch), h = tk::ControlHeight(FieldSearch);
  auto* frame = qobject_cast<QGroupBox*>(ControlWidget(FrameDatabase.id));
  ASSERT_NE(frame, nullptr);
  // An estimate in pixels: the frame's left edge at 280, plus 8, plus the width of the title
  // measured in the frame's own font, so it follows the font in use.
  const int labelEnd = tk::ControlX(FrameDatabase) + 8 + QFontMetrics(frame->font()).horizontalAdvance(frame->title());
  EXPECT_GT(x, labelEnd) << "the field at x " << x << " covers the frame's label, which ends near x " << labelEnd;
  EXPECT_LE(x + w, tk::ControlX(FrameDatabase) + tk::ControlWidth(FrameDatabase));
  // With this check and the next two the field must straddle the frame's top edge at 435: its top
  // at 435 or higher up, its bottom from 436 to 460, where the list begins.
  EXPECT_LE(y, tk::ControlY(FrameDatabase)) << "the field's top " << y << " is below the frame's top line";
  EXPECT_GT(y + h, tk::ControlY(FrameDatabase)) << "the field's bottom " << y + h << " is above the frame";
  EXPECT_LE(y + h, tk::ControlY(ListSheets)) << "the field's bottom " << y + h << " covers the list";

  auto* list = qobject_cast<QTableView*>(ControlWidget(ListSheets.id));
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->horizontalHeader()->sectionsClickable()) << "column titles sort the list";
  std::vector<QObject*> children;
  for (QObject* child : tk::detail::WindowInnerWidget(WindowMain.id)->children()) children.push_back(child);
  const auto type = std::find(children.begin(), children.end(), ControlWidget(FieldType.id));
  const auto search = std::find(children.begin(), children.end(), ControlWidget(FieldSearch.id));
  // Both iterators point into the same copied list, so comparing them compares the places of the
  // two widgets among the window's children.
  EXPECT_TRUE(type < search) << "the search field is made after FieldType, the form's last field";
}

TEST_F(MainWindow, WindowTitleSizeAndFrame) {
  EXPECT_EQ(tk::WindowTitle(WindowMain), "Orvenne - Version 1.0.0 (Béta 1).");
  EXPECT_EQ(tk::WindowWidth(WindowMain), 1234);
  EXPECT_EQ(tk::WindowHeight(WindowMain), 820);
  QWidget* window = tk::detail::WindowWidgetOf(WindowMain.id);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  const Qt::WindowFlags flags = window->windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  // Equal minimum and maximum sizes fix the window at one size, whatever the frame flags allow.
  EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "the user cannot resize it";
}

TEST_F(MainWindow, StatusBarHasThreeFieldsLeftEmptyUntilTheFirstTick) {
  QStatusBar* bar = tk::detail::StatusBarWidget(StatusBarMain.id);
  ASSERT_NE(bar, nullptr);
  // Takes only the labels placed directly on the bar, leaving out any nested deeper. The indices
  // below rely on there being three.
  const QList<QLabel*> fields = bar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
  ASSERT_EQ(fields.size(), 3);
  EXPECT_EQ(fields[0]->width(), 100);
  EXPECT_EQ(fields[1]->width(), 100);
  EXPECT_EQ(tk::StatusText(StatusBarMain, tk::StatusField{0}), "");
  EXPECT_EQ(tk::StatusText(StatusBarMain, tk::StatusField{1}), "");
  // The wide field holds the database path from start-up on; the clock leaves it alone.
  const std::string databasePath = (std::filesystem::current_path() / "Orvenne.sqlite").string();
  // The path is built from the working directory as it is now, so it matches only if the program
  // opened its database in that same directory.
  EXPECT_EQ(tk::StatusText(StatusBarMain, tk::StatusField{2}), databasePath);

  clock.SetNow(tk::MakeDate(2026, 3, 14, 21, 30, 16));
  // Fires the clock's timer by hand, so the new texts can be read at once without waiting for real
  // time to pass.
  ASSERT_TRUE(clock.FireTimer(WindowMain, TimerClock));
  EXPECT_EQ(tk::StatusText(StatusBarMain, tk::StatusField{0}), "21:30:16");
  EXPECT_EQ(tk::StatusText(StatusBarMain, tk::StatusField{1}), "14/03/2026");
  EXPECT_EQ(tk::StatusText(StatusBarMain, tk::StatusField{2}), databasePath);
  EXPECT_TRUE(fields[0]->alignment() & Qt::AlignHCenter);
  EXPECT_TRUE(fields[1]->alignment() & Qt::AlignHCenter);
}

TEST_F(MainWindow, StatusClockTakesTimeAndDateFromOneReadingAcrossMidnight) {
  // Every reading moves the clock on by a second: a second reading within one
  // tick would pair 23:59:59 with the next day's date.
  clock.step = 1;
  clock.SetNow(tk::MakeDate(2025, 12, 31, 23, 59, 59));
  // Starting the shell may already have read the clock, so the test compares the count before and
  // after the tick, not the total.
  const int before = clock.nowCalls;
  ASSERT_TRUE(clock.FireTimer(WindowMain, TimerClock));
  EXPECT_EQ(clock.nowCalls - before, 1);
  EXPECT_EQ(tk::StatusText(StatusBarMain, tk::StatusField{0}), "23:59:59");
  EXPECT_EQ(tk::StatusText(StatusBarMain, tk::StatusField{1}), "31/12/2025");

  // The single reading of the first tick moved the clock from 23:59:59 to midnight, so this tick
  // must show the new day in both fields.
  ASSERT_TRUE(clock.FireTimer(WindowMain, TimerClock));
  EXPECT_EQ(tk::StatusText(StatusBarMain, tk::StatusField{0}), "00:00:00");
  EXPECT_EQ(tk::StatusText(StatusBarMain, tk::StatusField{1}), "01/01/2026");
}

TEST_F(MainWindow, ToolbarButtonsPostTheirItemsAsMenuEventsLeftToRight) {
  ASSERT_TRUE(tk::IsControl(GadgetToolbar));
  EXPECT_EQ(tk::ControlX(GadgetToolbar), 0);
  EXPECT_EQ(tk::ControlY(GadgetToolbar), 0);
  EXPECT_EQ(tk::ControlWidth(GadgetToolbar), 1234);
  // Drops what start-up left in the queue, so the menu events collected below come from the sweep
  // alone.
  tk::ClearQueue();
  // Sweep the row of icons with hover, press and release at each step.
  const int y = 20;
  std::vector<int> items;
  std::vector<std::string> tooltips;
  // Steps of 3 pixels land several times on any button wider than that, without the test having to
  // know where the buttons lie.
  for (int x = 0; x < tk::CanvasImageWidth(GadgetToolbar); x += 3) {
    // The order is that of a real click: the move puts the pointer over the button before the
    // press and release act on it.
    for (const int type : {tk::TypeMouseMove, tk::TypeLeftButtonDown, tk::TypeLeftButtonUp}) {
      tk::Event e = apptest::ControlEvent(GadgetToolbar, tk::kCanvasEventData, type);
      e.x = x;
      e.y = y;
      tk::RaiseEvent(e);
    }
    tk::Event queued;
    while (tk::PollEvent(queued)) {
      if (queued.kind != tk::EventMenu) continue;
      EXPECT_EQ(queued.window, WindowMain);
      // A button is hit at several steps in a row and posts its item each time; such repeats count
      // once. An item that came back after another one would be added again and fail the
      // comparison.
      if (items.empty() || items.back() != queued.object) {
        items.push_back(queued.object);
        // Read while the pointer is still at the step that posted the item, so the tooltip is that
        // button's own.
        tooltips.push_back(tk::ControlTooltip(GadgetToolbar));
      }
    }
  }
  EXPECT_EQ(items, (std::vector<int>{ItemNew.id, ItemSave.id, ItemUpdate.id, ItemDelete.id, ItemSheetForm.id, ItemMoonPhases.id,
                                     ItemHelp.id, ItemAbout.id, ItemQuit.id}));
  EXPECT_EQ(tooltips, (std::vector<std::string>{"Nouveau (Ctrl+N) – Nouvelle fiche de la même séance (Ctrl+Maj+N)", "Enregistrer (Ctrl+S)", "Mise à jour (Ctrl+M)",
                                                "Supprimer (Suppr)", "Fiche", "Selvane", "Aide", "A propos...",
                                                "Quitter (Ctrl+Q)"}));
}

// The keys post the very menu event of the toolbar's button, so the command
// runs with its questions; Suppr counts in the list only.
TEST_F(MainWindow, ShortcutKeysRunTheToolbarsCommands) {
  QWidget* window = tk::detail::WindowWidgetOf(WindowMain.id);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window)) << "the main window never became active";
  struct Case {
    tk::Control control;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // The menu items the key must post, in order; an empty list means the key must post none, as
    // Delete does in a text field.
    std::vector<tk::MenuItem> items;
  };
  const Case cases[] = {
      {FieldName, Qt::Key_N, Qt::ControlModifier, {ItemNew}},
      {FieldDetails, Qt::Key_S, Qt::ControlModifier, {ItemSave}},
      {FieldPlace, Qt::Key_M, Qt::ControlModifier, {ItemUpdate}},
      {ListSheets, Qt::Key_Delete, Qt::NoModifier, {ItemDelete}},
      {FieldName, Qt::Key_Delete, Qt::NoModifier, {}},
      {FieldDetails, Qt::Key_Delete, Qt::NoModifier, {}},
      {ListSheets, Qt::Key_Q, Qt::ControlModifier, {ItemQuit}},
  };
  for (const Case& c : cases) {
    // Empties the queue before each case, so an event left by the case before is not counted for
    // this key.
    tk::ClearQueue();
    tk::SetActiveControl(c.control);
    // The key goes to whatever widget holds the focus after the change, as a real key press would.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << tk::Describe(c.control);
    QTest::keyClick(focus, c.key, c.modifiers);
    // Lets pending Qt work finish before the queue is read, so an event the key sets off late is
    // still collected.
    tk::ProcessPending();
    std::vector<tk::MenuItem> items;
    tk::Event e;
    while (tk::PollEvent(e)) {
      if (e.kind != tk::EventMenu) continue;
      items.push_back(e.item());
      EXPECT_EQ(e.window, WindowMain);
      // Polling only takes the event out of the queue; the command runs when it is handed to
      // HandleEvent. This is done for saving alone, and the other commands are judged by their
      // events.
      if (e.item() == ItemSave) {
        // The answer must be waiting before the event is handled, because the question is asked
        // during that call. Answering No declines the save.
        dialogs.QueueAnswer(tk::AnswerNo);
        ui::HandleEvent(program->window, e);
        ASSERT_FALSE(dialogs.messages.empty());
        // Searching backwards from position 0 can match only at the start, so this tests the
        // message's opening words and leaves its ending free.
        EXPECT_EQ(dialogs.messages.back().text.rfind("Vous ête sur le point d'enregistrer", 0), 0u)
            << "Ctrl+S asked " << dialogs.messages.back().text;
      }
    }
    EXPECT_EQ(items, c.items) << "key " << QKeySequence(c.key | c.modifiers).toString().toStdString()
                              << " in " << tk::Describe(c.control);
  }
}

}  // namespace
