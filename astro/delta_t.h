// SPDX-License-Identifier: GPL-3.0-or-later
// ΔT = TT − UT: observed values from 1620 to 2025, the Espenak–Meeus
// polynomials before and after; conversions between UT and TT Julian Days.
#pragma once

namespace moon {

// Seconds, for a decimal year (2000.0 = 2000-01-01 0h).
double DeltaTSeconds(double decimalYear);

double DecimalYear(double jd);
double TerrestrialFromUniversal(double jdUt);
double UniversalFromTerrestrial(double jde);

}  // namespace moon
