// SPDX-License-Identifier: GPL-3.0-or-later
// Phase instants against Meeus's worked examples and published instants, and
// the shape of the series over the three centuries the program is meant for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "astro/calendar.h"
#include "astro/phases.h"
#include "tests/astro/reference_phases.h"

namespace {

using moon::Phase;

// Checks phase instants at three levels: PhaseJde for single indices, NextPhase against published
// minutes, and PhasesBetween over a long run of events. An index counts quarter lunations, so its
// remainder by four decides the phase, and the same order is expected between neighbours in the
// series. The later tests pin down the edges of the searches, where an event falling exactly on
// the given instant must be neither lost nor counted twice.
TEST(MoonPhases, WorkedExamplesToFiveDecimals) {
  struct Case {
    const char* name;
    double k;
    double jde;
  } const cases[] = {
      {"49.a new moon 1977 February", -283.0, 2443192.65118},
      {"49.b last quarter 2044 January", 544.75, 2467636.49186},
  };
  for (const Case& c : cases) {
    // Meeus's k counts whole lunations with quarters as fractions, so four times k is the index:
    // 544.75 becomes 2179, which leaves 3 by four, the last quarter.
    const long index = std::lround(c.k * 4.0);
    const double jde = moon::PhaseJde(index);
    // 0.000005 day is about 0.43 second.
    EXPECT_NEAR(jde, c.jde, 0.000005) << c.name << ": JDE " << std::fixed << jde;
  }
  EXPECT_EQ(moon::PhaseOfIndex(std::lround(-283.0 * 4)), Phase::New);
  EXPECT_EQ(moon::PhaseOfIndex(std::lround(544.75 * 4)), Phase::LastQuarter);
}

TEST(MoonPhases, PublishedInstantsWithinAMinute) {
  double worst = 0.0;
  for (const auto& ref : selvane_test::kReferencePhases) {
    const double expected = *moon::ParseUtcInstant(ref.utc);
    // Two days early is enough to catch an instant computed before the published one, and far too
    // little to reach the same phase a month earlier.
    const moon::PhaseEvent e = moon::NextPhase(expected - 2.0, ref.phase);
    const double seconds = (e.jdUt - expected) * 86400.0;
    worst = std::max(worst, std::fabs(seconds));
    EXPECT_LE(std::fabs(seconds), 60.0)
        << moon::PhaseToken(ref.phase) << " of " << ref.utc << ": computed "
        << moon::FormatUtc(e.jdUt) << ", " << seconds << " s off";
  }
  std::printf("measured: largest difference from the published minutes: %.1f s\n", worst);
}

TEST(MoonPhases, SeriesAlternatesWithPlausibleLunations1800To2100) {
  const double from = *moon::ParseDate("1800-01-01");
  const double to = *moon::ParseDate("2100-01-01");
  const auto events = moon::PhasesBetween(from, to);
  // 300 years are 109573 days; divided by 29.5306 and times four, that is about 14842 phases.
  ASSERT_GT(events.size(), 14800u);
  ASSERT_LT(events.size(), 14900u);
  // 0.0 means no new moon seen yet, as real Julian days here are above two million. The 99 and 0
  // give way to the first month measured.
  double previousNew = 0.0, shortest = 99.0, longest = 0.0;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const auto& e = events[i];
    ASSERT_GE(e.jdUt, from);
    ASSERT_LT(e.jdUt, to);
    if (i > 0) {
      const auto& before = events[i - 1];
      ASSERT_EQ(static_cast<int>(e.phase), (static_cast<int>(before.phase) + 1) % 4)
          << "phase order broken at " << moon::FormatUtc(e.jdUt);
      const double gap = e.jdUt - before.jdUt;
      // The mean gap is about 7.4 days; a skipped or doubled event would fall well outside these
      // bounds.
      ASSERT_TRUE(gap > 5.5 && gap < 9.0)
          << gap << " days between " << moon::FormatUtc(before.jdUt) << " and "
          << moon::FormatUtc(e.jdUt);
    }
    if (e.phase == Phase::New) {
      if (previousNew != 0.0) {
        shortest = std::min(shortest, e.jdUt - previousNew);
        longest = std::max(longest, e.jdUt - previousNew);
      }
      previousNew = e.jdUt;
    }
  }
  // Synodic months run from about 29.27 to 29.83 days.
  EXPECT_GT(shortest, 29.25);
  EXPECT_LT(longest, 29.85);
  // The inner bounds make the months vary: a series of mean lunations alone would give 29.53
  // throughout, pass the outer bounds and fail here.
  EXPECT_LT(shortest, 29.30) << "the shortest month is too long: periodic terms missing?";
  EXPECT_GT(longest, 29.80) << "the longest month is too short: periodic terms missing?";
}

TEST(MoonPhases, RangeIsHalfOpenAndLookupsIncludeTheInstantItself) {
  const double full = moon::NextPhase(*moon::ParseDate("2020-04-01"), Phase::Full).jdUt;
  const double second = 1.0 / 86400.0;

  // An event on the start is in the range; one on the end is not, so adjoining ranges share no
  // event and miss none.
  auto inRange = moon::PhasesBetween(full, full + 1.0);
  ASSERT_EQ(inRange.size(), 1u);
  EXPECT_EQ(inRange[0].phase, Phase::Full);
  EXPECT_TRUE(moon::PhasesBetween(full - 1.0, full).empty());
  EXPECT_TRUE(moon::PhasesBetween(full, full).empty());

  EXPECT_DOUBLE_EQ(moon::NextPhase(full, Phase::Full).jdUt, full);
  // One second past the instant is enough to move on to the next full moon, a whole lunation
  // later.
  const double following = moon::NextPhase(full + second, Phase::Full).jdUt;
  EXPECT_NEAR(following - full, 29.5, 0.4) << moon::FormatUtc(following);

  const double newMoon = moon::PreviousNewMoon(full);
  // Looking backwards also includes the instant itself, and a second earlier gives the new moon
  // before.
  EXPECT_DOUBLE_EQ(moon::PreviousNewMoon(newMoon), newMoon);
  EXPECT_NEAR(newMoon - moon::PreviousNewMoon(newMoon - second), 29.5, 0.4);
  EXPECT_NEAR(full - newMoon, 14.8, 1.0) << moon::FormatUtc(newMoon);
}

TEST(MoonPhases, IndicesBeforeTheEpochKeepTheirPhase) {
  struct Case {
    long index;
    // In C++ the remainder of a negative number is negative: -5 % 4 is -1, which must wrap round
    // to 3, the last quarter.
    Phase phase;
  } const cases[] = {{0, Phase::New},          {1, Phase::FirstQuarter}, {-1, Phase::LastQuarter},
                     {-2, Phase::Full},        {-3, Phase::FirstQuarter}, {-4, Phase::New},
                     {-5, Phase::LastQuarter}, {7, Phase::LastQuarter}};
  for (const auto& c : cases)
    EXPECT_EQ(moon::PhaseOfIndex(c.index), c.phase) << "index " << c.index;
}

}  // namespace
