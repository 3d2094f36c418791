// Anchored layout: registration lists and the pass run on every size-window event.
#include "layout/anchor.h"

#include <algorithm>
#include "toolkit/controls.h"
#include "toolkit/types.h"
#include "toolkit/windows.h"

namespace layout {

namespace {

std::vector<std::int32_t> windows;
std::vector<AnchorRecord> anchors;

}  // namespace

const std::vector<std::int32_t>& AnchorWindows() { return windows; }
const std::vector<AnchorRecord>& Anchors() { return anchors; }

void AnchorInit() {
  windows.clear();
  anchors.clear();
  tk::BindEvent(tk::EventSizeWindow, AnchorResizeWindow, -1);
}

void AnchorRegisterWindow(int window) {
  std::erase(windows, window);
  windows.push_back(window);
}

void AnchorRegisterControl(int window, int control, int flags) {
  auto earlier = std::find_if(anchors.begin(), anchors.end(),
                              [control](const AnchorRecord& r) { return r.control == control; });
  if (earlier != anchors.end()) anchors.erase(earlier);

  AnchorRecord record;
  record.followRight = (flags & AnchorFollowRight) != 0;
  record.followBottom = (flags & AnchorFollowBottom) != 0;
  record.growWidth = (flags & AnchorGrowWidth) != 0;
  record.growHeight = (flags & AnchorGrowHeight) != 0;
  record.window = window;
  record.control = control;
  record.windowWidth = tk::WindowWidth(window);
  record.windowHeight = tk::WindowHeight(window);
  record.rightOffset = record.windowWidth - tk::ControlX(control);
  record.bottomOffset = record.windowHeight - tk::ControlY(control);
  record.width = tk::ControlWidth(control);
  record.height = tk::ControlHeight(control);
  anchors.push_back(record);
}

void AnchorResizeWindow(const tk::Event& event) { AnchorLayoutWindow(event.window); }

void AnchorLayoutWindow(int window) {
  const bool registered = std::find(windows.begin(), windows.end(), window) != windows.end();
  if (registered && tk::IsWindow(window)) {
    const int width = tk::WindowWidth(window);
    const int height = tk::WindowHeight(window);
    constexpr int keep = tk::kKeep;
    // By index and by copy: a callback run by a move may register anchors.
    for (std::size_t i = 0; i < anchors.size(); ++i) {
      const AnchorRecord r = anchors[i];
      if (r.window != window) continue;
      // Each flag is its own move or resize, and the control is checked before
      // each one: a control may vanish while an earlier move is being handled.
      if (r.followRight && tk::IsControl(r.control))
        tk::ResizeControl(r.control, width - r.rightOffset, keep, keep, keep);
      if (r.followBottom && tk::IsControl(r.control))
        tk::ResizeControl(r.control, keep, height - r.bottomOffset, keep, keep);
      if (r.growWidth && tk::IsControl(r.control))
        tk::ResizeControl(r.control, keep, keep, width - r.windowWidth + r.width, keep);
      if (r.growHeight && tk::IsControl(r.control))
        tk::ResizeControl(r.control, keep, keep, keep, height - r.windowHeight + r.height);
    }
  }
  // Every window's size event repaints it, registered or not.
  if (tk::IsWindow(window)) tk::InvalidateWindow(window);
}

}  // namespace layout
