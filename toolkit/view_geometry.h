// SPDX-License-Identifier: GPL-3.0-or-later
// Where a picture window puts its picture: fitted, at 100 %, zoomed about a
// point, panned, and the window's first size. Plain arithmetic, no window system.
#pragma once
#include <cstdint>

namespace tk::view {

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(Size, Size) = default;
};

// Picture pixel (0, 0) lands at view point (x, y); one picture pixel spans
// `scale` view pixels in both directions, so proportions always hold.
struct Placement {
  double scale = 1.0;
  double x = 0.0;
  double y = 0.0;
};

// Zooming in stops at 1600 %; zooming out at whichever of fitted and 100 % is smaller.
constexpr double kMaxScale = 16.0;
// The first window takes at most this share of the screen on either side...
constexpr double kScreenShare = 0.9;
// ...and at least this on its longer side, a small picture being enlarged.
constexpr int kMinWindowSide = 240;

// The scale that shows the whole picture as large as the view allows.
double FitScale(Size picture, Size view);
double MinScale(Size picture, Size view);

// Keeps the picture where it can be seen: centred on an axis it does not
// fill, otherwise with no gap at either edge of that axis; the scale is kept
// within MinScale and kMaxScale.
Placement Clamp(Placement p, Size picture, Size view);
Placement Fitted(Size picture, Size view);
// 100 %: one picture pixel a view pixel, the picture point at the view's
// centre staying there.
Placement Actual(Placement current, Size picture, Size view);
// The scale multiplied by factor, the picture point under (atX, atY) staying there.
Placement Zoomed(Placement current, Size picture, Size view, double factor, double atX, double atY);
Placement Panned(Placement current, Size picture, Size view, double dx, double dy);

// The first inner size of the window: the picture at 100 % when it fits in
// kScreenShare of the screen, else scaled down to fit; enlarged when its longer
// side would be under kMinWindowSide. Proportions kept.
Size WindowSize(Size picture, Size screen);

// The most of a width x height picture a view shows: divided by the smallest
// whole factor that leaves at most maxPixels, as the decoder does.
Size ShownSize(std::int64_t width, std::int64_t height, std::int64_t maxPixels);

}  // namespace tk::view
