// SPDX-License-Identifier: GPL-3.0-or-later
// Civil time from the system's zone files: offsets with and without summer
// time in both hemispheres, the hour skipped in spring and the hour lived
// twice in autumn, years past the files' last change (read from their rule),
// and names that are not zones.
#include <gtest/gtest.h>

#include <string>

#include "astro/calendar.h"
#include "astro/time_zone.h"

namespace sky::test {
namespace {

std::int64_t Wall(int y, int mo, int d, int h, int mi) {
  return moon::DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60;
}

TEST(TimeZone, LocalTimesBecomeUtAsTheClockSays) {
  struct Case {
    const char* zone;
    int y, mo, d, h, mi;
    TimeZone::Fit fit;
    int offsetHours;  // of the instant taken
  };
  const Case cases[] = {
      {"Europe/Paris", 2026, 1, 15, 21, 0, TimeZone::Fit::Exact, 1},
      {"Europe/Paris", 2026, 7, 15, 21, 0, TimeZone::Fit::Exact, 2},
      {"Europe/Paris", 2026, 3, 29, 2, 30, TimeZone::Fit::Skipped, 0},
      {"Europe/Paris", 2026, 10, 25, 2, 30, TimeZone::Fit::Repeated, 2},  // the first: summer time
      {"Europe/Paris", 2026, 10, 25, 3, 30, TimeZone::Fit::Exact, 1},
      {"Europe/Paris", 2090, 7, 1, 22, 0, TimeZone::Fit::Exact, 2},  // from the rule at the file's end
      {"Europe/Paris", 2090, 12, 1, 22, 0, TimeZone::Fit::Exact, 1},
      {"Australia/Sydney", 2026, 1, 15, 22, 0, TimeZone::Fit::Exact, 11},
      {"Australia/Sydney", 2026, 7, 15, 22, 0, TimeZone::Fit::Exact, 10},
      {"Australia/Sydney", 2095, 1, 15, 22, 0, TimeZone::Fit::Exact, 11},  // summer across the new year
      {"Australia/Sydney", 2026, 10, 4, 2, 30, TimeZone::Fit::Skipped, 0},
      {"America/New_York", 2026, 3, 8, 2, 30, TimeZone::Fit::Skipped, 0},
      {"America/New_York", 2026, 11, 1, 1, 30, TimeZone::Fit::Repeated, -4},
      {"UTC", 2026, 6, 1, 12, 0, TimeZone::Fit::Exact, 0},
      {"Asia/Kolkata", 2026, 6, 1, 12, 0, TimeZone::Fit::Exact, 0},  // +5:30, checked below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.y) + "-" + std::to_string(c.mo) + "-" +
                 std::to_string(c.d) + " " + std::to_string(c.h) + ":" + std::to_string(c.mi));
    const std::optional<TimeZone> zone = TimeZone::Load(c.zone);
    ASSERT_TRUE(zone);
    const TimeZone::Instant got = zone->FromLocal(Wall(c.y, c.mo, c.d, c.h, c.mi));
    EXPECT_EQ(got.fit, c.fit);
    if (c.fit == TimeZone::Fit::Skipped) continue;
    const int offset = std::string(c.zone) == "Asia/Kolkata" ? 5 * 3600 + 1800 : c.offsetHours * 3600;
    EXPECT_EQ(Wall(c.y, c.mo, c.d, c.h, c.mi) - got.utc, offset);
    EXPECT_EQ(zone->OffsetAt(got.utc), offset);
  }
}

TEST(TimeZone, NamesThatAreNoZoneOpenNothing) {
  for (const char* name : {"", "Europe/Nowhere", "../../etc/passwd", "/etc/localtime", "Europe/../Europe/Paris",
                           "Europe//Paris", "Europe/Paris/", "Europe/Par is"}) {
    EXPECT_FALSE(TimeZone::Load(name)) << "« " << name << " »";
  }
  EXPECT_FALSE(TimeZone::FromBytes("x", "TZif2 not a zone"));
  EXPECT_FALSE(TimeZone::FromBytes("x", std::string(60, '\0')));
}

}  // namespace
}  // namespace sky::test
