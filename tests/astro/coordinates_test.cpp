// SPDX-License-Identifier: GPL-3.0-or-later
// Coordinates as observers paste them, and what is no coordinate.
#include <gtest/gtest.h>

#include <string>

#include "astro/coordinates.h"

namespace sky::test {
namespace {

// Runs ReadCoordinate over tables of pasted text, each row paired with the axis it is to be read
// for. The first table must be read to within 1e-6 degree, with south and west coming back
// negative; the other two must give an empty optional rather than an exception or a wrong angle.
// The axis matters because it sets both the range and the hemisphere letters allowed, so the same
// text can pass for one axis and fail for the other.
TEST(Coordinates, TheFormsObserversPasteAreRead) {
  struct Case {
    const char* text;
    Axis axis;
    double degrees;
  };
  // Minutes count for 1/60 and seconds for 1/3600 of a degree: 43 + 45/60 + 12/3600 = 43.7533333.
  // O, the French Ouest, means the same as W. 90 and -180 show that the limits themselves are
  // allowed.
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
  // These rows sit close to readable ones: 90.01 is just past the limit, 60 minutes or seconds
  // should have carried over, a minus sign clashes with a hemisphere letter, E belongs to the
  // other axis, and a fraction is followed by a smaller unit.
  const Case cases[] = {
      {"", Axis::Latitude},           {"abc", Axis::Latitude},       {"90.01", Axis::Latitude},
      {"180.5", Axis::Longitude},     {"43°60' N", Axis::Latitude},  {"43°45'60\" N", Axis::Latitude},
      {"-43 N", Axis::Latitude},      {"43 E", Axis::Latitude},      {"6 N", Axis::Longitude},
      {"43.5 30", Axis::Latitude},    {"1 2 3 4", Axis::Latitude},   {"43..5", Axis::Latitude},
      {"N 43 S", Axis::Latitude},     {"43 N 12", Axis::Latitude},   {"4-3", Axis::Latitude},
  };
  for (const Case& c : cases) EXPECT_FALSE(ReadCoordinate(c.text, c.axis)) << "« " << c.text << " » was taken";
}

// Numbers past what a double holds are refused like any other angle out of
// range, without an exception; one too small for a double is 0.
TEST(Coordinates, NumbersTooLargeForADoubleAreRefused) {
  // 310 nines make nearly 1e310, beyond the largest double, about 1.8e308.
  const std::string nines(310, '9');
  const std::string zeros(400, '0');
  struct Case {
    std::string text;
    Axis axis;
  };
  const Case cases[] = {
      {nines, Axis::Latitude},
      {"-" + nines, Axis::Longitude},
      {nines + ".5 N", Axis::Latitude},
      {"43 " + nines, Axis::Latitude},
      {"43 12 " + nines + " N", Axis::Latitude},
      {"1" + zeros, Axis::Longitude},
      {"0" + zeros + "1" + zeros + ".5", Axis::Longitude},
  };
  for (const Case& c : cases) {
    std::optional<double> got;
    // A throw leaves the optional empty, which would look like a refusal below, so exceptions are
    // checked on their own.
    EXPECT_NO_THROW(got = ReadCoordinate(c.text, c.axis)) << "« " << c.text.substr(0, 20) << "… »";
    EXPECT_FALSE(got) << "« " << c.text.substr(0, 20) << "… » (" << c.text.size() << " characters) was taken";
  }
  std::optional<double> tiny;
  // The minutes are 1e-401, under the smallest positive double, so they count as 0 and the result
  // is exactly 43.
  EXPECT_NO_THROW(tiny = ReadCoordinate("43 0." + zeros + "1 N", Axis::Latitude));
  ASSERT_TRUE(tiny) << "43 and a minute fraction too small for a double was refused";
  EXPECT_EQ(*tiny, 43.0);
}

}  // namespace
}  // namespace sky::test
