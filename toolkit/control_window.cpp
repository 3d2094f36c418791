#include "toolkit/control_window.h"

#include "toolkit/controls.h"
#include "toolkit/windows.h"

namespace tk {

int ResolveCurrentWindow() {
  const int current = CurrentControlWindow();
  if (current == 0) return -1;
  const Handle handle = WindowHandle(current);
  return handle == 0 ? -1 : WindowFromHandle(handle);
}

bool FollowWindowSize(int window, EventHandler onSize, float& width, float& height) {
  if (!IsWindow(window)) return false;
  width = static_cast<float>(WindowWidth(window));
  height = static_cast<float>(WindowHeight(window));
  BindEvent(EventSizeWindow, onSize, window);
  return true;
}

bool WindowSizeChange(int control, int window, float width, float height, float& dW, float& dH) {
  if (!IsControl(control) || !IsWindow(window)) return false;
  dW = static_cast<float>(WindowWidth(window)) - width;
  dH = static_cast<float>(WindowHeight(window)) - height;
  return true;
}

}  // namespace tk
