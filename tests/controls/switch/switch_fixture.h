// SPDX-License-Identifier: GPL-3.0-or-later
// Shared set-up of the switch suites: fresh switches, an open window 2 and
// helpers that read a switch's canvas back as colours.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "controls/switch/switch.h"
#include "tests/support/pixels.h"
#include "toolkit/toolkit.h"

namespace switchtest {

constexpr tk::Window kWindow{2};
constexpr int kSwitch = 16;

struct Box {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive; empty when x1 < x0
  bool Empty() const { return x1 < x0; }
  int Width() const { return x1 - x0 + 1; }
  int Height() const { return y1 - y0 + 1; }
};

class SwitchTest : public ::testing::Test {
 protected:
  switchctl::Switches switches;

  void SetUp() override {
    tk::CloseAllWindows();
    tk::ClearQueue();
    ASSERT_EQ(tk::OpenWindow(kWindow, 0, 0, 400, 200, "switch", tk::WindowSystemMenu | tk::WindowSizable), kWindow);
  }
  void TearDown() override {
    tk::CloseAllWindows();
    tk::ClearQueue();
  }

  // The program's own switch: 60 x 20 with glyphs, in the current window.
  std::int64_t MakeProgramSwitch() {
    return switches.SwitchCreate(kSwitch, 155, 95, 60, 20, "", "", switchctl::SwitchImages, -1);
  }

  switchctl::SwitchRecord& Record(std::int64_t control) {
    switchctl::SwitchRecord* record = switches.FindSwitch(control);
    if (record == nullptr) {
      ADD_FAILURE() << "no record for control " << control;
      static switchctl::SwitchRecord none;
      return none;
    }
    return *record;
  }

  // Flips through the toolkit's own click event, as a real click would.
  static void Click(int control) {
    tk::Event e;
    e.kind = tk::EventControl;
    e.window = tk::ControlWindow(tk::Control{control});
    e.object = control;
    e.type = tk::TypeLeftClick;
    e.data = tk::kCanvasEventData;
    tk::RaiseEvent(e);
  }

  // Every queued event, oldest first; the queue is left empty.
  static std::vector<tk::Event> Drain() {
    std::vector<tk::Event> out;
    tk::ProcessPending();
    tk::Event e;
    while (tk::PollEvent(e)) out.push_back(e);
    return out;
  }

  static bool IsChangeNotice(const tk::Event& e) {
    return e.kind == switchctl::EventSwitchChanged || (e.kind == tk::EventControl && e.type == tk::TypeChange);
  }

  static std::vector<tk::Event> ChangeNotices(const std::vector<tk::Event>& events) {
    std::vector<tk::Event> out;
    for (const tk::Event& e : events)
      if (IsChangeNotice(e)) out.push_back(e);
    return out;
  }
};

// The colour a switch shows at (x, y) before any glyph or label is drawn on it:
// outline, separator, knob and track, for the record's state and flags.
inline tk::Color BasePixel(const switchctl::SwitchRecord& r, int W, int H, int x, int y) {
  const bool on = r.state != 0;
  const tk::Color stateColor = on ? r.onColor : r.offColor;
  const tk::Color track = (r.flags & switchctl::SwitchColorTrack)
                              ? switchctl::BlendColor(stateColor, r.backgroundColor, 10)
                              : switchctl::BlendColor(r.backgroundColor, r.frameColor, 75);
  const int knob = W / 2;
  const bool border = !(r.flags & switchctl::SwitchNoBorder);
  if (border && (x == 0 || y == 0 || x == W - 1 || y == H - 1)) return r.frameColor;
  if (x == knob) return r.frameColor;
  const int knobX = on ? knob : 0;
  if (x >= knobX && x < knobX + knob) return r.knobColor;
  return track;
}

// Counts the pixels that differ from BasePixel inside `inside` and fails for any
// outside it; returns the bounding box of the differing pixels.
inline Box ForeignPixels(const switchctl::SwitchRecord& r, int canvas, Box inside, std::vector<tk::Color>* found = nullptr) {
  const int W = tk::CanvasImageWidth(tk::Control{canvas});
  const int H = tk::CanvasImageHeight(tk::Control{canvas});
  Box box{W, H, -1, -1};
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      const tk::Color got = tk::CanvasPixel(tk::Control{canvas}, x, y);
      const tk::Color want = BasePixel(r, W, H, x, y);
      if (got == want) continue;
      const bool allowed = x >= inside.x0 && x <= inside.x1 && y >= inside.y0 && y <= inside.y1;
      if (!allowed) {
        ADD_FAILURE() << "(" << x << ", " << y << ") " << tk::test::ColourText(got) << ", want "
                      << tk::test::ColourText(want) << " on canvas " << canvas;
        continue;
      }
      if (found) found->push_back(got);
      box.x0 = std::min(box.x0, x);
      box.y0 = std::min(box.y0, y);
      box.x1 = std::max(box.x1, x);
      box.y1 = std::max(box.y1, y);
    }
  }
  if (box.x1 < 0) return Box{};
  return box;
}

enum class Hue { Red, Green, None };
// The hue that clearly leads among the colours; blended edge pixels that are
// nearly grey do not count.
inline Hue DominantHue(const std::vector<tk::Color>& colors) {
  int red = 0, green = 0;
  for (tk::Color c : colors) {
    const int r = tk::Red(c), g = tk::Green(c), b = tk::Blue(c);
    if (r > g + 40 && r > b + 40) ++red;
    else if (g > r + 40 && g > b + 40) ++green;
  }
  if (red >= 4 && red > 3 * green) return Hue::Red;
  if (green >= 4 && green > 3 * red) return Hue::Green;
  return Hue::None;
}

}  // namespace switchtest
