// SPDX-License-Identifier: GPL-3.0-or-later
// Civil time from the system's zone files: offsets with and without summer
// time in both hemispheres, the hour skipped in spring and the hour lived
// twice in autumn, years past the files' last change (read from their rule),
// and names that are not zones.
#include <gtest/gtest.h>

#include <cstdio>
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

// The clock of a zone at a UT instant, with the abbreviation it shows: from
// the file's transitions, and past them from its closing rule, whose names
// may be quoted (« <-03> »).
TEST(TimeZone, TheClockAndItsAbbreviationAtAnInstant) {
  struct Case {
    const char* zone;
    std::int64_t utc;
    const char* shown;  // "AAAA-MM-JJ HH:MM:SS"
    int offset;
    const char* abbreviation;
  };
  const Case cases[] = {
      {"Europe/Paris", 1768407400, "2026-01-14 17:16:40", 3600, "CET"},       // 16:16:40 UT
      {"Europe/Paris", 1784048400, "2026-07-14 19:00:00", 7200, "CEST"},      // 17:00 UT
      {"Europe/Paris", 4118839200, "2100-07-09 20:00:00", 7200, "CEST"},      // past the transitions
      {"America/New_York", 1768407400, "2026-01-14 11:16:40", -18000, "EST"},
      {"America/Sao_Paulo", 1768407400, "2026-01-14 13:16:40", -10800, "-03"},
      {"Australia/Sydney", 1768404600, "2026-01-15 02:30:00", 39600, "AEDT"},  // the next day there
      {"UTC", 1768407400, "2026-01-14 16:16:40", 0, "UTC"},
  };
  for (const Case& c : cases) {
    const std::optional<TimeZone> zone = TimeZone::Load(c.zone);
    ASSERT_TRUE(zone) << c.zone;
    const LocalClock clock = LocalClockAt(*zone, c.utc);
    char shown[32];
    std::snprintf(shown, sizeof shown, "%04d-%02d-%02d %02d:%02d:%02d", clock.year, clock.month, clock.day,
                  clock.hour, clock.minute, clock.second);
    EXPECT_EQ(std::string(shown), c.shown) << c.zone << " at " << c.utc;
    EXPECT_EQ(clock.offset, c.offset) << c.zone << " at " << c.utc;
    EXPECT_EQ(clock.abbreviation, c.abbreviation) << c.zone << " at " << c.utc;
    EXPECT_EQ(zone->AbbreviationAt(c.utc), c.abbreviation) << c.zone << " at " << c.utc;
  }
}

}  // namespace
}  // namespace sky::test
