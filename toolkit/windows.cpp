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

std::map<int, detail::WindowWidget*> g_windows;
int g_nextWindow = detail::kFirstFreshNumber;
int g_controlWindow = 0;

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

void ForgetStatusBarsOfWindow(int window);

}  // namespace detail

int OpenWindow(int window, int x, int y, int width, int height, const std::string& title, int flags) {
  if (QCoreApplication::instance() == nullptr) return 0;
  if (window < 0 && window != kAny) return 0;
  if (window == kAny) window = detail::FreshNumber(g_nextWindow, [](int n) { return g_windows.count(n) != 0; });
  if (IsWindow(window)) CloseWindow(window);

  auto* widget = new detail::WindowWidget(window, flags);
  widget->setWindowTitle(detail::Q(title));
  widget->SetInnerSize(width, height);
  if ((flags & WindowCentered) != 0) {
    widget->Centre();
  } else {
    widget->move(x == kKeep ? 0 : x, y == kKeep ? 0 : y);
  }
  g_windows[window] = widget;
  g_controlWindow = window;
  detail::ResetContainers();
  widget->StartReporting();
  if ((flags & WindowInvisible) == 0) widget->show();
  return window;
}

void CloseWindow(int window) {
  detail::WindowWidget* widget = detail::FindWindow(window);
  if (widget == nullptr) return;
  g_windows.erase(window);
  g_limits.erase(window);
  if (g_controlWindow == window) {
    g_controlWindow = 0;
    detail::ResetContainers();
  }
  detail::StopWindowTimers(window);
  detail::ForgetControlsOfWindow(window);
  detail::ForgetStatusBarsOfWindow(window);
  widget->hide();
  detail::DisposeWidget(widget);
}

void CloseAllWindows() {
  while (!g_windows.empty()) CloseWindow(g_windows.begin()->first);
}

bool IsWindow(int window) { return g_windows.count(window) != 0; }

void ShowWindow(int window) {
  if (detail::WindowWidget* w = detail::FindWindow(window)) {
    if (w->isMinimized()) {
      w->showNormal();
    } else {
      w->show();
    }
    w->raise();
  }
}

void ActivateWindow(int window) {
  ShowWindow(window);
  if (detail::WindowWidget* w = detail::FindWindow(window)) w->activateWindow();
}

void HideWindow(int window) {
  if (detail::WindowWidget* w = detail::FindWindow(window)) w->hide();
}

void MinimizeWindow(int window) {
  if (detail::WindowWidget* w = detail::FindWindow(window)) w->setWindowState(w->windowState() | Qt::WindowMinimized);
}

void RestoreWindow(int window) {
  if (detail::WindowWidget* w = detail::FindWindow(window)) {
    w->setWindowState(w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    if (!w->isVisible()) w->show();
  }
}

bool IsMinimized(int window) {
  const detail::WindowWidget* w = detail::FindWindow(window);
  return w != nullptr && w->isMinimized();
}

int WindowWidth(int window) {
  const detail::WindowWidget* w = detail::FindWindow(window);
  return w != nullptr ? w->InnerSize().width() : 0;
}

int WindowHeight(int window) {
  const detail::WindowWidget* w = detail::FindWindow(window);
  return w != nullptr ? w->InnerSize().height() : 0;
}

int WindowX(int window) {
  const detail::WindowWidget* w = detail::FindWindow(window);
  return w != nullptr ? w->x() : 0;
}

int WindowY(int window) {
  const detail::WindowWidget* w = detail::FindWindow(window);
  return w != nullptr ? w->y() : 0;
}

std::string WindowTitle(int window) {
  const detail::WindowWidget* w = detail::FindWindow(window);
  return w != nullptr ? detail::S(w->windowTitle()) : std::string();
}

void ResizeWindow(int window, int x, int y, int width, int height) {
  detail::WindowWidget* w = detail::FindWindow(window);
  if (w == nullptr) return;
  if (x != kKeep || y != kKeep) w->move(x == kKeep ? w->x() : x, y == kKeep ? w->y() : y);
  if (width != kKeep || height != kKeep) {
    const QSize inner = w->InnerSize();
    w->SetInnerSize(width == kKeep ? inner.width() : width, height == kKeep ? inner.height() : height);
  }
}

void SetWindowMinSize(int window, int width, int height) {
  detail::WindowWidget* w = detail::FindWindow(window);
  if (w == nullptr) return;
  Limits& limits = g_limits[window];
  limits.minWidth = width == kKeep || width < 0 ? 0 : width;
  limits.minHeight = height == kKeep || height < 0 ? 0 : height;
  w->SetInnerLimits(limits.minWidth, limits.minHeight, limits.maxWidth, limits.maxHeight);
}

void SetWindowMaxSize(int window, int width, int height) {
  detail::WindowWidget* w = detail::FindWindow(window);
  if (w == nullptr) return;
  Limits& limits = g_limits[window];
  limits.maxWidth = width == kKeep || width < 0 ? -1 : width;
  limits.maxHeight = height == kKeep || height < 0 ? -1 : height;
  w->SetInnerLimits(limits.minWidth, limits.minHeight, limits.maxWidth, limits.maxHeight);
}

Handle WindowHandle(int window) { return reinterpret_cast<Handle>(detail::FindWindow(window)); }

int WindowFromHandle(Handle handle) {
  if (handle == 0) return -1;
  for (const auto& entry : g_windows) {
    if (reinterpret_cast<Handle>(entry.second) == handle) return entry.first;
  }
  return -1;
}

int CurrentControlWindow() { return IsWindow(g_controlWindow) ? g_controlWindow : 0; }

void UseControlWindow(int window) {
  if (!IsWindow(window)) return;
  g_controlWindow = window;
  detail::ResetContainers();
}

void SetWindowBackgroundImage(int window, int image) {
  detail::WindowWidget* w = detail::FindWindow(window);
  if (w == nullptr) return;
  const QImage* picture = detail::ImageObject(image);
  w->SetBackgroundImage(picture != nullptr ? *picture : QImage());
}

void InvalidateWindow(int window) {
  if (detail::WindowWidget* w = detail::FindWindow(window)) {
    w->update();
    for (QWidget* child : w->findChildren<QWidget*>()) child->update();
  }
}

int OpenWindowCount() { return static_cast<int>(g_windows.size()); }

}  // namespace tk
