// SPDX-License-Identifier: GPL-3.0-or-later
// The event queue: FIFO of tk::Event, bound callbacks run as events are raised,
// and a wait that lets Qt run until something is queued.
#include "toolkit/events.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <deque>
#include <vector>

#include "toolkit/detail/common.h"

namespace tk {
namespace {

// A plain function is bound once per place and found again by its pointer;
// a callback with state is found by its token. handler is nullptr for those.
struct KindBinding {
  int kind;
  int window;  // -1: every window
  EventHandler handler;
  EventCallback callback;
  // 0 for a plain function; callbacks with state get numbers from 1 up.
  int token;
};
struct ControlBinding {
  int control;
  // -1 matches every type, as window does above.
  int type;
  EventHandler handler;
  EventCallback callback;
  int token;
};

std::deque<Event> g_queue;
std::vector<KindBinding> g_kindBindings;
std::vector<ControlBinding> g_controlBindings;
Event g_current;
// Counts nested RaiseEvent calls; while it is above 0, widgets are hidden and kept instead of
// deleted.
int g_dispatchDepth = 0;
int g_lastToken = 0;
std::vector<QEventLoop*> g_waits;  // innermost last
// A QPointer turns null when the widget's parent deletes it first, which prevents a second delete.
std::vector<QPointer<QWidget>> g_disposed;

void WakeWaits() {
  // Every nested wait is told to quit, but an outer one can return only after the inner ones have
  // unwound; each then looks at the queue again.
  for (QEventLoop* loop : g_waits) loop->quit();
}

bool PopEvent(Event& out) {
  if (g_queue.empty()) return false;
  out = g_queue.front();
  g_queue.pop_front();
  g_current = out;
  return true;
}

}  // namespace

namespace detail {

bool InDispatch() { return g_dispatchDepth > 0; }

void DisposeWidget(QWidget* widget) {
  if (widget == nullptr) return;
  if (!InDispatch()) {
    delete widget;
    return;
  }
  // A callback may free the very control whose handler raised the event.
  widget->hide();
  g_disposed.emplace_back(widget);
}

void FlushDisposed() {
  if (InDispatch() || g_disposed.empty()) return;
  std::vector<QPointer<QWidget>> pending;
  // Swapped out first, because a widget's destruction may run code that adds to g_disposed during
  // the loop.
  pending.swap(g_disposed);
  for (const QPointer<QWidget>& widget : pending) delete widget.data();
}

// g_lastToken is not reset, so a Binding kept from before cannot match a later callback.
void ResetEvents() {
  g_queue.clear();
  g_kindBindings.clear();
  g_controlBindings.clear();
  g_current = Event{};
}

}  // namespace detail

void PostEvent(int kind, Window window, int object, int type, std::int64_t data) {
  Event e;
  e.kind = kind;
  e.window = window;
  e.object = object;
  e.type = type;
  e.data = data;
  PostEvent(e);
}

void PostEvent(const Event& event) {
  g_queue.push_back(event);
  WakeWaits();
}

// A timeout of 0 makes one pass over Qt's pending events, a positive one waits that many
// milliseconds and a negative one waits without limit. An event already queued is returned without
// running Qt; if none arrives, the result is a default Event.
Event WaitEvent(int timeoutMs) {
  detail::FlushDisposed();
  Event out;
  if (QCoreApplication::instance() == nullptr) {
    PopEvent(out);
    return out;
  }
  if (g_queue.empty()) {
    if (timeoutMs == 0) {
      QCoreApplication::processEvents();
    } else {
      QEventLoop loop;
      QTimer timer;
      bool timedOut = false;
      if (timeoutMs > 0) {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, [&timedOut, &loop] {
          timedOut = true;
          loop.quit();
        });
        timer.start(timeoutMs);
      }
      g_waits.push_back(&loop);
      // A callback may wait in turn and take the event that woke this wait.
      // An exit of the whole application (-1) ends it too.
      while (g_queue.empty() && !timedOut) {
        if (loop.exec() != 0) break;
      }
      // The loop is a local object, so its pointer must leave g_waits before the block ends, or
      // the next PostEvent would call into a dead loop.
      g_waits.erase(std::find(g_waits.begin(), g_waits.end(), &loop));
    }
  }
  // Handlers run during the wait may have disposed of widgets. When this wait was itself called
  // from a callback, the flush does nothing and they stay for later.
  detail::FlushDisposed();
  if (!PopEvent(out)) out = Event{};
  return out;
}

// With nothing queued it returns false and leaves out untouched.
bool PollEvent(Event& out) {
  ProcessPending();
  return PopEvent(out);
}

void ProcessPending() {
  detail::FlushDisposed();
  if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
  detail::FlushDisposed();
}

void ProcessPendingWithoutInput() {
  detail::FlushDisposed();
  // Clicks and keys are not lost: Qt holds them until events are next processed without this flag.
  if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  detail::FlushDisposed();
}

int QueuedEvents() { return static_cast<int>(g_queue.size()); }
void ClearQueue() { g_queue.clear(); }

void BindEvent(int kind, EventHandler handler, std::optional<Window> window) {
  if (handler == nullptr) return;
  const int w = window ? window->id : -1;
  for (const KindBinding& b : g_kindBindings) {
    // Binding twice runs the function once. A binding for every window and one for window 3 are
    // distinct, though, so an event in window 3 runs both.
    if (b.kind == kind && b.window == w && b.handler == handler) return;
  }
  g_kindBindings.push_back({kind, w, handler, handler, 0});
}

void UnbindEvent(int kind, EventHandler handler, std::optional<Window> window) {
  const int w = window ? window->id : -1;
  std::erase_if(g_kindBindings, [&](const KindBinding& b) {
    return b.kind == kind && b.window == w && b.handler == handler;
  });
}

void BindControlEvent(Control control, int type, EventHandler handler) {
  if (handler == nullptr) return;
  for (const ControlBinding& b : g_controlBindings) {
    if (b.control == control.id && b.type == type && b.handler == handler) return;
  }
  g_controlBindings.push_back({control.id, type, handler, handler, 0});
}

void UnbindControlEvent(Control control, int type, EventHandler handler) {
  std::erase_if(g_controlBindings, [&](const ControlBinding& b) {
    return b.control == control.id && b.type == type && b.handler == handler;
  });
}

Binding BindCallback(int kind, EventCallback callback, std::optional<Window> window) {
  if (!callback) return Binding{};
  g_kindBindings.push_back({kind, window ? window->id : -1, nullptr, std::move(callback), ++g_lastToken});
  // Each call gets a fresh token, so the same callback bound twice runs twice and is removed one
  // binding at a time.
  return Binding{g_lastToken};
}

Binding BindControlCallback(Control control, int type, EventCallback callback) {
  if (!callback) return Binding{};
  g_controlBindings.push_back({control.id, type, nullptr, std::move(callback), ++g_lastToken});
  return Binding{g_lastToken};
}

void Unbind(Binding binding) {
  // Plain functions carry token 0; going on would remove all of them.
  if (binding.id == 0) return;
  std::erase_if(g_kindBindings, [&](const KindBinding& b) { return b.token == binding.id; });
  std::erase_if(g_controlBindings, [&](const ControlBinding& b) { return b.token == binding.id; });
}

void RaiseEvent(const Event& event) {
  // Queued before the callbacks run, so the event also reaches WaitEvent or PollEvent, and a
  // callback that waits can take it itself.
  PostEvent(event);
  // Callbacks may bind, unbind or raise further events: run from a snapshot.
  std::vector<EventCallback> callbacks;
  // Kind bindings run before control bindings. Because of the snapshot, a callback unbound by an
  // earlier one still runs for this event.
  for (const KindBinding& b : g_kindBindings) {
    if (b.kind == event.kind && (b.window == -1 || b.window == event.window.id)) callbacks.push_back(b.callback);
  }
  if (event.kind == EventControl) {
    for (const ControlBinding& b : g_controlBindings) {
      if (b.control == event.object && (b.type == -1 || b.type == event.type)) callbacks.push_back(b.callback);
    }
  }
  if (callbacks.empty()) return;
  const Event saved = g_current;
  g_current = event;
  ++g_dispatchDepth;
  for (const EventCallback& callback : callbacks) {
    // Set again each time, since a callback that waits or polls changes g_current when it pops an
    // event.
    g_current = event;
    callback(event);
  }
  --g_dispatchDepth;
  g_current = saved;
}

// Refers to the shared variable, which the next pop or dispatch overwrites; copy the event to keep
// it.
const Event& CurrentEvent() { return g_current; }

}  // namespace tk
