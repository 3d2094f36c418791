// SPDX-License-Identifier: GPL-3.0-or-later
// Sites on Earth; see site_bounds.h.
#include "astro/site_bounds.h"

#include <cstdio>

namespace sky {
namespace {

// 1e+308 or -200 as a person reads them, whatever their size.
std::string Shown(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Written so that NaN, which compares false, is outside.
bool Within(double value, double low, double high) { return value >= low && value <= high; }

}  // namespace

std::string ImpossibleSite(const Site& site) {
  if (!Within(site.latitude, -90, 90)) return "la latitude " + Shown(site.latitude) + "° n'est pas entre -90 et 90°";
  if (!Within(site.longitude, -180, 180))
    return "la longitude " + Shown(site.longitude) + "° n'est pas entre -180 et 180°";
  if (!Within(site.elevation, kLowestSiteMetres, kHighestSiteMetres))
    return "l'altitude " + Shown(site.elevation) + " m n'est pas entre " + Shown(kLowestSiteMetres) + " et " +
           Shown(kHighestSiteMetres) + " m";
  return {};
}

}  // namespace sky
