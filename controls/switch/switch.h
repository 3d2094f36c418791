// SPDX-License-Identifier: GPL-3.0-or-later
// A self-drawn on/off switch on a canvas that reports each flip as a control event.
// The switches of one run live in a Switches registry keyed by the decimal text
// of their control numbers; records are never removed.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include "toolkit/colors.h"
#include "toolkit/events.h"
#include "toolkit/handles.h"
#include "toolkit/types.h"

namespace switchctl {

enum SwitchFlags : int {
  SwitchAutoSize = 1,
  SwitchNoBorder = 2,
  SwitchColorText = 4,
  SwitchColorTrack = 8,
  SwitchImages = 16,
  SwitchUseExisting = 64,
};
constexpr int EventSwitchChanged = 65536;

// One switch. Every field is zero in a freshly added record.
struct SwitchRecord {
  std::int64_t control = 0;
  tk::Handle font = 0;
  std::int64_t state = 0;  // 0 off, 1 on
  std::int64_t flags = 0;
  std::string onLabel;
  std::string offLabel;
  int onImage = 0;  // 0: none
  int offImage = 0;
  tk::Color textColor = 0;
  tk::Color knobColor = 0;
  tk::Color frameColor = 0;
  tk::Color backgroundColor = 0;
  tk::Color onColor = 0;
  tk::Color offColor = 0;
  std::int64_t window = 0;  // -1 when no window was found
  float windowWidth = 0.0f;  // inner size at creation, only with SwitchAutoSize
  float windowHeight = 0.0f;
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::int64_t knobWidth = 0;  // device pixels, refreshed by every repaint
  std::string tooltip;         // shown while the pointer is over the switch; empty: none
};

using SwitchMap = std::unordered_map<std::string, SwitchRecord>;

// The switches of one run. Made once the toolkit is up: it decodes the two
// glyphs then, and frees them when it goes. The events of every switch it
// creates, and of the windows those follow, reach it through bindings it holds
// until it goes, so it stays where it was made.
class Switches {
 public:
  Switches();
  ~Switches();
  Switches(const Switches&) = delete;
  Switches& operator=(const Switches&) = delete;

  // Returns the control number (the toolkit's choice for control -1) or 0.
  std::int64_t SwitchCreate(std::int64_t control, int x, int y, int width, int height,
                            const std::string& onLabel, const std::string& offLabel, int flags, int window);

  // The text shown while the pointer rests on the switch (empty: none).
  // Returns 0 when the control is no switch.
  int SwitchSetTooltip(std::int64_t control, const std::string& text);

  // The same in the toolkit's typed numbers: std::nullopt stands for -1 (a fresh
  // control, the window receiving controls).
  tk::Control SwitchCreate(std::optional<tk::Control> control, int x, int y, int width, int height,
                           const std::string& onLabel, const std::string& offLabel, int flags,
                           std::optional<tk::Window> window);
  int SwitchSetTooltip(tk::Control control, const std::string& text);

  // Never nullptr: the registry is there from the start.
  SwitchMap* SwitchRegistry() { return &registry_; }
  // The record of a control, nullptr when the control is no switch.
  SwitchRecord* FindSwitch(std::int64_t control);
  // Image numbers of the decoded glyphs; 0 when a glyph is no picture.
  int ImgSwitchOn() const { return imageOn_; }
  int ImgSwitchOff() const { return imageOff_; }

 private:
  void OnFlip(const tk::Event& event);
  void OnKeyUp(const tk::Event& event);
  void OnPointerMove(const tk::Event& event);
  void OnResize(const tk::Event& event);
  void OnWindowSize(const tk::Event& event);

  SwitchMap registry_;
  int imageOn_ = 0;
  int imageOff_ = 0;
  std::vector<tk::Binding> bindings_;
  std::unordered_set<int> boundCanvases_;
  std::unordered_set<int> described_;  // canvases told to screen readers
  std::unordered_set<int> boundWindows_;
};

// percent % of a over (100 - percent) % of b, per channel, halves to even.
inline tk::Color BlendColor(tk::Color a, tk::Color b, int percent) { return tk::MixColor(a, b, percent); }
// Paints a record's switch on its canvas at the canvas's present size.
void SwitchRepaint(SwitchRecord& record);

}  // namespace switchctl
