// SPDX-License-Identifier: GPL-3.0-or-later
// Anchored layout: registration lists and the pass run on every size-window event.
#include "layout/anchor.h"

#include <algorithm>
#include "toolkit/controls.h"
#include "toolkit/types.h"
#include "toolkit/windows.h"

namespace layout {

Anchoring::Anchoring()
    : sizeBinding_(tk::BindCallback(
          tk::EventSizeWindow, [this](const tk::Event& event) { AnchorResizeWindow(event); }, tk::kEveryWindow)) {}

Anchoring::~Anchoring() { tk::Unbind(sizeBinding_); }

void Anchoring::AnchorRegisterWindow(tk::Window window) {
  std::erase(windows_, window.id);
  windows_.push_back(window.id);
}

void Anchoring::AnchorRegisterControl(tk::Window window, tk::Control control, int flags) {
  auto earlier = std::find_if(anchors_.begin(), anchors_.end(),
                              [control](const AnchorRecord& r) { return r.control == control.id; });
  if (earlier != anchors_.end()) anchors_.erase(earlier);

  AnchorRecord record;
  record.followRight = (flags & AnchorFollowRight) != 0;
  record.followBottom = (flags & AnchorFollowBottom) != 0;
  record.growWidth = (flags & AnchorGrowWidth) != 0;
  record.growHeight = (flags & AnchorGrowHeight) != 0;
  record.window = window.id;
  record.control = control.id;
  record.windowWidth = tk::WindowWidth(window);
  record.windowHeight = tk::WindowHeight(window);
  record.rightOffset = record.windowWidth - tk::ControlX(control);
  record.bottomOffset = record.windowHeight - tk::ControlY(control);
  record.width = tk::ControlWidth(control);
  record.height = tk::ControlHeight(control);
  anchors_.push_back(record);
}

void Anchoring::AnchorResizeWindow(const tk::Event& event) { AnchorLayoutWindow(event.window); }

void Anchoring::AnchorLayoutWindow(tk::Window window) {
  const bool registered = std::find(windows_.begin(), windows_.end(), window.id) != windows_.end();
  if (registered && tk::IsWindow(window)) {
    const int width = tk::WindowWidth(window);
    const int height = tk::WindowHeight(window);
    constexpr std::nullopt_t keep = std::nullopt;
    // By index and by copy: a callback run by a move may register anchors.
    for (std::size_t i = 0; i < anchors_.size(); ++i) {
      const AnchorRecord r = anchors_[i];
      if (r.window != window.id) continue;
      const tk::Control control{r.control};
      // Each flag is its own move or resize, and the control is checked before
      // each one: a control may vanish while an earlier move is being handled.
      if (r.followRight && tk::IsControl(control))
        tk::ResizeControl(control, width - r.rightOffset, keep, keep, keep);
      if (r.followBottom && tk::IsControl(control))
        tk::ResizeControl(control, keep, height - r.bottomOffset, keep, keep);
      if (r.growWidth && tk::IsControl(control))
        tk::ResizeControl(control, keep, keep, width - r.windowWidth + r.width, keep);
      if (r.growHeight && tk::IsControl(control))
        tk::ResizeControl(control, keep, keep, keep, height - r.windowHeight + r.height);
    }
  }
  // Every window's size event repaints it, registered or not.
  if (tk::IsWindow(window)) tk::InvalidateWindow(window);
}

}  // namespace layout
