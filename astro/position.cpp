// SPDX-License-Identifier: GPL-3.0-or-later
#include "astro/position.h"

#include <cmath>
#include <cstdlib>

namespace moon {
namespace {

// Computes where the Moon and the Sun stand as seen from the Earth's centre, from a Julian Day in
// TT. The day becomes Julian centuries since J2000, which feed polynomials for the mean angles.
// For the Moon, two tables of periodic terms then correct longitude, distance and latitude, and
// MoonApparent adds nutation to the longitude. The Sun uses a short series for its elliptical
// orbit and the same nutation function. Angles are in degrees throughout, and no state is kept
// between calls.
constexpr double kPi = 3.14159265358979323846;
constexpr double kAuKm = 149597870.7;

double Sin(double degrees) { return std::sin(degrees * kPi / 180.0); }
double Cos(double degrees) { return std::cos(degrees * kPi / 180.0); }
// fmod keeps the sign of its argument, so a negative remainder is lifted by one turn: -30 becomes
// 330.
double Normalize(double degrees) {
  const double r = std::fmod(degrees, 360.0);
  return r < 0.0 ? r + 360.0 : r;
}

// Multiples of D, M, M', F and the coefficients: Σl in 1e-6°, Σr in 1e-3 km.
struct LongitudeTerm {
  signed char d, m, mp, f;
  int sl, sr;
};
// Longitude and distance share their arguments, so one row serves both, and a zero means that the
// row adds nothing to that sum. The first row adds 6.288774° times the sine of M' to the longitude
// and -20905.355 km times its cosine to the distance.
constexpr LongitudeTerm kLongitudeDistance[] = {
    {0, 0, 1, 0, 6288774, -20905355}, {2, 0, -1, 0, 1274027, -3699111},
    {2, 0, 0, 0, 658314, -2955968},   {0, 0, 2, 0, 213618, -569925},
    {0, 1, 0, 0, -185116, 48888},     {0, 0, 0, 2, -114332, -3149},
    {2, 0, -2, 0, 58793, 246158},     {2, -1, -1, 0, 57066, -152138},
    {2, 0, 1, 0, 53322, -170733},     {2, -1, 0, 0, 45758, -204586},
    {0, 1, -1, 0, -40923, -129620},   {1, 0, 0, 0, -34720, 108743},
    {0, 1, 1, 0, -30383, 104755},     {2, 0, 0, -2, 15327, 10321},
    {0, 0, 1, 2, -12528, 0},          {0, 0, 1, -2, 10980, 79661},
    {4, 0, -1, 0, 10675, -34782},     {0, 0, 3, 0, 10034, -23210},
    {4, 0, -2, 0, 8548, -21636},      {2, 1, -1, 0, -7888, 24208},
    {2, 1, 0, 0, -6766, 30824},       {1, 0, -1, 0, -5163, -8379},
    {1, 1, 0, 0, 4987, -16675},       {2, -1, 1, 0, 4036, -12831},
    {2, 0, 2, 0, 3994, -10445},       {4, 0, 0, 0, 3861, -11650},
    {2, 0, -3, 0, 3665, 14403},       {0, 1, -2, 0, -2689, -7003},
    {2, 0, -1, 2, -2602, 0},          {2, -1, -2, 0, 2390, 10056},
    {1, 0, 1, 0, -2348, 6322},        {2, -2, 0, 0, 2236, -9884},
    {0, 1, 2, 0, -2120, 5751},        {0, 2, 0, 0, -2069, 0},
    {2, -2, -1, 0, 2048, -4950},      {2, 0, 1, -2, -1773, 4130},
    {2, 0, 0, 2, -1595, 0},           {4, -1, -1, 0, 1215, -3958},
    {0, 0, 2, 2, -1110, 0},           {3, 0, -1, 0, -892, 3258},
    {2, 1, 1, 0, -810, 2616},         {4, -1, -2, 0, 759, -1897},
    {0, 2, -1, 0, -713, -2117},       {2, 2, -1, 0, -700, 2354},
    {2, 1, -2, 0, 691, 0},            {2, -1, 0, -2, 596, 0},
    {4, 0, 1, 0, 549, -1423},         {0, 0, 4, 0, 537, -1117},
    {4, -1, 0, 0, 520, -1571},        {1, 0, -2, 0, -487, -1739},
    {2, 1, 0, -2, -399, 0},           {0, 0, 2, -2, -381, -4421},
    {1, 1, 1, 0, 351, 0},             {3, 0, -2, 0, -340, 0},
    {4, 0, -3, 0, 330, 0},            {2, -1, 2, 0, 327, 0},
    {0, 2, 1, 0, -323, 1165},         {1, 1, -1, 0, 299, 0},
    {2, 0, 3, 0, 294, 0},             {2, 0, -1, -2, 0, 8752},
};

// Σb in 1e-6°.
struct LatitudeTerm {
  signed char d, m, mp, f;
  int sb;
};
// The first row dominates: 5.128122° times the sine of F, roughly the tilt of the Moon's orbit.
constexpr LatitudeTerm kLatitude[] = {
    {0, 0, 0, 1, 5128122}, {0, 0, 1, 1, 280602}, {0, 0, 1, -1, 277693}, {2, 0, 0, -1, 173237},
    {2, 0, -1, 1, 55413},  {2, 0, -1, -1, 46271}, {2, 0, 0, 1, 32573},   {0, 0, 2, 1, 17198},
    {2, 0, 1, -1, 9266},   {0, 0, 2, -1, 8822},   {2, -1, 0, -1, 8216},  {2, 0, -2, -1, 4324},
    {2, 0, 1, 1, 4200},    {2, 1, 0, -1, -3359},  {2, -1, -1, 1, 2463},  {2, -1, 0, 1, 2211},
    {2, -1, -1, -1, 2065}, {0, 1, -1, -1, -1870}, {4, 0, -1, -1, 1828},  {0, 1, 0, 1, -1794},
    {0, 0, 0, 3, -1749},   {0, 1, -1, 1, -1565},  {1, 0, 0, 1, -1491},   {0, 1, 1, 1, -1475},
    {0, 1, 1, -1, -1410},  {0, 1, 0, -1, -1344},  {1, 0, 0, -1, -1335},  {0, 0, 3, 1, 1107},
    {4, 0, 0, -1, 1021},   {4, 0, -1, 1, 833},    {0, 0, 1, -3, 777},    {4, 0, -2, 1, 671},
    {2, 0, 0, -3, 607},    {2, 0, 2, -1, 596},    {2, -1, 1, -1, 491},   {2, 0, -2, 1, -451},
    {0, 0, 3, -1, 439},    {2, 0, 2, 1, 422},     {2, 0, -3, -1, 421},   {2, 1, -1, 1, -366},
    {2, 1, 0, 1, -351},    {4, 0, 0, 1, 331},     {2, -1, 1, 1, 315},    {2, -2, 0, -1, 302},
    {0, 0, 1, 3, -283},    {2, 1, 1, -1, -229},   {1, 1, 0, -1, 223},    {1, 1, 0, 1, 223},
    {0, 1, -2, -1, -220},  {2, 1, -1, -1, -220},  {1, 0, 1, 1, -185},    {2, -1, -2, -1, 181},
    {0, 1, 2, 1, -177},    {4, 0, -2, -1, 176},   {4, -1, -1, -1, 166},  {1, 0, 1, -1, -164},
    {4, 0, 1, -1, 132},    {1, 0, -1, -1, -119},  {4, -1, 0, -1, 115},   {2, -2, 0, 1, 107},
};
// A row dropped or added while editing stops the build; a mistyped coefficient does not.
static_assert(sizeof kLongitudeDistance / sizeof kLongitudeDistance[0] == 60);
static_assert(sizeof kLatitude / sizeof kLatitude[0] == 60);

// Terms with the Sun's anomaly shrink with the Earth's orbital eccentricity.
double EccentricityFactor(int m, double e) {
  // The sign of the multiple does not matter: a row with M at -2 is scaled by e squared, just as
  // one with 2 would be. Rows without M are left as they are.
  const int n = std::abs(m);
  return n == 1 ? e : n == 2 ? e * e : 1.0;
}

// Nutation in longitude to about 0.5" (Meeus ch. 22, shortened).
double NutationInLongitude(double t) {
  const double omega = 125.04452 - 1934.136261 * t;
  const double ls = 280.4665 + 36000.7698 * t;
  const double lm = 218.3165 + 481267.8813 * t;
  return (-17.20 * Sin(omega) - 1.32 * Sin(2 * ls) - 0.23 * Sin(2 * lm) + 0.21 * Sin(2 * omega)) /
         3600.0;
}

double Centuries(double jde) { return (jde - 2451545.0) / 36525.0; }

}  // namespace

// The result is geometric: callers comparing it with SunApparent need MoonApparent instead, or the
// nutation stays in one longitude only.
EclipticPosition MoonGeometric(double jde) {
  const double t = Centuries(jde);
  const double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
  // The mean angles are reduced to one turn before use. The tables multiply them by whole numbers,
  // so the turns removed here change no sine or cosine, and the arguments stay small.
  const double lp = Normalize(218.3164477 + 481267.88123421 * t - 0.0015786 * t2 + t3 / 538841.0 -
                              t4 / 65194000.0);
  const double d = Normalize(297.8501921 + 445267.1114034 * t - 0.0018819 * t2 + t3 / 545868.0 -
                             t4 / 113065000.0);
  const double m = Normalize(357.5291092 + 35999.0502909 * t - 0.0001536 * t2 + t3 / 24490000.0);
  const double mp = Normalize(134.9633964 + 477198.8675055 * t + 0.0087414 * t2 + t3 / 69699.0 -
                              t4 / 14712000.0);
  const double f = Normalize(93.2720950 + 483202.0175233 * t - 0.0036539 * t2 - t3 / 3526000.0 +
                             t4 / 863310000.0);
  // These three angles serve only the few additive terms applied after the table sums.
  const double a1 = Normalize(119.75 + 131.849 * t);
  const double a2 = Normalize(53.09 + 479264.290 * t);
  const double a3 = Normalize(313.45 + 481266.484 * t);
  // Equals 1 at J2000 and falls slowly with time; it scales the terms that contain the Sun's
  // anomaly.
  const double e = 1.0 - 0.002516 * t - 0.0000074 * t2;

  double sl = 0.0, sr = 0.0, sb = 0.0;
  for (const LongitudeTerm& term : kLongitudeDistance) {
    // Each row's argument is a whole-number combination of the four angles. Longitude takes its
    // sine and distance its cosine, so at M' = 0 the leading term leaves the longitude alone and
    // brings the Moon closest.
    const double argument = term.d * d + term.m * m + term.mp * mp + term.f * f;
    const double factor = EccentricityFactor(term.m, e);
    sl += term.sl * factor * Sin(argument);
    sr += term.sr * factor * Cos(argument);
  }
  for (const LatitudeTerm& term : kLatitude) {
    const double argument = term.d * d + term.m * m + term.mp * mp + term.f * f;
    sb += term.sb * EccentricityFactor(term.m, e) * Sin(argument);
  }
  // Venus, Jupiter and the Earth's flattening.
  sl += 3958.0 * Sin(a1) + 1962.0 * Sin(lp - f) + 318.0 * Sin(a2);
  sb += -2235.0 * Sin(lp) + 382.0 * Sin(a3) + 175.0 * Sin(a1 - f) + 175.0 * Sin(a1 + f) +
        127.0 * Sin(lp - mp) - 115.0 * Sin(lp + mp);

  EclipticPosition p;
  // The sum is in millionths of a degree. Normalizing again is needed because the correction can
  // carry a longitude near 0 or 360 across the boundary.
  p.longitude = Normalize(lp + sl / 1e6);
  // Latitude stays signed, north positive, so it is not normalized.
  p.latitude = sb / 1e6;
  // The sum is in metres, added to a mean distance in kilometres. The leading term alone gives
  // 385000.56 - 20905.355, about 364095 km, at M' = 0.
  p.distanceKm = 385000.56 + sr / 1000.0;
  return p;
}

EclipticPosition MoonApparent(double jde) {
  EclipticPosition p = MoonGeometric(jde);
  // Nutation in longitude shifts only this coordinate; latitude and distance stay geometric.
  p.longitude = Normalize(p.longitude + NutationInLongitude(Centuries(jde)));
  return p;
}

// Latitude keeps its default of 0, since this series places the Sun on the ecliptic.
EclipticPosition SunApparent(double jde) {
  const double t = Centuries(jde);
  const double l0 = 280.46646 + 36000.76983 * t + 0.0003032 * t * t;
  const double m = 357.52911 + 35999.05029 * t - 0.0001537 * t * t;
  const double e = 0.016708634 - 0.000042037 * t - 0.0000001267 * t * t;
  // The equation of the centre, in degrees: how far the true Sun runs ahead of the mean one. It
  // corrects both the mean longitude and the mean anomaly.
  const double c = (1.914602 - 0.004817 * t - 0.000014 * t * t) * Sin(m) +
                   (0.019993 - 0.000101 * t) * Sin(2 * m) + 0.000289 * Sin(3 * m);
  const double nu = m + c;
  // Ellipse equation, in astronomical units. It gives about 0.98329 at perihelion for J2000. The
  // aberration below divides by this value, so the conversion to kilometres waits until the end.
  const double r = 1.000001018 * (1.0 - e * e) / (1.0 + e * Cos(nu));
  EclipticPosition p;
  // Aberration (20.4898" / R) and the same nutation as the Moon's, so that
  // the two longitudes can be compared.
  p.longitude = Normalize(l0 + c - 20.4898 / 3600.0 / r + NutationInLongitude(t));
  p.distanceKm = r * kAuKm;
  return p;
}

}  // namespace moon
