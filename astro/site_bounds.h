// SPDX-License-Identifier: GPL-3.0-or-later
// Where an observer can stand: latitude within ±90°, longitude within ±180°,
// elevation from below the Dead Sea's shore to above the highest summit, as
// the Sites window takes it. The sky is told for no other site, and an
// imported log describes no other.
#pragma once
#include <string>

#include "astro/sky.h"

namespace sky {

inline constexpr double kLowestSiteMetres = -500;
inline constexpr double kHighestSiteMetres = 10000;

// "" for a site on Earth, else why not in French: « l'altitude 1e+308 m
// n'est pas entre -500 et 10000 m ». Not a number is never on Earth.
std::string ImpossibleSite(const Site& site);

}  // namespace sky
