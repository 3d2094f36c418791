// SPDX-License-Identifier: GPL-3.0-or-later
// The sky of one observation told in French, once for every place that shows
// it (the « Ciel de l'observation » window, the printed sheet, the sheet's
// own texts): the sheet's date and time read as civil time at its site, the
// Sun, the Moon, the night's events and the observed object.
#pragma once
#include <string>
#include <vector>

#include "astro/catalogue.h"
#include "store/sites.h"

namespace paper {

// The texts of the sheet the lines are about.
struct ObservedSheet {
  std::string name, date, time, place;
  std::string otherName{};
};

struct ObservationSkyLines {
  // « M42 — Plateau de Calern, le 14/07/2026 à 22:10 (Europe/Paris) ».
  std::string heading;
  // « Label : value » lines; none when the sheet's sky cannot be told, and
  // then why says so in a sentence.
  std::vector<std::string> lines;
  std::string why;
  // A few lines to keep in the sheet's own texts.
  std::string compact;
};

// The object the sheet names: its « Nom », else its « Autre nom »; null when
// the catalogue knows neither.
const astro::CatalogueObject* ObservedObject(const ObservedSheet& sheet, const astro::Catalogue& catalogue);

// object: the catalogue's (null: no object line).
ObservationSkyLines SkyLinesOf(const ObservedSheet& sheet, const store::Site& site,
                               const astro::CatalogueObject* object);

}  // namespace paper
