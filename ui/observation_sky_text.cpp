// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of « Ciel de l'observation »; see observation_sky_text.h.
#include "ui/observation_sky_text.h"

namespace ui {

// Chooses what the window says about a sheet's sky, then joins it into one text.
// ObservationSkyLinesOf takes the first case that applies: no sheet, no site, or the sky worked
// out by SkyLinesOf. The ObservationSkyText overloads turn that result into a string, one of them
// by calling the other.
paper::ObservationSkyLines ObservationSkyLinesOf(const std::optional<ObservedSheet>& sheet,
                                                 const std::optional<store::Site>& site,
                                                 const astro::Catalogue* catalogue) {
  paper::ObservationSkyLines lines;
  if (!sheet) {
    lines.why = "Chargez une fiche de la liste pour voir le ciel de son observation.";
  } else if (!site) {
    lines.why = "Le lieu « " + sheet->place +
                " » de cette fiche n'est aucun des lieux d'observation connus : ajoutez-le par Ctrl+L.";
  } else {
    // Without a catalogue the object stays null and the sky lines are still asked for.
    const astro::CatalogueObject* object = catalogue ? paper::ObservedObject(*sheet, *catalogue) : nullptr;
    lines = paper::SkyLinesOf(*sheet, *site, object);
  }
  return lines;
}

std::string ObservationSkyText(const paper::ObservationSkyLines& lines) {
  // Having no lines is what selects the sentence; the heading is then left out.
  if (lines.lines.empty()) return lines.why;
  std::string text = lines.heading + "\n";
  for (const std::string& line : lines.lines) text += line + "\n";
  return text;
}

std::string ObservationSkyText(const std::optional<ObservedSheet>& sheet, const std::optional<store::Site>& site,
                               const astro::Catalogue* catalogue) {
  return ObservationSkyText(ObservationSkyLinesOf(sheet, site, catalogue));
}

}  // namespace ui
