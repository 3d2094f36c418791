// SPDX-License-Identifier: GPL-3.0-or-later
// Pointer input on a canvas, driven through QTest, as control events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>
#include <QWidget>
#include <cctype>
#include <string>
#include <vector>

#include "toolkit/controls.h"
#include "toolkit/detail/qt_access.h"
#include "toolkit/drawing.h"
#include "toolkit/events.h"
#include "toolkit/windows.h"

namespace {

// Feeds mouse input to a canvas through Qt and checks what the toolkit puts in its event queue or
// passes to bound callbacks. The fixture shows a window with a 100 by 50 canvas at (20, 30), waits
// until it is exposed and empties the queue, so that a test sees only the results of its own
// input. Tests then act on the window or send events straight to a widget, drain the queue and
// compare the events found. Window 70 and canvas 71 keep fixed numbers, which the callbacks rely
// on because they are plain functions without access to the fixture.
class CanvasInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(tk::OpenWindow(tk::Window{70}, 0, 0, 300, 200, "input", 0), tk::Window{70});
    ASSERT_EQ(tk::CanvasControl(tk::Control{71}, 20, 30, 100, 50), tk::Control{71});
    canvas_ = tk::detail::ControlWidget(71);
    ASSERT_NE(canvas_, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas_->window()));
    tk::ProcessPending();
    tk::ClearQueue();
  }
  void TearDown() override {
    tk::CloseWindow(tk::Window{70});
    tk::SetScaleFactors(1.0, 1.0);
    tk::ClearQueue();
  }

  // The control events of the canvas now queued, in order.
  static std::vector<tk::Event> CanvasEvents() {
    std::vector<tk::Event> events;
    tk::Event e;
    // Polling takes events off the queue, including those not kept, so a second call returns only
    // what came since. Moves, enters and leaves are left out because they depend on where the
    // pointer was before.
    while (tk::PollEvent(e)) {
      if (e.kind == tk::EventControl && e.object == 71 && e.type != tk::TypeMouseMove &&
          e.type != tk::TypeMouseEnter && e.type != tk::TypeMouseLeave) {
        events.push_back(e);
      }
    }
    return events;
  }
  static std::vector<int> Types(const std::vector<tk::Event>& events) {
    std::vector<int> types;
    for (const tk::Event& e : events) types.push_back(e.type);
    return types;
  }

  // Pointer actions go through the window, as the window system delivers
  // them: Qt then applies its own grab and double-click rules.
  QWindow* Window() const { return canvas_->window()->windowHandle(); }
  // Turns canvas coordinates into window coordinates: (10, 12) becomes (30, 42). The point may lie
  // outside the canvas.
  QPoint At(int x, int y) const { return canvas_->mapTo(canvas_->window(), QPoint(x, y)); }

  // Not owned here. It must not be used once a test has freed or replaced control 71 or closed its
  // window.
  QWidget* canvas_ = nullptr;
};

TEST_F(CanvasInput, PressAndReleaseOnTheCanvasIsDownUpAndClick) {
  QTest::mousePress(Window(), Qt::LeftButton, {}, At(10, 12));
  // The release is one pixel away from the press, so each event must carry its own position, and
  // the small shift must not cost the click.
  QTest::mouseRelease(Window(), Qt::LeftButton, {}, At(11, 13));
  const auto events = CanvasEvents();
  EXPECT_EQ(Types(events),
            (std::vector<int>{tk::TypeLeftButtonDown, tk::TypeLeftButtonUp, tk::TypeLeftClick}));
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].x, 10);
  EXPECT_EQ(events[0].y, 12);
  EXPECT_EQ(events[1].x, 11);
  EXPECT_EQ(events[1].y, 13);
  for (const tk::Event& e : events) {
    EXPECT_EQ(e.window, tk::Window{70});
    EXPECT_EQ(e.data, tk::kCanvasEventData);
  }
}

TEST_F(CanvasInput, ReleaseOutsideAfterAPressIsStillReportedButIsNoClick) {
  QTest::mousePress(Window(), Qt::LeftButton, {}, At(10, 10));
  // Canvas x 150 is past its width of 100 but still within the window. Qt sends the mouse to the
  // widget that took the press until the button is released, so the canvas gets this release, in
  // its own coordinates.
  QTest::mouseRelease(Window(), Qt::LeftButton, {}, At(150, 10));  // right of the canvas
  const auto events = CanvasEvents();
  EXPECT_EQ(Types(events), (std::vector<int>{tk::TypeLeftButtonDown, tk::TypeLeftButtonUp}));
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].x, 150);
}

TEST_F(CanvasInput, DoubleClickGivesTwoPressesAndTwoClicks) {
  QTest::mouseDClick(Window(), Qt::LeftButton, {}, At(5, 5));
  const auto types = Types(CanvasEvents());
  int downs = 0, ups = 0, clicks = 0;
  // Qt has a separate event type for a double click, yet the canvas must show two full rounds of
  // down, up and click. Only the counts and the two ends are checked, so an event of another type
  // in between does not fail the test.
  for (int t : types) {
    downs += t == tk::TypeLeftButtonDown;
    ups += t == tk::TypeLeftButtonUp;
    clicks += t == tk::TypeLeftClick;
  }
  EXPECT_EQ(downs, 2);
  EXPECT_EQ(ups, 2);
  EXPECT_EQ(clicks, 2);
  ASSERT_FALSE(types.empty());
  EXPECT_EQ(types.front(), tk::TypeLeftButtonDown);
  EXPECT_EQ(types.back(), tk::TypeLeftClick);
}

TEST_F(CanvasInput, PointerMovesCarryThePosition) {
  QTest::mouseMove(Window(), At(40, 25));
  tk::ProcessPending();
  bool seen = false;
  tk::Event e;
  // CanvasEvents drops moves, so the queue is read directly.
  while (tk::PollEvent(e)) {
    if (e.kind == tk::EventControl && e.object == 71 && e.type == tk::TypeMouseMove) {
      seen = true;
      EXPECT_EQ(e.x, 40);
      EXPECT_EQ(e.y, 25);
      EXPECT_EQ(e.data, tk::kCanvasEventData);
    }
  }
  EXPECT_TRUE(seen);
}

TEST_F(CanvasInput, ResizeRaisesAResizeEvent) {
  // The nullopt arguments leave x, y and height at 20, 30 and 50, the values that the second call
  // spells out.
  tk::ResizeControl(tk::Control{71}, std::nullopt, std::nullopt, 80, std::nullopt);
  const auto types = Types(CanvasEvents());
  EXPECT_EQ(types, std::vector<int>{tk::TypeResize});
  // The same size again is no change.
  tk::ResizeControl(tk::Control{71}, 20, 30, 80, 50);
  EXPECT_TRUE(CanvasEvents().empty());
}

TEST_F(CanvasInput, RightButtonHasItsOwnTypes) {
  QTest::mouseClick(Window(), Qt::RightButton, {}, At(3, 3));
  EXPECT_EQ(Types(CanvasEvents()),
            (std::vector<int>{tk::TypeRightButtonDown, tk::TypeRightButtonUp, tk::TypeRightClick}));
}

// Shared by the callbacks below and kept between tests, so a test clears it before binding one
// that fills it.
std::vector<int> g_callbackTypes;
void OnCanvas(const tk::Event& e) { g_callbackTypes.push_back(e.type); }

TEST_F(CanvasInput, BoundCallbacksRunAsThePointerActs) {
  g_callbackTypes.clear();
  tk::BindControlEvent(tk::Control{71}, tk::TypeLeftClick, OnCanvas);
  QTest::mouseClick(Window(), Qt::LeftButton, {}, At(3, 3));
  // Unbound so that a later test, which uses the same control number, does not get this callback.
  tk::UnbindControlEvent(tk::Control{71}, tk::TypeLeftClick, OnCanvas);
  EXPECT_EQ(g_callbackTypes, std::vector<int>{tk::TypeLeftClick});
}


// Frees the canvas from within the resize event raised for it, so ResizeControl returns to a
// control that is already gone.
void FreeCanvasOnResize(const tk::Event& e) {
  if (e.type == tk::TypeResize) tk::FreeControl(tk::Control{71});
}
// Puts a button under the canvas's own number during the resize: number 71 stays a control but
// stops being a canvas.
void ReplaceCanvasOnResize(const tk::Event& e) {
  if (e.type == tk::TypeResize) tk::ButtonControl(tk::Control{71}, 0, 0, 30, 20, "in its place");
}

TEST_F(CanvasInput, AResizeCallbackMayFreeOrReplaceTheCanvas) {
  tk::BindControlEvent(tk::Control{71}, tk::TypeResize, FreeCanvasOnResize);
  tk::ResizeControl(tk::Control{71}, std::nullopt, std::nullopt, 80, std::nullopt);
  tk::UnbindControlEvent(tk::Control{71}, tk::TypeResize, FreeCanvasOnResize);
  EXPECT_FALSE(tk::IsControl(tk::Control{71}));
  // Pending events are handled as well, so trouble left for the event loop shows up within this
  // test.
  tk::ProcessPending();

  ASSERT_EQ(tk::CanvasControl(tk::Control{71}, 20, 30, 100, 50), tk::Control{71});
  tk::BindControlEvent(tk::Control{71}, tk::TypeResize, ReplaceCanvasOnResize);
  tk::ResizeControl(tk::Control{71}, std::nullopt, std::nullopt, 60, std::nullopt);
  tk::UnbindControlEvent(tk::Control{71}, tk::TypeResize, ReplaceCanvasOnResize);
  EXPECT_TRUE(tk::IsControl(tk::Control{71}));
  EXPECT_FALSE(tk::IsCanvas(tk::Control{71}));
  EXPECT_EQ(tk::ControlText(tk::Control{71}), "in its place");
  tk::ProcessPending();
}

void CloseWindowOnButtonUp(const tk::Event& e) {
  // Recorded before the window closes, so the list holds the button-up itself and anything
  // reported after it.
  g_callbackTypes.push_back(e.type);
  if (e.type == tk::TypeLeftButtonUp) tk::CloseWindow(tk::Window{70});
}

TEST_F(CanvasInput, NothingMoreIsReportedForACanvasWhoseWindowACallbackClosed) {
  g_callbackTypes.clear();
  // Both values come from canvas_, which is not to be used after the release has closed the
  // window.
  QWindow* window = Window();
  const QPoint at = At(3, 3);
  QTest::mousePress(window, Qt::LeftButton, {}, at);
  // Bound after the press, which is therefore missing from the callback's list though it is in the
  // queue. The -1 stands for any event type, so a stray click or leave would be recorded too.
  tk::BindControlEvent(tk::Control{71}, -1, CloseWindowOnButtonUp);
  QTest::mouseRelease(window, Qt::LeftButton, {}, at);
  tk::UnbindControlEvent(tk::Control{71}, -1, CloseWindowOnButtonUp);
  EXPECT_FALSE(tk::IsWindow(tk::Window{70}));
  // The button-up closed the window: no click (nor a leave as the canvas
  // hides) is raised for a control that no longer exists.
  EXPECT_EQ(g_callbackTypes, std::vector<int>{tk::TypeLeftButtonUp});
  // Closing the window does not take back events already queued: the down and the up are still
  // there, with no click behind them.
  EXPECT_EQ(Types(CanvasEvents()), (std::vector<int>{tk::TypeLeftButtonDown, tk::TypeLeftButtonUp}));
}

// A pointer resting on the canvas while the window under it changes (a modal
// dialog closes over it, the window comes back to the front) is reported as a
// move there; elsewhere nothing is reported.
struct RestingCase {
  const char* name;
  QEvent::Type change;
  int x, y;      // window coordinates of the resting pointer
  // Whether one move is expected; if not, there must be none.
  bool onCanvas;
};

// GoogleTest uses this operator to print a parameter; without it a failure would show the struct's
// raw bytes.
std::ostream& operator<<(std::ostream& os, const RestingCase& c) { return os << c.name; }

class RestingPointer : public CanvasInput, public ::testing::WithParamInterface<RestingCase> {
 protected:
  // The moves of the canvas now queued, as "x,y".
  static std::vector<std::string> Moves() {
    std::vector<std::string> moves;
    tk::Event e;
    while (tk::PollEvent(e)) {
      if (e.kind == tk::EventControl && e.object == 71 && e.type == tk::TypeMouseMove)
        moves.push_back(std::to_string(e.x) + "," + std::to_string(e.y));
    }
    return moves;
  }
};

TEST_P(RestingPointer, IsReportedAsAMoveWhereItRests) {
  const RestingCase& c = GetParam();
  QWidget* window = canvas_->window();
  QCursor::setPos(window->mapToGlobal(QPoint(c.x, c.y)));
  // Placing the cursor can raise moves of its own. They are handled and dropped here, so that only
  // the change sent below can account for a move.
  tk::ProcessPending();
  tk::ClearQueue();
  // What a modal dialog does to its parent: Qt takes the pointer away from
  // the canvas as the dialog opens, and gives nothing back when it closes.
  QEvent blocked(QEvent::WindowBlocked);
  QApplication::sendEvent(window, &blocked);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(canvas_, &leave);
  tk::ClearQueue();

  QEvent change(c.change);
  QApplication::sendEvent(window, &change);
  // The canvas's corner, (20, 30), is taken off the window point: (60, 55) gives "40,25", and (21,
  // 31) gives "1,1", just inside the corner.
  const std::vector<std::string> expected =
      c.onCanvas ? std::vector<std::string>{std::to_string(c.x - 20) + "," + std::to_string(c.y - 30)}
                 : std::vector<std::string>{};
  EXPECT_EQ(Moves(), expected) << c.name << ": pointer resting at window (" << c.x << ", " << c.y << ")";
}

INSTANTIATE_TEST_SUITE_P(
    WindowChanges, RestingPointer,
    ::testing::Values(RestingCase{"dialog closed, pointer on the canvas", QEvent::WindowUnblocked, 60, 55, true},
                      RestingCase{"window activated, pointer on the canvas", QEvent::WindowActivate, 21, 31, true},
                      RestingCase{"dialog closed, pointer beside the canvas", QEvent::WindowUnblocked, 200, 55, false},
                      RestingCase{"window activated, pointer below the canvas", QEvent::WindowActivate, 60, 150,
                                  false}),
    [](const ::testing::TestParamInfo<RestingCase>& param) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "dialog closed,
      // pointer" becomes "dialog_closed__pointer". The cast is needed because isalnum is undefined
      // for negative char values.
      std::string name;
      for (const char* p = param.param.name; *p != '\0'; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

// A touch tap reaches the widget as a press with no move before it; the canvas
// reports the move first, so that handlers that follow the pointer see a press
// where they know it to be.
TEST_F(CanvasInput, APressWithNoMoveBeforeItIsPrecededByAMoveThere) {
  const QPoint local(33, 17);
  const QPoint global = canvas_->mapToGlobal(local);
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  // Sent straight to the widget without moving the cursor, so Qt delivers no move of its own
  // first.
  QApplication::sendEvent(canvas_, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(canvas_, &release);
  std::vector<std::string> seen;
  tk::Event e;
  while (tk::PollEvent(e)) {
    // No type is filtered out, so a stray enter or leave would fail the comparison too.
    if (e.kind == tk::EventControl && e.object == 71)
      seen.push_back(std::to_string(e.type) + "@" + std::to_string(e.x) + "," + std::to_string(e.y));
  }
  auto at = [](int type) { return std::to_string(type) + "@33,17"; };
  EXPECT_EQ(seen, (std::vector<std::string>{at(tk::TypeMouseMove), at(tk::TypeLeftButtonDown),
                                            at(tk::TypeLeftButtonUp), at(tk::TypeLeftClick)}))
      << "types: move " << tk::TypeMouseMove << ", down " << tk::TypeLeftButtonDown << ", up "
      << tk::TypeLeftButtonUp << ", click " << tk::TypeLeftClick;

  // A second press where the pointer already is brings no second move.
  QApplication::sendEvent(canvas_, &press);
  // The first loop emptied the queue, so a move found below can only come from this second press
  // and release.
  QApplication::sendEvent(canvas_, &release);
  seen.clear();
  while (tk::PollEvent(e)) {
    if (e.kind == tk::EventControl && e.object == 71 && e.type == tk::TypeMouseMove) seen.push_back("move");
  }
  EXPECT_TRUE(seen.empty()) << seen.size() << " move(s) reported for a press where the pointer was";
}

}  // namespace
