// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/print_commands.h"

#include <functional>
#include <vector>

#include "ui/file_menu.h"
#include "ui/eyepiece_line.h"
#include "ui/information_box.h"
#include "ui/instruments_window.h"
#include "ui/oal_menu.h"
#include "paper/stored_sheet.h"
#include "ui/main_window_ids.h"
#include "ui/sheet_form.h"
#include "ui/main_window_context.h"
#include "store/sheet_store.h"
#include "toolkit/toolkit.h"

namespace ui {
namespace {

// Prints a stored sheet or writes it as PDF, and runs the list's context menu. Both outputs take
// the same path: check the row, read the sheet through SheetOfRow, then hand paper::DrawSheet to
// the toolkit, so paper and PDF share one drawing routine. A row outside the list is ignored
// without a word by the two row functions, while read and output failures are told in a box.
constexpr const char* kNothingSelected =
    "Aucune fiche n'est sélectionnée : cliquez d'abord sur une fiche de la liste pour l'imprimer.";
constexpr const char* kExportTitle = "Exporter la fiche en PDF";
constexpr const char* kPdfPatterns = "Document PDF (*.pdf)|*.pdf";

// Rows count from 0, so with three rows 0 to 2 pass, and -1, meaning no row, fails.
bool ValidRow(int row) { return row >= 0 && row < tk::ListRowCount(form::ListSheets); }

// The sheet behind a list row, or a box saying why there is none.
bool SheetOfRow(SheetPresenter& sheets, const astro::Catalogue& catalogue, int row, paper::PrintedSheet& printed) {
  std::string message;
  // The list row only gives the sheet's id; the content is read from the store. The caller may use
  // printed only when this returns true.
  if (paper::ReadPrintedSheet(sheets.Store(), sheets.SheetIdOfRow(row), catalogue, printed, &message)) return true;
  Tell("La fiche n'a pas pu être lue dans " + std::string(store::kDatabaseFile) + " : " + message);
  return false;
}

tk::DocumentInfo InfoOf(const paper::PrintedSheet& printed) {
  return {paper::SheetTitle(printed.sheet), "Orvenne"};
}

}  // namespace

void PrintSheetOfRow(SheetPresenter& sheets, const astro::Catalogue& catalogue, int row) {
  if (!ValidRow(row)) return;
  paper::PrintedSheet printed;
  if (!SheetOfRow(sheets, catalogue, row, printed)) return;
  // The drawing function holds printed by reference, so that local must live until the drawing is
  // done.
  const tk::PrintResult result =
      tk::PrintDocument(InfoOf(printed), [&printed](tk::Document& doc) { paper::DrawSheet(doc, printed); });
  // Only Failed is reported; any other result ends here silently.
  if (result == tk::PrintResult::Failed) Tell("L'impression de la fiche a échoué.");
}

void ExportSheetOfRow(SheetPresenter& sheets, const astro::Catalogue& catalogue, int row) {
  if (!ValidRow(row)) return;
  paper::PrintedSheet printed;
  if (!SheetOfRow(sheets, catalogue, row, printed)) return;
  const std::string suggested = tk::CurrentDirectory() + "/" + paper::SheetFileName(printed.sheet);
  const std::string path = tk::SaveFileRequester(kExportTitle, suggested, kPdfPatterns, 0);
  // An empty path means no file was chosen, so nothing is written and nothing is said.
  if (path.empty()) return;
  std::string reason;
  // The requester has already asked before replacing a file.
  if (!tk::WritePdf(path, InfoOf(printed), [&printed](tk::Document& doc) { paper::DrawSheet(doc, printed); },
                    tk::CreateMode::Replace, &reason)) {
    Tell("La fiche n'a pas pu être exportée dans " + path + " (" + reason + ").");
  }
}

void PrintSelectedSheet(SheetPresenter& sheets, const astro::Catalogue& catalogue) {
  // The row is checked here as well because PrintSheetOfRow returns silently on a bad one, and the
  // user needs to learn why nothing was printed.
  const int row = tk::ListSelectedRow(form::ListSheets);
  if (!ValidRow(row)) {
    Tell(kNothingSelected);
    return;
  }
  PrintSheetOfRow(sheets, catalogue, row);
}

void SheetContextMenu(MainWindowContext& window, int row, const std::function<void()>& newSameSession) {
  SheetPresenter& sheets = window.sheets;
  // A click beside the rows still offers what concerns the whole list.
  struct Entry {
    // A bare pointer that owns nothing: the text must outlive the entry, as string constants do.
    const char* label;
    std::function<void()> run;
  };
  std::vector<Entry> entries;
  // The row is captured by value and the window's parts by reference. That holds because the
  // chosen action runs before this function returns.
  if (ValidRow(row)) {
    const astro::Catalogue& catalogue = window.catalogue;
    entries.push_back({kPrintMenuItem, [&sheets, &catalogue, row] { PrintSheetOfRow(sheets, catalogue, row); }});
    entries.push_back({kExportMenuItem, [&sheets, &catalogue, row] { ExportSheetOfRow(sheets, catalogue, row); }});
    entries.push_back({kExportSelectionOalItem, [&window, row] { ExportSheetOfRowOal(window.sheets, row, window.catalogue); }});
  }
  entries.push_back({kExportAllOalItem, [&window] { ExportAllSheetsOal(window.sheets, window.catalogue); }});
  entries.push_back({kImportOalItem, [&window] { ImportOalFile(window.sheets, window.catalogue); }});
  entries.push_back({kExportAllCsvItem, [&sheets] { ExportAllSheetsCsv(sheets.Store()); }});
  entries.push_back({kBackupItem, [&sheets] { BackupDatabase(sheets.Store()); }});
  entries.push_back({kExportAllCsvSemicolonItem, [&sheets] { ExportAllSheetsCsv(sheets.Store(), store::CsvSeparator::Semicolon); }});
  // An empty function gets no entry, since calling it would throw std::bad_function_call.
  if (newSameSession) entries.push_back({kNewSameSessionItem, newSameSession});
  entries.push_back({kInstrumentsMenuItem, [&window] { window.instruments.Open(); }});
  entries.push_back({kAddEyepieceMenuItem, [&window] { AddEyepieceLine(window.store); }});
  entries.push_back({kSitesMenuItem, [&window] { window.sites.Open(); }});
  entries.push_back({kObservationSkyMenuItem,
                     [&window] { window.observationSky.Open(window.sheets, window.sites.Version()); }});
  entries.push_back({kProgrammesMenuItem, [&window] { window.programmes.Open(); }});
  // Labels are copied in the order of entries, so the index chosen in the menu is also the index
  // of the action. With no valid row, index 0 is the export of all sheets; with one, that entry
  // moves to index 3.
  std::vector<std::string> labels;
  for (const Entry& entry : entries) labels.emplace_back(entry.label);
  const int chosen = tk::PopupMenu(labels);
  // A negative index runs nothing.
  if (chosen >= 0 && chosen < static_cast<int>(entries.size())) entries[static_cast<std::size_t>(chosen)].run();
}

}  // namespace ui
