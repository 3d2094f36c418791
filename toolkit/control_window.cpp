// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/control_window.h"

#include "toolkit/controls.h"
#include "toolkit/windows.h"

namespace tk {

// Finds the window that takes new controls and tells how far a window's size has moved from one
// measured earlier. FollowWindowSize gives a follower its starting size and binds its handler;
// WindowSizeChange then compares against the size passed in.
Window ResolveCurrentWindow() {
  const Window current = CurrentControlWindow();
  if (!current) return kNoWindow;
  const Handle handle = WindowHandle(current);
  return handle == 0 ? kNoWindow : WindowFromHandle(handle);
}

bool MeasureWindow(Window window, float& width, float& height) {
  if (!IsWindow(window)) return false;
  width = static_cast<float>(WindowWidth(window));
  height = static_cast<float>(WindowHeight(window));
  return true;
}

bool FollowWindowSize(Window window, EventHandler onSize, float& width, float& height) {
  if (!MeasureWindow(window, width, height)) return false;
  BindEvent(EventSizeWindow, onSize, window);
  return true;
}

bool WindowSizeChange(Control control, Window window, float width, float height, float& dW, float& dH) {
  if (!IsControl(control) || !IsWindow(window)) return false;
  // Width 850 now against 800 passed gives dW = 50. The passed size is not updated, so repeated
  // calls measure from the same start until the caller passes a new one.
  dW = static_cast<float>(WindowWidth(window)) - width;
  dH = static_cast<float>(WindowHeight(window)) - height;
  return true;
}

}  // namespace tk
