#include "ui/oal_menu.h"

#include <cstdint>
#include <string>
#include <vector>

#include "ui/information_box.h"
#include "exchange/oal_files.h"
#include "ui/main_window_ids.h"
#include "ui/sheet_list.h"
#include "store/sheet_store.h"
#include "toolkit/toolkit.h"

namespace app {
namespace {

constexpr const char* kExportTitle = "Exporter en OAL";
constexpr const char* kImportTitle = "Importer un fichier OAL";
constexpr const char* kOalPatterns = "Journal OAL (*.xml)|*.xml|Tous les fichiers (*.*)|*.*";

std::string Sheets(std::size_t count) {
  return std::to_string(count) + (count > 1 ? " fiches" : " fiche");
}

void ExportTo(const std::vector<std::int64_t>& ids, const std::string& suggestedName) {
  const std::string path =
      tk::SaveFileRequester(kExportTitle, tk::CurrentDirectory() + "/" + suggestedName, kOalPatterns, 0);
  if (path.empty()) return;
  const exchange::ExportOutcome outcome = exchange::ExportOal(store::TheSheetStore(), ids, path);
  if (!outcome.ok) {
    Tell("L'export OAL n'a pas abouti. " + outcome.message);
    return;
  }
  Tell(Sheets(outcome.sheets) + (outcome.sheets > 1 ? " exportées" : " exportée") + " dans " + path +
       ", les photos à côté.");
}

}  // namespace

void ExportSheetOfRowOal(int row) {
  if (!store::IsValidRow(row)) return;
  const std::int64_t id = store::SheetIdOfRow(row);
  ExportTo({id}, "Orvenne-fiche-" + std::to_string(id) + ".xml");
}

void ExportAllSheetsOal() { ExportTo({}, "Orvenne.xml"); }

void ImportOalFile() {
  const std::string path = tk::OpenFileRequester(kImportTitle, tk::CurrentDirectory() + "/", kOalPatterns, 0);
  if (path.empty()) return;
  const exchange::ImportOutcome outcome = exchange::ImportOal(store::TheSheetStore(), path);
  if (!outcome.ok) {
    Tell(outcome.message);
    return;
  }
  for (const std::int64_t id : outcome.ids) {
    const store::StoreResult<store::ListRow> row = store::TheSheetStore().ReadListRow(id);
    if (row.ok()) store::AddSheetRow(row.value);
  }
  const std::size_t hidden = store::ShowNewSheets(outcome.ids);
  std::string text = Sheets(outcome.ids.size()) + (outcome.ids.size() > 1 ? " importées" : " importée") + " de " +
                     path + ".";
  if (hidden > 0)
    text += " " + std::to_string(hidden) + (hidden > 1 ? " n'apparaissent" : " n'apparaît") +
            " pas dans la recherche en cours.";
  Tell(text);
}

}  // namespace app
