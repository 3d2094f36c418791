// SPDX-License-Identifier: GPL-3.0-or-later
// DB_InsertOrvenne, DB_UpdateOrvenne, DB_DeleteOrvenne: the form's texts and
// photo go to the store, failures to their boxes, successes to the list.
#include <string>
#include <utility>

#include "ui/main_window_ids.h"
#include "ui/sheet_database.h"
#include "ui/sheet_form.h"
#include "store/line_breaks.h"
#include "toolkit/controls.h"

namespace ui {

using store::FailureText;
using store::StoreError;
using store::StoreStatus;

namespace {

constexpr const char* kInsertTitle = "Orvenne - DB_InsertOrvenne()";
constexpr const char* kReadBackTitle = "Orvenne - DB_InsertOrvenne";
constexpr const char* kUpdateTitle = "Orvenne - DB_UpdateOrvenne()";
constexpr const char* kDeleteTitle = "Orvenne - DB_DeleteOrvenne()";

// The eleven texts of the form in column order, multi-line ones with CR LF.
store::SheetTexts FormTexts() {
  store::SheetTexts texts;
  for (const store::SheetField field : store::kSheetFields) {
    std::string text = tk::ControlText(form::FieldControl(field));
    texts[store::IndexOf(field)] = store::IsMultiLine(field) ? store::ToStoredText(text) : std::move(text);
  }
  return texts;
}

}  // namespace

bool SheetPresenter::DB_InsertOrvenne() {
  store::SheetTexts texts = FormTexts();
  const store::StoreResult<std::int64_t> inserted = store_.Insert(texts, photo_);
  if (!inserted.ok()) {
    ShowDatabaseError(kInsertTitle, FailureText(inserted.status));
    return false;
  }
  lastSheet_ = std::move(texts);
  // Read back by the id this insert produced, not the largest id.
  const store::StoreResult<store::ListRow> row = store_.ReadListRow(inserted.value);
  if (row.ok()) {
    AddSheetRow(row.value);
    ShowNewSheet(inserted.value);
  } else if (row.status.error != StoreError::NotFound) {
    ShowDatabaseError(kReadBackTitle, FailureText(row.status));
  }
  return true;
}

bool SheetPresenter::DB_UpdateOrvenne(int row) {
  if (!IsValidRow(row)) return false;
  store::SheetTexts texts = FormTexts();
  const StoreStatus updated = store_.Update(SheetIdOfRow(row), texts, photo_);
  if (updated.error == StoreError::NotFound) {
    // Removed by another program: writing the list row would show a sheet
    // that no longer exists as if it had been saved.
    ShowDatabaseError(kUpdateTitle, "Cette fiche n'existe plus dans la base de données.");
    return false;
  }
  if (!updated.ok()) {
    ShowDatabaseError(kUpdateTitle, FailureText(updated));
    return false;
  }
  lastSheet_ = std::move(texts);
  ReplaceSheetRowTexts(row);
  return true;
}

void SheetPresenter::DB_DeleteOrvenne(int row) {
  if (!IsValidRow(row)) return;
  const StoreStatus deleted = store_.Delete(SheetIdOfRow(row));
  // A sheet another program removed first is gone all the same.
  if (!deleted.ok() && deleted.error != StoreError::NotFound) {
    ShowDatabaseError(kDeleteTitle, FailureText(deleted));
    return;
  }
  RemoveSheetRow(row);
}

}  // namespace ui
