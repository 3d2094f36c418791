// SPDX-License-Identifier: GPL-3.0-or-later
// The sky of one observation; see observation_sky.h.
#include "astro/observation_sky.h"

#include "astro/calendar.h"
#include "astro/illumination.h"

namespace sky {
namespace {

std::int64_t WallSeconds(int year, int month, int day, int hour, int minute, int second) {
  return moon::DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

double JdOf(std::int64_t utc) { return moon::kUnixEpochJd + static_cast<double>(utc) / 86400.0; }

// Local noon of a civil day as UT: noon is never in a change of clock.
std::int64_t NoonUtc(const TimeZone& zone, std::int64_t days) {
  const std::int64_t wall = days * 86400 + 12 * 3600;
  const TimeZone::Instant noon = zone.FromLocal(wall);
  return noon.fit == TimeZone::Fit::Skipped ? wall - zone.OffsetAt(wall) : noon.utc;
}

}  // namespace

ObservationSky SkyOfObservation(const Site& site, const TimeZone& zone, const CivilMoment& when,
                                const SkyTarget* target) {
  ObservationSky sky;
  const TimeZone::Instant instant =
      zone.FromLocal(WallSeconds(when.year, when.month, when.day, when.hour, when.minute, when.second));
  if (instant.fit == TimeZone::Fit::Skipped) {
    sky.status = ObservationSky::Status::SkippedHour;
    return sky;
  }
  sky.repeatedHour = instant.fit == TimeZone::Fit::Repeated;
  const double jd = JdOf(instant.utc);
  sky.instantUt = jd;

  // The night runs from the local noon before the observation to the next.
  const std::int64_t day = moon::DaysFromCivil(when.year, when.month, when.day) - (when.hour < 12 ? 1 : 0);
  const double from = JdOf(NoonUtc(zone, day)), to = JdOf(NoonUtc(zone, day + 1));

  const SkyOver over(site, 0.5 * (from + to));
  sky.sun = over.BodyAt(Body::Sun, jd, true);
  sky.twilight = TwilightOf(over.BodyAt(Body::Sun, jd, false).altitude);
  sky.moon = over.BodyAt(Body::Moon, jd, true);
  sky.night = EventsOfNight(over, from, to);
  const moon::MoonState state = moon::MoonAt(jd);
  sky.moonLitPercent = state.fraction * 100.0;
  sky.moonAgeDays = state.ageDays;
  sky.moonPhase = moon::PhaseNameAt(jd);
  if (target != nullptr) {
    sky.object = target->body ? over.BodyAt(*target->body, jd, true) : over.StarAt(target->ra, target->dec, jd, true);
  }
  return sky;
}

}  // namespace sky
