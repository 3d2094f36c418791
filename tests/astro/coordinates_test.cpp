// SPDX-License-Identifier: GPL-3.0-or-later
// Coordinates as observers paste them, and what is no coordinate.
#include <gtest/gtest.h>

#include <string>

#include "astro/coordinates.h"

namespace sky::test {
namespace {

TEST(Coordinates, TheFormsObserversPasteAreRead) {
  struct Case {
    const char* text;
    Axis axis;
    double degrees;
  };
  const Case cases[] = {
      {"43.7533", Axis::Latitude, 43.7533},
      {"43,7533", Axis::Latitude, 43.7533},
      {"43°45'12\" N", Axis::Latitude, 43.7533333},
      {"43° 45′ 12″ N", Axis::Latitude, 43.7533333},
      {"N 43 45 12", Axis::Latitude, 43.7533333},
      {"43 45 12 S", Axis::Latitude, -43.7533333},
      {"-33.8688", Axis::Latitude, -33.8688},
      {"+12.5", Axis::Latitude, 12.5},
      {"-6.9", Axis::Longitude, -6.9},
      {"6°55' O", Axis::Longitude, -6.9166667},
      {"6°55' W", Axis::Longitude, -6.9166667},
      {"6°55' E", Axis::Longitude, 6.9166667},
      {"6°55,5' e", Axis::Longitude, 6.925},
      {"151°12'33.5\" E", Axis::Longitude, 151.2093056},
      {"90", Axis::Latitude, 90},
      {"-180", Axis::Longitude, -180},
  };
  for (const Case& c : cases) {
    const std::optional<double> got = ReadCoordinate(c.text, c.axis);
    ASSERT_TRUE(got) << "« " << c.text << " » was refused";
    EXPECT_NEAR(*got, c.degrees, 1e-6) << "« " << c.text << " »";
  }
}

TEST(Coordinates, WhatIsNoCoordinateIsRefused) {
  struct Case {
    const char* text;
    Axis axis;
  };
  const Case cases[] = {
      {"", Axis::Latitude},           {"abc", Axis::Latitude},       {"90.01", Axis::Latitude},
      {"180.5", Axis::Longitude},     {"43°60' N", Axis::Latitude},  {"43°45'60\" N", Axis::Latitude},
      {"-43 N", Axis::Latitude},      {"43 E", Axis::Latitude},      {"6 N", Axis::Longitude},
      {"43.5 30", Axis::Latitude},    {"1 2 3 4", Axis::Latitude},   {"43..5", Axis::Latitude},
      {"N 43 S", Axis::Latitude},     {"43 N 12", Axis::Latitude},   {"4-3", Axis::Latitude},
  };
  for (const Case& c : cases) EXPECT_FALSE(ReadCoordinate(c.text, c.axis)) << "« " << c.text << " » was taken";
}

}  // namespace
}  // namespace sky::test
