// SPDX-License-Identifier: GPL-3.0-or-later
// The French lines of « Ciel de l'observation »: the sky of a sheet's date
// and time, read as civil time at the site its place names, or a short
// sentence saying why there is none.
#pragma once
#include <optional>
#include <string>

#include "astro/catalogue.h"
#include "paper/observation_sky_lines.h"
#include "store/sites.h"

namespace ui {

using ObservedSheet = paper::ObservedSheet;

// sheet: none when no sheet is loaded; site: the site its place names, if
// any; catalogue: where the observed object is looked up (null: not at all).
paper::ObservationSkyLines ObservationSkyLinesOf(const std::optional<ObservedSheet>& sheet,
                                                 const std::optional<store::Site>& site,
                                                 const astro::Catalogue* catalogue = nullptr);
// The lines above as the window shows them: the heading then one line each,
// or the sentence saying why there are none.
std::string ObservationSkyText(const std::optional<ObservedSheet>& sheet, const std::optional<store::Site>& site,
                               const astro::Catalogue* catalogue = nullptr);
std::string ObservationSkyText(const paper::ObservationSkyLines& lines);

}  // namespace ui
