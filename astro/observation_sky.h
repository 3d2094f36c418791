// SPDX-License-Identifier: GPL-3.0-or-later
// The sky of one observation: its date and time are the civil time of its
// site's zone (summer time included); the instant in UT, the Sun and the
// Moon then, the events of its night, and the observed object's place.
#pragma once
#include <optional>
#include <string>

#include "astro/sky.h"
#include "astro/sky_events.h"
#include "astro/time_zone.h"

namespace sky {

struct CivilMoment {
  int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

struct SkyTarget {
  std::string designation;
  std::optional<Body> body;  // else a star of J2000 coordinates
  double ra = 0, dec = 0;   // degrees
};

struct ObservationSky {
  enum class Status { Ok, SkippedHour };
  Status status = Status::Ok;
  bool repeatedHour = false;  // the first of the two is taken
  double instantUt = 0;
  const char* twilight = "";
  Place sun, moon;
  NightEvents night;
  double moonLitPercent = 0, moonAgeDays = 0;
  std::string moonPhase;
  std::optional<Place> object;
};

ObservationSky SkyOfObservation(const Site& site, const TimeZone& zone, const CivilMoment& when,
                                const SkyTarget* target);

}  // namespace sky
