// SPDX-License-Identifier: GPL-3.0-or-later
// Where the Sun, the Moon, the planets and a star of J2000 coordinates stand
// in a site's sky, on ERFA (the IAU SOFA routines). Altitudes are topocentric;
// apparent ones bend by refraction for 10 °C and 1010 hPa, geometric ones do
// not. Azimuths run from north through east. Instants are Julian Days in UT
// (UT1 taken as UTC), TT from the ΔT of delta_t.h.
#pragma once
#include <memory>

namespace sky {

struct Site {
  double latitude = 0;   // degrees, north positive
  double longitude = 0;  // degrees, east positive
  double elevation = 0;  // metres above the ellipsoid
};

enum class Body { Sun, Moon, Mercury, Venus, Mars, Jupiter, Saturn, Uranus, Neptune };

struct Place {
  double altitude = 0;    // degrees
  double azimuth = 0;     // degrees, 0 north, 90 east
  double distanceKm = 0;  // from the site, for a body
};

// The sky of one site around one instant: what changes slowly (precession,
// nutation, the Earth's velocity) is taken once, so that the instants of one
// night, within a day or two of it, cost little each.
class SkyOver {
 public:
  SkyOver(const Site& site, double jdUt);
  ~SkyOver();
  SkyOver(const SkyOver&) = delete;
  SkyOver& operator=(const SkyOver&) = delete;

  Place BodyAt(Body body, double jdUt, bool refracted) const;
  Place StarAt(double raJ2000, double decJ2000, double jdUt, bool refracted) const;

 private:
  struct Frame;
  Frame FrameAt(double jdUt, bool refracted) const;
  // The Earth's heliocentric place at a TT day, from the one taken at the
  // middle of the night and the Sun's pull: a day away it is still within
  // a few hundred kilometres.
  void EarthAt(double tt, double place[3]) const;

  Site site_;
  double tt0_ = 0;
  double earth0_[2][3];  // heliocentric, AU and AU/day
  double rc2i_[3][3];
  double sp_ = 0;
  double refa_ = 0, refb_ = 0;
  struct Base;
  std::unique_ptr<Base> base_;  // the ICRS-to-CIRS context of the middle of the night
};

// The apparent altitude's air mass (Pickering 2002); none below the horizon.
double AirMass(double altitude);

}  // namespace sky
