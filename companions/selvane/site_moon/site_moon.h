// SPDX-License-Identifier: GPL-3.0-or-later
// The Moon over an observing site: its rise and set on the local calendar day
// of the site's zone that holds "now", and its apparent altitude now, with
// the French line Selvane shows for them.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "astro/sky.h"
#include "astro/time_zone.h"
#include "store/sites.h"

namespace selvane {

inline constexpr const char* kNoSiteText = "Aucun lieu d'observation connu";

struct SiteMoon {
  std::optional<double> rise, set;  // UT Julian Days, each the first of the day
  double altitude = 0;              // degrees, refracted
};

SiteMoon SiteMoonAt(const sky::Site& site, const sky::TimeZone& zone, double nowUt);

// « HH:MM » in the zone's civil time, rounded to the nearest minute.
std::string ClockText(const sky::TimeZone& zone, double jdUt);

// « Nom : lever de la Lune 14:32, coucher 03:10, hauteur maintenant 23,4° »,
// « aucun » for an event the day does not hold. A site without a zone, or
// with a name the zone database does not know, is taken in the system's zone.
std::string SiteMoonLine(const store::Site& site, double nowUt);

// The line of sites[chosen], of the first site when chosen is past the end,
// kNoSiteText when there is none.
std::string SitesMoonLine(const std::vector<store::Site>& sites, std::size_t chosen, double nowUt);

}  // namespace selvane
