// SPDX-License-Identifier: GPL-3.0-or-later
// The Moon of the day over a site against an independent almanac, the local
// day taken in the site's zone, days without a rise or a set, and the line.
//
// The reference instants and altitudes were computed with PyEphem 4 under
// /usr/bin/python3: Observer at the site's latitude, longitude and
// elevation; rise and set with pressure 0 and horizon -0:34 (the Moon's upper
// limb, topocentric, 34' of refraction), searched from the local midnight that
// begins the day and kept only before the next; altitudes with temp 10,
// pressure 1010. "none" is PyEphem finding no event in the day (the next one
// falls after it, or AlwaysUpError / NeverUpError at Longyearbyen).
#include "companions/selvane/site_moon/site_moon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "astro/calendar.h"

namespace {

struct Place {
  const char* name;
  double latitude, longitude, elevation;
  const char* zone;
};

constexpr Place kCalern{"Plateau de Calern", 43.7531, 6.9217, 1270, "Europe/Paris"};
constexpr Place kLaSilla{"La Silla", -29.2567, -70.7300, 2400, "America/Santiago"};
constexpr Place kLongyearbyen{"Longyearbyen", 78.2232, 15.6469, 10, "Arctic/Longyearbyen"};

store::Site SiteOf(const Place& place) {
  store::Site site;
  site.name = place.name;
  site.latitude = place.latitude;
  site.longitude = place.longitude;
  site.altitude = place.elevation;
  site.zone = place.zone;
  return site;
}

double Jd(const char* utc) { return *moon::ParseUtcInstant(utc); }

std::string Utc(const std::optional<double>& jd) { return jd ? moon::FormatUtc(*jd) : std::string("none"); }

TEST(SiteMoon, RiseSetAndAltitudeAgreeWithTheAlmanac) {
  struct Case {
    const Place& place;
    const char* now;  // 22:00 of the local day
    const char* rise;  // UT, or nullptr for none
    const char* set;
    double altitude;
  } const cases[] = {
      {kCalern, "2026-03-14T21:00:00Z", "2026-03-14T03:38:15Z", "2026-03-14T12:29:00Z", -67.999},
      // Risen in the morning, it sets only after midnight.
      {kCalern, "2026-03-23T21:00:00Z", "2026-03-23T07:27:56Z", nullptr, 25.301},
      // That set is the first of the next day, before its rise.
      {kCalern, "2026-03-24T21:00:00Z", "2026-03-24T08:14:55Z", "2026-03-23T23:49:12Z", 37.032},
      // Summer time: the day runs from 22:00 UT before; no rise until after midnight.
      {kCalern, "2026-04-05T20:00:00Z", nullptr, "2026-04-05T06:12:16Z", -20.206},
      // Already the 15th in UT, still the 14th at La Silla.
      {kLaSilla, "2026-03-15T01:00:00Z", "2026-03-14T06:08:17Z", "2026-03-14T20:29:33Z", -38.484},
      // Polar days: below the horizon all day, then above it all day.
      {kLongyearbyen, "2026-03-12T21:00:00Z", nullptr, nullptr, -36.937},
      {kLongyearbyen, "2026-03-25T21:00:00Z", nullptr, nullptr, 33.032},
  };
  for (const Case& c : cases) {
    const auto zone = sky::TimeZone::Load(c.place.zone);
    ASSERT_TRUE(zone) << "no zone data for " << c.place.zone;
    const selvane::SiteMoon moon =
        selvane::SiteMoonAt({c.place.latitude, c.place.longitude, c.place.elevation}, *zone, Jd(c.now));
    const std::string where = std::string(c.place.name) + " at " + c.now;
    for (const auto& [what, got, want] : {std::tuple{"rise", moon.rise, c.rise}, std::tuple{"set", moon.set, c.set}}) {
      if (want == nullptr) {
        EXPECT_FALSE(got) << where << ": a " << what << " at " << Utc(got) << ", the almanac has none";
      } else {
        EXPECT_TRUE(got && std::abs(*got - Jd(want)) * 1440.0 < 1.0)
            << where << ": " << what << " at " << Utc(got) << ", the almanac has " << want;
      }
    }
    EXPECT_NEAR(moon.altitude, c.altitude, 0.05) << where;
  }
}

TEST(SiteMoon, TheLineInFrench) {
  struct Case {
    std::vector<store::Site> sites;
    std::size_t chosen;
    const char* now;
    const char* line;
  } const cases[] = {
      // Almanac: rise 09:14:55, set 00:49:12 CET, altitude 37.03°.
      {{SiteOf(kCalern), SiteOf(kLongyearbyen)}, 0, "2026-03-24T21:00:00Z",
       "Plateau de Calern : lever de la Lune 09:15, coucher 00:49, hauteur maintenant 37,0°"},
      {{SiteOf(kCalern), SiteOf(kLongyearbyen)}, 1, "2026-03-25T21:00:00Z",
       "Longyearbyen : lever de la Lune aucun, coucher aucun, hauteur maintenant 33,0°"},
      // A choice no longer in the list falls back to the first site.
      {{SiteOf(kLongyearbyen)}, 3, "2026-03-12T21:00:00Z",
       "Longyearbyen : lever de la Lune aucun, coucher aucun, hauteur maintenant -36,9°"},
      {{}, 0, "2026-03-24T21:00:00Z", "Aucun lieu d'observation connu"},
  };
  for (const Case& c : cases) EXPECT_EQ(selvane::SitesMoonLine(c.sites, c.chosen, Jd(c.now)), c.line) << c.now;
}

// With no time-zone data at all, neither the site's zone nor the system's:
// the day and the times are UT's (almanac: 03:38:15 and 12:29:00 UT).
TEST(SiteMoon, WithoutZoneDataTheLineIsInUniversalTime) {
  const char* const was = std::getenv("TZDIR");
  const std::string saved = was != nullptr ? was : "";
  const std::filesystem::path empty = std::filesystem::temp_directory_path() / "selvane-no-zoneinfo";
  std::filesystem::create_directories(empty);
  setenv("TZDIR", empty.c_str(), 1);
  const std::string line = selvane::SitesMoonLine({SiteOf(kCalern)}, 0, Jd("2026-03-14T21:00:00Z"));
  if (was != nullptr) {
    setenv("TZDIR", saved.c_str(), 1);
  } else {
    unsetenv("TZDIR");
  }
  std::filesystem::remove(empty);
  EXPECT_EQ(line, "Plateau de Calern : lever de la Lune 03:38, coucher 12:29, hauteur maintenant -68,0°");
}

TEST(SiteMoon, ClockTextRoundsToTheMinuteInTheZone) {
  const auto paris = sky::TimeZone::Load("Europe/Paris");
  ASSERT_TRUE(paris);
  struct Case {
    const char* utc;
    const char* text;
  } const cases[] = {
      {"2026-03-14T03:38:29Z", "04:38"},
      {"2026-03-14T03:38:30Z", "04:39"},
      {"2026-03-14T22:59:45Z", "00:00"},  // rounds into the next day
      {"2026-07-01T12:00:00Z", "14:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(selvane::ClockText(*paris, Jd(c.utc)), c.text) << c.utc;
}

}  // namespace
