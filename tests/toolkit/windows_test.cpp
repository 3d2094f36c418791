// Numbered windows: inner size with a status bar, size and close events,
// control numbers, the window receiving new controls.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QStatusBar>
#include <QTest>
#include <QWidget>

#include "toolkit/controls.h"
#include "toolkit/detail/qt_access.h"
#include "toolkit/events.h"
#include "toolkit/windows.h"

namespace {

int CountEvents(int kind, int window) {
  int count = 0;
  tk::Event e;
  while (tk::PollEvent(e)) count += e.kind == kind && e.window == window;
  return count;
}

class Windows : public ::testing::Test {
 protected:
  void TearDown() override {
    tk::CloseAllWindows();
    tk::ClearQueue();
  }
};

TEST_F(Windows, OpenGivesTheInnerSizeAndTitle) {
  ASSERT_EQ(tk::OpenWindow(2, 0, 0, 1234, 820, "Orvenne", tk::WindowCentered | tk::WindowSystemMenu), 2);
  EXPECT_TRUE(tk::IsWindow(2));
  EXPECT_EQ(tk::WindowWidth(2), 1234);
  EXPECT_EQ(tk::WindowHeight(2), 820);
  EXPECT_EQ(tk::WindowTitle(2), "Orvenne");
  EXPECT_EQ(tk::CurrentControlWindow(), 2);
  EXPECT_EQ(tk::WindowFromHandle(tk::WindowHandle(2)), 2);
  EXPECT_EQ(tk::WindowFromHandle(12345), -1);
}

TEST_F(Windows, FreshNumbersStayClearOfTheProgramsOwn) {
  const int a = tk::OpenWindow(tk::kAny, 0, 0, 100, 100, "a", tk::WindowInvisible);
  const int b = tk::OpenWindow(tk::kAny, 0, 0, 100, 100, "b", tk::WindowInvisible);
  EXPECT_GE(a, 100000);
  EXPECT_GE(b, 100000);
  EXPECT_NE(a, b);
  const int c1 = tk::ButtonControl(tk::kAny, 0, 0, 10, 10, "x");
  const int c2 = tk::ButtonControl(tk::kAny, 0, 0, 10, 10, "y");
  EXPECT_GE(c1, 100000);
  EXPECT_NE(c1, c2);
  EXPECT_EQ(tk::ControlWindow(c1), b);
}

TEST_F(Windows, StatusBarLiesOverTheBottomOfTheInnerArea) {
  ASSERT_EQ(tk::OpenWindow(2, 0, 0, 400, 300, "w", 0), 2);
  QWidget* top = tk::detail::WindowWidgetOf(2);
  const int outerBefore = top->height();
  ASSERT_EQ(tk::StatusBarCreate(15, 2), 15);
  tk::AddStatusField(15, 100);
  tk::AddStatusField(15, 100);
  tk::AddStatusField(15, 4000);
  EXPECT_EQ(tk::WindowHeight(2), 300);
  EXPECT_EQ(tk::WindowWidth(2), 400);
  const int barHeight = tk::detail::StatusBarWidget(15)->height();
  EXPECT_GT(barHeight, 0);
  EXPECT_EQ(top->height(), outerBefore);
  // The bar covers the bottom rows of the inner area, as a child window would.
  EXPECT_EQ(tk::detail::StatusBarWidget(15)->y(), 300 - barHeight);
  EXPECT_EQ(tk::detail::StatusBarWidget(15)->width(), 400);
  tk::SetStatusText(15, 1, "14/03/2024", tk::TextCenter);
  EXPECT_EQ(tk::StatusText(15, 1), "14/03/2024");
  EXPECT_EQ(tk::StatusText(15, 3), "");
  tk::SetStatusText(15, 7, "ignored");  // no such field: no effect
  // Closing the window takes the bar with it.
  tk::CloseWindow(2);
  EXPECT_FALSE(tk::IsStatusBar(15));
  tk::SetStatusText(15, 0, "after close");
}

TEST_F(Windows, SizeEventsFollowInnerSizeChangesButNotMinimising) {
  ASSERT_EQ(tk::OpenWindow(5, 0, 0, 300, 200, "w", tk::WindowSizable | tk::WindowMinimizeBox), 5);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(tk::detail::WindowWidgetOf(5)));
  tk::ProcessPending();
  EXPECT_EQ(CountEvents(tk::EventSizeWindow, 5), 0);  // opening is no change

  tk::ResizeWindow(5, tk::kKeep, tk::kKeep, 350, tk::kKeep);
  EXPECT_EQ(tk::WindowWidth(5), 350);
  EXPECT_EQ(tk::WindowHeight(5), 200);
  EXPECT_EQ(CountEvents(tk::EventSizeWindow, 5), 1);

  tk::MinimizeWindow(5);
  tk::ProcessPending();
  EXPECT_TRUE(tk::IsMinimized(5));
  EXPECT_EQ(CountEvents(tk::EventSizeWindow, 5), 0);
  tk::RestoreWindow(5);
  tk::ProcessPending();
  EXPECT_FALSE(tk::IsMinimized(5));
  EXPECT_EQ(CountEvents(tk::EventSizeWindow, 5), 1);
}

TEST_F(Windows, MinimumSizeHoldsOnResize) {
  ASSERT_EQ(tk::OpenWindow(5, 0, 0, 300, 200, "w", tk::WindowSizable | tk::WindowInvisible), 5);
  tk::SetWindowMinSize(5, 250, 150);
  tk::ResizeWindow(5, tk::kKeep, tk::kKeep, 100, 100);
  EXPECT_EQ(tk::WindowWidth(5), 250);
  EXPECT_EQ(tk::WindowHeight(5), 150);
}

TEST_F(Windows, CloseBoxIsARequestTheProgramDecidesOn) {
  ASSERT_EQ(tk::OpenWindow(2, 0, 0, 200, 100, "w", tk::WindowSystemMenu), 2);
  tk::ClearQueue();
  QCloseEvent close;
  QCoreApplication::sendEvent(tk::detail::WindowWidgetOf(2), &close);
  EXPECT_FALSE(close.isAccepted());
  EXPECT_TRUE(tk::IsWindow(2));
  EXPECT_TRUE(tk::detail::WindowWidgetOf(2)->isVisible());
  EXPECT_EQ(CountEvents(tk::EventCloseWindow, 2), 1);
}

TEST_F(Windows, ClosingFreesTheControlsAndTheirNumbers) {
  ASSERT_EQ(tk::OpenWindow(3, 0, 0, 200, 100, "about", tk::WindowInvisible), 3);
  ASSERT_EQ(tk::ButtonControl(51, 10, 10, 60, 20, "Ok"), 51);
  ASSERT_EQ(tk::TextControl(46, 0, 40, 100, 20, "Version", tk::TextCenter), 46);
  tk::CloseWindow(3);
  EXPECT_FALSE(tk::IsWindow(3));
  EXPECT_FALSE(tk::IsControl(51));
  EXPECT_FALSE(tk::IsControl(46));
  EXPECT_EQ(tk::CurrentControlWindow(), 0);
  EXPECT_EQ(tk::ButtonControl(51, 0, 0, 10, 10, "none"), 0);  // no window takes controls
}

TEST_F(Windows, OpeningAnOpenNumberReplacesTheWindow) {
  ASSERT_EQ(tk::OpenWindow(3, 0, 0, 200, 100, "first", tk::WindowInvisible), 3);
  ASSERT_EQ(tk::ButtonControl(51, 10, 10, 60, 20, "Ok"), 51);
  ASSERT_EQ(tk::OpenWindow(3, 0, 0, 250, 120, "second", tk::WindowInvisible), 3);
  EXPECT_EQ(tk::OpenWindowCount(), 1);
  EXPECT_EQ(tk::WindowTitle(3), "second");
  EXPECT_FALSE(tk::IsControl(51));
}

TEST_F(Windows, ControlsGoToTheCurrentControlWindow) {
  ASSERT_EQ(tk::OpenWindow(1, 0, 0, 200, 100, "a", tk::WindowInvisible), 1);
  ASSERT_EQ(tk::OpenWindow(2, 0, 0, 200, 100, "b", tk::WindowInvisible), 2);
  ASSERT_EQ(tk::ButtonControl(20, 0, 0, 10, 10, "in b"), 20);
  tk::UseControlWindow(1);
  ASSERT_EQ(tk::ButtonControl(21, 0, 0, 10, 10, "in a"), 21);
  EXPECT_EQ(tk::ControlWindow(20), 2);
  EXPECT_EQ(tk::ControlWindow(21), 1);
  // Closing window 1 keeps the controls of window 2.
  tk::CloseWindow(1);
  EXPECT_FALSE(tk::IsControl(21));
  EXPECT_TRUE(tk::IsControl(20));
}

TEST_F(Windows, ControlNumbersAreProcessWideAndReplaced) {
  ASSERT_EQ(tk::OpenWindow(1, 0, 0, 200, 100, "a", tk::WindowInvisible), 1);
  ASSERT_EQ(tk::ButtonControl(30, 0, 0, 10, 10, "first"), 30);
  ASSERT_EQ(tk::OpenWindow(2, 0, 0, 200, 100, "b", tk::WindowInvisible), 2);
  ASSERT_EQ(tk::StringControl(30, 0, 0, 10, 10, "second"), 30);
  EXPECT_EQ(tk::ControlWindow(30), 2);
  EXPECT_EQ(tk::ControlText(30), "second");
  tk::CloseWindow(1);  // the replaced button was in window 1
  EXPECT_TRUE(tk::IsControl(30));
}

TEST_F(Windows, ContainerCanvasTakesControlsUntilTheListIsClosed) {
  ASSERT_EQ(tk::OpenWindow(1, 0, 0, 300, 200, "a", tk::WindowInvisible), 1);
  ASSERT_EQ(tk::CanvasControl(3, 0, 0, 300, 50, tk::CanvasContainer), 3);
  ASSERT_EQ(tk::ButtonControl(80, 5, 5, 20, 20, "inside"), 80);
  tk::CloseControlList();
  ASSERT_EQ(tk::ButtonControl(81, 5, 60, 20, 20, "outside"), 81);
  EXPECT_EQ(tk::detail::ControlWidget(80)->parentWidget(), tk::detail::ControlWidget(3));
  EXPECT_EQ(tk::detail::ControlWidget(81)->parentWidget(), tk::detail::WindowInnerWidget(1));
  tk::FreeControl(3);
  EXPECT_FALSE(tk::IsControl(80));  // went with its container
  EXPECT_TRUE(tk::IsControl(81));
}

void CloseFromCallback(const tk::Event&) { tk::CloseWindow(9); }

TEST_F(Windows, ACallbackMayCloseTheWindowWhoseControlRaisedTheEvent) {
  ASSERT_EQ(tk::OpenWindow(9, 0, 0, 200, 100, "w", 0), 9);
  ASSERT_EQ(tk::ButtonControl(90, 10, 10, 60, 20, "Ok"), 90);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(tk::detail::WindowWidgetOf(9)));
  tk::BindControlEvent(90, tk::TypeLeftClick, CloseFromCallback);
  QTest::mouseClick(tk::detail::ControlWidget(90), Qt::LeftButton);
  tk::UnbindControlEvent(90, tk::TypeLeftClick, CloseFromCallback);
  EXPECT_FALSE(tk::IsWindow(9));
  tk::ProcessPending();
  EXPECT_EQ(tk::OpenWindowCount(), 0);
}

}  // namespace
