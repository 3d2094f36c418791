// SPDX-License-Identifier: GPL-3.0-or-later
// ListSheets shows the sheets of the table, one row per sheet with six texts
// (name, other name, type, date, time, place) and the sheet's id as row data.
// Unfiltered and unsorted it is in ascending id order; a search shows only
// the sheets containing every typed word, and a click on a column title
// sorts by that column. Row numbers always count rows as shown: a row's
// sheet is the id in its data, never its place. SheetPresenter keeps it.
#pragma once
#include <cstddef>
#include <string>

#include "ui/sheet_form.h"

namespace ui {

inline constexpr const char* kNewSheetHidden = "Fiche enregistrée ; elle n'apparaît pas dans la recherche en cours.";
// The status bar text while a search filters the list.
std::string SearchCountText(std::size_t shown, std::size_t total);

}  // namespace ui
