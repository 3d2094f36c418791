// SPDX-License-Identifier: GPL-3.0-or-later
#include "astro/phases.h"

#include <cmath>

#include "astro/delta_t.h"

namespace moon {
namespace {

// Computes the instants of the Moon's principal phases from an integer quarter-lunation index.
// PhaseJde takes a mean instant from a polynomial, adds the periodic series that fits the phase
// and then the planetary terms, and PhaseJdUt moves the result from TT to UT. The searches go the
// other way: they estimate an index from a date, start safely to one side of it and step until the
// computed instant meets their condition. Corrections are in days, angles in degrees, and nothing
// is kept between calls.
constexpr double kPi = 3.14159265358979323846;
constexpr double kSynodicMonth = 29.530588861;
// Mean new moon of index 0, in TT; the true instant differs from it by the periodic terms.
constexpr double kEpochJde = 2451550.09766;

double Sin(double degrees) { return std::sin(degrees * kPi / 180.0); }
double Cos(double degrees) { return std::cos(degrees * kPi / 180.0); }

// Floor division that also works for negative quarter indices.
long FloorDiv4(long index) { return index >= 0 ? index / 4 : -((-index + 3) / 4); }

// The four angles are in degrees, reduced to less than one turn in size but possibly negative. e
// is a plain factor near 1, applied to the larger terms that contain m, and squared for 2m.
struct Arguments {
  double e, m, mp, f, omega;
};

double NewMoonTerms(const Arguments& a) {
  const double e = a.e, m = a.m, mp = a.mp, f = a.f;
  return -0.40720 * Sin(mp) + 0.17241 * e * Sin(m) + 0.01608 * Sin(2 * mp) +
         0.01039 * Sin(2 * f) + 0.00739 * e * Sin(mp - m) - 0.00514 * e * Sin(mp + m) +
         0.00208 * e * e * Sin(2 * m) - 0.00111 * Sin(mp - 2 * f) - 0.00057 * Sin(mp + 2 * f) +
         0.00056 * e * Sin(2 * mp + m) - 0.00042 * Sin(3 * mp) + 0.00042 * e * Sin(m + 2 * f) +
         0.00038 * e * Sin(m - 2 * f) - 0.00024 * e * Sin(2 * mp - m) - 0.00017 * Sin(a.omega) -
         0.00007 * Sin(mp + 2 * m) + 0.00004 * Sin(2 * mp - 2 * f) + 0.00004 * Sin(3 * m) +
         0.00003 * Sin(mp + m - 2 * f) + 0.00003 * Sin(2 * mp + 2 * f) -
         0.00003 * Sin(mp + m + 2 * f) + 0.00003 * Sin(mp - m + 2 * f) -
         0.00002 * Sin(mp - m - 2 * f) - 0.00002 * Sin(3 * mp + m) + 0.00002 * Sin(4 * mp);
}

double FullMoonTerms(const Arguments& a) {
  const double e = a.e, m = a.m, mp = a.mp, f = a.f;
  return -0.40614 * Sin(mp) + 0.17302 * e * Sin(m) + 0.01614 * Sin(2 * mp) +
         0.01043 * Sin(2 * f) + 0.00734 * e * Sin(mp - m) - 0.00515 * e * Sin(mp + m) +
         0.00209 * e * e * Sin(2 * m) - 0.00111 * Sin(mp - 2 * f) - 0.00057 * Sin(mp + 2 * f) +
         0.00056 * e * Sin(2 * mp + m) - 0.00042 * Sin(3 * mp) + 0.00042 * e * Sin(m + 2 * f) +
         0.00038 * e * Sin(m - 2 * f) - 0.00024 * e * Sin(2 * mp - m) - 0.00017 * Sin(a.omega) -
         0.00007 * Sin(mp + 2 * m) + 0.00004 * Sin(2 * mp - 2 * f) + 0.00004 * Sin(3 * m) +
         0.00003 * Sin(mp + m - 2 * f) + 0.00003 * Sin(2 * mp + 2 * f) -
         0.00003 * Sin(mp + m + 2 * f) + 0.00003 * Sin(mp - m + 2 * f) -
         0.00002 * Sin(mp - m - 2 * f) - 0.00002 * Sin(3 * mp + m) + 0.00002 * Sin(4 * mp);
}

// Both quarters share one series and differ only in the sign of w.
double QuarterTerms(const Arguments& a, bool first) {
  const double e = a.e, m = a.m, mp = a.mp, f = a.f;
  const double terms =
      -0.62801 * Sin(mp) + 0.17172 * e * Sin(m) - 0.01183 * e * Sin(mp + m) +
      0.00862 * Sin(2 * mp) + 0.00804 * Sin(2 * f) + 0.00454 * e * Sin(mp - m) +
      0.00204 * e * e * Sin(2 * m) - 0.00180 * Sin(mp - 2 * f) - 0.00070 * Sin(mp + 2 * f) -
      0.00040 * Sin(3 * mp) - 0.00034 * e * Sin(2 * mp - m) + 0.00032 * e * Sin(m + 2 * f) +
      0.00032 * e * Sin(m - 2 * f) - 0.00028 * e * e * Sin(mp + 2 * m) +
      0.00027 * e * Sin(2 * mp + m) - 0.00017 * Sin(a.omega) - 0.00005 * Sin(mp - m - 2 * f) +
      0.00004 * Sin(2 * mp + 2 * f) - 0.00004 * Sin(mp + m + 2 * f) + 0.00004 * Sin(mp - 2 * m) +
      0.00003 * Sin(mp + m - 2 * f) + 0.00003 * Sin(3 * m) + 0.00002 * Sin(2 * mp - 2 * f) +
      0.00002 * Sin(mp - m + 2 * f) - 0.00002 * Sin(3 * mp + m);
  const double w = 0.00306 - 0.00038 * e * Cos(m) + 0.00026 * Cos(mp) - 0.00002 * Cos(mp - m) +
                   0.00002 * Cos(mp + m) + 0.00002 * Cos(2 * f);
  // w is about 0.00306 day, or 4.4 minutes, and it delays the first quarter and advances the last.
  return terms + (first ? w : -w);
}

// The planetary arguments A1…A14, common to all four phases.
double AdditionalCorrections(double k, double t) {
  // Each row holds an amplitude in days, a starting angle in degrees and the degrees gained per
  // lunation.
  static const double kTerms[14][3] = {
      {0.000325, 299.77, 0.107408}, {0.000165, 251.88, 0.016321}, {0.000164, 251.83, 26.651886},
      {0.000126, 349.42, 36.412478}, {0.000110, 84.66, 18.206239}, {0.000062, 141.74, 53.303771},
      {0.000060, 207.14, 2.453732},  {0.000056, 154.84, 7.306860},  {0.000047, 34.52, 27.261239},
      {0.000042, 207.19, 0.121824},  {0.000040, 291.34, 1.844379},  {0.000037, 161.72, 24.198154},
      {0.000035, 239.56, 25.513099}, {0.000023, 331.55, 3.592518}};
  double sum = 0.0;
  for (int i = 0; i < 14; ++i) {
    double argument = kTerms[i][1] + kTerms[i][2] * k;
    // Only the first argument has a term in t squared, so it does not fit the table's three
    // columns.
    if (i == 0) argument -= 0.009173 * t * t;
    sum += kTerms[i][0] * Sin(argument);
  }
  return sum;
}

// A reduced angle keeps the sines accurate for large k.
double Reduce(double degrees) { return std::fmod(degrees, 360.0); }

}  // namespace

// Flooring keeps the remainder within 0..3 before the epoch too: index -1 gives -1 - 4 * -1 = 3,
// the last quarter, where C++ division would give 0 and an invalid phase of -1.
Phase PhaseOfIndex(long index) { return static_cast<Phase>(index - 4 * FloorDiv4(index)); }

// The index must stay a whole number of quarters, since its remainder selects the series. For
// index 2, k is 0.5 and the mean full moon is 2451550.09766 + 14.76529 = 2451564.86295, before the
// corrections.
double PhaseJde(long index) {
  const double k = static_cast<double>(index) / 4.0;
  // Julian centuries since the epoch, at 1236.85 lunations each.
  const double t = k / 1236.85;
  const double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
  const double jde = kEpochJde + kSynodicMonth * k + 0.00015437 * t2 - 0.000000150 * t3 +
                     0.00000000073 * t4;
  Arguments a{};
  a.e = 1.0 - 0.002516 * t - 0.0000074 * t2;
  a.m = Reduce(2.5534 + 29.10535670 * k - 0.0000014 * t2 - 0.00000011 * t3);
  a.mp = Reduce(201.5643 + 385.81693528 * k + 0.0107582 * t2 + 0.00001238 * t3 -
                0.000000058 * t4);
  a.f = Reduce(160.7108 + 390.67050284 * k - 0.0016118 * t2 - 0.00000227 * t3 +
               0.000000011 * t4);
  a.omega = Reduce(124.7746 - 1.56375588 * k + 0.0020672 * t2 + 0.00000215 * t3);

  double correction = 0.0;
  switch (PhaseOfIndex(index)) {
    case Phase::New: correction = NewMoonTerms(a); break;
    case Phase::Full: correction = FullMoonTerms(a); break;
    case Phase::FirstQuarter: correction = QuarterTerms(a, true); break;
    case Phase::LastQuarter: correction = QuarterTerms(a, false); break;
  }
  return jde + correction + AdditionalCorrections(k, t);
}

double PhaseJdUt(long index) { return UniversalFromTerrestrial(PhaseJde(index)); }

namespace {

// An index whose phase falls shortly before the instant (never after it).
long IndexBefore(double jdUt) {
  // Mean quarters of about 7.38 days. For 2451560 this is 1.34, so IndexBefore returns 1 - 2 = -1.
  // The gap between UT and TT is ignored here because the two-quarter margin absorbs it.
  const double quarters = (jdUt - kEpochJde) / (kSynodicMonth / 4.0);
  // The periodic terms move a phase by at most about 15 hours, well under a
  // quarter lunation, so stepping two quarters back is always early enough.
  return static_cast<long>(std::floor(quarters)) - 2;
}

}  // namespace

std::vector<PhaseEvent> PhasesBetween(double jdUtFrom, double jdUtTo) {
  std::vector<PhaseEvent> events;
  // Written as a negation so that NaN, like an empty or reversed range, yields no events.
  if (!(jdUtTo > jdUtFrom)) return events;
  // Seven days is less than a mean quarter, so this tends to overestimate: 30 days reserve 6
  // places. It is only a capacity, and the vector can still grow.
  events.reserve(static_cast<std::size_t>((jdUtTo - jdUtFrom) / 7.0) + 2);
  for (long index = IndexBefore(jdUtFrom);; ++index) {
    const double at = PhaseJdUt(index);
    // Instants increase with the index, so the first one at or past the end finishes the search.
    // The end is excluded and the start included, so adjoining ranges neither repeat nor lose a
    // phase.
    if (at >= jdUtTo) break;
    if (at >= jdUtFrom) events.push_back({PhaseOfIndex(index), at});
  }
  return events;
}

PhaseEvent NextPhase(double jdUt, Phase phase) {
  long index = IndexBefore(jdUt);
  while (PhaseOfIndex(index) != phase) ++index;
  // Once the index is on the wanted phase, a step of 4 is one lunation and keeps it there. The
  // search began before the instant, so the first match is the earliest.
  for (;; index += 4) {
    const double at = PhaseJdUt(index);
    if (at >= jdUt) return {phase, at};
  }
}

double PreviousNewMoon(double jdUt) {
  // Eight quarters on from the early estimate, even after up to three steps back to a new moon, is
  // still later than the instant. For 2451560 the index goes from 7 to 4, which is too late, and
  // then to 0, whose new moon is returned.
  long index = IndexBefore(jdUt) + 8;
  while (PhaseOfIndex(index) != Phase::New) --index;
  for (;; index -= 4) {
    const double at = PhaseJdUt(index);
    if (at <= jdUt) return at;
  }
}

const char* PhaseToken(Phase phase) {
  switch (phase) {
    case Phase::New: return "nouvelle-lune";
    case Phase::FirstQuarter: return "premier-quartier";
    case Phase::Full: return "pleine-lune";
    case Phase::LastQuarter: return "dernier-quartier";
  }
  // Reached only by a value outside the four enumerators, which PhaseOfIndex does not produce.
  return "";
}

const char* PhaseTitle(Phase phase) {
  switch (phase) {
    case Phase::New: return "Nouvelle lune";
    case Phase::FirstQuarter: return "Premier quartier";
    case Phase::Full: return "Pleine lune";
    case Phase::LastQuarter: return "Dernier quartier";
  }
  return "";
}

}  // namespace moon
