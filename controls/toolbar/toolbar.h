// SPDX-License-Identifier: GPL-3.0-or-later
// A self-drawn toolbar of icon-and-caption buttons on a canvas.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "toolkit/events.h"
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

struct ToolbarRecord;
// Keyed by the decimal text of the canvas control number.
using ToolbarMap = std::unordered_map<std::string, ToolbarRecord>;

// How often each kind of paint ran since the counts were last cleared; lets
// tests check that a hover change costs one full redraw and a press one
// single repaint.
struct PaintCounts {
  int fullRedraws = 0;
  int singleRepaints = 0;
};

// The toolbars of one run. Made empty once the toolkit is up; the events of
// every toolbar it creates, and of the windows those follow, reach it through
// bindings it holds until it goes, so it stays where it was made.
class Toolbars {
 public:
  Toolbars();
  ~Toolbars();
  Toolbars(const Toolbars&) = delete;
  Toolbars& operator=(const Toolbars&) = delete;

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

  // The records, for the toolbar's own files and for tests.
  ToolbarMap& ToolbarRegistry();
  // nullptr when the number is no registered toolbar.
  ToolbarRecord* LookUpToolbar(std::int64_t toolbar);
  const ToolbarRecord* FindToolbar(std::int64_t toolbar) const;
  PaintCounts& Paints() { return paints_; }

  // Bound to each toolbar's canvas; each looks its toolbar up by the event's
  // control and leaves a canvas that is no toolbar alone.
  void ToolbarOnMouseMove(const tk::Event& event);
  void ToolbarOnMouseLeave(const tk::Event& event);
  void ToolbarOnLeftDown(const tk::Event& event);
  void ToolbarOnLeftUp(const tk::Event& event);
  void ToolbarOnResize(const tk::Event& event);
  // Bound to the size event of a following toolbar's window; visits every toolbar.
  void ToolbarOnWindowSize(const tk::Event& event);

 private:
  // Binds a canvas's handlers, and a followed window's size event, once each:
  // a toolbar made again under the same number keeps the bindings it had.
  void BindHandlers(ToolbarRecord& rec, int flags);

  std::unique_ptr<ToolbarMap> registry_;
  PaintCounts paints_;
  std::vector<tk::Binding> bindings_;
  std::unordered_set<std::int64_t> boundCanvases_;
  std::unordered_set<std::int64_t> described_;  // canvases told to screen readers
  std::unordered_set<int> boundWindows_;
};

}  // namespace toolbar
