// SPDX-License-Identifier: GPL-3.0-or-later
// Where the picture window puts its picture: fitted, 100 %, zoom and pan
// limits, the first window size, and the most a view shows of a huge picture.
#include "toolkit/view_geometry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace tk::view;

std::string Show(const Placement& p) {
  return "scale " + std::to_string(p.scale) + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

TEST(ViewGeometry, PlacementsKeepThePictureInSight) {
  const Size big{4000, 3000}, wide{4000, 1000}, small{100, 50}, view{800, 600};
  const Placement actualBig{1.0, -1600, -1200};  // 100 %, centred on the picture's middle
  struct Case {
    const char* what;
    std::function<Placement()> place;
    Placement want;
  };
  const Case cases[] = {
      {"fitted, same shape", [&] { return Fitted(big, view); }, {0.2, 0, 0}},
      {"fitted, wider: bands above and below", [&] { return Fitted(wide, view); }, {0.2, 0, 200}},
      {"fitted, small: enlarged", [&] { return Fitted(small, view); }, {8, 0, 100}},
      {"100 % from fitted keeps the middle", [&] { return Actual(Fitted(big, view), big, view); }, actualBig},
      {"100 % of a small picture is centred", [&] { return Actual(Fitted(small, view), small, view); },
       {1, 350, 275}},
      {"zoom in stops at 1600 %", [&] { return Zoomed(actualBig, big, view, 100, 400, 300); },
       {16, 400 - 2000 * 16, 300 - 1500 * 16}},
      {"zoom out stops at fitted", [&] { return Zoomed(Fitted(big, view), big, view, 0.5, 400, 300); },
       {0.2, 0, 0}},
      {"zoom out of a small picture stops at 100 %", [&] { return Zoomed({2, 300, 250}, small, view, 0.1, 0, 0); },
       {1, 350, 275}},
      {"zoom keeps the point under the pointer", [&] { return Zoomed(actualBig, big, view, 2, 0, 0); },
       {2, -3200, -2400}},
      {"pan stops at the left edge", [&] { return Panned(actualBig, big, view, 5000, 0); }, {1, 0, -1200}},
      {"pan stops at the right edge", [&] { return Panned(actualBig, big, view, -5000, 0); }, {1, -3200, -1200}},
      {"a fitted picture does not move", [&] { return Panned(Fitted(wide, view), wide, view, 50, 50); },
       {0.2, 0, 200}},
  };
  for (const Case& c : cases) {
    const Placement got = c.place();
    EXPECT_NEAR(got.scale, c.want.scale, 1e-9) << c.what << ": " << Show(got);
    EXPECT_NEAR(got.x, c.want.x, 1e-6) << c.what << ": " << Show(got);
    EXPECT_NEAR(got.y, c.want.y, 1e-6) << c.what << ": " << Show(got);
  }
}

TEST(ViewGeometry, FirstWindowKeepsTheProportionsWithinTheScreen) {
  const Size screen{1600, 1000};
  struct Case {
    Size picture;
    Size want;
  };
  const Case cases[] = {
      {{800, 200}, {800, 200}},     // fits at 100 %
      {{4000, 3000}, {1200, 900}},  // 90 % of the screen's height
      {{6000, 100}, {1440, 24}},    // 90 % of its width
      {{100, 50}, {240, 120}},      // enlarged to the smallest window
  };
  for (const Case& c : cases) {
    const Size got = WindowSize(c.picture, screen);
    EXPECT_EQ(got, c.want) << c.picture.width << " x " << c.picture.height << " gave " << got.width << " x "
                           << got.height;
  }
}

// A file may declare any size: a view shows at most 16 megapixels of it, by one
// whole factor across and down.
TEST(ViewGeometry, ShownSizeStaysWithinTheBound) {
  constexpr std::int64_t kBound = 16'000'000;
  struct Case {
    std::int64_t width, height;
    Size want;
  };
  const Case cases[] = {
      {4000, 4000, {4000, 4000}},        // exactly the bound
      {4001, 4000, {2001, 2000}},        // one column more: halved
      {100000, 100000, {4000, 4000}},    // ten gigapixels declared
      {60000, 20000, {6667, 2223}},      // factor 9: 8 would leave 18.75 megapixels
      {0, 5, {0, 0}},
  };
  for (const Case& c : cases) {
    const Size got = ShownSize(c.width, c.height, kBound);
    EXPECT_EQ(got, c.want) << c.width << " x " << c.height << " gave " << got.width << " x " << got.height;
    EXPECT_LE(std::int64_t{got.width} * got.height, kBound) << c.width << " x " << c.height;
  }
}

}  // namespace
