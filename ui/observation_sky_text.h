// SPDX-License-Identifier: GPL-3.0-or-later
// The French lines of « Ciel de l'observation »: the sky of a sheet's date
// and time, read as civil time at the site its place names, or a short
// sentence saying why there is none.
#pragma once
#include <optional>
#include <string>

#include "store/sites.h"

namespace ui {

// The texts of the sheet the lines are about.
struct ObservedSheet {
  std::string name, date, time, place;
};

// sheet: none when no sheet is loaded; site: the site its place names, if any.
std::string ObservationSkyText(const std::optional<ObservedSheet>& sheet, const std::optional<store::Site>& site);

}  // namespace ui
