// SPDX-License-Identifier: GPL-3.0-or-later
// The events of one night over a site: sunset and sunrise (the Sun's upper
// limb 34′ below the horizon, geometric), astronomical night (the Sun's centre
// below −18°), moonrise and moonset (the topocentric upper limb 34′ below the
// horizon), and the twilight class of an instant. A night runs from one
// local noon to the next; an event it does not hold is none.
#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "astro/sky.h"

namespace sky {

struct Crossing {
  double jdUt = 0;
  bool rising = false;
};

// Where height (a function of the UT Julian Day) changes sign in [from, to),
// found on steps of stepDays and narrowed to a second.
std::vector<Crossing> Crossings(const std::function<double(double)>& height, double from, double to,
                                double stepDays);

struct NightEvents {
  std::optional<double> sunset, sunrise, nightStart, nightEnd, moonrise, moonset;
};

NightEvents EventsOfNight(const SkyOver& sky, double fromUt, double toUt);

// The Sun's geometric altitude in degrees as a class: "jour" (above
// −0.8333°), "crepuscule-civil" (to −6°), "crepuscule-nautique" (to −12°),
// "crepuscule-astronomique" (to −18°), "nuit".
const char* TwilightOf(double sunAltitude);

}  // namespace sky
