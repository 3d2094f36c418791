// SPDX-License-Identifier: GPL-3.0-or-later
// The action raises the click a pointer would, so the switch flips, repaints
// and reports the change through its own handlers and nothing else.
#include "controls/switch/switch_access.h"

#include <utility>

#include "controls/switch/switch.h"
#include "toolkit/accessibility.h"
#include "toolkit/controls.h"
#include "toolkit/events.h"

namespace switchctl {
namespace {

void Click(std::int64_t control) {
  const tk::Control canvas{static_cast<int>(control)};
  if (FindSwitch(control) == nullptr || !tk::IsCanvas(canvas)) return;
  tk::Event click;
  click.kind = tk::EventControl;
  click.window = tk::ControlWindow(canvas);
  click.object = canvas.id;
  click.type = tk::TypeLeftClick;
  click.data = tk::kCanvasEventData;
  tk::RaiseEvent(click);
}

// Bound after the switch's own handlers, so the state told is the new one.
void TellFlip(const tk::Event& event) {
  if (event.type == tk::TypeKeyUp && event.key != tk::KeySpace) return;
  tk::AccessibleStateChanged(event.control());
}

}  // namespace

void SwitchDescribeAccessibly(std::int64_t control) {
  const tk::Control canvas{static_cast<int>(control)};
  tk::AccessibleView view;
  view.self = [control] {
    tk::AccessiblePart self;
    self.role = tk::AccessibleRole::CheckBox;
    if (const SwitchRecord* record = FindSwitch(control)) {
      self.checked = record->state != 0;
      self.description = record->tooltip;
    }
    self.press = [control] { Click(control); };
    return self;
  };
  if (!tk::SetAccessibleView(canvas, std::move(view))) return;
  tk::BindControlEvent(canvas, tk::TypeLeftClick, TellFlip);
  tk::BindControlEvent(canvas, tk::TypeKeyUp, TellFlip);
}

}  // namespace switchctl
