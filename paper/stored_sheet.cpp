// SPDX-License-Identifier: GPL-3.0-or-later
#include "paper/stored_sheet.h"

#include <utility>

#include "paper/moon_line.h"

namespace paper {

bool ReadPrintedSheet(store::SheetStore& sheets, std::int64_t id, PrintedSheet& printed, std::string* message) {
  store::StoreResult<store::Sheet> read = sheets.Read(id);
  if (!read.ok()) {
    if (message != nullptr) {
      *message = read.status.error == store::StoreError::NotFound ? "aucune fiche ne porte ce numéro" : read.status.message;
    }
    return false;
  }
  printed.sheet = std::move(read.value);
  printed.fileName = store::kDatabaseFile;
  printed.moonLine = MoonLine(printed.sheet[store::SheetField::Date], printed.sheet[store::SheetField::Time]);
  return true;
}

}  // namespace paper
