// SPDX-License-Identifier: GPL-3.0-or-later
// Moon position and lit fraction against Meeus's examples 47.a and 48.a, and
// the look of the Moon around the published phase instants.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "astro/calendar.h"
#include "astro/illumination.h"
#include "astro/phases.h"
#include "astro/position.h"
#include "tests/astro/reference_phases.h"

namespace {

using moon::Phase;
// Checks the Moon's position and lit fraction at one worked instant, then follows MoonAt through
// the reference phases and through instants found by NextPhase. The reference instants are rounded
// to the minute, so they get loose bounds; where an age or a name hangs on the exact moment, the
// test first asks NextPhase for the computed instant and measures from there. The worked examples
// take a day in dynamical time (TD), while MoonAt is given days in UT.
constexpr double kExampleJde = 2448724.5;  // 1992-04-12 0h TD

TEST(MoonPosition, Example47a) {
  const moon::EclipticPosition p = moon::MoonGeometric(kExampleJde);
  EXPECT_NEAR(p.longitude, 133.162655, 0.000002);
  EXPECT_NEAR(p.latitude, -3.229126, 0.000002);
  EXPECT_NEAR(p.distanceKm, 368409.7, 0.1);
}

TEST(MoonIllumination, Example48aToThreeDecimals) {
  const double k = moon::IlluminatedFraction(kExampleJde);
  std::printf("measured: k at 1992-04-12 0h TD = %.5f (Meeus 0.6786)\n", k);
  EXPECT_NEAR(k, 0.6786, 0.0005);
}

TEST(MoonIllumination, LookAtThePublishedPhaseInstants) {
  for (const auto& ref : selvane_test::kReferencePhases) {
    const double at = *moon::ParseUtcInstant(ref.utc);
    const moon::MoonState s = moon::MoonAt(at);
    const std::string name = std::string(moon::PhaseToken(ref.phase)) + " " + ref.utc;
    switch (ref.phase) {
      case Phase::New:
        EXPECT_LT(s.fraction, 0.01) << name;
        // The published minute may fall just before the computed new moon. The age then still
        // counts from the previous one and is near 29.5, so both ends of the month are accepted.
        EXPECT_TRUE(s.ageDays < 0.01 || s.ageDays > 29.2) << name << " age " << s.ageDays;
        break;
      case Phase::Full:
        EXPECT_GT(s.fraction, 0.99) << name;
        EXPECT_NEAR(s.ageDays, 14.8, 1.2) << name;
        break;
      case Phase::FirstQuarter:
      case Phase::LastQuarter:
        EXPECT_NEAR(s.fraction, 0.5, 0.01) << name;
        break;
    }
    // Relies on the enumerators running New, FirstQuarter, Full, LastQuarter from 0, which gives
    // 0, 90, 180 and 270 degrees.
    const double expectedElongation = 90.0 * static_cast<int>(ref.phase);
    // Brings the difference into -180 to 180 so that a new moon just short of 360 passes: 359.98 +
    // 540 = 899.98, the remainder by 360 is 179.98, and minus 180 that is -0.02.
    double off = std::fmod(s.elongation - expectedElongation + 540.0, 360.0) - 180.0;
    EXPECT_LT(std::fabs(off), 0.05) << name << " elongation " << s.elongation;
    // One hour either side fixes which half of the month we are in.
    EXPECT_TRUE(moon::MoonAt(at + 1.0 / 24).waxing ==
                (ref.phase == Phase::New || ref.phase == Phase::FirstQuarter))
        << name;
  }
}

TEST(MoonIllumination, AgeCountsFromTheLastNewMoon) {
  const double newMoon = *moon::ParseUtcInstant("2024-04-08T18:21:00Z");
  // Starting a day early makes the search land on this new moon even if it is computed slightly
  // before the published minute.
  const double exact = moon::NextPhase(newMoon - 1.0, Phase::New).jdUt;
  EXPECT_NEAR(moon::MoonAt(exact + 3.25).ageDays, 3.25, 1e-9);
  EXPECT_NEAR(moon::MoonAt(exact).ageDays, 0.0, 1e-9);
  const double before = moon::MoonAt(exact - 1.0 / 1440).ageDays;
  EXPECT_GT(before, 29.0) << "a minute before new moon the Moon is " << before << " days old";
}

TEST(MoonIllumination, FrenchNamesAroundOneLunation) {
  // The other three phases are searched from this new moon, so all four belong to one lunation and
  // come in order.
  const double n = moon::NextPhase(*moon::ParseDate("2020-04-20"), Phase::New).jdUt;
  const double fq = moon::NextPhase(n, Phase::FirstQuarter).jdUt;
  const double f = moon::NextPhase(n, Phase::Full).jdUt;
  const double lq = moon::NextPhase(n, Phase::LastQuarter).jdUt;
  struct Case {
    const char* what;
    double at;
    // A principal phase keeps its name 11 hours away from its instant and has lost it at 13 hours.
    const char* name;
  } const cases[] = {
      {"new moon - 11 h", n - 11.0 / 24, "Nouvelle lune"},
      {"new moon + 13 h", n + 13.0 / 24, "Premier croissant"},
      {"first quarter + 6 h", fq + 0.25, "Premier quartier"},
      {"first quarter + 2 d", fq + 2.0, "Gibbeuse croissante"},
      {"full moon - 11 h", f - 11.0 / 24, "Pleine lune"},
      {"full moon + 13 h", f + 13.0 / 24, "Gibbeuse décroissante"},
      {"last quarter", lq, "Dernier quartier"},
      {"last quarter + 2 d", lq + 2.0, "Dernier croissant"},
  };
  for (const Case& c : cases) EXPECT_STREQ(moon::PhaseNameAt(c.at), c.name) << c.what;

  // A day takes the principal name only if the instant falls inside it. The second day starts 0.1
  // day after full moon, close enough for PhaseNameAt to say full, yet it is named a waning
  // gibbous.
  EXPECT_STREQ(moon::PhaseNameOfDay(f - 0.9, f + 0.1), "Pleine lune");
  EXPECT_STREQ(moon::PhaseNameOfDay(f + 0.1, f + 1.1), "Gibbeuse décroissante");
}

}  // namespace
