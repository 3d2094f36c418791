// SPDX-License-Identifier: GPL-3.0-or-later
// Numbered top-level windows.
#include "toolkit/windows.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <map>

#include "toolkit/detail/common.h"
#include "toolkit/detail/control_registry.h"
#include "toolkit/detail/objects.h"
#include "toolkit/detail/qt_access.h"
#include "toolkit/detail/window_widget.h"

namespace tk {
namespace {

// Keeps the open windows by number and carries out the program's calls on them. OpenWindow builds
// and registers a widget and makes it the control window; CloseWindow unregisters it and clears
// what hangs on its number before disposing of it. The other calls look the number up here and do
// nothing, or return an empty value, when it is not open. Size limits live in a second map under
// the same numbers, so that either limit can change without losing the other.
std::map<int, detail::WindowWidget*> g_windows;
int g_nextWindow = detail::kFirstFreshNumber;
// The window CurrentControlWindow reports, 0 for none. Each change of it is followed by
// ResetContainers.
int g_controlWindow = 0;

// A minimum of 0 and a maximum of -1 mean no limit.
struct Limits {
  int minWidth = 0, minHeight = 0, maxWidth = -1, maxHeight = -1;
};
std::map<int, Limits> g_limits;

}  // namespace

namespace detail {

WindowWidget* FindWindow(int window) {
  auto it = g_windows.find(window);
  return it == g_windows.end() ? nullptr : it->second;
}

QWidget* WindowWidgetOf(int window) { return FindWindow(window); }

// Defined in statusbar.cpp; the two signatures must stay the same.
void ForgetStatusBarsOfWindow(int window);

}  // namespace detail

Window OpenWindow(std::optional<Window> wantedWindow, int x, int y, int width, int height, const std::string& title, int flags) {
  int window = wantedWindow ? wantedWindow->id : detail::kAny;
  // Qt cannot create widgets before the application object exists.
  if (QCoreApplication::instance() == nullptr) return Window{0};
  if (window < 0 && window != detail::kAny) return Window{0};
  if (window == detail::kAny) window = detail::FreshNumber(g_nextWindow, [](int n) { return g_windows.count(n) != 0; });
  // The earlier window under this number is closed in full, with its controls, timers and status
  // bars; overwriting its entry would lose the widget.
  if (IsWindow(Window{window})) CloseWindow(Window{window});

  auto* widget = new detail::WindowWidget(window, flags);
  widget->setWindowTitle(detail::Q(title));
  // Must precede centring, which works from the widget's size.
  widget->SetInnerSize(width, height);
  if ((flags & WindowCentered) != 0) {
    widget->Centre();
  } else {
    widget->move(x == kKeep ? 0 : x, y == kKeep ? 0 : y);
  }
  g_windows[window] = widget;
  g_controlWindow = window;
  detail::ResetContainers();
  // Size reports are held back until here, so the sizing above raises no event, and the current
  // size becomes the one later changes are compared with.
  widget->StartReporting();
  if ((flags & WindowInvisible) == 0) widget->show();
  return Window{window};
}

void CloseWindow(Window window) {
  detail::WindowWidget* widget = detail::FindWindow(window.id);
  if (widget == nullptr) return;
  // Unregistered first, so lookups during the cleanup below no longer find the window; the local
  // pointer still reaches the widget.
  g_windows.erase(window.id);
  g_limits.erase(window.id);
  if (g_controlWindow == window.id) {
    g_controlWindow = 0;
    detail::ResetContainers();
  }
  detail::StopWindowTimers(window.id);
  detail::ForgetControlsOfWindow(window.id);
  detail::ForgetStatusBarsOfWindow(window.id);
  widget->hide();
  detail::DisposeWidget(widget);
}

// Takes the first entry afresh each round, because CloseWindow erases it.
void CloseAllWindows() {
  while (!g_windows.empty()) CloseWindow(Window{g_windows.begin()->first});
}

bool IsWindow(Window window) { return g_windows.count(window.id) != 0; }

void ShowWindow(Window window) {
  if (detail::WindowWidget* w = detail::FindWindow(window.id)) {
    // A plain show would leave a minimised window minimised.
    if (w->isMinimized()) {
      w->showNormal();
    } else {
      w->show();
    }
    w->raise();
  }
}

void ActivateWindow(Window window) {
  ShowWindow(window);
  if (detail::WindowWidget* w = detail::FindWindow(window.id)) w->activateWindow();
}

void HideWindow(Window window) {
  if (detail::WindowWidget* w = detail::FindWindow(window.id)) w->hide();
}

void MinimizeWindow(Window window) {
  // Adds the flag to the current state, so a maximised window keeps that state beneath it.
  if (detail::WindowWidget* w = detail::FindWindow(window.id)) w->setWindowState(w->windowState() | Qt::WindowMinimized);
}

void RestoreWindow(Window window) {
  if (detail::WindowWidget* w = detail::FindWindow(window.id)) {
    w->setWindowState(w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    if (!w->isVisible()) w->show();
  }
}

bool IsMinimized(Window window) {
  const detail::WindowWidget* w = detail::FindWindow(window.id);
  return w != nullptr && w->isMinimized();
}

// The inner size in the program's own units, converted back from screen pixels, not the widget's
// raw width.
int WindowWidth(Window window) {
  const detail::WindowWidget* w = detail::FindWindow(window.id);
  return w != nullptr ? w->InnerSize().width() : 0;
}

int WindowHeight(Window window) {
  const detail::WindowWidget* w = detail::FindWindow(window.id);
  return w != nullptr ? w->InnerSize().height() : 0;
}

int WindowX(Window window) {
  const detail::WindowWidget* w = detail::FindWindow(window.id);
  return w != nullptr ? w->x() : 0;
}

int WindowY(Window window) {
  const detail::WindowWidget* w = detail::FindWindow(window.id);
  return w != nullptr ? w->y() : 0;
}

std::string WindowTitle(Window window) {
  const detail::WindowWidget* w = detail::FindWindow(window.id);
  return w != nullptr ? detail::S(w->windowTitle()) : std::string();
}

// A missing value and kKeep both leave that part alone: width 500 on a 640 x 480 window gives 500
// x 480. The window's limits still apply to the new size.
void ResizeWindow(Window window, std::optional<int> xOpt, std::optional<int> yOpt, std::optional<int> widthOpt, std::optional<int> heightOpt) {
  const int x = xOpt.value_or(kKeep);
  const int y = yOpt.value_or(kKeep);
  const int width = widthOpt.value_or(kKeep);
  const int height = heightOpt.value_or(kKeep);
  detail::WindowWidget* w = detail::FindWindow(window.id);
  if (w == nullptr) return;
  if (x != kKeep || y != kKeep) w->move(x == kKeep ? w->x() : x, y == kKeep ? w->y() : y);
  if (width != kKeep || height != kKeep) {
    const QSize inner = w->InnerSize();
    w->SetInnerSize(width == kKeep ? inner.width() : width, height == kKeep ? inner.height() : height);
  }
}

void SetWindowMinSize(Window window, std::optional<int> widthOpt, std::optional<int> heightOpt) {
  const int width = widthOpt.value_or(kKeep);
  const int height = heightOpt.value_or(kKeep);
  detail::WindowWidget* w = detail::FindWindow(window.id);
  if (w == nullptr) return;
  Limits& limits = g_limits[window.id];
  // Here a missing, kKeep or negative value removes the minimum on that side; it does not keep the
  // previous one.
  limits.minWidth = width == kKeep || width < 0 ? 0 : width;
  limits.minHeight = height == kKeep || height < 0 ? 0 : height;
  // All four limits are sent each time, so the stored maximum goes along unchanged.
  w->SetInnerLimits(limits.minWidth, limits.minHeight, limits.maxWidth, limits.maxHeight);
}

void SetWindowMaxSize(Window window, std::optional<int> widthOpt, std::optional<int> heightOpt) {
  const int width = widthOpt.value_or(kKeep);
  const int height = heightOpt.value_or(kKeep);
  detail::WindowWidget* w = detail::FindWindow(window.id);
  if (w == nullptr) return;
  Limits& limits = g_limits[window.id];
  limits.maxWidth = width == kKeep || width < 0 ? -1 : width;
  limits.maxHeight = height == kKeep || height < 0 ? -1 : height;
  w->SetInnerLimits(limits.minWidth, limits.minHeight, limits.maxWidth, limits.maxHeight);
}

// The handle is the widget's address, 0 when the window is not open.
Handle WindowHandle(Window window) { return reinterpret_cast<Handle>(detail::FindWindow(window.id)); }

// Only compares addresses and never follows the handle, so an unknown one gives -1, not 0.
Window WindowFromHandle(Handle handle) {
  if (handle == 0) return Window{-1};
  for (const auto& entry : g_windows) {
    if (reinterpret_cast<Handle>(entry.second) == handle) return Window{entry.first};
  }
  return Window{-1};
}

Window CurrentControlWindow() { return IsWindow(Window{g_controlWindow}) ? Window{g_controlWindow} : Window{}; }

void UseControlWindow(Window window) {
  if (!IsWindow(window)) return;
  g_controlWindow = window.id;
  detail::ResetContainers();
}

void SetWindowBackgroundImage(Window window, Image image) {
  detail::WindowWidget* w = detail::FindWindow(window.id);
  if (w == nullptr) return;
  const QImage* picture = detail::ImageObject(image.id);
  // An unknown image becomes a null QImage, which removes the background picture.
  w->SetBackgroundImage(picture != nullptr ? *picture : QImage());
}

void InvalidateWindow(Window window) {
  if (detail::WindowWidget* w = detail::FindWindow(window.id)) {
    w->update();
    // findChildren searches at every depth, so controls nested in others are repainted too.
    for (QWidget* child : w->findChildren<QWidget*>()) child->update();
  }
}

int OpenWindowCount() { return static_cast<int>(g_windows.size()); }

}  // namespace tk
