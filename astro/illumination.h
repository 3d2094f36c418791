// SPDX-License-Identifier: GPL-3.0-or-later
// What the Moon looks like at an instant: illuminated fraction (Meeus ch. 48
// from the ch. 47 and ch. 25 positions), age, waxing or waning, French name.
#pragma once

namespace moon {

// Fraction of the disc lit, 0..1, for a TT Julian Day.
double IlluminatedFraction(double jde);

struct MoonState {
  double fraction = 0.0;    // 0..1
  double ageDays = 0.0;     // since the last new moon
  double elongation = 0.0;  // Moon's longitude minus the Sun's, 0..360
  bool waxing = true;       // elongation below 180°
};
MoonState MoonAt(double jdUt);

// « Nouvelle lune », « Premier croissant », … « Dernier croissant ». A
// principal phase is named from 12 hours before its instant to 12 hours after.
const char* PhaseNameAt(double jdUt);
// For a day [startUt, endUt): the principal phase that falls in it, else the
// intermediate name at the middle of the day.
const char* PhaseNameOfDay(double startUt, double endUt);

}  // namespace moon
