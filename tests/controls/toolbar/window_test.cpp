// SPDX-License-Identifier: GPL-3.0-or-later
// The toolbar in its window, driven by real Qt mouse events: the main window's
// toolbar as the application builds it, double clicks, leaving the canvas,
// following the window's width, and where later controls go.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

#include "tests/controls/toolbar/toolbar_fixture.h"
#include "toolkit/detail/qt_access.h"

namespace toolbar::test {
namespace {

constexpr int kWindowMain = 2;
constexpr int kGadgetToolbar = 3;

// The icon number and the item number are separate: "Quitter" has icon 11 but item 12, and the
// item number is what a click posts as the event's object.
struct MainButton {
  int image;
  int item;
  const char* caption;
  tk::Color color;
};
// Icons by their catalogue numbers, each a colour of its own.
const MainButton kMainButtons[] = {
    {6, 5, "Nouveau", tk::Rgb(10, 0, 0)},        {7, 6, "Enregistrer", tk::Rgb(20, 0, 0)},
    {13, 13, "Mise à jour", tk::Rgb(30, 0, 0)},  {12, 14, "Supprimer", tk::Rgb(40, 0, 0)},
    {8, 7, "Fiche", tk::Rgb(50, 0, 0)},          {14, 10, "Selvane", tk::Rgb(60, 0, 0)},
    {9, 8, "Aide", tk::Rgb(70, 0, 0)},           {10, 9, "A propos...", tk::Rgb(80, 0, 0)},
    {11, 12, "Quitter", tk::Rgb(90, 0, 0)},
};

// Builds the main toolbar, then sends Qt events straight to its canvas widget and reads back the
// live record, the pixels and the posted events.
class WindowTest : public ToolbarTest {
 protected:
  // The application's seven calls.
  void BuildMainToolbar() {
    OpenTestWindow(1234, 820, kWindowMain);
    for (const MainButton& b : kMainButtons) MakeIcon(b.color, b.image);
    // With -65535 for position and size, the toolbar is expected at 0, 0 with the window's width
    // of 1234.
    ASSERT_EQ(toolbars.ToolbarCreate(kGadgetToolbar, -65535, -65535, -65535, -65535, 7844, kWindowMain), kGadgetToolbar);
    // Frozen while the items are added, then thawed below; the first test expects drawingEnabled
    // to be back at 1.
    toolbars.ToolbarFreeze(kGadgetToolbar, 1);
    const std::size_t count = std::size(kMainButtons);
    for (std::size_t i = 0; i < count; ++i) {
      const MainButton& b = kMainButtons[i];
      toolbars.ToolbarAddButton(kGadgetToolbar, b.image, b.item, b.caption, b.item == 5 ? "Nouveau" : "", 0);
      // Separators go between buttons and none follows the last one, so nine buttons give 17
      // items. Button n sits at index 2n: "Enregistrer" at 2, "A propos..." at 14, "Quitter" at
      // 16.
      if (i + 1 < count) toolbars.ToolbarAddSeparator(kGadgetToolbar, -1);
    }
    toolbars.ToolbarFreeze(kGadgetToolbar, 0);
    const tk::Font font = tk::LoadFont(tk::Font{4}, "Calibri", 10);
    ASSERT_NE(font, tk::Font{0});
    toolbars.ToolbarSetFont(kGadgetToolbar, tk::FontHandle(font));
    toolbars.ToolbarSetColor(kGadgetToolbar, ToolbarColorText, 0x571313);
    // From here on clicks are posted as tk::EventMenu, which the click tests check.
    toolbars.ToolbarSetEventKind(kGadgetToolbar, tk::EventMenu);
  }

  // A function that returns a value cannot use ASSERT, so a missing widget is only recorded here
  // and each caller asserts again before using the pointer.
  static QWidget* Canvas(int canvas) {
    QWidget* widget = tk::detail::ControlWidget(canvas);
    EXPECT_NE(widget, nullptr);
    return widget;
  }

  // A pointer move without buttons, as the window system delivers it to a
  // canvas that tracks the mouse.
  static void QtMove(QWidget* widget, QPoint at) {
    // Qt wants both the local and the global position. sendEvent delivers before it returns, so
    // the hover can be checked on the next line.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
  }
  static void QtLeave(QWidget* widget) {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget, &leave);
  }
  // The height comes from the record because the cells share one, while each item has its own
  // width. An item at x 100 that is 40 wide gives x 120.
  static QPoint Middle(const ToolbarItem& item, std::int64_t cellHeight) {
    return QPoint(static_cast<int>(item.x + item.width / 2), static_cast<int>(item.y + cellHeight / 2));
  }
};

TEST_F(WindowTest, MainToolbarHasNineButtonsBetweenSeparators) {
  BuildMainToolbar();
  const ToolbarRecord& rec = Rec(kGadgetToolbar);
  ASSERT_EQ(rec.items.size(), 17u);
  for (std::size_t i = 0; i < rec.items.size(); ++i) {
    const ToolbarItem& item = rec.items[i];
    if (i % 2 == 1) {
      EXPECT_EQ(item.kind, ToolbarKindSeparator) << i;
      EXPECT_EQ(item.width, 10) << i;
      continue;
    }
    // Even indexes are buttons, so halving the index finds the table row: item 16 is row 8,
    // "Quitter".
    const MainButton& b = kMainButtons[i / 2];
    EXPECT_EQ(item.kind, ToolbarKindButton) << i;
    EXPECT_EQ(item.item, b.item) << i;
    EXPECT_EQ(item.image, b.image) << i;
    EXPECT_EQ(item.caption, b.caption) << i;
    // No tooltip is passed when the button is added; the caption is expected to serve as both.
    EXPECT_EQ(item.tooltip, b.caption) << i;
    EXPECT_EQ(item.extraText, b.item == 5 ? "Nouveau" : "") << i;
    EXPECT_EQ(item.itemFlags, 0) << i;
    EXPECT_GE(item.width, 40) << i;
    // Each icon is drawn centred in its cell.
    const int iconX = static_cast<int>(RoundHalfEven(static_cast<double>(item.x) + (item.width - 32) / 2.0));
    // Reads one column inside the icon, whose own colour proves that the right image was drawn. In
    // a cell at x 0 that is 45 wide the icon starts at 6.5, which rounds to the even 6, so column
    // 7 is read.
    EXPECT_PIXEL(tk::Control{kGadgetToolbar}, iconX + 1, static_cast<int>(item.y) + 5, b.color) << i;
  }
  EXPECT_EQ(rec.flags, 7844);
  // The colour number holds blue in its high byte: 0x571313 is red 0x13 (19), green 0x13 (19) and
  // blue 0x57 (87).
  EXPECT_COLOUR(rec.textColor, tk::Rgb(19, 19, 87));
  EXPECT_EQ(rec.eventKind, tk::EventMenu);
  EXPECT_EQ(rec.font, tk::FontHandle(tk::Font{4}));
  EXPECT_EQ(rec.drawingEnabled, 1);
  EXPECT_EQ(tk::ControlX(tk::Control{kGadgetToolbar}), 0);
  EXPECT_EQ(tk::ControlY(tk::Control{kGadgetToolbar}), 0);
  EXPECT_EQ(tk::ControlWidth(tk::Control{kGadgetToolbar}), 1234);
  // Every button's item follows the one before it with its gap.
  for (std::size_t i = 1; i < rec.items.size(); ++i) {
    // The gap is 2 pixels and counts around separators too: after a button at x 0 that is 40 wide,
    // the separator starts at 42 and the next button at 42 + 10 + 2 = 54.
    EXPECT_EQ(rec.items[i].x, rec.items[i - 1].x + rec.items[i - 1].width + 2) << i;
  }
}

TEST_F(WindowTest, ClickOnQuitterPostsItsMenuItem) {
  BuildMainToolbar();
  QWidget* canvas = Canvas(kGadgetToolbar);
  ASSERT_NE(canvas, nullptr);
  // This is a reference to the live record, not a copy, so the checks after each mouse event see
  // the new state.
  const ToolbarRecord& rec = Rec(kGadgetToolbar);
  const QPoint quit = Middle(rec.items.at(16), rec.cellHeight);
  // Drops whatever building the toolbar queued, so that only events caused by the click are
  // counted.
  tk::ClearQueue();

  QtMove(canvas, quit);
  EXPECT_EQ(rec.hoverIndex, 16);
  EXPECT_EQ(tk::ControlTooltip(tk::Control{kGadgetToolbar}), "Quitter");
  QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, quit);
  EXPECT_EQ(rec.pressedIndex, 16);
  QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, quit);

  const std::vector<tk::Event> posted = Posted();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].kind, tk::EventMenu);
  EXPECT_EQ(posted[0].window.id, kWindowMain);
  EXPECT_EQ(posted[0].object, 12);
  EXPECT_EQ(posted[0].type, ToolbarEventButton);
  // The data is the position in the toolbar with separators counted, 16, while the object above is
  // the button's item number, 12.
  EXPECT_EQ(posted[0].data, 16);
}

TEST_F(WindowTest, DoubleClickPostsTwoClicks) {
  BuildMainToolbar();
  QWidget* canvas = Canvas(kGadgetToolbar);
  ASSERT_NE(canvas, nullptr);
  const ToolbarRecord& rec = Rec(kGadgetToolbar);
  const QPoint save = Middle(rec.items.at(2), rec.cellHeight);
  tk::ClearQueue();

  QtMove(canvas, save);
  QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, save);
  // In a double click Qt delivers the second press as a double-click event instead of a press. The
  // toolbar must take it as a press, or the release that follows would complete no second click.
  QTest::mouseDClick(canvas, Qt::LeftButton, Qt::NoModifier, save);
  QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, save);

  const std::vector<tk::Event> posted = Posted();
  ASSERT_EQ(posted.size(), 2u);
  for (const tk::Event& e : posted) {
    EXPECT_EQ(e.kind, tk::EventMenu);
    EXPECT_EQ(e.object, 6);
    EXPECT_EQ(e.data, 2);
  }
}

TEST_F(WindowTest, LeavingTheCanvasEndsTheHover) {
  BuildMainToolbar();
  // A plain white background gives the cell a known colour at rest, to compare with before and
  // after the hover.
  toolbars.ToolbarSetColor(kGadgetToolbar, ToolbarColorBack, kWhite);
  QWidget* canvas = Canvas(kGadgetToolbar);
  ASSERT_NE(canvas, nullptr);
  const ToolbarRecord& rec = Rec(kGadgetToolbar);
  const ToolbarItem& about = rec.items.at(14);
  const QPoint at = Middle(about, rec.cellHeight);
  // The column must miss the icon: in a cell at least 40 wide, a centred 32-pixel icon starts at
  // least 4 pixels in, so column 1 shows only what the hover paints.
  const int edgeX = static_cast<int>(about.x) + 1;
  const int edgeY = static_cast<int>(about.y) + 20;

  QtMove(canvas, at);
  ASSERT_EQ(rec.hoverIndex, 14);
  EXPECT_NE(Px(edgeX, edgeY, kGadgetToolbar), kWhite) << "(" << edgeX << ", " << edgeY << ") is still plain white";
  QtLeave(canvas);
  EXPECT_EQ(rec.hoverIndex, -1);
  // Leaving clears the current hover but keeps the last hovered item on record.
  EXPECT_EQ(rec.lastHovered, 14);
  EXPECT_EQ(tk::ControlTooltip(tk::Control{kGadgetToolbar}), "");
  EXPECT_PIXEL(tk::Control{kGadgetToolbar}, edgeX, edgeY, kWhite);
}

// Clicks whose pointer did not move onto the button first: a touch tap, and a
// click after a modal box closed over the still pointer (Qt took the pointer
// away from the canvas when the box opened). Each must post its click.
TEST_F(WindowTest, ClicksWithoutAMoveBeforeThemStillPost) {
  BuildMainToolbar();
  QWidget* canvas = Canvas(kGadgetToolbar);
  ASSERT_NE(canvas, nullptr);
  const ToolbarRecord& rec = Rec(kGadgetToolbar);
  const QPoint fresh = Middle(rec.items.at(0), rec.cellHeight);
  tk::ClearQueue();

  QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, fresh);  // a tap on "Nouveau"
  std::vector<tk::Event> posted = Posted();
  ASSERT_EQ(posted.size(), 1u) << "a tap on Nouveau at (" << fresh.x() << ", " << fresh.y() << ")";
  EXPECT_EQ(posted[0].object, 5);

  QWidget* window = canvas->window();
  // QtMove only sends an event and leaves the real pointer where the fixture parked it. The
  // pointer itself has to rest on the button, since no move is sent between unblocking the window
  // and the hover check.
  QCursor::setPos(canvas->mapToGlobal(fresh));
  QtMove(canvas, fresh);
  QEvent blocked(QEvent::WindowBlocked);
  QApplication::sendEvent(window, &blocked);
  QtLeave(canvas);
  ASSERT_EQ(rec.hoverIndex, -1);
  QEvent unblocked(QEvent::WindowUnblocked);
  QApplication::sendEvent(window, &unblocked);
  EXPECT_EQ(rec.hoverIndex, 0) << "the box closed over the resting pointer";
  tk::ClearQueue();
  QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, fresh);
  posted = Posted();
  ASSERT_EQ(posted.size(), 1u) << "a click on Nouveau after the box closed";
  EXPECT_EQ(posted[0].object, 5);
}

TEST_F(WindowTest, FollowingToolbarsGrowWithTheirWindow) {
  BuildMainToolbar();
  // Two more toolbars in the same window: one follows from a width of its own,
  // the other does not follow.
  tk::UseControlWindow(tk::Window{kWindowMain});
  // Created 500 wide in a window of 1234, this toolbar leaves 734 pixels to its right. It keeps
  // that margin as the window grows by 100, so 600 is expected below.
  ASSERT_EQ(toolbars.ToolbarCreate(40, 0, 200, 500, -65535, ToolbarFollowWindow, kWindowMain), 40);
  ASSERT_EQ(toolbars.ToolbarCreate(41, 0, 300, 500, -65535, 0, kWindowMain), 41);
  toolbars.ToolbarSetColor(kGadgetToolbar, ToolbarColorBack, kGreen);
  toolbars.Paints() = {};

  // Only the width is given; the empty values leave the position and the height alone, hence the
  // 820 checked below.
  tk::ResizeWindow(tk::Window{kWindowMain}, std::nullopt, std::nullopt, 1334, std::nullopt);
  tk::ProcessPending();

  EXPECT_EQ(tk::WindowWidth(tk::Window{kWindowMain}), 1334);
  EXPECT_EQ(tk::ControlWidth(tk::Control{kGadgetToolbar}), 1334);
  EXPECT_EQ(tk::ControlWidth(tk::Control{40}), 600);
  EXPECT_EQ(tk::ControlWidth(tk::Control{41}), 500);
  EXPECT_EQ(Rec(kGadgetToolbar).windowWidth, 1334.0f);
  EXPECT_EQ(Rec(kGadgetToolbar).windowHeight, 820);
  // At least one full redraw for each of the two toolbars that follow the window. The counter was
  // reset just before the resize.
  EXPECT_GE(toolbars.Paints().fullRedraws, 2);
  // The new strip is painted, and the frame moved to the new right edge.
  EXPECT_PIXEL(tk::Control{kGadgetToolbar}, 1300, 10, kGreen);
  // Columns count from 0, so the last one of a toolbar 1334 wide is 1333. Column 1300 above lies
  // beyond the old width of 1234.
  EXPECT_PIXEL(tk::Control{kGadgetToolbar}, 1333, 10, tk::Rgb(199, 199, 199));

  // A size event with no change leaves every toolbar alone.
  toolbars.Paints() = {};
  // The event is raised by hand while the window stays at 1334, so any redraw counted would come
  // from the event alone.
  tk::Event same;
  same.kind = tk::EventSizeWindow;
  same.window = tk::Window{kWindowMain};
  tk::RaiseEvent(same);
  EXPECT_EQ(toolbars.Paints().fullRedraws, 0);
  EXPECT_EQ(tk::ControlWidth(tk::Control{kGadgetToolbar}), 1334);
}

TEST_F(WindowTest, ControlsMadeAfterTheToolbarGoToTheWindow) {
  const int window = OpenTestWindow();
  ASSERT_EQ(toolbars.ToolbarCreate(kToolbar, tk::kKeep, tk::kKeep, tk::kKeep, tk::kKeep, 0, window), kToolbar);
  // No window is chosen between the two calls, so the button's parent shows where the toolbar's
  // creation left the target for new controls.
  ASSERT_EQ(tk::ButtonControl(tk::Control{60}, 10, 100, 80, 20, "Ok"), tk::Control{60});
  QWidget* button = tk::detail::ControlWidget(60);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->parentWidget(), tk::detail::WindowInnerWidget(window));
  EXPECT_NE(button->parentWidget(), tk::detail::ControlWidget(kToolbar));
}

}  // namespace
}  // namespace toolbar::test
