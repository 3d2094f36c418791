// SPDX-License-Identifier: GPL-3.0-or-later
// Whole days since 1970-01-01 and civil dates, both ways.
#include <gtest/gtest.h>

#include <cstdint>

#include "common/civil_days.h"

namespace {

// Checks the conversion between dates and day counts in two ways: a table of known pairs, each run
// in both directions, and a walk through several centuries that compares each day with the one
// before. The table pins the origin; the walk could not notice both functions being shifted by the
// same number of days.
struct DayCase {
  std::int64_t year;
  int month, day;
  std::int64_t days;
};

TEST(CivilDays, KnownDatesBothWays) {
  // Dates before 1970 have negative counts, so the arithmetic must round down, not toward zero:
  // day -1 is 1969-12-31.
  const DayCase cases[] = {
      {1970, 1, 1, 0},          {1969, 12, 31, -1},      {2000, 2, 29, 11016},    {2000, 3, 1, 11017},
      {1900, 3, 1, -25508},     {1601, 1, 1, -134774},   {1600, 2, 29, -135081},  {9999, 12, 31, 2932896},
      {1, 1, 1, -719162},       {2026, 12, 15, 20802},   {2100, 3, 1, 47541},
  };
  for (const DayCase& c : cases) {
    EXPECT_EQ(common::DaysFromCivil(c.year, c.month, c.day), c.days) << c.year << "-" << c.month << "-" << c.day;
    const common::CivilDay back = common::CivilFromDays(c.days);
    EXPECT_EQ(back.year, c.year) << "day " << c.days;
    EXPECT_EQ(back.month, c.month) << "day " << c.days;
    EXPECT_EQ(back.day, c.day) << "day " << c.days;
  }
}

TEST(CivilDays, EveryDayFollowsTheOneBefore) {
  // From 1583 to 2400, through every leap rule (1600, 1700, 2000, 2100).
  common::CivilDay previous = common::CivilFromDays(common::DaysFromCivil(1583, 1, 1) - 1);
  // The first pass compares 1583-01-01 with 1582-12-31, so it already tests a change of year.
  for (std::int64_t d = common::DaysFromCivil(1583, 1, 1); d <= common::DaysFromCivil(2400, 12, 31); ++d) {
    const common::CivilDay today = common::CivilFromDays(d);
    const bool nextDay = today.year == previous.year && today.month == previous.month && today.day == previous.day + 1;
    const bool nextMonth = today.year == previous.year && today.month == previous.month + 1 && today.day == 1;
    const bool nextYear = today.year == previous.year + 1 && today.month == 1 && today.day == 1 && previous.month == 12 &&
                          previous.day == 31;
    // Stops at the first bad day, since the loop covers nearly 300,000 of them.
    ASSERT_TRUE(nextDay || nextMonth || nextYear) << "day " << d << ": " << today.year << "-" << today.month << "-"
                                                  << today.day << " after " << previous.year << "-" << previous.month
                                                  << "-" << previous.day;
    ASSERT_EQ(common::DaysFromCivil(today.year, today.month, today.day), d) << "day " << d;
    previous = today;
  }
}

}  // namespace
