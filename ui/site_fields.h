// SPDX-License-Identifier: GPL-3.0-or-later
// The fields of the « Lieux d'observation » window read as a site: a site to
// store, or a French sentence naming the field that refuses and why.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/sites.h"

namespace ui {

// The texts as typed, one per field.
struct SiteTexts {
  std::string name, latitude, longitude, altitude, zone, bortle, sqm, notes;
};

struct SiteReading {
  std::optional<store::Site> site;  // its id is the one given
  std::string refusal;              // when there is no site
};

// The field titles the refusals name.
constexpr const char* kSiteNameField = "Nom";
constexpr const char* kSiteLatitudeField = "Latitude";
constexpr const char* kSiteLongitudeField = "Longitude";
constexpr const char* kSiteAltitudeField = "Altitude (m)";
constexpr const char* kSiteZoneField = "Fuseau";
constexpr const char* kSiteBortleField = "Bortle (1-9)";
constexpr const char* kSiteSqmField = "SQM";
constexpr const char* kSiteNotesField = "Notes";

// id is the site being changed (0 for a new one); others are the stored
// sites, whose names a new name must not repeat (sheets find their site by
// name). An empty altitude is 0 m; Bortle and SQM may stay empty.
SiteReading ReadSiteFields(const SiteTexts& texts, std::int64_t id, const std::vector<store::Site>& others);

// The texts the fields show for a stored site.
SiteTexts TextsOfSite(const store::Site& site);

}  // namespace ui
