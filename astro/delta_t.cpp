// SPDX-License-Identifier: GPL-3.0-or-later
#include "astro/delta_t.h"

#include <array>
#include <cmath>

namespace moon {
namespace {

// 1620.0 to 1998.0 every two years: Meeus, Astronomical Algorithms, table 10.A.
constexpr double kFirstBiennialYear = 1620.0;
// Seconds; entry i stands for the year 1620 + 2i, so entry 0 is 1620 and entry 189 is 1998.
constexpr std::array<double, 190> kBiennial = {
    121, 112, 103, 95,  88,  82,  77,  72,  68,  63,  60,  56,  53,  51,  48,  46,  44,  42,
    40,  38,  35,  33,  31,  29,  26,  24,  22,  20,  18,  16,  14,  12,  11,  10,  9,   8,
    7,   7,   7,   7,   7,   7,   8,   8,   9,   9,   9,   9,   9,   10,  10,  10,  10,  10,
    10,  10,  10,  11,  11,  11,  11,  11,  12,  12,  12,  12,  13,  13,  13,  14,  14,  14,
    14,  15,  15,  15,  15,  15,  16,  16,  16,  16,  16,  16,  16,  16,  15,  15,  14,  13,
    13.1, 12.5, 12.2, 12.0, 12.0, 12.0, 12.0, 12.0, 12.0, 11.9, 11.6, 11.0, 10.2, 9.2, 8.2,
    7.1,  6.2,  5.6,  5.4,  5.3,  5.4,  5.6,  5.9,  6.2,  6.5,  6.8,  7.1,  7.3,  7.5, 7.6,
    7.7,  7.3,  6.2,  5.2,  2.7,  1.4,  -1.2, -2.8, -3.8, -4.8, -5.5, -5.3, -5.6, -5.7, -5.9,
    -6.0, -6.3, -6.5, -6.2, -4.7, -2.8, -0.1, 2.6,  5.3,  7.7,  10.4, 13.3, 16.0, 18.2, 20.2,
    21.1, 22.4, 23.5, 23.8, 24.3, 24.0, 23.9, 23.9, 23.7, 24.0, 24.3, 25.3, 26.2, 27.3, 28.2,
    29.1, 30.0, 30.7, 31.4, 32.2, 33.1, 34.0, 35.0, 36.5, 38.3, 40.2, 42.2, 44.5, 46.5, 48.5,
    50.5, 52.2, 53.8, 54.9, 55.8, 56.9, 58.3, 60.0, 61.6, 63.0};
constexpr double kLastBiennialYear = kFirstBiennialYear + 2.0 * (kBiennial.size() - 1);
// std::array fills missing values with zeros without complaint; testing the last entry catches a
// value left out.
static_assert(kLastBiennialYear == 1998.0 && kBiennial.back() == 63.0,
              "every value of the table is written out");

// 2000.0 to 2025.0 yearly: 32.184 s + (TAI − UTC) − (UT1 − UTC) at 1 January,
// from the IERS Bulletins.
constexpr double kFirstYearly = 2000.0;
constexpr std::array<double, 26> kYearly = {
    63.83, 64.09, 64.30, 64.47, 64.57, 64.69, 64.85, 65.15, 65.46, 65.78, 66.07, 66.32, 66.60,
    66.91, 67.28, 67.64, 68.10, 68.59, 68.97, 69.22, 69.36, 69.36, 69.29, 69.20, 69.18, 69.14};
// 2000 + 26 - 1 = 2025. Adding a year means changing the array size and the assertion below; this
// year then moves, and with it the start of AfterObservations.
constexpr double kLastObservedYear = kFirstYearly + kYearly.size() - 1;
static_assert(kLastObservedYear == 2025.0 && kYearly.back() == 69.14,
              "every value of the table is written out");

// Linear between neighbouring entries. For 2010.5 in the yearly table the position is 10.5, so the
// result is 66.07 + 0.5 × (66.32 - 66.07) = 66.195. The year must not lie before first, as a
// negative position cannot be converted to an index.
template <std::size_t N>
double Interpolate(const std::array<double, N>& table, double first, double step, double year) {
  const double position = (year - first) / step;
  auto index = static_cast<std::size_t>(position);
  // At the last year itself, index + 1 would pass the end. For 2025.0 the index becomes 24 and f
  // becomes 1, which gives the last value exactly.
  if (index >= N - 1) index = N - 2;
  const double f = position - static_cast<double>(index);
  return table[index] + f * (table[index + 1] - table[index]);
}

// Lowest at -20 s in 1820, and used at both far ends of the time scale.
double LongTermParabola(double y) {
  const double u = (y - 1820.0) / 100.0;
  return -20.0 + 32.0 * u * u;
}

// Espenak & Meeus (2006), valid 2005–2050.
double Polynomial2005(double y) {
  const double t = y - 2000.0;
  return 62.92 + 0.32217 * t + 0.005589 * t * t;
}

// Expects a year before 1620, as DeltaTSeconds ensures. Each range counts from its own origin, in
// centuries for the two long polynomials and in years for the last.
double BeforeObservations(double y) {
  if (y < -500.0) return LongTermParabola(y);
  if (y < 500.0) {
    const double u = y / 100.0;
    return 10583.6 +
           u * (-1014.41 +
                u * (33.78311 +
                     u * (-5.952053 + u * (-0.1798452 + u * (0.022174192 + u * 0.0090316521)))));
  }
  if (y < 1600.0) {
    const double u = (y - 1000.0) / 100.0;
    return 1574.2 +
           u * (-556.01 +
                u * (71.23472 +
                     u * (0.319781 + u * (-0.8503463 + u * (-0.005050998 + u * 0.0083572073)))));
  }
  const double t = y - 1600.0;
  return 120.0 - 0.9808 * t - 0.01532 * t * t + t * t * t / 7129.0;
}

double AfterObservations(double y) {
  if (y < 2050.0) {
    // The 2005 polynomial runs several seconds above what was observed by
    // 2025; the gap is faded out by 2050 so that ΔT stays continuous at both
    // ends instead of jumping on the last day of the table.
    const double gap = kYearly.back() - Polynomial2005(kLastObservedYear);
    // In 2025 the polynomial gives about 74.47 s against 69.14 observed, a gap of -5.33 s. The
    // full gap is applied there, half of it in mid-2037 and none at 2050.
    return Polynomial2005(y) + gap * (2050.0 - y) / (2050.0 - kLastObservedYear);
  }
  // The linear term brings the parabola down from 149.28 to 93.0 s at 2050, where the polynomial
  // ends, and vanishes at 2150.
  if (y < 2150.0) return LongTermParabola(y) - 0.5628 * (2150.0 - y);
  return LongTermParabola(y);
}

}  // namespace

// The tests run in ascending order, so each needs only its upper bound. Reordering them would send
// years to a table that does not hold them.
double DeltaTSeconds(double y) {
  if (y < kFirstBiennialYear) return BeforeObservations(y);
  if (y < kLastBiennialYear) return Interpolate(kBiennial, kFirstBiennialYear, 2.0, y);
  if (y < kFirstYearly) {  // joins the two tables
    // For 1999.0, f is 0.5 and the result is halfway from 63.0 to 63.83, or 63.415 s.
    const double f = (y - kLastBiennialYear) / (kFirstYearly - kLastBiennialYear);
    return kBiennial.back() + f * (kYearly.front() - kBiennial.back());
  }
  if (y <= kLastObservedYear) return Interpolate(kYearly, kFirstYearly, 1.0, y);
  return AfterObservations(y);
}

// Uses the mean Gregorian year, so a 1 January need not fall on a whole number: 2001-01-01, 366
// days after the origin, gives about 2001.002.
double DecimalYear(double jd) { return 2000.0 + (jd - 2451544.5) / 365.2425; }

double TerrestrialFromUniversal(double jdUt) {
  return jdUt + DeltaTSeconds(DecimalYear(jdUt)) / 86400.0;
}

double UniversalFromTerrestrial(double jde) {
  // ΔT changes by well under a second in a minute, so one refinement is exact
  // to far below the printed precision.
  double jdUt = jde - DeltaTSeconds(DecimalYear(jde)) / 86400.0;
  // Starts again from jde; subtracting from the first estimate would take ΔT off twice.
  jdUt = jde - DeltaTSeconds(DecimalYear(jdUt)) / 86400.0;
  return jdUt;
}

}  // namespace moon
