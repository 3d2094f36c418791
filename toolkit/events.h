// The one event queue: kinds, types, posting, the blocking wait and bound callbacks.
#pragma once
#include <cstdint>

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
  int window = -1;
  int object = -1;
  int type = 0;
  std::int64_t data = 0;
  int x = 0;  // pointer position on a canvas, device pixels, with canvas events
  int y = 0;
  int key = 0;  // with key events: a Key value, 0 for keys not listed there
};

// Keys reported with a canvas's key events, by their desktop key codes.
enum Key : int { KeyTab = 9, KeyReturn = 13, KeyEscape = 27, KeySpace = 32 };

using EventHandler = void (*)(const Event&);

// Appends an event to the queue.
void PostEvent(int kind, int window, int object, int type, std::int64_t data);
void PostEvent(const Event& event);

// Lets the window system run until an event is queued, then removes and returns
// it. timeoutMs < 0 waits for ever; on time-out the returned kind is EventNone.
Event WaitEvent(int timeoutMs = -1);
// Runs pending window-system work once and returns the next queued event, if any.
bool PollEvent(Event& out);
// Runs pending window-system work without touching the queue.
void ProcessPending();
// Number of queued events and a way to drop them all (tests use both).
int QueuedEvents();
void ClearQueue();

// Callbacks run synchronously when the event is generated, inside the wait.
// Binding the same (kind, window, handler) twice has no further effect.
// window = -1 binds for every window, present and future.
void BindEvent(int kind, EventHandler handler, int window = -1);
void UnbindEvent(int kind, EventHandler handler, int window = -1);
// Bound to one control's events of one type (type -1: every type).
void BindControlEvent(int control, int type, EventHandler handler);
void UnbindControlEvent(int control, int type, EventHandler handler);

// Generates an event as the window system would: the event is queued first,
// then every matching bound callback runs. Used by the toolkit itself and by
// tests that need an exact event without moving a real pointer.
void RaiseEvent(const Event& event);

// The event being dispatched to callbacks, or the last one WaitEvent returned.
const Event& CurrentEvent();

}  // namespace tk
