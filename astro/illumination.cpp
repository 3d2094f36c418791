// SPDX-License-Identifier: GPL-3.0-or-later
#include "astro/illumination.h"

#include <cmath>

#include "astro/delta_t.h"
#include "astro/phases.h"
#include "astro/position.h"

namespace moon {
namespace {

// Works out how much of the Moon is lit and which French phase name applies. GeometryAt derives
// the angles from the apparent positions of Moon and Sun in TT; MoonAt takes UT and converts
// first. A principal phase inside the time window gives the name, otherwise the elongation does.
constexpr double kPi = 3.14159265358979323846;
double Rad(double degrees) { return degrees * kPi / 180.0; }

struct Geometry {
  double phaseAngle;  // Sun–Moon–Earth, degrees
  double elongation;  // 0..360
};

Geometry GeometryAt(double jde) {
  const EclipticPosition moon = MoonApparent(jde);
  const EclipticPosition sun = SunApparent(jde);
  const double dl = Rad(moon.longitude - sun.longitude);
  // The Sun's latitude is taken as 0.
  const double psi = std::acos(std::cos(Rad(moon.latitude)) * std::cos(dl));
  // atan2 keeps angles above 90°: near new moon the second argument is negative and the angle
  // nears 180°.
  const double i = std::atan2(sun.distanceKm * std::sin(psi),
                              moon.distanceKm - sun.distanceKm * std::cos(psi));
  double elongation = std::fmod(moon.longitude - sun.longitude, 360.0);
  // fmod keeps the sign of its argument: 10° - 350° gives -340°, hence 20°.
  if (elongation < 0.0) elongation += 360.0;
  return {i * 180.0 / kPi, elongation};
}

const char* IntermediateName(double elongation) {
  if (elongation < 90.0) return "Premier croissant";
  if (elongation < 180.0) return "Gibbeuse croissante";
  if (elongation < 270.0) return "Gibbeuse décroissante";
  return "Dernier croissant";
}

}  // namespace

double IlluminatedFraction(double jde) {
  // 180° gives 0, 90° gives one half and 0° gives 1.
  return (1.0 + std::cos(Rad(GeometryAt(jde).phaseAngle))) / 2.0;
}

MoonState MoonAt(double jdUt) {
  const Geometry g = GeometryAt(TerrestrialFromUniversal(jdUt));
  MoonState s;
  s.fraction = (1.0 + std::cos(Rad(g.phaseAngle))) / 2.0;
  s.elongation = g.elongation;
  s.waxing = g.elongation < 180.0;
  s.ageDays = jdUt - PreviousNewMoon(jdUt);
  return s;
}

const char* PhaseNameAt(double jdUt) {
  // Returns at the first event; an empty list falls through to the elongation.
  for (const PhaseEvent& e : PhasesBetween(jdUt - 0.5, jdUt + 0.5)) return PhaseTitle(e.phase);
  return IntermediateName(MoonAt(jdUt).elongation);
}

const char* PhaseNameOfDay(double startUt, double endUt) {
  for (const PhaseEvent& e : PhasesBetween(startUt, endUt)) return PhaseTitle(e.phase);
  return IntermediateName(MoonAt((startUt + endUt) / 2.0).elongation);
}

}  // namespace moon
