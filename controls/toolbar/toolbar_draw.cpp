// SPDX-License-Identifier: GPL-3.0-or-later
// Toolbar measurement, layout and painting. Positions are device pixels kept
// fractional until a drawing call takes them, so that odd scale factors do not
// add up rounding steps from one item to the next.
#include <algorithm>

#include "controls/toolbar/toolbar_record.h"
#include "toolkit/controls.h"
#include "toolkit/drawing.h"
#include "toolkit/images.h"

namespace toolbar {

namespace {

constexpr int kCornerRadius = 7;
// Each percentage is the share of the first colour handed to ToolbarMixColor, the background
// supplying the rest.
constexpr int kHoverFillPercent = 20;
constexpr int kPressFillPercent = 32;
constexpr int kOutlinePercent = 50;
constexpr int kDisabledCaptionPercent = 50;
constexpr int kSeparatorLightPercent = 50;
constexpr int kDisabledIconOpacity = 128;

int I(std::int64_t v) { return static_cast<int>(v); }
// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int R(double v) { return static_cast<int>(RoundHalfEven(v)); }

bool Has(const ToolbarRecord& rec, int flag) { return (rec.flags & flag) != 0; }

// Both colours are mixed from backColor, not from what is on the canvas, so a press box replaces a
// hover box instead of deepening it. With a channel at 200 in the highlight and 100 in the
// background, a 20 percent fill gives 120 and the outline 150. The drawing mode is left on
// outlined, so whatever is painted next has to set its own.
void HighlightBox(const ToolbarRecord& rec, int x, int y, int w, int h, int fillPercent) {
  const tk::Color fill = ToolbarMixColor(rec.highlightColor, rec.backColor, fillPercent);
  const tk::Color outline = ToolbarMixColor(rec.highlightColor, rec.backColor, kOutlinePercent);
  const bool rounded = Has(rec, ToolbarRounded);
  tk::DrawingMode(tk::DrawDefault);
  if (rounded) {
    tk::RoundBox(x, y, w, h, kCornerRadius, kCornerRadius, fill);
  } else {
    tk::Box(x, y, w, h, fill);
  }
  tk::DrawingMode(tk::DrawOutlined);
  if (rounded) {
    tk::RoundBox(x, y, w, h, kCornerRadius, kCornerRadius, outline);
  } else {
    tk::Box(x, y, w, h, outline);
  }
}

// A disabled icon is a smoothly resized copy drawn at half opacity; the
// application's own image keeps its size for the other users of it.
void DrawIcon(const ToolbarRecord& rec, const ToolbarItem& item, double left, double top) {
  const tk::Image image{I(item.image)};
  if (!tk::IsImage(image)) return;
  if (IsDisabled(item)) {
    const tk::Image copy = tk::CopyImage(image, tk::kFresh);
    // Without a copy the icon is left out, but the caller still draws the caption.
    if (!copy) return;
    tk::ResizeImage(copy, I(rec.iconWidth), I(rec.iconHeight), true);
    tk::DrawingMode(tk::DrawAlphaBlend);
    tk::DrawAlphaImage(copy, R(left), R(top), kDisabledIconOpacity);
    tk::FreeImage(copy);
  } else {
    tk::DrawingMode(tk::DrawAlphaBlend);
    tk::DrawImage(image, R(left), R(top), I(rec.iconWidth), I(rec.iconHeight));
  }
}

// Centred below the cell, or from the left edge when wider than the button,
// and cut at the button's edges either way.
void DrawCaption(const ToolbarRecord& rec, const ToolbarItem& item, double x, double captionTop) {
  // A 50 pixel caption on an 80 pixel button starts 15 pixels in; a 100 pixel one would start at
  // -10, which the maximum turns into 0.
  const double captionLeft = std::max(0.0, (item.width - tk::TextWidth(item.caption)) / 2.0);
  const tk::Color color = IsDisabled(item)
                              ? ToolbarMixColor(rec.textColor, rec.backColor, kDisabledCaptionPercent)
                              : rec.textColor;
  // The band height is the one the last full redraw stored, also when ToolbarDrawItem calls this.
  // The clip has to be lifted again below, or the items painted after this one would be cut to
  // this button.
  tk::ClipOutput(R(x), R(captionTop), I(item.width), R(rec.captionHeight));
  tk::DrawingMode(tk::DrawTransparent);
  tk::DrawText(R(x + captionLeft), R(captionTop), item.caption, color);
  tk::UnclipOutput();
}

// Two upright lines, leaving 4 logical pixels free at the top and bottom of the cell. The paler
// one sits one device pixel to the right and is painted first: once scaling makes the lines wider
// than a pixel they overlap, and the full colour has to win there.
void DrawSeparator(const ToolbarRecord& rec, const ToolbarItem& item, double x, double rowTop) {
  const double offset = std::max(0.0, (item.width - tk::ScaledX(2)) / 2.0);
  const int lineWidth = R(tk::ScaledX(1));
  const int lineHeight = R(rec.cellHeight - tk::ScaledY(8));
  const int top = R(rowTop + tk::ScaledY(4));
  tk::DrawingMode(tk::DrawDefault);
  tk::Box(R(x + offset + 1), top, lineWidth, lineHeight,
          ToolbarMixColor(rec.separatorColor, rec.backColor, kSeparatorLightPercent));
  tk::Box(R(x + offset), top, lineWidth, lineHeight, rec.separatorColor);
}

// Runs with the toolbar's font already selected, since the captions are measured with it. Fitting
// takes precedence when both bits are set and only ever widens a button; mode 0 leaves the widths
// alone. Hidden buttons are measured too.
void WidthPass(ToolbarRecord& rec, int mode) {
  if (mode & ToolbarFitCaptions) {
    for (ToolbarItem& item : rec.items) {
      if (item.kind != ToolbarKindButton) continue;
      const int textWidth = tk::TextWidth(item.caption);
      if (textWidth > item.width) item.width = textWidth;
    }
  } else if (mode & ToolbarUniformWidth) {
    int widest = 0;
    for (const ToolbarItem& item : rec.items) {
      if (item.kind == ToolbarKindButton) widest = std::max(widest, tk::TextWidth(item.caption));
    }
    // cellWidth keeps the bare caption width, without the padding, so the same captions do not
    // trigger this again. At scale 1, a cellWidth of 40 with captions of 30 and 52 becomes 52, and
    // both buttons become 58 wide.
    if (rec.cellWidth < widest) {
      rec.cellWidth = widest;
      for (ToolbarItem& item : rec.items) {
        if (item.kind == ToolbarKindButton) item.width = RoundHalfEven(widest + tk::ScaledX(6));
      }
    }
  }
}

}  // namespace

// At scale 1, 32 pixel icons, 15 pixel text and a margin of 4 give a cell of 40 and a height of 40
// + 15 + 8 = 63. With no button in the list, cellHeight is used as it stands. The result is
// returned, not stored in rec.height.
double ToolbarMeasureHeight(ToolbarRecord& rec) {
  const tk::Control canvas{I(rec.canvas)};
  // Without a drawing there is no font to measure the captions with: keep the
  // height the toolbar already has rather than shrinking it to its margins.
  if (!tk::StartDrawingCanvas(canvas)) return rec.height;
  tk::DrawingFont(rec.font);
  std::int64_t tallest = 0;
  for (const ToolbarItem& item : rec.items) {
    if (item.kind == ToolbarKindButton) tallest = std::max(tallest, rec.iconHeight);
  }
  double h = 0.0;
  if (tallest == 0) {
    h = static_cast<double>(rec.cellHeight);
  } else {
    h = static_cast<double>(tallest) + tk::ScaledY(8);
    rec.cellHeight = RoundHalfEven(h);
  }
  if (Has(rec, ToolbarCaptions)) h += tk::TextHeight("Abc");
  tk::StopDrawing();
  h += tk::ScaledY(static_cast<double>(RoundHalfEven(rec.margin * 2.0)));
  tk::ResizeControl(canvas, std::nullopt, std::nullopt, std::nullopt, R(tk::UnscaledY(h)));
  return h;
}

// Lays out and paints in one pass. The x and y stored here are what hit testing and
// ToolbarDrawItem go by until the next full redraw; if drawing cannot start, the old ones stay.
void ToolbarRedraw(ToolbarRecord& rec, int mode, PaintCounts& paints) {
  const tk::Control canvas{I(rec.canvas)};
  if (!tk::StartDrawingCanvas(canvas)) return;
  ++paints.fullRedraws;
  tk::DrawingFont(rec.font);

  // Has to come before the loop, which advances by the item widths.
  WidthPass(rec, mode);

  const double canvasWidth = tk::ScaledX(tk::ControlWidth(canvas));
  const double canvasHeight = tk::ScaledY(tk::ControlHeight(canvas));
  rec.captionHeight = Has(rec, ToolbarCaptions) ? static_cast<float>(tk::TextHeight("ABC")) : 0.0f;
  const double captionBand = rec.captionHeight;
  const int highlightExtra = Has(rec, ToolbarHighlightCaptions) ? R(captionBand) : 0;
  // Cell and caption band are centred together. A canvas 63 high with a cell of 40 and a band of
  // 15 puts the row at 4, a 32 pixel icon at 8 and the caption at 44.
  const double rowTop = (canvasHeight - static_cast<double>(rec.cellHeight) - captionBand) / 2.0;
  const double iconTop = rowTop + static_cast<double>(rec.cellHeight - rec.iconHeight) / 2.0;
  const double captionTop = rowTop + static_cast<double>(rec.cellHeight);
  double x = tk::ScaledX(static_cast<double>(RoundHalfEven(rec.margin)));

  tk::DrawingMode(tk::DrawDefault);
  tk::Box(0, 0, R(canvasWidth), R(canvasHeight), rec.backColor);

  for (std::size_t i = 0; i < rec.items.size(); ++i) {
    ToolbarItem& item = rec.items[i];
    // A hidden item takes up neither width nor gap, and the marker keeps it from being hit.
    if (IsHidden(item)) {
      item.x = kHiddenX;
      continue;
    }
    // Painted before the icon and caption so that they lie on top of it.
    if (static_cast<std::int64_t>(i) == rec.hoverIndex) {
      HighlightBox(rec, R(x), R(rowTop), I(item.width), I(rec.cellHeight) + highlightExtra, kHoverFillPercent);
    }
    item.x = RoundHalfEven(x);
    item.y = RoundHalfEven(rowTop);
    if (item.kind == ToolbarKindButton) {
      DrawIcon(rec, item, x + static_cast<double>(item.width - rec.iconWidth) / 2.0, iconTop);
      if (Has(rec, ToolbarCaptions)) DrawCaption(rec, item, x, captionTop);
    } else if (item.kind == ToolbarKindSeparator) {
      DrawSeparator(rec, item, x, rowTop);
    }
    x += static_cast<double>(item.width + rec.gap);
  }
  // Includes the gap after the last shown item; pointer handling uses it as the row's right limit.
  rec.contentEnd = static_cast<float>(x);

  if (Has(rec, ToolbarBorder)) {
    tk::DrawingMode(tk::DrawOutlined);
    tk::Box(0, 0, R(canvasWidth), R(canvasHeight), rec.borderColor);
  }
  tk::StopDrawing();
}

// Repaints one item where the last full redraw put it, without moving anything. An index out of
// range, such as -1, or a hidden item paints and counts nothing.
void ToolbarDrawItem(ToolbarRecord& rec, std::int64_t index, int state, PaintCounts& paints) {
  if (rec.items.empty() || index < 0 || index >= static_cast<std::int64_t>(rec.items.size())) return;
  const ToolbarItem& item = rec.items[static_cast<std::size_t>(index)];
  if (IsHidden(item)) return;
  if (!tk::StartDrawingCanvas(tk::Control{I(rec.canvas)})) return;
  ++paints.singleRepaints;
  tk::DrawingFont(rec.font);

  const int band = Has(rec, ToolbarCaptions) ? tk::TextHeight("ABC") : 0;
  const int highlightExtra = Has(rec, ToolbarHighlightCaptions) ? band : 0;
  const int x = I(item.x);
  const int y = I(item.y);
  // The box reaches over the caption only with ToolbarHighlightCaptions, which is why the caption
  // is drawn again below only in that case; otherwise the one from the full redraw is still there.
  const int height = I(rec.cellHeight) + highlightExtra;
  const double iconTop = y + static_cast<double>(rec.cellHeight - rec.iconHeight) / 2.0;

  if (state == ToolbarDrawPressed) {
    HighlightBox(rec, x, y, I(item.width), height, kPressFillPercent);
  } else if (state == ToolbarDrawNormal) {
    tk::DrawingMode(tk::DrawDefault);
    tk::Box(x, y, I(item.width), height, rec.backColor);
  }
  if (item.kind == ToolbarKindButton) {
    DrawIcon(rec, item, x + static_cast<double>(item.width - rec.iconWidth) / 2.0, iconTop);
    if (Has(rec, ToolbarHighlightCaptions) && Has(rec, ToolbarCaptions)) {
      DrawCaption(rec, item, x, y + static_cast<double>(rec.cellHeight));
    }
  }
  tk::StopDrawing();
}

}  // namespace toolbar
