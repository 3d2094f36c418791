// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/oal_command.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "astro/catalogue.h"
#include "cli/command_support.h"
#include "exchange/oal_files.h"
#include "store/sheet_store.h"
#include "toolkit/files.h"
#include "toolkit/paths.h"

namespace cli {
namespace {

constexpr const char* kExportUsage = "usage : orvenne --export-oal SORTIE.xml [NUMÉRO…]";
constexpr const char* kImportUsage = "usage : orvenne --import-oal ENTRÉE.xml";

// Where the sheets are: the working directory, or the menu data folder
// (made when missing, as the window program does).
bool DatabaseFile(bool fromMenu, std::string& file) {
  std::string folder = tk::CurrentDirectory();
  if (fromMenu) {
    folder = tk::CurrentPaths().MenuDataFolder();
    std::string reason = "le dossier personnel est inconnu";
    if (folder.empty() || !tk::CurrentPaths().EnterFolder(folder, &reason)) {
      FailCommand("le dossier de données « " + folder + " » n'a pas pu être créé ou ouvert (" + reason + ").");
      return false;
    }
  }
  file = folder + "/" + store::kDatabaseFile;
  return true;
}

int Export(const std::string& database, const std::string& out, const std::vector<std::string>& idTexts) {
  std::vector<std::int64_t> ids;
  for (const std::string& text : idTexts) {
    std::int64_t id = 0;
    if (!ReadSheetId(text, id)) return FailCommand("« " + text + " » n'est pas un numéro de fiche. " + kExportUsage);
    // A number given twice is one sheet.
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  }
  // Looking must not leave a new empty database behind.
  if (tk::FileSize(database) < 0) return FailCommand("aucun fichier " + database + " : lancez orvenne depuis le dossier de vos fiches.");
  store::SheetStore sheets;
  sheets.SetNameAliases(CatalogueNames());
  const store::OpenStatus opened = sheets.OpenForReading(database);
  if (!opened.ok()) return FailCommand(OpenFailureText(database, opened.status));
  const astro::Catalogue catalogue;
  const exchange::ExportOutcome outcome = exchange::ExportOal(sheets, ids, out, catalogue);
  if (!outcome.ok) return FailCommand(outcome.message);
  std::printf("%zu fiche(s) exportée(s) dans %s.\n", outcome.sheets, out.c_str());
  return 0;
}

int Import(const std::string& database, const std::string& in) {
  // A file that is not there must not leave a new empty database behind.
  if (tk::FileSize(in) < 0) return FailCommand("le fichier " + in + " est introuvable ou illisible ; aucune fiche n'a été ajoutée.");
  // Nor a log that will be refused: it is read through before the database
  // is opened, or made.
  if (const std::string refused = exchange::CheckOalFile(in); !refused.empty()) return FailCommand(refused);
  store::SheetStore sheets;
  sheets.SetNameAliases(CatalogueNames());
  const store::OpenStatus opened = sheets.Open(database);
  if (!opened.ok()) return FailCommand(OpenFailureText(database, opened.status));
  const astro::Catalogue catalogue;
  const exchange::ImportOutcome outcome = exchange::ImportOal(sheets, in, catalogue);
  if (!outcome.ok) return FailCommand(outcome.message);
  std::printf("%zu fiche(s) importée(s) dans %s.\n", outcome.ids.size(), database.c_str());
  if (outcome.skipped > 0)
    std::printf("%zu fiche(s) déjà présente(s) dans %s n'ont pas été importée(s) une seconde fois.\n", outcome.skipped,
                database.c_str());
  for (const std::string& note : outcome.photoNotes) std::printf("%s\n", note.c_str());
  for (const std::string& note : outcome.equipmentNotes) std::printf("%s\n", note.c_str());
  return 0;
}

}  // namespace

std::optional<int> RunOalCommand(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const bool fromMenu = !args.empty() && args[0] == "--depuis-menu";
  if (fromMenu) args.erase(args.begin());
  if (args.empty() || (args[0] != "--export-oal" && args[0] != "--import-oal")) return std::nullopt;
  const bool exporting = args[0] == "--export-oal";
  if (args.size() < 2 || (!exporting && args.size() != 2)) return FailCommand(exporting ? kExportUsage : kImportUsage);
  // Paths given are the working directory's, even once in the data folder.
  if (!args[1].empty() && args[1][0] != '/') args[1] = tk::CurrentDirectory() + "/" + args[1];
  std::string database;
  if (!DatabaseFile(fromMenu, database)) return 1;
  if (exporting) return Export(database, args[1], std::vector<std::string>(args.begin() + 2, args.end()));
  return Import(database, args[1]);
}

}  // namespace cli
