// SPDX-License-Identifier: GPL-3.0-or-later
// Windows too big for the screen are shown smaller: the factor that makes the
// main window fit, and folding it into the scale factors before it is built.
#pragma once

namespace tk {

struct ScreenArea {
  int x = 0, y = 0, width = 0, height = 0;
};

struct FrameExtents {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// What a window manager draws around a window with a title bar, on the large
// side of the usual desktops: used until the real frame is known.
constexpr FrameExtents kFrameEstimate{4, 40, 4, 4};

// Smaller than this the texts no longer fit their fields (the year of a date
// is the first to be cut); a screen that would need less gets this factor,
// and the window then starts at the top-left corner of the area so that its
// title bar, toolbar and form stay reachable.
constexpr double kMinimumFit = 0.67;

// 1.0 when a client area of clientWidth x clientHeight logical pixels, shown
// at desktopScale screen pixels per logical pixel, fits in the available area
// together with its frame (screen pixels). Otherwise the largest factor, in
// whole hundredths, with which it fits; never below kMinimumFit.
double FitFactor(const ScreenArea& available, const FrameExtents& frame, int clientWidth, int clientHeight,
                 double desktopScale);

// Where the screen is measured; tests install one of their own size.
class ScreenSource {
 public:
  virtual ~ScreenSource() = default;
  // The available area (without panels and docks) of the screen windows open
  // on; empty when there is no screen.
  virtual ScreenArea AvailableArea() = 0;
};
// nullptr puts back the real screen. Returns the source it replaces.
ScreenSource* SetScreenSource(ScreenSource* source);
ScreenArea AvailableScreenArea();

// Measures the screen and, when a window of clientWidth x clientHeight would
// not fit, multiplies the scale factors and the default font by FitFactor.
// Call before the windows are built. Returns the factor applied.
double FitToScreen(int clientWidth, int clientHeight);

}  // namespace tk
