// SPDX-License-Identifier: GPL-3.0-or-later
// Magnification, true field and exit pupil of hand-worked trains, the line
// written into a sheet, and the trains that make no sense.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "astro/optics.h"

namespace {

// Puts hand-worked trains through Compute for the unrounded figures and through EyepieceLine for
// the French text made from the same train. A train lists aperture, telescope focal length,
// eyepiece focal length, apparent field and lens factor, in millimetres except for the field in
// degrees and the bare factor. The figures depend on one another: magnification comes first, and
// both true field and exit pupil are divided by it. A train refused by Compute must give an empty
// line, and the last two tests cover the number and name formatting seen in these lines.
struct Case {
  const char* what;
  optics::Train train;
  double magnification;
  double field;
  double pupil;
  const char* eyepiece;
  const char* lens;
  const char* line;
};

// Worked by hand: 1200 × 1 / 25 = 48, 52 / 48 = 1,083, 200 / 48 = 4,167 ...
const Case kCases[] = {
    {"no lens", {200, 1200, 25, 52, 1}, 48, 1.0833, 4.1667, "Plössl", "",
     "Oculaire Plössl 25 mm : 48×, champ 1,1°, pupille 4,2 mm"},
    {"Barlow", {200, 1200, 10, 82, 2}, 240, 0.34167, 0.83333, "Nagler", "Barlow",
     "Oculaire Nagler 10 mm + Barlow 2× : 240×, champ 0,3°, pupille 0,8 mm"},
    {"reducer", {203, 2032, 35, 68, 0.63}, 36.576, 1.8591, 5.5501, "Panoptic", "Réducteur",
     "Oculaire Panoptic 35 mm + Réducteur 0,63× : 37×, champ 1,9°, pupille 5,6 mm"},
    {"tenths kept, short focal", {80, 400, 6.5, 60, 1}, 61.538, 0.975, 1.3, "Radian", "",
     "Oculaire Radian 6,5 mm : 62×, champ 1,0°, pupille 1,3 mm"},
    {"half magnification rounds up", {100, 575, 10, 50, 1}, 57.5, 0.86957, 1.7391, "Ortho", "",
     "Oculaire Ortho 10 mm : 58×, champ 0,9°, pupille 1,7 mm"},
};

TEST(Optics, HandWorkedTrains) {
  for (const Case& c : kCases) {
    const auto view = optics::Compute(c.train);
    // Stops the test here, because the lines below dereference the view.
    ASSERT_TRUE(view.has_value()) << c.what;
    EXPECT_NEAR(view->magnification, c.magnification, 1e-3) << c.what;
    EXPECT_NEAR(view->trueFieldDeg, c.field, 1e-4) << c.what;
    EXPECT_NEAR(view->exitPupilMm, c.pupil, 1e-4) << c.what;
    // The text rounds what was checked unrounded above: the reducer gives 2032 × 0.63 / 35 =
    // 36.576, written 37×. An empty lens name leaves out the lens and its factor.
    EXPECT_EQ(optics::EyepieceLine(c.eyepiece, c.lens, c.train), c.line) << c.what;
  }
}

TEST(Optics, RefusesTrainsWithoutMeaning) {
  // NaN compares false with everything, so a plain "not above zero is refused" and "below zero is
  // refused" treat it differently; it needs a row of its own, as does infinity.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* what;
    optics::Train train;
  } refused[] = {
      {"zero aperture", {0, 1200, 25, 52, 1}},       {"negative telescope focal", {200, -1200, 25, 52, 1}},
      {"zero eyepiece focal", {200, 1200, 0, 52, 1}}, {"zero apparent field", {200, 1200, 25, 0, 1}},
      {"zero factor", {200, 1200, 25, 52, 0}},        {"negative factor", {200, 1200, 25, 52, -2}},
      {"not a number", {200, nan, 25, 52, 1}},        {"infinite focal", {200, 1200, inf, 52, 1}},
  };
  for (const auto& r : refused) {
    EXPECT_FALSE(optics::Compute(r.train).has_value()) << r.what;
    EXPECT_EQ(optics::EyepieceLine("Plössl", "", r.train), "") << r.what;
  }
}

TEST(Optics, FrenchNumbers) {
  const struct {
    double value;
    int decimals;
    bool trimmed;
    // 6.25 is exact in binary, so it is a true tie and must round up to 6,3, where printf's usual
    // half-to-even gives 6.2. Trimming drops zero decimals, 35 rather than 35,0, and a negative
    // value that rounds to zero loses its sign.
    const char* text;
  } cases[] = {
      {6.25, 1, false, "6,3"}, {1.0, 1, false, "1,0"}, {35, 1, true, "35"},   {6.5, 1, true, "6,5"},
      {0.63, 2, true, "0,63"}, {2, 2, true, "2"},      {57.5, 0, false, "58"}, {-0.04, 1, false, "0,0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(optics::FrenchNumber(c.value, c.decimals, c.trimmed), c.text)
        << c.value << " to " << c.decimals << (c.trimmed ? " trimmed" : "");
  }
}

// The focal length follows the name unless a word of the name already is it.
TEST(Optics, EyepieceNamesSayTheFocalLengthOnce) {
  struct Named {
    const char* name;
    double focal;
    const char* shown;
  };
  // A number in the name counts with a point or a comma, and with or without its unit. It must
  // equal the focal length as a value: 31 is not 3.1, although the digits are the same.
  const Named cases[] = {
      {"Plössl", 25, "Plössl 25 mm"},
      {"Nagler 31", 31, "Nagler 31"},
      {"ES 8.8mm", 8.8, "ES 8.8mm"},
      {"Hyperion 17 mm", 17, "Hyperion 17 mm"},
      {"Ethos 8,8", 8.8, "Ethos 8,8"},
      {"Nagler 31", 13, "Nagler 31 13 mm"},  // another length: both are said
      {"Type 6", 9, "Type 6 9 mm"},
      {"TV 31", 3.1, "TV 31 3,1 mm"},
  };
  for (const Named& c : cases) EXPECT_EQ(optics::EyepieceName(c.name, c.focal), c.shown) << c.name << ", " << c.focal;
  const optics::Train train{203, 1200, 31, 82, 1};
  // 1200 / 31 = 38.71, then 82 / 38.71 = 2.12 and 203 / 38.71 = 5.24.
  EXPECT_EQ(optics::EyepieceLine("Nagler 31", "", train), "Oculaire Nagler 31 : 39×, champ 2,1°, pupille 5,2 mm");
}

}  // namespace
