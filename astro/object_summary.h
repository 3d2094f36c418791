// SPDX-License-Identifier: GPL-3.0-or-later
// A catalogue object told in French for a reader (a tooltip, a printed
// sheet): who it is, what and where it is, and its J2000 position. Numbers
// take a decimal comma; a fact the catalogue lacks is left out, never shown
// as zero.
#pragma once
#include <string>
#include <vector>

#include "astro/catalogue.h"

namespace astro {

// « NGC 1976 (M 42) — Grande nébuleuse d'Orion »; « Saturne ».
std::string ObjectIdentity(const CatalogueObject& object);
// « amas + nébulosité dans Orion (Ori), magnitude 4,0, 90′ × 60′ »; « planète ».
std::string ObjectFacts(const CatalogueObject& object);
// « AD 05 h 35 min 17 s, Déc. −05° 23′ 28″ (J2000) »; "" without a position.
std::string ObjectPosition(const CatalogueObject& object);
// The three above that are not empty, in that order.
std::vector<std::string> ObjectSummary(const CatalogueObject& object);

}  // namespace astro
