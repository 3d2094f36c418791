// The sheet list: the fill at start, its upkeep and the selection rule.
#include "store/form/sheet_list.h"

#include <string>
#include <string_view>

#include "store/form/form_controls.h"
#include "store/form/store.h"
#include "store/sheet.h"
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
  std::string joined;
  for (std::size_t i = 0; i < kListColumnCount; ++i) {
    if (i > 0) joined.push_back('\n');
    AppendCell(joined, tk::ControlText(form::SheetFields[i]));
  }
  return joined;
}

}  // namespace

int LastLoadedRow() { return lastLoadedRow; }
void SetLastLoadedRow(int row) { lastLoadedRow = row; }

bool IsValidRow(int row) { return row >= 0 && row < tk::ListRowCount(form::ListSheets); }

std::int64_t SheetIdOfRow(int row) { return tk::ListRowData(form::ListSheets, row); }

void AddSheetRow(const ListRowView& row) {
  // One buffer for the whole fill: 100 000 rows would otherwise mean as many
  // allocations for the joined text alone.
  static std::string joined;
  joined.clear();
  for (std::size_t i = 0; i < kListColumnCount; ++i) {
    if (i > 0) joined.push_back('\n');
    AppendCell(joined, row.columns[i]);
  }
  const int added = tk::AddListRow(form::ListSheets, -1, joined);
  if (added >= 0) tk::SetListRowData(form::ListSheets, added, row.id);
}

void AddSheetRow(const ListRow& row) {
  ListRowView view{row.id, {}};
  for (std::size_t i = 0; i < kListColumnCount; ++i) view.columns[i] = row.columns[i];
  AddSheetRow(view);
}

StoreStatus FillSheetList(SheetStore& sheets) {
  return sheets.ForEachListRow([](const ListRowView& row) { AddSheetRow(row); });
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
