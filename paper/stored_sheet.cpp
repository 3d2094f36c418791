// SPDX-License-Identifier: GPL-3.0-or-later
#include "paper/stored_sheet.h"

#include <optional>
#include <utility>

#include "astro/object_summary.h"
#include "paper/moon_line.h"
#include "paper/observation_sky_lines.h"
#include "store/sites.h"

namespace paper {

// Gathers what a printed sheet shows: the store gives the fields, and the Moon line, the object's
// summary and the sky lines are worked out from them. Only a failed read of the sheet itself
// returns false, and it leaves printed as it was.
bool ReadPrintedSheet(store::SheetStore& sheets, std::int64_t id, const astro::Catalogue& catalogue,
                      PrintedSheet& printed, std::string* message) {
  store::StoreResult<store::Sheet> read = sheets.Read(id);
  if (!read.ok()) {
    if (message != nullptr) {
      *message = read.status.error == store::StoreError::NotFound ? "aucune fiche ne porte ce numéro" : read.status.message;
    }
    return false;
  }
  printed.sheet = std::move(read.value);
  printed.fileName = store::kDatabaseFile;
  const store::Sheet& sheet = printed.sheet;
  printed.moonLine = MoonLine(sheet[store::SheetField::Date], sheet[store::SheetField::Time]);

  const ObservedSheet observed{sheet[store::SheetField::Name], sheet[store::SheetField::Date],
                               sheet[store::SheetField::Time], sheet[store::SheetField::Place],
                               sheet[store::SheetField::OtherName]};
  const astro::CatalogueObject* object = ObservedObject(observed, catalogue);
  printed.objectLines = object != nullptr ? astro::ObjectSummary(*object) : std::vector<std::string>{};
  // Emptied first because the lines are filled only when a site is found; a reused PrintedSheet
  // would otherwise keep another sheet's sky.
  printed.skyLines.clear();
  // A sites table that cannot be read only costs the sky: the Moon line stays.
  const store::StoreResult<std::optional<store::Site>> site = store::SiteBook(sheets).SiteOfPlace(observed.place);
  // The read can succeed and still find no site, so both are tested before the dereference. The
  // object passed on may be null.
  if (site.ok() && site.value) printed.skyLines = SkyLinesOf(observed, *site.value, object).lines;
  return true;
}

}  // namespace paper
