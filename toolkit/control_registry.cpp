// SPDX-License-Identifier: GPL-3.0-or-later
// The registry of numbered controls and where new controls go.
#include "toolkit/detail/control_registry.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "toolkit/detail/common.h"
#include "toolkit/detail/qt_access.h"
#include "toolkit/detail/screen_scale.h"
#include "toolkit/detail/window_widget.h"
#include "toolkit/events.h"
#include "toolkit/controls.h"
#include "toolkit/windows.h"

namespace tk::detail {
namespace {

// Maps control numbers to their records and chooses the parent widget of a new control. Creation
// runs in two steps: BeginControl claims the number and gives the parent, then RegisterControl
// places the widget and stores its record, which the other functions find by number. g_containers
// is a stack of canvases that receive new controls while they are open. A record goes when its
// control, its container or its window is given up, or when Qt destroys the widget.
std::map<int, std::unique_ptr<ControlRecord>> g_controls;
int g_nextControl = kFirstFreshNumber;
std::vector<int> g_containers;  // open container canvases, innermost last

}  // namespace

// The record stays at one address while other controls come and go, but the pointer dangles once
// this control is freed, so look it up again after running callbacks.
ControlRecord* FindControl(int control) {
  auto it = g_controls.find(control);
  return it == g_controls.end() ? nullptr : it->second.get();
}

// Null for a control of another kind too, so a caller can cast the result to that kind's widget
// class.
QWidget* WidgetOf(int control, ControlKind kind) {
  const ControlRecord* record = FindControl(control);
  return record != nullptr && record->kind == kind ? record->widget : nullptr;
}

QWidget* ControlWidget(int control) {
  const ControlRecord* record = FindControl(control);
  return record != nullptr ? record->widget : nullptr;
}

QWidget* WindowInnerWidget(int window) {
  const WindowWidget* w = FindWindow(window);
  return w != nullptr ? w->Inner() : nullptr;
}

QWidget* CreationParent(int& window) {
  window = CurrentControlWindow().id;
  if (window == 0) return nullptr;
  // Entries whose canvas is gone or belongs to another window are dropped for good: making a
  // control in a second window closes the containers left open in the first.
  while (!g_containers.empty()) {
    const ControlRecord* container = FindControl(g_containers.back());
    if (container != nullptr && container->kind == ControlKind::Canvas && container->window == window) {
      return container->widget;
    }
    g_containers.pop_back();
  }
  return WindowInnerWidget(window);
}

void OpenContainer(int control) { g_containers.push_back(control); }
void CloseContainer() {
  if (!g_containers.empty()) g_containers.pop_back();
}
void ResetContainers() { g_containers.clear(); }

int ClaimNumber(int control) {
  if (control < 0 && control != kAny) return 0;
  // The test is needed because callers may also choose numbers themselves, ahead of the counter.
  if (control == kAny) control = FreshNumber(g_nextControl, [](int n) { return g_controls.count(n) != 0; });
  if (FindControl(control) != nullptr) FreeControl(Control{control});
  return control;
}

QWidget* BeginControl(int& control, int& window) {
  // Checked before the number is claimed: claiming frees the control that holds it, and a creation
  // that cannot succeed must leave that control alone.
  if (CreationParent(window) == nullptr || (control < 0 && control != kAny)) {
    control = 0;
    return nullptr;
  }
  control = ClaimNumber(control);
  // Freeing a control of that number may have closed the container in use.
  return CreationParent(window);
}

void RegisterControl(int control, ControlKind kind, QWidget* widget, int window, int x, int y, int w, int h) {
  auto record = std::make_unique<ControlRecord>();
  record->number = control;
  record->window = window;
  record->kind = kind;
  record->widget = widget;
  record->logical = QRect(x, y, std::max(w, 0), std::max(h, 0));
  widget->setGeometry(ToScreen(record->logical));
  widget->show();
  // A control can also die with its parent (a container canvas that is
  // freed); its number is then free again.
  QObject::connect(widget, &QObject::destroyed, [control, widget] {
    // The number may already belong to a newer control when the old widget dies; comparing the
    // widgets keeps the newer record.
    auto it = g_controls.find(control);
    if (it != g_controls.end() && it->second->widget == widget) g_controls.erase(it);
  });
  g_controls[control] = std::move(record);
}

void ForgetControlsOfWindow(int window) {
  for (auto it = g_controls.begin(); it != g_controls.end();) {
    if (it->second->window == window) {
      // erase returns the next entry; incrementing the erased iterator would be undefined.
      it = g_controls.erase(it);
    } else {
      ++it;
    }
  }
}

void RaiseControlEvent(int control, int type, std::int64_t data, int x, int y) {
  const ControlRecord* record = FindControl(control);
  Event e;
  e.kind = EventControl;
  // The event goes out even for an unknown control, with window -1.
  e.window = Window{record != nullptr ? record->window : -1};
  e.object = control;
  e.type = type;
  e.data = data;
  e.x = x;
  e.y = y;
  RaiseEvent(e);
}

}  // namespace tk::detail

namespace tk {

bool IsControl(Control control) { return detail::FindControl(control.id) != nullptr; }
bool IsCanvas(Control control) { return detail::WidgetOf(control.id, detail::ControlKind::Canvas) != nullptr; }

void FreeControl(Control control) {
  auto* record = detail::FindControl(control.id);
  if (record == nullptr) return;
  QWidget* widget = record->widget;
  // Children of a container go with it: forget them before the widget dies.
  std::vector<int> inside;
  for (const auto& entry : detail::g_controls) {
    // Numbers are only collected here, since erasing inside the loop would invalidate its
    // iterator. isAncestorOf finds nested children at any depth.
    if (entry.first != control.id && widget->isAncestorOf(entry.second->widget)) inside.push_back(entry.first);
  }
  for (int child : inside) detail::g_controls.erase(child);
  detail::g_controls.erase(control.id);
  detail::DisposeWidget(widget);
}

Window ControlWindow(Control control) {
  const detail::ControlRecord* record = detail::FindControl(control.id);
  return Window{record != nullptr ? record->window : -1};
}

}  // namespace tk
