// SPDX-License-Identifier: GPL-3.0-or-later
// A view of zero size (a window being built) keeps every placement as it is
// asked: nothing is shown, and the next real size clamps it.
#include "toolkit/view_geometry.h"

#include <algorithm>
#include <cmath>

#include "pictures/decode.h"

namespace tk::view {
namespace {

// Computes the scale and top-left corner at which a picture is drawn in a view, keeping no state
// between calls. Fitting, zooming and panning each propose a placement and pass it through Clamp,
// which enforces the limits on scale and position; going to 100 % is a zoom about the view's
// centre. The two size functions at the end stand apart from placements: they give a window's
// first size and a reduced picture's size.
bool Empty(Size s) { return s.width <= 0 || s.height <= 0; }

// A 600 wide picture in an 800 wide view is centred at 100. One 1000 wide may start anywhere from
// -200 to 0, so neither edge shows a gap. The early return also keeps the clamp's lower bound
// below its upper one.
double ClampAxis(double position, double extent, int view) {
  if (extent <= view) return (view - extent) / 2.0;
  return std::clamp(position, view - extent, 0.0);
}

}  // namespace

// The tighter axis decides: 1600 x 900 in 800 x 600 gives ratios 0.5 and 0.67, so 0.5.
double FitScale(Size picture, Size view) {
  if (Empty(picture) || Empty(view)) return 1.0;
  return std::min(static_cast<double>(view.width) / picture.width, static_cast<double>(view.height) / picture.height);
}

double MinScale(Size picture, Size view) { return std::min(FitScale(picture, view), 1.0); }

Placement Clamp(Placement p, Size picture, Size view) {
  if (Empty(picture) || Empty(view)) return p;
  // The scale is settled first because the extents below depend on it. MinScale is at most 1, so
  // the bounds are in order.
  p.scale = std::clamp(p.scale, MinScale(picture, view), kMaxScale);
  p.x = ClampAxis(p.x, picture.width * p.scale, view.width);
  p.y = ClampAxis(p.y, picture.height * p.scale, view.height);
  return p;
}

// The zero offsets are only a start, which Clamp replaces by centring. A 10 x 10 picture in an 800
// x 800 view would fit at 80, is held to 16 and lands at 320.
Placement Fitted(Size picture, Size view) { return Clamp({FitScale(picture, view), 0.0, 0.0}, picture, view); }

Placement Actual(Placement current, Size picture, Size view) {
  return Zoomed(current, picture, view, 1.0 / current.scale, view.width / 2.0, view.height / 2.0);
}

Placement Zoomed(Placement current, Size picture, Size view, double factor, double atX, double atY) {
  // Written as !(... > 0) so that NaN is refused along with zero and negatives. Actual relies on
  // this when the current scale is 0.
  if (Empty(picture) || Empty(view) || !(factor > 0) || !(current.scale > 0)) return current;
  // Limited before the offsets are worked out, so the point stays put even when the factor is cut
  // short.
  const double scale = std::clamp(current.scale * factor, MinScale(picture, view), kMaxScale);
  // The picture point under the cursor, in picture pixels. With x -100, scale 1 and atX 300 it is
  // 400; doubling the scale puts x at 300 - 800 = -500, and the point is at 300 again. Clamp may
  // still shift it near an edge.
  const double px = (atX - current.x) / current.scale;
  const double py = (atY - current.y) / current.scale;
  return Clamp({scale, atX - px * scale, atY - py * scale}, picture, view);
}

Placement Panned(Placement current, Size picture, Size view, double dx, double dy) {
  return Clamp({current.scale, current.x + dx, current.y + dy}, picture, view);
}

Size WindowSize(Size picture, Size screen) {
  if (Empty(picture)) return {kMinWindowSide, kMinWindowSide};
  double scale = 1.0;
  if (!Empty(screen)) {
    scale = std::min({1.0, kScreenShare * screen.width / picture.width, kScreenShare * screen.height / picture.height});
  }
  const int longer = std::max(picture.width, picture.height);
  // Takes precedence over the screen share: 60 x 40 is enlarged by 4 to 240 x 160.
  if (longer * scale < kMinWindowSide) scale = static_cast<double>(kMinWindowSide) / longer;
  return {std::max(1, static_cast<int>(std::lround(picture.width * scale))),
          std::max(1, static_cast<int>(std::lround(picture.height * scale)))};
}

Size ShownSize(std::int64_t width, std::int64_t height, std::int64_t maxPixels) {
  if (width <= 0 || height <= 0) return {};
  const std::int64_t f = pictures::WholeReduction(width, height, maxPixels);
  // Rounds up, so a partial last block still counts: 1001 divided by 2 gives 501.
  return {static_cast<int>((width + f - 1) / f), static_cast<int>((height + f - 1) / f)};
}

}  // namespace tk::view
