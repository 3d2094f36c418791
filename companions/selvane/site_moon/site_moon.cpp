// SPDX-License-Identifier: GPL-3.0-or-later
// The Moon over an observing site; see site_moon.h.
#include "companions/selvane/site_moon/site_moon.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "astro/calendar.h"
#include "astro/sky_events.h"

namespace selvane {
namespace {

constexpr std::int64_t kDay = 86400;

std::int64_t UtcOf(double jdUt) { return std::llround((jdUt - moon::kUnixEpochJd) * 86400.0); }
double JdOf(std::int64_t utc) { return moon::kUnixEpochJd + static_cast<double>(utc) / 86400.0; }

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0); }

// The first instant of a civil day: where a change of clock skips midnight,
// the day begins when the clock comes back, an offset's change later.
std::int64_t DayStartUtc(const sky::TimeZone& zone, std::int64_t days) {
  const std::int64_t wall = days * kDay;
  const sky::TimeZone::Instant start = zone.FromLocal(wall);
  if (start.fit != sky::TimeZone::Fit::Skipped) return start.utc;
  return wall - zone.OffsetAt(wall - kDay);
}

// A TZif file of one kind, offset 0, named UTC: the times of a system
// without any time-zone data are told in UT rather than not at all.
sky::TimeZone Utc() {
  using namespace std::string_view_literals;
  constexpr std::string_view bytes =
      "TZif\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"  // magic, version 1, reserved
      "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\1\0\0\0\4"  // one kind, four name bytes
      "\0\0\0\0\0\0UTC\0"sv;
  return *sky::TimeZone::FromBytes("UTC", bytes);
}

sky::TimeZone ZoneOf(const store::Site& site) {
  if (!site.zone.empty()) {
    if (auto zone = sky::TimeZone::Load(site.zone)) return *zone;
  }
  if (auto zone = sky::TimeZone::Load(sky::SystemZoneName())) return *zone;
  return Utc();
}

std::string EventText(const sky::TimeZone& zone, const std::optional<double>& jdUt) {
  return jdUt ? ClockText(zone, *jdUt) : std::string("aucun");
}

std::string Degrees(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  std::string result = text;
  if (result == "-0.0") result = "0.0";
  for (char& c : result) {
    if (c == '.') c = ',';
  }
  return result + "°";
}

}  // namespace

SiteMoon SiteMoonAt(const sky::Site& site, const sky::TimeZone& zone, double nowUt) {
  const std::int64_t now = UtcOf(nowUt);
  const std::int64_t today = FloorDiv(now + zone.OffsetAt(now), kDay);
  const double from = JdOf(DayStartUtc(zone, today));
  const double to = JdOf(DayStartUtc(zone, today + 1));
  const sky::SkyOver over(site, 0.5 * (from + to));
  const sky::NightEvents events = sky::EventsOfNight(over, from, to);
  SiteMoon result;
  result.rise = events.moonrise;
  result.set = events.moonset;
  result.altitude = over.BodyAt(sky::Body::Moon, nowUt, true).altitude;
  return result;
}

std::string ClockText(const sky::TimeZone& zone, double jdUt) {
  const std::int64_t utc = UtcOf(jdUt);
  const std::int64_t wall = utc + zone.OffsetAt(utc) + 30;  // to the nearest minute
  const std::int64_t minutes = FloorDiv(wall, 60) - FloorDiv(wall, kDay) * 1440;
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(minutes / 60), static_cast<int>(minutes % 60));
  return text;
}

std::string SiteMoonLine(const store::Site& site, double nowUt) {
  const sky::TimeZone zone = ZoneOf(site);
  const SiteMoon moon = SiteMoonAt({site.latitude, site.longitude, site.altitude}, zone, nowUt);
  return site.name + " : lever de la Lune " + EventText(zone, moon.rise) + ", coucher " + EventText(zone, moon.set) +
         ", hauteur maintenant " + Degrees(moon.altitude);
}

std::string SitesMoonLine(const std::vector<store::Site>& sites, std::size_t chosen, double nowUt) {
  if (sites.empty()) return kNoSiteText;
  return SiteMoonLine(sites[chosen < sites.size() ? chosen : 0], nowUt);
}

}  // namespace selvane
