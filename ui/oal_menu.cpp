// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/oal_menu.h"

#include <cstdint>
#include <string>
#include <vector>

#include "astro/catalogue.h"
#include "ui/information_box.h"
#include "exchange/oal_files.h"
#include "ui/sheet_form.h"
#include "ui/main_window_ids.h"
#include "store/sheet_store.h"
#include "toolkit/toolkit.h"

namespace ui {
namespace {

// Carries sheets between the store and OAL files picked in a requester. Both exports share one
// helper, which asks for the path, passes a list of sheet ids to the exchange code and reports the
// outcome in a box. The import reads the chosen file into the store, adds the new sheets to the
// list, then gathers counts and notes into a single message. A cancelled requester ends the
// command without a message.
constexpr const char* kExportTitle = "Exporter en OAL";
constexpr const char* kImportTitle = "Importer un fichier OAL";
constexpr const char* kOalPatterns = "Journal OAL (*.xml)|*.xml|Tous les fichiers (*.*)|*.*";

// The plural starts at two, as in French: 0 gives "0 fiche", 1 gives "1 fiche", 2 gives "2
// fiches".
std::string Sheets(std::size_t count) {
  return std::to_string(count) + (count > 1 ? " fiches" : " fiche");
}

void ExportTo(store::SheetStore& sheets, const std::vector<std::int64_t>& ids, const std::string& suggestedName,
              const astro::Catalogue& catalogue) {
  const std::string path =
      tk::SaveFileRequester(kExportTitle, tk::CurrentDirectory() + "/" + suggestedName, kOalPatterns, 0);
  if (path.empty()) return;
  const exchange::ExportOutcome outcome = exchange::ExportOal(sheets, ids, path, catalogue);
  if (!outcome.ok) {
    Tell("L'export OAL n'a pas abouti. " + outcome.message);
    return;
  }
  Tell(Sheets(outcome.sheets) + (outcome.sheets > 1 ? " exportées" : " exportée") + " dans " + path +
       ", les photos à côté.");
}

}  // namespace

void ExportSheetOfRowOal(SheetPresenter& sheets, int row, const astro::Catalogue& catalogue) {
  if (!sheets.IsValidRow(row)) return;
  // The row is turned into the sheet's id at once; id 12 suggests the file name
  // "Orvenne-fiche-12.xml".
  const std::int64_t id = sheets.SheetIdOfRow(row);
  ExportTo(sheets.Store(), {id}, "Orvenne-fiche-" + std::to_string(id) + ".xml", catalogue);
}

void ExportAllSheetsOal(SheetPresenter& sheets, const astro::Catalogue& catalogue) {
  // The empty id list asks for every sheet.
  ExportTo(sheets.Store(), {}, "Orvenne.xml", catalogue);
}

void ImportOalFile(SheetPresenter& sheets, const astro::Catalogue& catalogue) {
  const std::string path = tk::OpenFileRequester(kImportTitle, tk::CurrentDirectory() + "/", kOalPatterns, 0);
  if (path.empty()) return;
  const exchange::ImportOutcome outcome = exchange::ImportOal(sheets.Store(), path, catalogue);
  if (!outcome.ok) {
    Tell(outcome.message);
    return;
  }
  // Each new sheet is read back from the store to make its list row. One that cannot be read gets
  // no row here, yet the message still counts it, since the count comes from the ids.
  for (const std::int64_t id : outcome.ids) {
    const store::StoreResult<store::ListRow> row = sheets.Store().ReadListRow(id);
    if (row.ok()) sheets.AddSheetRow(row.value);
  }
  // Runs once the rows are in; the sheets the current search hides are counted so that the message
  // can explain their absence.
  const std::size_t hidden = sheets.ShowNewSheets(outcome.ids);
  std::string text = Sheets(outcome.ids.size()) + (outcome.ids.size() > 1 ? " importées" : " importée") + " de " +
                     path + ".";
  if (hidden > 0)
    text += " " + std::to_string(hidden) + (hidden > 1 ? " n'apparaissent" : " n'apparaît") +
            " pas dans la recherche en cours.";
  if (outcome.skipped > 0)
    text += " " + Sheets(outcome.skipped) + (outcome.skipped > 1 ? " déjà présentes n'ont pas été importées" : " déjà présente n'a pas été importée") +
            " une seconde fois.";
  for (const std::string& note : outcome.photoNotes) text += "\n" + note;
  for (const std::string& note : outcome.equipmentNotes) text += "\n" + note;
  Tell(text);
}

}  // namespace ui
