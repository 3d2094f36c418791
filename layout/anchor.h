// SPDX-License-Identifier: GPL-3.0-or-later
// Anchored layout: registered controls follow their window's right and bottom edges.
// Positions and sizes are recomputed from the measurements taken at registration,
// so repeated passes at one window size always give the same result.
#pragma once
#include <cstdint>
#include <vector>
#include "toolkit/events.h"

namespace layout {

enum AnchorFlags : int {
  AnchorGrowHeight = 1,
  AnchorGrowWidth = 2,
  AnchorFollowBottom = 4,
  AnchorFollowRight = 8,
};

// One anchored control; sizes are logical, measured when it was registered.
struct AnchorRecord {
  bool followRight = false;
  bool followBottom = false;
  bool growWidth = false;
  bool growHeight = false;
  std::int32_t window = 0;
  std::int32_t control = 0;
  std::int32_t rightOffset = 0;   // window width - control x
  std::int32_t bottomOffset = 0;  // window height - control y
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t windowWidth = 0;
  std::int32_t windowHeight = 0;
};

// The anchored controls of one run's windows. Made once the toolkit is up, it
// lays out every window on that window's size events for as long as it lives;
// events reach it through the binding it holds, so it stays where it was made.
class Anchoring {
 public:
  Anchoring();
  ~Anchoring();
  Anchoring(const Anchoring&) = delete;
  Anchoring& operator=(const Anchoring&) = delete;

  void AnchorRegisterWindow(tk::Window window);
  void AnchorRegisterControl(tk::Window window, tk::Control control, int flags);
  // What the size-window event of any window runs.
  void AnchorResizeWindow(const tk::Event& event);
  // The layout pass for one window; repaints it whether registered or not.
  void AnchorLayoutWindow(tk::Window window);

  // The registered windows and anchored controls (their numbers), in
  // registration order.
  const std::vector<std::int32_t>& AnchorWindows() const { return windows_; }
  const std::vector<AnchorRecord>& Anchors() const { return anchors_; }

 private:
  std::vector<std::int32_t> windows_;
  std::vector<AnchorRecord> anchors_;
  tk::Binding sizeBinding_;
};

}  // namespace layout
