// SPDX-License-Identifier: GPL-3.0-or-later
// The one event queue: kinds, types, posting, the blocking wait and bound callbacks.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "toolkit/handles.h"

namespace tk {

enum EventKind : int {
  EventNone = 0,
  EventMenu = 1,         // object = menu item number
  EventControl = 2,      // object = control number, type = EventType
  EventCloseWindow = 3,  // close request of a window
  EventSizeWindow = 4,   // a window's inner size changed (also after a restore)
  EventTimer = 5,
  EventFirstCustom = 65536,
};

enum EventType : int {
  TypeLeftClick = 0,        // pressed and released on the control
  TypeRightClick = 1,
  TypeLeftDoubleClick = 2,
  TypeResize = 6,
  TypeFocus = 14,
  TypeLostFocus = 15,
  TypeChange = 768,
  TypeMouseEnter = 65537,
  TypeMouseLeave = 65538,
  TypeMouseMove = 65539,
  TypeLeftButtonDown = 65540,
  TypeLeftButtonUp = 65541,
  TypeRightButtonDown = 65542,
  TypeRightButtonUp = 65543,
  TypeKeyDown = 65544,       // a canvas with the keyboard focus; Event::key says which
  TypeKeyUp = 65545,         // released (auto-repeat gives downs only)
  TypeMouseWheel = 65546,
};

// Data carried by a canvas's own events; never 0 or 1 so that it cannot be
// mistaken for a state reported by a self-drawn control.
constexpr std::int64_t kCanvasEventData = -1;

struct Event {
  int kind = EventNone;
  Window window = kNoWindow;
  // What the event is about, by kind: read it through the accessors below.
  int object = -1;
  int type = 0;
  std::int64_t data = 0;
  int x = 0;  // pointer position on a canvas, device pixels, with canvas events
  int y = 0;
  int key = 0;  // with key events: a Key value, 0 for keys not listed there

  Control control() const { return Control{object}; }  // EventControl
  MenuItem item() const { return MenuItem{object}; }    // EventMenu
  Timer timer() const { return Timer{object}; }          // EventTimer
};

// Keys reported with a canvas's key events, by their desktop key codes.
enum Key : int { KeyTab = 9, KeyReturn = 13, KeyEscape = 27, KeySpace = 32 };

// A plain function is bound once however often it is bound, and unbound by
// naming it again; a callback with state is bound by BindCallback and
// unbound through the Binding it returned.
using EventHandler = void (*)(const Event&);
using EventCallback = std::function<void(const Event&)>;

// Appends an event to the queue; object is the control, item or timer number.
void PostEvent(int kind, Window window, int object, int type, std::int64_t data);
void PostEvent(const Event& event);

// Lets the window system run until an event is queued, then removes and returns
// it. timeoutMs < 0 waits for ever; on time-out the returned kind is EventNone.
Event WaitEvent(int timeoutMs = -1);
// Runs pending window-system work once and returns the next queued event, if any.
bool PollEvent(Event& out);
// Runs pending window-system work without touching the queue.
void ProcessPending();
// The same but keeps the keyboard and the pointer for later: windows repaint
// and timers run, while no click can start a command in the middle of one.
void ProcessPendingWithoutInput();
// Number of queued events and a way to drop them all (tests use both).
int QueuedEvents();
void ClearQueue();

// Callbacks run synchronously when the event is generated, inside the wait.
// Binding the same (kind, window, handler) twice has no further effect.
// kEveryWindow binds for every window, present and future.
void BindEvent(int kind, EventHandler handler, std::optional<Window> window = kEveryWindow);
void UnbindEvent(int kind, EventHandler handler, std::optional<Window> window = kEveryWindow);
// Bound to one control's events of one type (type -1: every type).
void BindControlEvent(Control control, int type, EventHandler handler);
void UnbindControlEvent(Control control, int type, EventHandler handler);

// A callback binding; Unbind ends it. Binding{} ends nothing.
struct Binding {
  int id = 0;
};
Binding BindCallback(int kind, EventCallback callback, std::optional<Window> window = kEveryWindow);
Binding BindControlCallback(Control control, int type, EventCallback callback);
void Unbind(Binding binding);

// Generates an event as the window system would: the event is queued first,
// then every matching bound callback runs. Used by the toolkit itself and by
// tests that need an exact event without moving a real pointer.
void RaiseEvent(const Event& event);

// The event being dispatched to callbacks, or the last one WaitEvent returned.
const Event& CurrentEvent();

}  // namespace tk
