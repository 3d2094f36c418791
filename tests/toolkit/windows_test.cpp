// SPDX-License-Identifier: GPL-3.0-or-later
// Numbered windows: inner size with a status bar, size and close events,
// control numbers, the window receiving new controls.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "toolkit/controls.h"
#include "toolkit/detail/qt_access.h"
#include "toolkit/events.h"
#include "toolkit/window_owner.h"
#include "toolkit/windows.h"

namespace {

// Opens toolkit windows by number and checks them from two sides: through the toolkit's own
// queries and through the Qt widgets behind them. Resizes and user actions come back as events in
// one shared queue. CountEvents empties that queue and drops whatever does not match, so each
// count covers only what was posted since the last one, and two kinds of event cannot be counted
// from the same batch. Windows, controls and queue outlive a single test, so the fixture closes
// and clears them after each.
int CountEvents(int kind, tk::Window window) {
  int count = 0;
  tk::Event e;
  while (tk::PollEvent(e)) count += e.kind == kind && e.window == window;
  return count;
}

class Windows : public ::testing::Test {
 protected:
  void TearDown() override {
    tk::CloseAllWindows();
    // Cleared after the windows are closed, so that nothing posted by closing them reaches the
    // next test.
    tk::ClearQueue();
  }
};

TEST_F(Windows, OpenGivesTheInnerSizeAndTitle) {
  ASSERT_EQ(tk::OpenWindow(tk::Window{2}, 0, 0, 1234, 820, "Orvenne", tk::WindowCentered | tk::WindowSystemMenu), tk::Window{2});
  EXPECT_TRUE(tk::IsWindow(tk::Window{2}));
  EXPECT_EQ(tk::WindowWidth(tk::Window{2}), 1234);
  EXPECT_EQ(tk::WindowHeight(tk::Window{2}), 820);
  EXPECT_EQ(tk::WindowTitle(tk::Window{2}), "Orvenne");
  // Opening a window also makes it the one that receives new controls.
  EXPECT_EQ(tk::CurrentControlWindow(), tk::Window{2});
  EXPECT_EQ(tk::WindowFromHandle(tk::WindowHandle(tk::Window{2})), tk::Window{2});
  // An unknown handle gives -1, not the 0 that CurrentControlWindow gives when there is no window.
  EXPECT_EQ(tk::WindowFromHandle(12345), tk::Window{-1});
}

TEST_F(Windows, FreshNumbersStayClearOfTheProgramsOwn) {
  const tk::Window a = tk::OpenWindow(tk::kFresh, 0, 0, 100, 100, "a", tk::WindowInvisible);
  const tk::Window b = tk::OpenWindow(tk::kFresh, 0, 0, 100, 100, "b", tk::WindowInvisible);
  EXPECT_GE(a.id, 100000);
  EXPECT_GE(b.id, 100000);
  EXPECT_NE(a, b);
  const tk::Control c1 = tk::ButtonControl(tk::kFresh, 0, 0, 10, 10, "x");
  const tk::Control c2 = tk::ButtonControl(tk::kFresh, 0, 0, 10, 10, "y");
  EXPECT_GE(c1.id, 100000);
  EXPECT_NE(c1, c2);
  // b was opened last, so both buttons went there and not to a.
  EXPECT_EQ(tk::ControlWindow(c1), b);
}

TEST_F(Windows, StatusBarLiesOverTheBottomOfTheInnerArea) {
  ASSERT_EQ(tk::OpenWindow(tk::Window{2}, 0, 0, 400, 300, "w", 0), tk::Window{2});
  QWidget* top = tk::detail::WindowWidgetOf(2);
  // Taken before the bar exists, to show below that adding it does not make the window grow.
  const int outerBefore = top->height();
  ASSERT_EQ(tk::StatusBarCreate(tk::StatusBar{15}, tk::Window{2}), tk::StatusBar{15});
  tk::AddStatusField(tk::StatusBar{15}, 100);
  tk::AddStatusField(tk::StatusBar{15}, 100);
  // The fields add up to 4200 pixels in a window 400 wide; neither the window nor the bar may
  // widen to hold them.
  tk::AddStatusField(tk::StatusBar{15}, 4000);
  EXPECT_EQ(tk::WindowHeight(tk::Window{2}), 300);
  EXPECT_EQ(tk::WindowWidth(tk::Window{2}), 400);
  const int barHeight = tk::detail::StatusBarWidget(15)->height();
  EXPECT_GT(barHeight, 0);
  EXPECT_EQ(top->height(), outerBefore);
  // The bar covers the bottom rows of the inner area, as a child window would.
  EXPECT_EQ(tk::detail::StatusBarWidget(15)->y(), 300 - barHeight);
  EXPECT_EQ(tk::detail::StatusBarWidget(15)->width(), 400);
  tk::SetStatusText(tk::StatusBar{15}, tk::StatusField{1}, "14/03/2024", tk::TextCenter);
  EXPECT_EQ(tk::StatusText(tk::StatusBar{15}, tk::StatusField{1}), "14/03/2024");
  EXPECT_EQ(tk::StatusText(tk::StatusBar{15}, tk::StatusField{3}), "");
  tk::SetStatusText(tk::StatusBar{15}, tk::StatusField{7}, "ignored");  // no such field: no effect
  // Closing the window takes the bar with it.
  tk::CloseWindow(tk::Window{2});
  EXPECT_FALSE(tk::IsStatusBar(tk::StatusBar{15}));
  // The bar's number is no longer valid here, and writing to it must do nothing.
  tk::SetStatusText(tk::StatusBar{15}, tk::StatusField{0}, "after close");
}

TEST_F(Windows, SizeEventsFollowInnerSizeChangesButNotMinimising) {
  ASSERT_EQ(tk::OpenWindow(tk::Window{5}, 0, 0, 300, 200, "w", tk::WindowSizable | tk::WindowMinimizeBox), tk::Window{5});
  ASSERT_TRUE(QTest::qWaitForWindowExposed(tk::detail::WindowWidgetOf(5)));
  // Handles what is still pending from opening the window, so that a late size event would be seen
  // by the count below and not be mistaken for the resize.
  tk::ProcessPending();
  EXPECT_EQ(CountEvents(tk::EventSizeWindow, tk::Window{5}), 0);  // opening is no change

  // An empty optional leaves its value alone: only the width changes, and the height stays 200.
  tk::ResizeWindow(tk::Window{5}, std::nullopt, std::nullopt, 350, std::nullopt);
  EXPECT_EQ(tk::WindowWidth(tk::Window{5}), 350);
  EXPECT_EQ(tk::WindowHeight(tk::Window{5}), 200);
  EXPECT_EQ(CountEvents(tk::EventSizeWindow, tk::Window{5}), 1);

  tk::MinimizeWindow(tk::Window{5});
  tk::ProcessPending();
  EXPECT_TRUE(tk::IsMinimized(tk::Window{5}));
  EXPECT_EQ(CountEvents(tk::EventSizeWindow, tk::Window{5}), 0);
  tk::RestoreWindow(tk::Window{5});
  tk::ProcessPending();
  EXPECT_FALSE(tk::IsMinimized(tk::Window{5}));
  // Coming back posts one size event, although minimising posted none.
  EXPECT_EQ(CountEvents(tk::EventSizeWindow, tk::Window{5}), 1);
}

TEST_F(Windows, MinimumSizeHoldsOnResize) {
  ASSERT_EQ(tk::OpenWindow(tk::Window{5}, 0, 0, 300, 200, "w", tk::WindowSizable | tk::WindowInvisible), tk::Window{5});
  tk::SetWindowMinSize(tk::Window{5}, 250, 150);
  // Each side is held to its own minimum: 100 x 100 is asked for and 250 x 150 results.
  tk::ResizeWindow(tk::Window{5}, std::nullopt, std::nullopt, 100, 100);
  EXPECT_EQ(tk::WindowWidth(tk::Window{5}), 250);
  EXPECT_EQ(tk::WindowHeight(tk::Window{5}), 150);
}

TEST_F(Windows, CloseBoxIsARequestTheProgramDecidesOn) {
  ASSERT_EQ(tk::OpenWindow(tk::Window{2}, 0, 0, 200, 100, "w", tk::WindowSystemMenu), tk::Window{2});
  tk::ClearQueue();
  // A QCloseEvent starts out accepted, so finding it not accepted below shows that the window
  // refused it. sendEvent delivers it before returning, so no waiting is needed.
  QCloseEvent close;
  QCoreApplication::sendEvent(tk::detail::WindowWidgetOf(2), &close);
  EXPECT_FALSE(close.isAccepted());
  EXPECT_TRUE(tk::IsWindow(tk::Window{2}));
  EXPECT_TRUE(tk::detail::WindowWidgetOf(2)->isVisible());
  EXPECT_EQ(CountEvents(tk::EventCloseWindow, tk::Window{2}), 1);
}

// A window that belongs to another is transient for it (kept above it by
// the window manager), opens level with it and beside it, 8 pixels away,
// right or else left, where the screen leaves room, else over its right edge
// above the rows it keeps clear, and asks to close on Escape.
TEST_F(Windows, AnOwnedWindowStaysAboveOpensBesideAndClosesOnEscape) {
  enum class Side { Right, Left, Over };
  struct Case {
    const char* what;
    int ownerX, ownerWidth;  // the owner's inner width; the owned window is 400 wide
    Side side;
  };
  const QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const QRect area = screen->availableGeometry();
  // In the left case the owner starts about 330 pixels before the right edge, and the 400 wide
  // window with its gap of 8 must fit before it. That takes about 738 pixels, and the rest is room
  // for frames.
  ASSERT_GE(area.width(), 760) << "the suites' screen is too narrow for these cases";
  // Beside the owner 408 pixels are needed, frames aside. In the second case about 30 remain on
  // its right; in the third about 90 on its right and 10 on its left, so neither side will do.
  const Case cases[] = {
      {"room on the right", area.x() + 20, 300, Side::Right},
      {"room on the left only", area.right() - 330, 300, Side::Left},
      {"no room either side", area.x() + 10, area.width() - 100, Side::Over},
  };
  for (const Case& c : cases) {
    // From the second case on, windows 2 and 3 are still open, and opening them again replaces
    // those of the case before.
    ASSERT_EQ(tk::OpenWindow(tk::Window{2}, c.ownerX, 120, c.ownerWidth, 400, "owner", tk::WindowSystemMenu),
              tk::Window{2});
    // Opened invisible, so that the owner is set before the first showing. The centring asked for
    // here has to give way to the place beside the owner.
    ASSERT_EQ(tk::OpenWindow(tk::Window{3}, 0, 0, 400, 300, "owned",
                             tk::WindowCentered | tk::WindowSystemMenu | tk::WindowInvisible),
              tk::Window{3});
    QWidget* owned = tk::detail::WindowWidgetOf(3);
    const QRect owner = tk::detail::WindowWidgetOf(2)->frameGeometry();
    // Over the owner, its inner rows above 20 and from 350 down stay clear.
    tk::SetWindowOwner(tk::Window{3}, tk::Window{2}, 20, 350);
    tk::ShowWindow(tk::Window{3});
    // Read after showing, because the frame the window manager adds is not known earlier.
    const int wide = owned->frameGeometry().width();
    EXPECT_EQ(tk::WindowOwner(tk::Window{3}).id, 2) << c.what << ": the owner window number";
    ASSERT_NE(owned->windowHandle(), nullptr) << c.what;
    EXPECT_EQ(owned->windowHandle()->transientParent(), tk::detail::WindowWidgetOf(2)->windowHandle())
        << c.what << ": not transient for its owner";
    // X11 writes WM_TRANSIENT_FOR for windows of a dialog's type only.
    EXPECT_EQ(owned->windowType(), Qt::Dialog) << c.what;
    EXPECT_TRUE(owned->windowFlags() & Qt::WindowCloseButtonHint) << c.what << ": lost its close box";
    // QRect::right() is the last column inside, so one more is the first column past it. For an
    // owner from 10 to 709 and a window 400 wide, Right gives 718, Left gives -398 and Over gives
    // 310.
    const int wantX = c.side == Side::Right ? owner.right() + 1 + 8
                      : c.side == Side::Left ? owner.left() - 8 - wide
                                             : owner.right() + 1 - wide;
    EXPECT_EQ(owned->frameGeometry().x(), wantX) << c.what << " (owner from " << owner.left() << " to "
                                                 << owner.right() << ", " << wide << " wide)";
    if (c.side == Side::Over) {
      // Row 350 is counted from the owner's inner area, below its title bar, hence the mapping to
      // screen coordinates. With the inner area starting at 140, the rows kept clear start at 490
      // and the owned window's last row is 489.
      const int clearTop = tk::detail::WindowInnerWidget(2)->mapToGlobal(QPoint(0, 0)).y() + 350;
      EXPECT_EQ(owned->frameGeometry().bottom() + 1, clearTop) << c.what << ": its foot is not just above the rows kept clear";
    } else {
      EXPECT_EQ(owned->frameGeometry().y(), owner.y()) << c.what << ": not level with its owner";
    }
    // Holds the whole frame to the screen, not just the inner area, so a title bar or border
    // beyond the edge fails too.
    EXPECT_TRUE(area.contains(owned->frameGeometry())) << c.what << ": off the screen";
  }

  // Escape is a close request the program answers, as the close box is; a
  // window of no owner keeps Escape for itself.
  tk::ClearQueue();
  // Windows 2 and 3 are those of the last case, still open after the loop.
  QTest::keyClick(tk::detail::WindowWidgetOf(3), Qt::Key_Escape);
  EXPECT_EQ(CountEvents(tk::EventCloseWindow, tk::Window{3}), 1);
  EXPECT_TRUE(tk::IsWindow(tk::Window{3}));
  QTest::keyClick(tk::detail::WindowWidgetOf(2), Qt::Key_Escape);
  EXPECT_EQ(CountEvents(tk::EventCloseWindow, tk::Window{2}), 0);
  // Number 0 stands for no owner.
  EXPECT_EQ(tk::WindowOwner(tk::Window{2}).id, 0) << "the owner window number of a window of none";
}

TEST_F(Windows, ClosingFreesTheControlsAndTheirNumbers) {
  ASSERT_EQ(tk::OpenWindow(tk::Window{3}, 0, 0, 200, 100, "about", tk::WindowInvisible), tk::Window{3});
  ASSERT_EQ(tk::ButtonControl(tk::Control{51}, 10, 10, 60, 20, "Ok"), tk::Control{51});
  ASSERT_EQ(tk::TextControl(tk::Control{46}, 0, 40, 100, 20, "Version", tk::TextCenter), tk::Control{46});
  tk::CloseWindow(tk::Window{3});
  EXPECT_FALSE(tk::IsWindow(tk::Window{3}));
  EXPECT_FALSE(tk::IsControl(tk::Control{51}));
  EXPECT_FALSE(tk::IsControl(tk::Control{46}));
  // The closed window was the one receiving controls, and no other takes its place.
  EXPECT_EQ(tk::CurrentControlWindow(), tk::Window{0});
  // Number 51 is free again, so the 0 comes from the lack of a window and not from a clash of
  // numbers.
  EXPECT_EQ(tk::ButtonControl(tk::Control{51}, 0, 0, 10, 10, "none"), tk::Control{0});  // no window takes controls
}

TEST_F(Windows, OpeningAnOpenNumberReplacesTheWindow) {
  ASSERT_EQ(tk::OpenWindow(tk::Window{3}, 0, 0, 200, 100, "first", tk::WindowInvisible), tk::Window{3});
  ASSERT_EQ(tk::ButtonControl(tk::Control{51}, 10, 10, 60, 20, "Ok"), tk::Control{51});
  ASSERT_EQ(tk::OpenWindow(tk::Window{3}, 0, 0, 250, 120, "second", tk::WindowInvisible), tk::Window{3});
  // The first window is closed, not kept beside the second under the same number.
  EXPECT_EQ(tk::OpenWindowCount(), 1);
  EXPECT_EQ(tk::WindowTitle(tk::Window{3}), "second");
  // The second window does not inherit the button of the first.
  EXPECT_FALSE(tk::IsControl(tk::Control{51}));
}

TEST_F(Windows, ControlsGoToTheCurrentControlWindow) {
  ASSERT_EQ(tk::OpenWindow(tk::Window{1}, 0, 0, 200, 100, "a", tk::WindowInvisible), tk::Window{1});
  ASSERT_EQ(tk::OpenWindow(tk::Window{2}, 0, 0, 200, 100, "b", tk::WindowInvisible), tk::Window{2});
  ASSERT_EQ(tk::ButtonControl(tk::Control{20}, 0, 0, 10, 10, "in b"), tk::Control{20});
  // Directs new controls back to a window opened earlier, without opening or activating anything.
  tk::UseControlWindow(tk::Window{1});
  ASSERT_EQ(tk::ButtonControl(tk::Control{21}, 0, 0, 10, 10, "in a"), tk::Control{21});
  EXPECT_EQ(tk::ControlWindow(tk::Control{20}), tk::Window{2});
  EXPECT_EQ(tk::ControlWindow(tk::Control{21}), tk::Window{1});
  // Closing window 1 keeps the controls of window 2.
  tk::CloseWindow(tk::Window{1});
  EXPECT_FALSE(tk::IsControl(tk::Control{21}));
  EXPECT_TRUE(tk::IsControl(tk::Control{20}));
}

TEST_F(Windows, ControlNumbersAreProcessWideAndReplaced) {
  ASSERT_EQ(tk::OpenWindow(tk::Window{1}, 0, 0, 200, 100, "a", tk::WindowInvisible), tk::Window{1});
  ASSERT_EQ(tk::ButtonControl(tk::Control{30}, 0, 0, 10, 10, "first"), tk::Control{30});
  ASSERT_EQ(tk::OpenWindow(tk::Window{2}, 0, 0, 200, 100, "b", tk::WindowInvisible), tk::Window{2});
  // Number 30 is taken by a button in window 1. A control number belongs to the whole process, so
  // this field takes it over, though its window and its kind are different.
  ASSERT_EQ(tk::StringControl(tk::Control{30}, 0, 0, 10, 10, "second"), tk::Control{30});
  EXPECT_EQ(tk::ControlWindow(tk::Control{30}), tk::Window{2});
  EXPECT_EQ(tk::ControlText(tk::Control{30}), "second");
  tk::CloseWindow(tk::Window{1});  // the replaced button was in window 1
  // If window 1 still counted number 30 among its own, closing it would have taken the field in
  // window 2 along.
  EXPECT_TRUE(tk::IsControl(tk::Control{30}));
}

TEST_F(Windows, ContainerCanvasTakesControlsUntilTheListIsClosed) {
  ASSERT_EQ(tk::OpenWindow(tk::Window{1}, 0, 0, 300, 200, "a", tk::WindowInvisible), tk::Window{1});
  // The container flag makes the canvas the parent of the controls created next, until
  // CloseControlList hands that role back to the window.
  ASSERT_EQ(tk::CanvasControl(tk::Control{3}, 0, 0, 300, 50, tk::CanvasContainer), tk::Control{3});
  ASSERT_EQ(tk::ButtonControl(tk::Control{80}, 5, 5, 20, 20, "inside"), tk::Control{80});
  tk::CloseControlList();
  ASSERT_EQ(tk::ButtonControl(tk::Control{81}, 5, 60, 20, 20, "outside"), tk::Control{81});
  EXPECT_EQ(tk::detail::ControlWidget(80)->parentWidget(), tk::detail::ControlWidget(3));
  // Controls outside a container are children of the window's inner widget, not of the top-level
  // widget.
  EXPECT_EQ(tk::detail::ControlWidget(81)->parentWidget(), tk::detail::WindowInnerWidget(1));
  tk::FreeControl(tk::Control{3});
  EXPECT_FALSE(tk::IsControl(tk::Control{80}));  // went with its container
  EXPECT_TRUE(tk::IsControl(tk::Control{81}));
}

// Closes the window, and with it the button, while that button's own click is still being handled.
void CloseFromCallback(const tk::Event&) { tk::CloseWindow(tk::Window{9}); }

TEST_F(Windows, ACallbackMayCloseTheWindowWhoseControlRaisedTheEvent) {
  ASSERT_EQ(tk::OpenWindow(tk::Window{9}, 0, 0, 200, 100, "w", 0), tk::Window{9});
  ASSERT_EQ(tk::ButtonControl(tk::Control{90}, 10, 10, 60, 20, "Ok"), tk::Control{90});
  ASSERT_TRUE(QTest::qWaitForWindowExposed(tk::detail::WindowWidgetOf(9)));
  tk::BindControlEvent(tk::Control{90}, tk::TypeLeftClick, CloseFromCallback);
  // The callback has run by the time the click returns, since the window is expected to be gone
  // before any pending events are processed.
  QTest::mouseClick(tk::detail::ControlWidget(90), Qt::LeftButton);
  // Control 90 went with its window, so taking off its binding must also work for a number that no
  // longer has a control.
  tk::UnbindControlEvent(tk::Control{90}, tk::TypeLeftClick, CloseFromCallback);
  EXPECT_FALSE(tk::IsWindow(tk::Window{9}));
  // Gives whatever was put off during the callback its chance to run, so that a late use of the
  // closed window would show up within this test.
  tk::ProcessPending();
  EXPECT_EQ(tk::OpenWindowCount(), 0);
}

}  // namespace
