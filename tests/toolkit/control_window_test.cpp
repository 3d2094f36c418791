// SPDX-License-Identifier: GPL-3.0-or-later
// How a self-drawn control finds its window and follows that window's inner size.
#include <gtest/gtest.h>

#include "toolkit/control_window.h"
#include "toolkit/controls.h"
#include "toolkit/events.h"
#include "toolkit/windows.h"

namespace {

// The handler is a plain function with no fixture to count in, so the count is global and SetUp
// puts it back to zero.
int g_sizeEvents = 0;
void CountSize(const tk::Event&) { ++g_sizeEvents; }

class ControlWindow : public ::testing::Test {
 protected:
  void SetUp() override { g_sizeEvents = 0; }
  // A binding is removed with the same event, handler and window it was made with. Both windows
  // are covered whichever test ran, so a handler left on number 5 or 7 cannot count in a later
  // test.
  void TearDown() override {
    tk::UnbindEvent(tk::EventSizeWindow, CountSize, tk::Window{5});
    tk::UnbindEvent(tk::EventSizeWindow, CountSize, tk::Window{7});
    tk::CloseAllWindows();
    tk::ClearQueue();
  }
};

TEST_F(ControlWindow, ResolvesTheWindowReceivingControls) {
  EXPECT_EQ(tk::ResolveCurrentWindow(), tk::Window{-1}) << "no window open";
  ASSERT_EQ(tk::OpenWindow(tk::Window{1}, 0, 0, 200, 100, "a", tk::WindowInvisible), tk::Window{1});
  ASSERT_EQ(tk::OpenWindow(tk::Window{2}, 0, 0, 200, 100, "b", tk::WindowInvisible), tk::Window{2});
  EXPECT_EQ(tk::ResolveCurrentWindow(), tk::Window{2}) << "the last opened";
  // This moves the choice away from the window opened last, so closing window 1 below really
  // closes the current one.
  tk::UseControlWindow(tk::Window{1});
  EXPECT_EQ(tk::ResolveCurrentWindow(), tk::Window{1}) << "after UseControlWindow(1)";
  tk::CloseWindow(tk::Window{1});
  // Window 2 is still open at this point, yet it is not taken in place of the closed one: the
  // answer is -1 until another window is chosen or opened.
  EXPECT_EQ(tk::ResolveCurrentWindow(), tk::Window{-1}) << "the current window was closed";
}

TEST_F(ControlWindow, FollowingMeasuresAndBindsOnlyAnOpenWindow) {
  // No window can measure a negative size, so finding these values again shows that a failed call
  // left its outputs alone.
  float width = -3.0f;
  float height = -4.0f;
  EXPECT_FALSE(tk::FollowWindowSize(tk::Window{7}, CountSize, width, height));
  EXPECT_EQ(width, -3.0f);
  EXPECT_EQ(height, -4.0f);
  // Nothing was bound for the missing window, even once a window takes its number.
  ASSERT_EQ(tk::OpenWindow(tk::Window{7}, 0, 0, 300, 200, "late", tk::WindowSizable | tk::WindowInvisible), tk::Window{7});
  // A binding kept under the number 7 would fire here, since this window is new but has the number
  // that was refused.
  tk::ResizeWindow(tk::Window{7}, std::nullopt, std::nullopt, 350, std::nullopt);
  EXPECT_EQ(g_sizeEvents, 0);

  ASSERT_EQ(tk::OpenWindow(tk::Window{5}, 0, 0, 400, 300, "w", tk::WindowSizable | tk::WindowInvisible), tk::Window{5});
  ASSERT_TRUE(tk::FollowWindowSize(tk::Window{5}, CountSize, width, height));
  EXPECT_EQ(width, 400.0f);
  EXPECT_EQ(height, 300.0f);
  // Width and height change together and make one event, not two. The handler has run by the time
  // the call returns, as no event is polled before the count is read.
  tk::ResizeWindow(tk::Window{5}, std::nullopt, std::nullopt, 450, 320);
  EXPECT_EQ(g_sizeEvents, 1) << "size events of window 5 after one resize";
}

TEST_F(ControlWindow, ChangeIsMeasuredFromTheGivenSize) {
  ASSERT_EQ(tk::OpenWindow(tk::Window{5}, 0, 0, 400, 300, "w", tk::WindowSizable | tk::WindowInvisible), tk::Window{5});
  ASSERT_EQ(tk::CanvasControl(tk::Control{60}, 0, 0, 50, 20, 0), tk::Control{60});
  tk::ResizeWindow(tk::Window{5}, std::nullopt, std::nullopt, 437, 280);
  // 99 is neither of the expected changes, so an output that was not written shows up.
  float dW = 99.0f;
  float dH = 99.0f;
  // The change is the window's present inner size less the size passed in: 437 - 400 = 37 and 280
  // - 300 = -20. A shrinking window gives a negative change.
  ASSERT_TRUE(tk::WindowSizeChange(tk::Control{60}, tk::Window{5}, 400.0f, 300.0f, dW, dH));
  EXPECT_EQ(dW, 37.0f);
  EXPECT_EQ(dH, -20.0f);

  struct Gone {
    tk::Control control;
    tk::Window window;
    const char* why;
  };
  // Each case has one id missing and the other valid, so both checks are tried separately.
  const Gone gone[] = {{tk::Control{61}, tk::Window{5}, "no such control"}, {tk::Control{60}, tk::Window{6}, "no such window"}};
  for (const Gone& g : gone) {
    dW = 99.0f;
    dH = 99.0f;
    EXPECT_FALSE(tk::WindowSizeChange(g.control, g.window, 400.0f, 300.0f, dW, dH)) << g.why;
    EXPECT_EQ(dW, 99.0f) << g.why;
    EXPECT_EQ(dH, 99.0f) << g.why;
  }
}

}  // namespace
