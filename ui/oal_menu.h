// SPDX-License-Identifier: GPL-3.0-or-later
// The list's context menu entries for OAL files: the clicked sheet or every
// sheet to a file chosen with the save requester, and a file chosen with the
// open requester added to the table and shown in the list.
#pragma once

namespace astro {
class Catalogue;
}

namespace ui {

class SheetPresenter;

constexpr const char* kExportSelectionOalItem = "Exporter la sélection en OAL…";
constexpr const char* kExportAllOalItem = "Exporter toutes les fiches en OAL…";
constexpr const char* kImportOalItem = "Importer un fichier OAL…";

// The sheet of a valid list row. The catalogue names the targets on export
// and the untyped ones on import.
void ExportSheetOfRowOal(SheetPresenter& sheets, int row, const astro::Catalogue& catalogue);
void ExportAllSheetsOal(SheetPresenter& sheets, const astro::Catalogue& catalogue);
void ImportOalFile(SheetPresenter& sheets, const astro::Catalogue& catalogue);

}  // namespace ui
