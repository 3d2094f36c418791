// SPDX-License-Identifier: GPL-3.0-or-later
// DB_SelectOrvenne: reads one sheet through the store and writes it into the form.
#include <cstdint>
#include <string>
#include <utility>

#include "common/formats.h"
#include "ui/main_window_ids.h"
#include "ui/sheet_database.h"
#include "ui/sheet_form.h"
#include "store/line_breaks.h"
#include "toolkit/clock.h"
#include "toolkit/controls.h"

namespace ui {
namespace {

constexpr const char* kTitle = "Orvenne - DB_SelectOrvenne";
using common::kDateMask;

}  // namespace

// The form still holds the sheet loaded before, so nothing may stay selected
// for an update to write it over the sheet of this row; clicking the row again
// tries once more.
void SheetPresenter::LoadFailed(const std::string& text) {
  tk::SelectListRow(form::ListSheets, -1);
  lastLoadedRow_ = -1;
  ShowDatabaseError(kTitle, text);
}

void SheetPresenter::ShowDate(const std::string& text) {
  // A date that does not parse shows the start-up date, as a new sheet
  // would, rather than the date of the sheet loaded before.
  std::int64_t date = 0;
  if (tk::ParseDate(kDateMask, text, date)) {
    tk::SetDate(form::FieldDate, date);
  } else if (startDate_ >= 0) {
    tk::SetDate(form::FieldDate, startDate_);
  }
}

void SheetPresenter::DB_SelectOrvenne(int row) {
  if (!IsValidRow(row)) return;
  // Everything is read before the form changes, so a failure leaves it whole.
  store::StoreResult<store::Sheet> read = store_.Read(SheetIdOfRow(row));
  if (read.status.error == store::StoreError::NotFound) return;  // removed by another program: nothing to show
  if (read.status.error == store::StoreError::NoMemory) {
    LoadFailed("Mémoire insuffisante pour charger cette fiche.");
    return;
  }
  if (!read.ok()) {
    LoadFailed(store::FailureText(read.status));
    return;
  }

  store::Sheet& sheet = read.value;
  lastSheet_ = sheet.texts;
  for (const store::SheetField field : store::kSheetFields) {
    const std::string& text = sheet[field];
    if (field == store::SheetField::Date) {
      ShowDate(text);
    } else {
      tk::SetControlText(form::FieldControl(field), store::IsMultiLine(field) ? store::FromStoredText(text) : text);
    }
  }
  if (!sheet.photo.empty()) {
    SetLoadedPhoto(std::move(sheet.photo));
  } else {
    ShowNoPhoto();
  }
}

}  // namespace ui
