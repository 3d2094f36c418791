// SPDX-License-Identifier: GPL-3.0-or-later
// Printing a stored sheet and exporting it as PDF: Ctrl+P, the list's
// context menu, and `orvenne --pdf ID OUT.pdf`. The catalogue names the
// sheet's object for its printed account and its place in the sky.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "astro/catalogue.h"
#include "paper/sheet_page.h"
#include "ui/main_window_ids.h"

namespace ui {

class SheetPresenter;
struct MainWindowContext;

constexpr const char* kPrintMenuItem = "Imprimer la fiche…";
constexpr const char* kExportMenuItem = "Exporter la fiche en PDF…";
constexpr const char* kNewSameSessionItem = "Nouvelle fiche de la même séance";


// The print dialog, then the sheet of a valid list row to the chosen printer.
void PrintSheetOfRow(SheetPresenter& sheets, const astro::Catalogue& catalogue, int row);
// The save requester, then the sheet of a valid list row as a PDF file.
void ExportSheetOfRow(SheetPresenter& sheets, const astro::Catalogue& catalogue, int row);
// Ctrl+P: the selected row's sheet, or a word on what to do first.
void PrintSelectedSheet(SheetPresenter& sheets, const astro::Catalogue& catalogue);
// A right click on the list: print and export for the row clicked (-1: none),
// then the entries for the whole list (oal_menu.h), then the next sheet of
// the same night, which newSameSession starts, then « Instruments… » and
// « Ajouter l'oculaire… », then the windows that stand beside the list.
void SheetContextMenu(MainWindowContext& window, int row, const std::function<void()>& newSameSession = {});

}  // namespace ui
