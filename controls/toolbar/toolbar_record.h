// SPDX-License-Identifier: GPL-3.0-or-later
// Toolbar internals shared by its model, drawing and input files: the records kept
// in the registry and the layout and paint routines.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/rounding.h"
#include "controls/toolbar/toolbar.h"
#include "toolkit/colors.h"
#include "toolkit/events.h"
#include "toolkit/types.h"

namespace toolbar {

enum ToolbarItemKind : int { ToolbarKindButton = 1, ToolbarKindSeparator = 5 };
enum ToolbarDrawState : int { ToolbarDrawPressed = 4, ToolbarDrawNormal = 0x20 };

// The x of an item that the last full redraw left out because it is hidden.
constexpr std::int64_t kHiddenX = -65535;

struct ToolbarItem {
  std::int64_t kind = 0;
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::int64_t width = 0;
  std::string caption;
  std::string tooltip;
  std::int64_t item = 0;
  std::string extraText;
  std::int64_t itemFlags = 0;
  std::int64_t image = 0;
};

// Every field starts at zero; ToolbarCreate sets the creation values.
struct ToolbarRecord {
  std::int64_t canvas = 0;
  std::int64_t font = 0;
  std::int64_t lastHovered = 0;
  std::int64_t drawingEnabled = 0;
  std::int64_t tooltipShown = 0;
  std::int64_t eventKind = 0;
  std::int64_t pressKind = 0;
  std::int64_t pressedIndex = 0;
  tk::Color textColor = 0;
  tk::Color backColor = 0;
  tk::Color highlightColor = 0;
  tk::Color borderColor = 0;
  tk::Color separatorColor = 0;
  std::int64_t window = 0;
  float windowWidth = 0.0f;
  std::int64_t windowHeight = 0;
  float height = 0.0f;
  float margin = 0.0f;
  std::int64_t cellWidth = 0;
  std::int64_t cellHeight = 0;
  std::int64_t gap = 0;
  float contentEnd = 0.0f;
  float captionHeight = 0.0f;
  std::int64_t hoverIndex = 0;
  std::int64_t iconWidth = 0;
  std::int64_t iconHeight = 0;
  std::int64_t flags = 0;
  std::vector<ToolbarItem> items;
};

// round() of the toolbar's geometry: halves to even, whatever the FPU's mode.
using common::RoundHalfEven;

inline bool IsHidden(const ToolbarItem& item) { return (item.itemFlags & ToolbarItemHidden) != 0; }
inline bool IsDisabled(const ToolbarItem& item) { return (item.itemFlags & ToolbarItemDisabled) != 0; }

// percent % of first and the rest of second, channel by channel.
inline tk::Color ToolbarMixColor(tk::Color first, tk::Color second, int percent) {
  return tk::MixColor(first, second, percent);
}
// Height in device pixels; the canvas takes it as its new (logical) height.
double ToolbarMeasureHeight(ToolbarRecord& rec);
// mode: 0 or any of ToolbarFontRelayout, ToolbarFitCaptions, ToolbarUniformWidth.
// Each paint that reaches the canvas is counted in paints.
void ToolbarRedraw(ToolbarRecord& rec, int mode, PaintCounts& paints);
void ToolbarDrawItem(ToolbarRecord& rec, std::int64_t index, int state, PaintCounts& paints);

}  // namespace toolbar
