// SPDX-License-Identifier: GPL-3.0-or-later
// Civil dates, Julian Days, the accepted date and instant texts, and ΔT.
#include <gtest/gtest.h>

#include <cmath>

#include "astro/calendar.h"
#include "astro/delta_t.h"

namespace {

// Julian Days begin at noon, so 12:00 gives a whole number and midnight one ending in .5. Day
// counts start from 0 at 1970-01-01: 2000-01-01 is day 10957, and 31 + 29 days later 1 March is
// 11017.
TEST(MoonCalendar, KnownJulianDaysAndDayCounts) {
  EXPECT_DOUBLE_EQ(moon::JulianDayFromCivil({2000, 1, 1, 12, 0, 0}), 2451545.0);
  EXPECT_DOUBLE_EQ(moon::JulianDayFromCivil({1970, 1, 1, 0, 0, 0}), 2440587.5);
  EXPECT_DOUBLE_EQ(moon::JulianDayFromCivil({1582, 10, 15, 0, 0, 0}), 2299160.5);
  // 19:26:24 is 69984 s, or 0.81 of a day, added to the midnight value 2436115.5.
  EXPECT_NEAR(moon::JulianDayFromCivil({1957, 10, 4, 19, 26, 24}), 2436116.31, 1e-9);
  EXPECT_EQ(moon::DaysFromCivil(2000, 3, 1), 11017);
  EXPECT_EQ(moon::DaysFromCivil(1969, 12, 31), -1);
}

// Goes from count to date and back for each day. Checking the date's validity as well catches a
// pair of conversions that agree with each other on an impossible date.
TEST(MoonCalendar, DayCountsRoundTripEveryDayFrom1600To2400) {
  for (std::int64_t d = moon::DaysFromCivil(1600, 1, 1); d <= moon::DaysFromCivil(2400, 12, 31);
       ++d) {
    const moon::CivilTime t = moon::CivilFromDays(d);
    ASSERT_TRUE(moon::IsValidDate(t.year, t.month, t.day)) << d;
    ASSERT_EQ(moon::DaysFromCivil(t.year, t.month, t.day), d)
        << t.year << "-" << t.month << "-" << t.day;
  }
}

// 23:59:59 plus 0.6 s rounds up to the next second, and the carry has to run through minute, hour,
// day and month into the year.
TEST(MoonCalendar, FormattingRoundsToTheSecondAcrossMidnight) {
  const double jd = moon::JulianDayFromCivil({2023, 12, 31, 23, 59, 59}) + 0.6 / 86400.0;
  EXPECT_EQ(moon::FormatUtc(jd), "2024-01-01T00:00:00Z");
  EXPECT_EQ(moon::FormatUtc(moon::JulianDayFromCivil({1850, 2, 3, 4, 5, 6})),
            "1850-02-03T04:05:06Z");
}

// The accepted shape is strict: four, two and two digits joined by hyphens, with nothing after
// them. 1900 has no 29 February but 2000 has one, and year 0 is refused.
TEST(MoonCalendar, DateTexts) {
  struct Case {
    const char* text;
    bool valid;
  } const cases[] = {
      {"2024-02-29", true},  {"2023-02-29", false}, {"1900-02-29", false}, {"2000-02-29", true},
      {"2024-04-31", false}, {"2024-13-01", false}, {"2024-00-10", false}, {"2024-2-09", false},
      {"2024-02-09x", false}, {"", false},          {"24-02-09", false},   {"2024/02/09", false},
      {"0000-01-01", false}, {"9999-12-31", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(moon::ParseDate(c.text).has_value(), c.valid) << '"' << c.text << '"';
  }
}

// An instant must state that it is UTC, by Z or a zero offset; a text without a zone, or with
// +02:00, is refused and not converted. Seconds may be left out or carry a fraction, but a dot
// needs digits after it.
TEST(MoonCalendar, InstantTexts) {
  const double base = moon::JulianDayFromCivil({2020, 4, 8, 2, 35, 0});
  struct Case {
    const char* text;
    bool valid;
    double seconds;  // after 2020-04-08T02:35:00Z
  } const cases[] = {
      {"2020-04-08T02:35:00Z", true, 0},     {"2020-04-08T02:35Z", true, 0},
      {"2020-04-08T02:35:07Z", true, 7},     {"2020-04-08T02:35:07.5Z", true, 7.5},
      {"2020-04-08T02:35:00+00:00", true, 0}, {"2020-04-08T02:35:00", false, 0},
      {"2020-04-08T02:35:00+02:00", false, 0}, {"2020-04-08", false, 0},
      {"2020-04-08T24:00:00Z", false, 0},    {"2020-04-08T02:60:00Z", false, 0},
      {"2020-04-08T02:35:60Z", false, 0},    {"2020-04-08 02:35:00Z", false, 0},
      {"2020-04-08T02:35:00.Z", false, 0},   {"2020-04-08T02:35:00ZZ", false, 0},
  };
  for (const auto& c : cases) {
    const auto jd = moon::ParseUtcInstant(c.text);
    ASSERT_EQ(jd.has_value(), c.valid) << '"' << c.text << '"';
    if (jd) {
      // A double near 2.46 million days has steps of about 0.00004 s, so a millisecond is a
      // tolerance it can meet.
      EXPECT_NEAR((*jd - base) * 86400.0, c.seconds, 1e-3) << c.text;
    }
  }
}

TEST(MoonDeltaT, ObservedValues) {
  struct Case {
    double year, seconds, tolerance;
  } const cases[] = {
      {1620.0, 121.0, 1e-9}, {1700.0, 7.0, 1e-9},  {1801.0, 12.8, 1e-9}, {1900.0, -2.8, 1e-9},
      {1950.0, 29.1, 1e-9},  {1999.0, 63.415, 1e-9}, {2000.0, 63.83, 1e-9}, {2020.5, 69.36, 1e-9},
      {2025.0, 69.14, 1e-9},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(moon::DeltaTSeconds(c.year), c.seconds, c.tolerance) << c.year;
}

TEST(MoonDeltaT, PolynomialsOutsideTheObservations) {
  // Espenak & Meeus: 1000 -> 1574.2 s; 2050 and 2150 meet their neighbours.
  EXPECT_NEAR(moon::DeltaTSeconds(1000.0), 1574.2, 1e-9);
  EXPECT_NEAR(moon::DeltaTSeconds(2050.0), 93.0, 0.1);
  // The formula counts centuries from 1820: (2150 - 1820) / 100 = 3.3, which gives 328.48 s.
  EXPECT_NEAR(moon::DeltaTSeconds(2150.0), -20.0 + 32.0 * 3.3 * 3.3, 1e-6);
  EXPECT_NEAR(moon::DeltaTSeconds(2049.999), moon::DeltaTSeconds(2050.0), 0.01);
}

// 58000 steps of 0.01 year reach 2200. The limit of 0.1 s per step leaves room for a slope of 10 s
// a year, yet shows a jump where two pieces of the curve meet.
TEST(MoonDeltaT, ContinuousFrom1620To2200) {
  double previous = moon::DeltaTSeconds(1620.0);
  for (int step = 1; step <= 58000; ++step) {
    // Worked out from the step number, so rounding errors do not add up over the loop.
    const double y = 1620.0 + step * 0.01;
    const double now = moon::DeltaTSeconds(y);
    ASSERT_LT(std::fabs(now - previous), 0.1) << "ΔT jumps at " << y << ": " << previous
                                               << " -> " << now;
    previous = now;
  }
}

TEST(MoonDeltaT, UtAndTtConvertBothWays) {
  const double jdUt = moon::JulianDayFromCivil({2024, 4, 8, 18, 21, 0});
  const double jde = moon::TerrestrialFromUniversal(jdUt);
  EXPECT_NEAR((jde - jdUt) * 86400.0, 69.18, 0.05);
  EXPECT_NEAR((moon::UniversalFromTerrestrial(jde) - jdUt) * 86400.0, 0.0, 1e-3);
}

}  // namespace
