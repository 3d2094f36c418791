// SPDX-License-Identifier: GPL-3.0-or-later
// Instants of the Moon's principal phases after the lunar phase series of
// Meeus (Astronomical Algorithms, ch. 49), converted to UT with ΔT.
#pragma once
#include <vector>

namespace moon {

enum class Phase { New = 0, FirstQuarter = 1, Full = 2, LastQuarter = 3 };

struct PhaseEvent {
  Phase phase = Phase::New;
  double jdUt = 0.0;  // Julian Day, UT
};

// Quarter-lunation index: k = index / 4 counts lunations from the new moon of
// 2000-01-06, so index % 4 is the phase (negative indices before it).
double PhaseJde(long index);
Phase PhaseOfIndex(long index);
double PhaseJdUt(long index);

// Every phase with from <= instant < to, in time order.
std::vector<PhaseEvent> PhasesBetween(double jdUtFrom, double jdUtTo);
// The first phase of that kind at or after the instant.
PhaseEvent NextPhase(double jdUt, Phase phase);
// The last new moon at or before the instant.
double PreviousNewMoon(double jdUt);

// Script-friendly names: "nouvelle-lune", "premier-quartier", "pleine-lune",
// "dernier-quartier".
const char* PhaseToken(Phase phase);
// Display names: « Nouvelle lune », « Premier quartier », …
const char* PhaseTitle(Phase phase);

}  // namespace moon
