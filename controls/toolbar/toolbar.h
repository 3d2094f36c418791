// SPDX-License-Identifier: GPL-3.0-or-later
// A self-drawn toolbar of icon-and-caption buttons on a canvas.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "toolkit/handles.h"
#include "toolkit/types.h"

namespace toolbar {

enum ToolbarFlags : int {
  ToolbarSmallIcons = 0x1,
  ToolbarMediumIcons = 0x2,
  ToolbarCaptions = 0x4,
  ToolbarFollowWindow = 0x20,
  ToolbarFontRelayout = 0x40,
  ToolbarFitCaptions = 0x80,
  ToolbarUniformWidth = 0x100,
  ToolbarRounded = 0x200,
  ToolbarBorder = 0x400,
  ToolbarCaptionTooltips = 0x1000,
  ToolbarHighlightCaptions = 0x2000,
  ToolbarUseCanvas = 0x4000,
};
enum ToolbarColorSlot : int {
  ToolbarColorText = 1, ToolbarColorBack = 2, ToolbarColorHighlight = 3,
  ToolbarColorSeparator = 4, ToolbarColorBorder = 5,
};
enum ToolbarItemFlags : int { ToolbarItemDisabled = 8, ToolbarItemHidden = 16 };
constexpr int ToolbarEventButton = 0x40000;

// Creates the process-wide registry, empty. Start-up calls it once before any
// toolbar exists; calling it again forgets every toolbar.
void ToolbarInit();

// Every operation takes the toolbar's control number first and, on a number
// that is no registered toolbar, changes nothing and returns 0.
// ToolbarCreate returns the control number (the toolkit's choice for -1) or 0.
// Lengths are logical pixels; -65535 asks for the default; window -1 is the
// window currently receiving new controls.

std::int64_t ToolbarCreate(std::int64_t toolbar, int x, int y, int width, int height, int flags, int window);
std::int64_t ToolbarAddButton(std::int64_t toolbar, int image, int item, const std::string& caption,
                              const std::string& extraText, int itemFlags);
std::int64_t ToolbarAddSeparator(std::int64_t toolbar, int width);
std::int64_t ToolbarSetColor(std::int64_t toolbar, int slot, tk::Color color);
std::int64_t ToolbarFreeze(std::int64_t toolbar, int freeze);
std::int64_t ToolbarSetFont(std::int64_t toolbar, tk::Handle font);
// tk::EventMenu posts clicks as menu events of the button's item number; any
// other kind posts a control event of the canvas plus an event of kind 65536.
std::int64_t ToolbarSetEventKind(std::int64_t toolbar, int kind);
// Replaces the tooltip of the button that reports item (shown from the next
// hover on); "" shows none. Returns 1, or 0 when no button reports item.
std::int64_t ToolbarSetButtonTooltip(std::int64_t toolbar, int item, const std::string& text);

// The same calls in the toolkit's typed numbers, for the program: std::nullopt
// stands for -65535 (the default) and for -1 (a fresh number, the current
// window). They return what the calls above return.
tk::Control ToolbarCreate(std::optional<tk::Control> toolbar, std::optional<int> x, std::optional<int> y,
                          std::optional<int> width, std::optional<int> height, int flags,
                          std::optional<tk::Window> window);
std::int64_t ToolbarAddButton(tk::Control toolbar, tk::Image image, tk::MenuItem item, const std::string& caption,
                              const std::string& extraText, int itemFlags);
std::int64_t ToolbarAddSeparator(tk::Control toolbar, int width);
std::int64_t ToolbarSetColor(tk::Control toolbar, int slot, tk::Color color);
std::int64_t ToolbarFreeze(tk::Control toolbar, int freeze);
std::int64_t ToolbarSetFont(tk::Control toolbar, tk::Handle font);
std::int64_t ToolbarSetEventKind(tk::Control toolbar, int kind);
std::int64_t ToolbarSetButtonTooltip(tk::Control toolbar, tk::MenuItem item, const std::string& text);

}  // namespace toolbar
