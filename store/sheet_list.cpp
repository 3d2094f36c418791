// The sheet list: the fill at start, its upkeep and the selection rule.
#include "store/sheet_list.h"

#include <string>
#include <string_view>

#include "store/form_controls.h"
#include "store/store.h"
#include "toolkit/controls.h"

namespace store {
namespace {

int lastLoadedRow = -1;

// The toolkit splits a row's text at line feeds into columns, so a break
// inside one text would shift the columns after it.
void AppendCell(std::string& joined, std::string_view text) {
  for (const char c : text) joined.push_back(c == '\n' || c == '\r' ? ' ' : c);
}

std::string FormRowTexts() {
  constexpr int kListFields[6] = {form::FieldName, form::FieldOtherName, form::FieldType,
                                  form::FieldDate, form::FieldTime,      form::FieldPlace};
  std::string joined;
  for (int i = 0; i < 6; ++i) {
    if (i > 0) joined.push_back('\n');
    AppendCell(joined, tk::ControlText(kListFields[i]));
  }
  return joined;
}

}  // namespace

int LastLoadedRow() { return lastLoadedRow; }
void SetLastLoadedRow(int row) { lastLoadedRow = row; }

bool IsValidRow(int row) { return row >= 0 && row < tk::ListRowCount(form::ListSheets); }

std::int64_t SheetIdOfRow(int row) { return tk::ListRowData(form::ListSheets, row); }

void AddSheetRow(const sql::Statement& row) {
  // One buffer for the whole fill: 100 000 rows would otherwise mean as many
  // allocations for the joined text alone.
  static std::string joined;
  joined.clear();
  for (int column = 1; column <= 6; ++column) {
    if (column > 1) joined.push_back('\n');
    AppendCell(joined, row.ColumnTextView(column));
  }
  const int added = tk::AddListRow(form::ListSheets, -1, joined);
  if (added >= 0) tk::SetListRowData(form::ListSheets, added, row.ColumnInt64(0));
}

bool FillSheetList(sql::Database& db) {
  sql::Statement query(db, std::string("SELECT ") + kListColumns + " FROM orvenne ORDER BY id_orvenne");
  if (!query.ok()) return false;
  for (;;) {
    switch (query.Next()) {
      case sql::Statement::Step::Row:
        AddSheetRow(query);
        break;
      case sql::Statement::Step::Done:
        return true;
      case sql::Statement::Step::Error:
        return false;
    }
  }
}

void ReplaceSheetRowTexts(int row) { tk::SetListRowTexts(form::ListSheets, row, FormRowTexts()); }

void RemoveSheetRow(int row) {
  tk::RemoveListRow(form::ListSheets, row);
  // The list hands the selection of the removed row to a neighbour, while the
  // form still shows the deleted sheet: an update would then write it over
  // that neighbour. No row stays selected, as no sheet is loaded any more.
  tk::SelectListRow(form::ListSheets, -1);
  lastLoadedRow = -1;
}

void ApplySelectionRule() {
  const int row = tk::ListSelectedRow(form::ListSheets);
  if (!IsValidRow(row) || row == lastLoadedRow) return;
  lastLoadedRow = row;
  DB_SelectOrvenne(row);
}

}  // namespace store
