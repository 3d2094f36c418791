// SPDX-License-Identifier: GPL-3.0-or-later
// Rise, set and twilight searches; see sky_events.h.
#include "astro/sky_events.h"

#include <cmath>
#include <unordered_map>

namespace sky {
namespace {

// Finds when the Sun and the Moon cross given heights during a night. Crossings samples a height
// function at fixed steps and bisects each change of sign; EventsOfNight gives it altitudes
// shifted so that each event falls at zero, then keeps the first crossing in each direction.
// Altitudes are geometric, with refraction in the thresholds.
constexpr double kSunRiseSet = -50.0 / 60.0;  // 34′ of refraction and 16′ of semi-diameter
constexpr double kAstronomicalNight = -18.0;
constexpr double kRefractionAtHorizon = 34.0 / 60.0;
constexpr double kMoonRadiusKm = 1737.4;
constexpr double kSecond = 1.0 / 86400.0;
// Ten minutes: no body of these goes up and down again in less.
constexpr double kStep = 10.0 / 1440.0;

std::optional<double> First(const std::vector<Crossing>& crossings, bool rising) {
  for (const Crossing& c : crossings) {
    if (c.rising == rising) return c.jdUt;
  }
  return std::nullopt;
}

}  // namespace

// stepDays must be positive, or the scan would not advance. Two crossings within one step cancel
// out and go unnoticed.
std::vector<Crossing> Crossings(const std::function<double(double)>& height, double from, double to,
                                double stepDays) {
  std::vector<Crossing> found;
  double t0 = from, h0 = height(from);
  while (t0 < to) {
    const double t1 = std::min(t0 + stepDays, to);
    const double h1 = height(t1);
    // Exactly zero counts as up, so touching zero from above is no crossing.
    if ((h0 < 0) != (h1 < 0)) {
      double a = t0, b = t1, ha = h0;
      // A ten-minute step takes 11 halvings to get below half a second.
      while (b - a > 0.5 * kSecond) {
        const double m = 0.5 * (a + b);
        const double hm = height(m);
        if ((hm < 0) == (ha < 0)) {
          a = m;
          ha = hm;
        } else {
          b = m;
        }
      }
      const double at = 0.5 * (a + b);
      if (at < to) found.push_back({at, h1 >= 0});
    }
    t0 = t1;
    h0 = h1;
  }
  return found;
}

NightEvents EventsOfNight(const SkyOver& sky, double fromUt, double toUt) {
  NightEvents events;
  // One altitude for both searches wherever they meet.
  std::unordered_map<double, double> seen;
  // Both searches sample the same grid, so the second finds those altitudes by their exact time.
  const auto sun = [&sky, &seen](double t) {
    const auto known = seen.find(t);
    if (known != seen.end()) return known->second;
    const double altitude = sky.BodyAt(Body::Sun, t, false).altitude;
    seen.emplace(t, altitude);
    return altitude;
  };
  const std::vector<Crossing> horizon =
      Crossings([&sun](double t) { return sun(t) - kSunRiseSet; }, fromUt, toUt, kStep);
  // Empty when the Sun does not cross, as in polar summer.
  events.sunset = First(horizon, false);
  events.sunrise = First(horizon, true);
  const std::vector<Crossing> night =
      Crossings([&sun](double t) { return sun(t) - kAstronomicalNight; }, fromUt, toUt, kStep);
  events.nightStart = First(night, false);
  events.nightEnd = First(night, true);
  const std::vector<Crossing> moon = Crossings(
      [&sky](double t) {
        const Place p = sky.BodyAt(Body::Moon, t, false);
        // Uses the distance from the site: at 384400 km it is about 0.26°.
        const double semiDiameter = std::asin(kMoonRadiusKm / p.distanceKm) * 180.0 / 3.14159265358979323846;
        return p.altitude + kRefractionAtHorizon + semiDiameter;
      },
      fromUt, toUt, kStep);
  events.moonrise = First(moon, true);
  events.moonset = First(moon, false);
  return events;
}

// Expects a geometric altitude. Boundaries go to the darker side: exactly -18 is "nuit".
const char* TwilightOf(double sunAltitude) {
  if (sunAltitude > kSunRiseSet) return "jour";
  if (sunAltitude > -6.0) return "crepuscule-civil";
  if (sunAltitude > -12.0) return "crepuscule-nautique";
  if (sunAltitude > -18.0) return "crepuscule-astronomique";
  return "nuit";
}

}  // namespace sky
