// SPDX-License-Identifier: GPL-3.0-or-later
// The buttons are read from the registry at every look, so a caption or a
// tooltip changed later, or a button added, is what the screen reader says.
#include "controls/toolbar/toolbar_access.h"

#include <cstddef>
#include <vector>

#include "controls/toolbar/toolbar.h"
#include "controls/toolbar/toolbar_record.h"
#include "toolkit/accessibility.h"

namespace toolbar {
namespace {

// The button reporting item at index, as long as it is still there, shown and enabled.
void Press(Toolbars& toolbars, std::int64_t toolbar, std::size_t index, std::int64_t item) {
  const ToolbarRecord* rec = toolbars.LookUpToolbar(toolbar);
  if (rec == nullptr || index >= rec->items.size()) return;
  const ToolbarItem& button = rec->items[index];
  if (button.kind != ToolbarKindButton || button.item != item || IsHidden(button) || IsDisabled(button)) return;
  ToolbarReportClick(*rec, static_cast<std::int64_t>(index));
}

std::vector<tk::AccessiblePart> Buttons(Toolbars& toolbars, std::int64_t toolbar) {
  std::vector<tk::AccessiblePart> parts;
  const ToolbarRecord* rec = toolbars.LookUpToolbar(toolbar);
  if (rec == nullptr) return parts;
  for (std::size_t i = 0; i < rec->items.size(); ++i) {
    const ToolbarItem& button = rec->items[i];
    if (button.kind != ToolbarKindButton || IsHidden(button)) continue;
    tk::AccessiblePart part;
    part.name = button.caption;
    part.description = button.tooltip;
    part.role = tk::AccessibleRole::PushButton;
    part.disabled = IsDisabled(button);
    if (button.x != kHiddenX) {
      part.x = static_cast<int>(button.x);
      part.y = static_cast<int>(button.y);
      part.width = static_cast<int>(button.width);
      part.height = static_cast<int>(rec->cellHeight);
    }
    const std::int64_t item = button.item;
    part.press = [&toolbars, toolbar, i, item] { Press(toolbars, toolbar, i, item); };
    parts.push_back(std::move(part));
  }
  return parts;
}

}  // namespace

void ToolbarDescribeAccessibly(Toolbars& toolbars, std::int64_t toolbar) {
  tk::AccessibleView view;
  view.self = [] {
    tk::AccessiblePart self;
    self.role = tk::AccessibleRole::ToolBar;
    return self;
  };
  view.parts = [&toolbars, toolbar] { return Buttons(toolbars, toolbar); };
  tk::SetAccessibleView(tk::Control{static_cast<int>(toolbar)}, std::move(view));
}

void ToolbarForgetAccessibly(std::int64_t toolbar) {
  tk::SetAccessibleView(tk::Control{static_cast<int>(toolbar)}, tk::AccessibleView{});
}

}  // namespace toolbar
