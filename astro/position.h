// SPDX-License-Identifier: GPL-3.0-or-later
// Geocentric positions of the Moon (Meeus ch. 47, the full tables 47.A and
// 47.B) and of the Sun (ch. 25, 0.01°), ecliptic of date, for a TT Julian Day.
#pragma once

namespace moon {

struct EclipticPosition {
  double longitude = 0.0;   // degrees, 0..360, apparent (nutation included)
  double latitude = 0.0;    // degrees
  double distanceKm = 0.0;  // from the Earth's centre
};

// Geometric longitude, as in Meeus's example 47.a (no nutation).
EclipticPosition MoonGeometric(double jde);
EclipticPosition MoonApparent(double jde);
EclipticPosition SunApparent(double jde);

}  // namespace moon
