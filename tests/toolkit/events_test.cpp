// SPDX-License-Identifier: GPL-3.0-or-later
// The event queue: FIFO order, the wait, and callbacks bound by kind and control.
#include <gtest/gtest.h>

#include <QTimer>
#include <vector>

#include "toolkit/events.h"
#include "toolkit/windows.h"

namespace {

// Checks a queue that is filled in two ways and emptied by waiting or polling. PostEvent only
// queues an event, while RaiseEvent queues it and then calls the callbacks bound to its kind or
// control. The plain function callbacks capture nothing, so they report through the two globals
// here, which SetUp resets. The queue and the bindings outlive a test, so each binding made must
// also be ended, by TearDown or by the test itself.
std::vector<tk::Event> g_seen;
// No queue length is -1, so this value means that Record has not run since SetUp.
int g_queuedWhenCalled = -1;

// Takes the queue length during the call, which lets RaiseQueuesFirstThenRunsCallbacks tell
// whether the event was queued before or after its callbacks.
void Record(const tk::Event& e) {
  g_seen.push_back(e);
  g_queuedWhenCalled = tk::QueuedEvents();
}
// A second function is needed because binding Record twice counts as one binding; two different
// functions can both answer one event.
void RecordToo(const tk::Event& e) { g_seen.push_back(e); }

class EventQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    tk::ClearQueue();
    g_seen.clear();
    g_queuedWhenCalled = -1;
  }
  void TearDown() override {
    // The list is fixed: a test that binds these functions to another kind, or binds another
    // function, has to unbind it itself. Most tests bind only some of these, so the rest of the
    // calls find nothing to end.
    for (int kind : {tk::EventMenu, tk::EventControl, tk::EventFirstCustom, tk::EventSizeWindow}) {
      tk::UnbindEvent(kind, Record);
      tk::UnbindEvent(kind, RecordToo);
      tk::UnbindEvent(kind, Record, tk::Window{7});
    }
    // Control and type are the same pairs that the tests bind, including -1 for the binding to
    // every type.
    tk::UnbindControlEvent(tk::Control{40}, tk::TypeLeftClick, Record);
    tk::UnbindControlEvent(tk::Control{40}, -1, RecordToo);
    tk::ClearQueue();
  }
};

TEST_F(EventQueue, PostedEventsComeBackInOrderWithTheirFields) {
  tk::PostEvent(tk::EventMenu, tk::Window{2}, 5, 0, 11);
  tk::PostEvent(tk::EventControl, tk::Window{2}, 43, tk::TypeChange, 12);
  tk::Event custom;
  custom.kind = tk::EventFirstCustom;
  custom.window = tk::Window{3};
  custom.object = 16;
  custom.type = tk::TypeChange;
  custom.data = 1;
  tk::PostEvent(custom);
  // This has to be fatal: the waits below have no time limit, so with fewer than three events
  // queued the last of them would hang.
  ASSERT_EQ(tk::QueuedEvents(), 3);

  const tk::Event first = tk::WaitEvent();
  EXPECT_EQ(first.kind, tk::EventMenu);
  EXPECT_EQ(first.window, tk::Window{2});
  EXPECT_EQ(first.object, 5);
  EXPECT_EQ(first.data, 11);
  const tk::Event second = tk::WaitEvent();
  EXPECT_EQ(second.kind, tk::EventControl);
  EXPECT_EQ(second.object, 43);
  EXPECT_EQ(second.type, tk::TypeChange);
  const tk::Event third = tk::WaitEvent();
  EXPECT_EQ(third.kind, tk::EventFirstCustom);
  EXPECT_EQ(third.window, tk::Window{3});
  EXPECT_EQ(third.data, 1);
  // Taking the last event leaves it readable through CurrentEvent even though the queue is now
  // empty.
  EXPECT_EQ(tk::CurrentEvent().kind, tk::EventFirstCustom);
  EXPECT_EQ(tk::QueuedEvents(), 0);
}

TEST_F(EventQueue, WaitWithTimeOutOnEmptyQueueReturnsNone) {
  // A limit of 0 makes the wait return at once, and 30 lets a short wait run out; both give
  // EventNone.
  EXPECT_EQ(tk::WaitEvent(0).kind, tk::EventNone);
  EXPECT_EQ(tk::WaitEvent(30).kind, tk::EventNone);
  tk::Event out;
  EXPECT_FALSE(tk::PollEvent(out));
}

void PostFromTimer() { tk::PostEvent(tk::EventFirstCustom + 1, tk::Window{1}, 2, 3, 4); }

TEST_F(EventQueue, WaitReturnsAnEventPostedWhileWaiting) {
  // Posted from inside Qt's loop while WaitEvent blocks, as a widget would.
  QTimer::singleShot(20, [] { PostFromTimer(); });
  // The timer fires after about 20 ms, so the 5000 ms limit matters only when the wait misses the
  // event; the test then fails instead of hanging.
  const tk::Event e = tk::WaitEvent(5000);
  EXPECT_EQ(e.kind, tk::EventFirstCustom + 1);
  EXPECT_EQ(e.data, 4);
}

TEST_F(EventQueue, RaiseQueuesFirstThenRunsCallbacks) {
  tk::BindEvent(tk::EventMenu, Record);
  tk::Event e;
  e.kind = tk::EventMenu;
  e.window = tk::Window{2};
  e.object = 9;
  tk::RaiseEvent(e);
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0].object, 9);
  // The event was already in the queue when the callback ran.
  EXPECT_EQ(g_queuedWhenCalled, 1);
  // Running the callback does not use the event up: the same event is still there for the next
  // wait.
  EXPECT_EQ(tk::WaitEvent(0).object, 9);
}

TEST_F(EventQueue, CallbacksRunInsideTheWait) {
  tk::BindEvent(tk::EventFirstCustom, Record);
  QTimer::singleShot(10, [] {
    tk::Event e;
    e.kind = tk::EventFirstCustom;
    e.object = 77;
    tk::RaiseEvent(e);
  });
  // The timer needs a running event loop, so nothing can be recorded before WaitEvent starts one.
  ASSERT_TRUE(g_seen.empty());
  const tk::Event got = tk::WaitEvent(5000);
  EXPECT_EQ(got.object, 77);
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0].object, 77);
}

TEST_F(EventQueue, PostingRunsNoCallback) {
  tk::BindEvent(tk::EventMenu, Record);
  tk::PostEvent(tk::EventMenu, tk::Window{2}, 5, 0, 0);
  EXPECT_TRUE(g_seen.empty());
  EXPECT_EQ(tk::QueuedEvents(), 1);
}

TEST_F(EventQueue, BindingTwiceHasNoFurtherEffect) {
  tk::BindEvent(tk::EventMenu, Record);
  tk::BindEvent(tk::EventMenu, Record);
  tk::BindControlEvent(tk::Control{40}, tk::TypeLeftClick, Record);
  tk::BindControlEvent(tk::Control{40}, tk::TypeLeftClick, Record);
  tk::RaiseEvent({tk::EventMenu, tk::Window{2}, 5, 0, 0});
  EXPECT_EQ(g_seen.size(), 1u);
  g_seen.clear();
  // For a control event the object field holds the control's number, here 40, which is what
  // BindControlEvent matches.
  tk::RaiseEvent({tk::EventControl, tk::Window{2}, 40, tk::TypeLeftClick, 0});
  EXPECT_EQ(g_seen.size(), 1u);
  // Unbinding once removes it for good.
  tk::UnbindEvent(tk::EventMenu, Record);
  g_seen.clear();
  tk::RaiseEvent({tk::EventMenu, tk::Window{2}, 5, 0, 0});
  EXPECT_TRUE(g_seen.empty());
}

// Callbacks with state are bound apart from one another, each time they are
// bound, and each binding ends on its own.
TEST_F(EventQueue, CallbackBindingsCarryStateAndEndByTheirToken) {
  // The lambdas hold references to these locals and TearDown does not know their tokens, so all
  // three bindings must end before the test returns.
  int menuCalls = 0;
  int clickCalls = 0;
  const tk::Binding first = tk::BindCallback(tk::EventMenu, [&menuCalls](const tk::Event&) { ++menuCalls; });
  const tk::Binding second =
      tk::BindCallback(tk::EventMenu, [&menuCalls](const tk::Event&) { ++menuCalls; }, tk::Window{2});
  // Adding the object instead of 1 also shows that the event reaches the callback intact: one
  // click gives 40, a second call would give 80.
  const tk::Binding click = tk::BindControlCallback(tk::Control{40}, tk::TypeLeftClick,
                                                    [&clickCalls](const tk::Event& e) { clickCalls += e.object; });
  EXPECT_NE(first.id, second.id);
  tk::RaiseEvent({tk::EventMenu, tk::Window{2}, 5, 0, 0});
  // An event of window 2 matches both the binding for every window and the one for window 2, so
  // one raise counts twice. Window 3 matches only the first, which takes the count from 2 to 3.
  EXPECT_EQ(menuCalls, 2);
  tk::RaiseEvent({tk::EventMenu, tk::Window{3}, 5, 0, 0});
  EXPECT_EQ(menuCalls, 3) << "the second binding is for window 2 only";
  tk::RaiseEvent({tk::EventControl, tk::Window{2}, 40, tk::TypeLeftClick, 0});
  EXPECT_EQ(clickCalls, 40);

  tk::Unbind(first);
  tk::Unbind(click);
  tk::Unbind(tk::Binding{});  // ends nothing
  tk::RaiseEvent({tk::EventMenu, tk::Window{2}, 5, 0, 0});
  tk::RaiseEvent({tk::EventControl, tk::Window{2}, 40, tk::TypeLeftClick, 0});
  EXPECT_EQ(menuCalls, 4) << "only the second binding is left";
  EXPECT_EQ(clickCalls, 40);
  tk::Unbind(second);
  tk::RaiseEvent({tk::EventMenu, tk::Window{2}, 5, 0, 0});
  EXPECT_EQ(menuCalls, 4);
}

TEST_F(EventQueue, KindBoundToOneWindowIgnoresOthers) {
  tk::BindEvent(tk::EventSizeWindow, Record, tk::Window{7});
  tk::BindEvent(tk::EventSizeWindow, RecordToo);  // every window
  tk::RaiseEvent({tk::EventSizeWindow, tk::Window{8}, 8, 0, 0});
  ASSERT_EQ(g_seen.size(), 1u);  // only the all-windows callback
  g_seen.clear();
  tk::RaiseEvent({tk::EventSizeWindow, tk::Window{7}, 7, 0, 0});
  EXPECT_EQ(g_seen.size(), 2u);
}

TEST_F(EventQueue, ControlCallbacksMatchControlAndType) {
  tk::BindControlEvent(tk::Control{40}, tk::TypeLeftClick, Record);
  tk::BindControlEvent(tk::Control{40}, -1, RecordToo);  // every type of control 40
  // A left click on control 40 matches both bindings, a mouse move there matches only the one for
  // every type, and control 41 matches neither.
  struct Case {
    int object;
    int type;
    std::size_t calls;
  } cases[] = {
      {40, tk::TypeLeftClick, 2},
      {40, tk::TypeMouseMove, 1},
      {41, tk::TypeLeftClick, 0},
  };
  for (const Case& c : cases) {
    g_seen.clear();
    tk::RaiseEvent({tk::EventControl, tk::Window{2}, c.object, c.type, tk::kCanvasEventData});
    EXPECT_EQ(g_seen.size(), c.calls) << "object " << c.object << " type " << c.type;
  }
  // A menu event with the same object number is not a control event.
  g_seen.clear();
  tk::RaiseEvent({tk::EventMenu, tk::Window{2}, 40, tk::TypeLeftClick, 0});
  EXPECT_TRUE(g_seen.empty());
}

void RaiseNested(const tk::Event& e) {
  g_seen.push_back(e);
  // Only object 1 raises again, so the nesting stops at object 2. Once the inner raise returns,
  // CurrentEvent has to be object 1 again for the check below to hold in the outer call.
  if (e.object == 1) tk::RaiseEvent({tk::EventFirstCustom, tk::Window{0}, 2, 0, 0});
  // The event being dispatched is the one this callback was called for.
  EXPECT_EQ(tk::CurrentEvent().object, e.object);
}

TEST_F(EventQueue, CallbackRaisingAnotherEventKeepsQueueOrder) {
  tk::BindEvent(tk::EventFirstCustom, RaiseNested);
  tk::RaiseEvent({tk::EventFirstCustom, tk::Window{0}, 1, 0, 0});
  // Unbound before the fatal check, which would otherwise leave the callback in place for later
  // tests.
  tk::UnbindEvent(tk::EventFirstCustom, RaiseNested);
  ASSERT_EQ(g_seen.size(), 2u);
  // Object 1 was queued before its callback ran, so it stays ahead of object 2, which was raised
  // from inside that callback.
  EXPECT_EQ(tk::WaitEvent(0).object, 1);
  EXPECT_EQ(tk::WaitEvent(0).object, 2);
}


// Keeps the event that the inner wait took, so the test can tell it from the one the outer wait
// returns.
void WaitInsideCallback(const tk::Event&) { g_seen.push_back(tk::WaitEvent(5000)); }

TEST_F(EventQueue, AWaitForEverOutlastsAnEventANestedWaitTook) {
  // A callback waits in turn and takes the event that woke the outer wait;
  // the outer wait must go on until an event is there for it.
  tk::BindEvent(tk::EventFirstCustom + 2, WaitInsideCallback);
  // At 10 ms object 1 is queued and its callback's own wait takes it, which leaves the queue
  // empty. The outer wait must then go on until object 2 is posted at 80 ms.
  QTimer::singleShot(10, [] { tk::RaiseEvent({tk::EventFirstCustom + 2, tk::Window{0}, 1, 0, 0}); });
  QTimer::singleShot(80, [] { tk::PostEvent(tk::EventFirstCustom + 3, tk::Window{0}, 2, 0, 0); });
  const tk::Event got = tk::WaitEvent();
  tk::UnbindEvent(tk::EventFirstCustom + 2, WaitInsideCallback);
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0].object, 1);
  EXPECT_EQ(got.kind, tk::EventFirstCustom + 3);
  EXPECT_EQ(got.object, 2);
}

}  // namespace
