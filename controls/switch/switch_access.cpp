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

void Click(Switches& switches, std::int64_t control) {
  const tk::Control canvas{static_cast<int>(control)};
  if (switches.FindSwitch(control) == nullptr || !tk::IsCanvas(canvas)) return;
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

void SwitchDescribeAccessibly(Switches& switches, std::int64_t control) {
  const tk::Control canvas{static_cast<int>(control)};
  tk::AccessibleView view;
  view.self = [&switches, control] {
    tk::AccessiblePart self;
    self.role = tk::AccessibleRole::CheckBox;
    if (const SwitchRecord* record = switches.FindSwitch(control)) {
      self.checked = record->state != 0;
      self.description = record->tooltip;
    }
    self.press = [&switches, control] { Click(switches, control); };
    return self;
  };
  tk::SetAccessibleView(canvas, std::move(view));
}

void SwitchTellFlip(const tk::Event& event) { TellFlip(event); }

void SwitchForgetAccessibly(std::int64_t control) {
  tk::SetAccessibleView(tk::Control{static_cast<int>(control)}, tk::AccessibleView{});
}

}  // namespace switchctl
