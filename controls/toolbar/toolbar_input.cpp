// SPDX-License-Identifier: GPL-3.0-or-later
// Pointer handling of the toolbar: hover with tooltip, press, click reporting,
// and keeping the toolbar fitted to its canvas and its window.
#include <cstddef>

#include "controls/toolbar/toolbar_access.h"
#include "controls/toolbar/toolbar_record.h"
#include "toolkit/control_window.h"
#include "toolkit/controls.h"
#include "toolkit/events.h"
#include "toolkit/windows.h"

namespace toolbar {

namespace {

using Index = std::int64_t;

// Strict on all four sides: the first column and row of a cell, and the
// caption band below it, belong to no button.
bool IsHit(const ToolbarRecord& rec, const ToolbarItem& item, int px, int py) {
  return item.x != kHiddenX && item.x < px && px < item.x + item.width && item.y < py &&
         py < item.y + rec.cellHeight;
}

Index FirstHit(const ToolbarRecord& rec, int px, int py) {
  for (std::size_t i = 0; i < rec.items.size(); ++i) {
    if (IsHit(rec, rec.items[i], px, py)) return static_cast<Index>(i);
  }
  return -1;
}

// Every laid-out item carries the rounded row top of the last full redraw.
bool LastRowTop(const ToolbarRecord& rec, std::int64_t& top) {
  for (const ToolbarItem& item : rec.items) {
    if (!IsHidden(item) && item.x != kHiddenX) {
      top = item.y;
      return true;
    }
  }
  return false;
}

bool InsideRow(const ToolbarRecord& rec, int px, int py) {
  std::int64_t top = 0;
  if (!LastRowTop(rec, top)) return false;
  return px > RoundHalfEven(rec.margin) && px < RoundHalfEven(rec.contentEnd) && py > top && py < top + rec.cellHeight;
}

void HideTooltip(ToolbarRecord& rec) {
  if (rec.tooltipShown != 1) return;
  rec.tooltipShown = 0;
  tk::SetControlTooltip(tk::Control{static_cast<int>(rec.canvas)}, "");
}

void ClearPress(ToolbarRecord& rec) {
  rec.pressKind = 0;
  rec.pressedIndex = -1;
}

void ReportClick(const ToolbarRecord& rec, Index index) {
  const tk::Window window{static_cast<int>(rec.window)};
  if (!tk::IsWindow(window)) return;
  const ToolbarItem& item = rec.items[static_cast<std::size_t>(index)];
  if (rec.eventKind == tk::EventMenu) {
    tk::PostEvent(tk::EventMenu, window, static_cast<int>(item.item), ToolbarEventButton, index);
    return;
  }
  const int canvas = static_cast<int>(rec.canvas);
  tk::PostEvent(tk::EventControl, window, canvas, ToolbarEventButton, index);
  tk::PostEvent(tk::EventFirstCustom, window, canvas, ToolbarEventButton, index);
}

void HoverButton(ToolbarRecord& rec, Index index, PaintCounts& paints) {
  const ToolbarItem& item = rec.items[static_cast<std::size_t>(index)];
  rec.hoverIndex = index;
  rec.lastHovered = index;
  if (!item.tooltip.empty()) {
    rec.tooltipShown = 1;
    tk::SetControlTooltip(tk::Control{static_cast<int>(rec.canvas)}, item.tooltip);
  } else {
    HideTooltip(rec);
  }
  ToolbarRedraw(rec, 0, paints);
}

}  // namespace

void Toolbars::ToolbarOnMouseMove(const tk::Event& event) {
  ToolbarRecord* rec = LookUpToolbar(event.object);
  if (rec == nullptr) return;
  const Index previous = rec->hoverIndex;

  if (InsideRow(*rec, event.x, event.y)) {
    // The hovered button itself is passed over, so moving within it, or from it
    // into a gap, keeps its highlight without repainting.
    for (std::size_t i = 0; i < rec->items.size(); ++i) {
      const ToolbarItem& item = rec->items[i];
      const Index index = static_cast<Index>(i);
      if (IsHidden(item) || index == rec->hoverIndex) continue;
      if (!IsHit(*rec, item, event.x, event.y)) continue;
      if (item.kind == ToolbarKindButton) {
        if (IsDisabled(item)) {
          rec->hoverIndex = -1;
          HideTooltip(*rec);
        } else {
          HoverButton(*rec, index, paints_);
        }
      } else if (item.kind == ToolbarKindSeparator) {
        HideTooltip(*rec);
        rec->hoverIndex = -1;
      }
    }
  } else {
    rec->hoverIndex = -1;
  }

  if (rec->hoverIndex == -1 && previous != -1) {
    HideTooltip(*rec);
    ToolbarDrawItem(*rec, rec->lastHovered, ToolbarDrawNormal, paints_);
  }
}

void Toolbars::ToolbarOnMouseLeave(const tk::Event& event) {
  ToolbarRecord* rec = LookUpToolbar(event.object);
  if (rec == nullptr) return;
  rec->hoverIndex = -1;
  HideTooltip(*rec);
  ToolbarDrawItem(*rec, rec->lastHovered, ToolbarDrawNormal, paints_);
}

void Toolbars::ToolbarOnLeftDown(const tk::Event& event) {
  ToolbarRecord* rec = LookUpToolbar(event.object);
  if (rec == nullptr) return;
  ClearPress(*rec);
  const Index index = FirstHit(*rec, event.x, event.y);
  if (index < 0) return;
  const ToolbarItem& item = rec->items[static_cast<std::size_t>(index)];
  if (item.kind != ToolbarKindButton || IsDisabled(item)) return;
  rec->pressKind = ToolbarEventButton;
  rec->pressedIndex = index;
  ToolbarDrawItem(*rec, index, ToolbarDrawPressed, paints_);
}

void Toolbars::ToolbarOnLeftUp(const tk::Event& event) {
  ToolbarRecord* rec = LookUpToolbar(event.object);
  if (rec == nullptr) return;
  const Index index = FirstHit(*rec, event.x, event.y);
  if (index < 0 || rec->pressKind != ToolbarEventButton) return;
  if (rec->hoverIndex == index && rec->pressedIndex == index) {
    // The button keeps its pressed look until the hover ends or a redraw.
    ReportClick(*rec, index);
  }
  // Cleared after a click too: a later release over the same button without a
  // new press on the toolbar must not report the click again.
  ClearPress(*rec);
}

void Toolbars::ToolbarOnResize(const tk::Event& event) {
  ToolbarRecord* rec = LookUpToolbar(event.object);
  if (rec == nullptr) return;
  ToolbarRedraw(*rec, 0, paints_);
}

void Toolbars::ToolbarOnWindowSize(const tk::Event&) {
  for (auto& entry : ToolbarRegistry()) {
    ToolbarRecord& rec = entry.second;
    if (!(rec.flags & ToolbarFollowWindow)) continue;
    const tk::Control canvas{static_cast<int>(rec.canvas)};
    float dW = 0.0f;
    float dH = 0.0f;
    if (!tk::WindowSizeChange(canvas, tk::Window{static_cast<int>(rec.window)}, rec.windowWidth,
                              static_cast<float>(rec.windowHeight), dW, dH)) {
      continue;
    }
    // Unlike a switch, a toolbar measures each change against the last one.
    rec.windowWidth += dW;
    rec.windowHeight += static_cast<std::int64_t>(dH);
    tk::ResizeControl(canvas, std::nullopt, std::nullopt,
                      static_cast<int>(RoundHalfEven(tk::ControlWidth(canvas) + dW)), std::nullopt);
    if (dW != 0.0f || dH != 0.0f) ToolbarRedraw(rec, 0, paints_);
  }
}

void ToolbarReportClick(const ToolbarRecord& rec, std::int64_t index) { ReportClick(rec, index); }

}  // namespace toolbar
