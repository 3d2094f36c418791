// The sheet list: the fill at start, its upkeep, the search and the order,
// and the selection rule.
#include "ui/sheet_list.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/main_window_ids.h"
#include "ui/sheet_database.h"
#include "ui/sheet_form.h"
#include "store/list_book.h"
#include "store/sheet.h"
#include "toolkit/controls.h"
#include "toolkit/dialogs.h"
#include "toolkit/list_order.h"

namespace store {
namespace {

constexpr const char* kInformation = "Information:";

int lastLoadedRow = -1;

// What the list holds besides the window, and how it shows it.
struct ListState {
  ListBook book;
  std::string typed;               // the search in force
  bool filtered = false;
  std::vector<std::int64_t> found;  // ascending: the sheets the search found
  int sortColumn = -1;              // -1: by id
  bool descending = false;
  bool countShown = false;          // the status bar shows the count
  std::optional<std::int64_t> outsideVersion;  // the file as the rows show it
  std::string statusBefore;         // what it showed before
};
ListState state;

// The toolkit splits a row's text at line feeds into columns, so a break
// inside one text would shift the columns after it.
void AppendCell(std::string& joined, std::string_view text) {
  for (const char c : text) joined.push_back(c == '\n' || c == '\r' ? ' ' : c);
}

ListBook::Texts FormRowTexts() {
  ListBook::Texts texts;
  for (std::size_t i = 0; i < kListColumnCount; ++i) texts[i] = tk::ControlText(form::SheetFields[i]);
  return texts;
}

std::string Joined(const ListBook::Texts& texts) {
  std::string joined;
  for (std::size_t i = 0; i < kListColumnCount; ++i) {
    if (i > 0) joined.push_back('\n');
    AppendCell(joined, texts[i]);
  }
  return joined;
}

bool Reordered() { return state.filtered || state.sortColumn >= 0 || state.descending; }

void ShowCount() {
  if (!tk::IsStatusBar(form::StatusBarMain)) return;
  if (!state.filtered) {
    if (state.countShown) tk::SetStatusText(form::StatusBarMain, form::StatusWide, state.statusBefore);
    state.countShown = false;
    return;
  }
  if (!state.countShown) state.statusBefore = tk::StatusText(form::StatusBarMain, form::StatusWide);
  state.countShown = true;
  const auto shown = static_cast<std::size_t>(tk::ListRowCount(form::ListSheets));
  tk::SetStatusText(form::StatusBarMain, form::StatusWide, SearchCountText(shown, state.book.Size()));
}

// Shows the rows the search and the order ask for, and keeps the sheet in
// the form selected, under its new row number, when it is among them.
void ShowOrder() {
  const std::int64_t loaded = IsValidRow(lastLoadedRow) ? SheetIdOfRow(lastLoadedRow) : -1;
  const bool loadedSelected = loaded >= 0 && tk::ListSelectedRow(form::ListSheets) == lastLoadedRow;
  std::vector<std::int64_t> ids = state.filtered ? state.book.Keep(state.found) : state.book.Ids();
  if (state.sortColumn >= 0 || state.descending) state.book.Sort(ids, state.sortColumn, state.descending);
  tk::ShowListRowsByData(form::ListSheets, ids);
  lastLoadedRow = -1;
  if (loaded >= 0) {
    const auto at = std::find(ids.begin(), ids.end(), loaded);
    if (at != ids.end()) {
      lastLoadedRow = static_cast<int>(at - ids.begin());
      if (loadedSelected) tk::SelectListRow(form::ListSheets, lastLoadedRow);
    }
  }
  ShowCount();
}

// The search in force, as the index answers it now.
void Search(const std::string& typed) {
  StoreResult<SearchResult> result = TheSheetStore().Search(typed);
  state.typed = typed;
  // A search the engine refuses filters nothing: every sheet stays in sight.
  state.filtered = result.ok() && result.value.filtered;
  state.found = result.ok() ? std::move(result.value.ids) : std::vector<std::int64_t>{};
}

}  // namespace

std::string SearchCountText(std::size_t shown, std::size_t total) {
  return std::to_string(shown) + (shown > 1 ? " fiches sur " : " fiche sur ") + std::to_string(total);
}

int LastLoadedRow() { return lastLoadedRow; }
void SetLastLoadedRow(int row) { lastLoadedRow = row; }

bool IsValidRow(int row) { return row >= 0 && row < tk::ListRowCount(form::ListSheets); }

std::int64_t SheetIdOfRow(int row) { return tk::ListRowData(form::ListSheets, row); }

void ResetSheetList() {
  tk::ClearList(form::ListSheets);
  tk::SetListSortMark(form::ListSheets, -1, false);
  const bool countShown = state.countShown;
  std::string before = std::move(state.statusBefore);
  state = ListState{};
  if (countShown && tk::IsStatusBar(form::StatusBarMain)) tk::SetStatusText(form::StatusBarMain, form::StatusWide, before);
}

void AddSheetRow(const ListRowView& row) {
  // One buffer for the whole fill: 100 000 rows would otherwise mean as many
  // allocations for the joined text alone.
  static std::string joined;
  joined.clear();
  ListBook::Texts texts;
  for (std::size_t i = 0; i < kListColumnCount; ++i) {
    if (i > 0) joined.push_back('\n');
    AppendCell(joined, row.columns[i]);
    texts[i] = std::string(row.columns[i]);
  }
  const int added = tk::AddListRow(form::ListSheets, -1, joined);
  if (added < 0) return;
  tk::SetListRowData(form::ListSheets, added, row.id);
  state.book.Add(row.id, std::move(texts));
}

void AddSheetRow(const ListRow& row) {
  ListRowView view{row.id, {}};
  for (std::size_t i = 0; i < kListColumnCount; ++i) view.columns[i] = row.columns[i];
  AddSheetRow(view);
}

namespace {
StoreStatus AddEveryRow(SheetStore& sheets) {
  return sheets.ForEachListRow([](const ListRowView& row) { AddSheetRow(row); });
}
}  // namespace

StoreStatus FillSheetList(SheetStore& sheets) {
  const StoreResult<std::int64_t> version = sheets.OutsideVersion();
  const StoreStatus filled = AddEveryRow(sheets);
  if (version.ok() && filled.ok()) state.outsideVersion = version.value;
  return filled;
}

void FollowOutsideChanges() {
  SheetStore& sheets = TheSheetStore();
  if (!sheets.IsOpen()) return;
  const StoreResult<std::int64_t> version = sheets.OutsideVersion();
  if (!version.ok() || version.value == state.outsideVersion) return;

  const std::int64_t loaded = IsValidRow(lastLoadedRow) ? SheetIdOfRow(lastLoadedRow) : -1;
  const bool loadedSelected = loaded >= 0 && tk::ListSelectedRow(form::ListSheets) == lastLoadedRow;
  tk::SelectListRow(form::ListSheets, -1);
  lastLoadedRow = -1;
  tk::ClearList(form::ListSheets);
  state.book = ListBook{};
  state.outsideVersion.reset();
  // Read before the fill: a write that lands during it is caught next time.
  const StoreStatus filled = AddEveryRow(sheets);
  if (filled.ok()) state.outsideVersion = version.value;

  // Unsorted and unfiltered the rows are in id order, where the loaded sheet
  // is found again; the order and the search in force then move it.
  const std::vector<std::int64_t> ids = state.book.Ids();
  const auto at = std::lower_bound(ids.begin(), ids.end(), loaded);
  if (loaded >= 0 && at != ids.end() && *at == loaded) {
    lastLoadedRow = static_cast<int>(at - ids.begin());
    if (loadedSelected) tk::SelectListRow(form::ListSheets, lastLoadedRow);
  }
  if (state.filtered) Search(state.typed);
  ShowOrder();
}

void ShowNewSheet(std::int64_t id) {
  if (!state.book.Contains(id)) return;
  if (state.filtered) {
    const StoreResult<bool> matches = TheSheetStore().Matches(state.typed, id);
    // A sheet whose match cannot be told stays in sight rather than vanish.
    if (matches.ok() && !matches.value) {
      ShowOrder();
      tk::MessageRequester(kInformation, kNewSheetHidden, tk::MessageOk);
      return;
    }
    state.found.insert(std::upper_bound(state.found.begin(), state.found.end(), id), id);
  }
  if (Reordered()) ShowOrder();
}

std::size_t ShowNewSheets(const std::vector<std::int64_t>& ids) {
  std::size_t hidden = 0;
  for (const std::int64_t id : ids) {
    if (!state.book.Contains(id) || !state.filtered) continue;
    const StoreResult<bool> matches = TheSheetStore().Matches(state.typed, id);
    if (matches.ok() && !matches.value) {
      ++hidden;
      continue;
    }
    state.found.insert(std::upper_bound(state.found.begin(), state.found.end(), id), id);
  }
  if (Reordered()) ShowOrder();
  return hidden;
}

void ReplaceSheetRowTexts(int row) {
  ListBook::Texts texts = FormRowTexts();
  tk::SetListRowTexts(form::ListSheets, row, Joined(texts));
  state.book.SetTexts(SheetIdOfRow(row), std::move(texts));
}

void RemoveSheetRow(int row) {
  const std::int64_t id = IsValidRow(row) ? SheetIdOfRow(row) : -1;
  tk::RemoveListRow(form::ListSheets, row);
  if (id >= 0) {
    state.book.Remove(id);
    const auto at = std::lower_bound(state.found.begin(), state.found.end(), id);
    if (at != state.found.end() && *at == id) state.found.erase(at);
  }
  // The list hands the selection of the removed row to a neighbour, while the
  // form still shows the deleted sheet: an update would then write it over
  // that neighbour. No row stays selected, as no sheet is loaded any more.
  tk::SelectListRow(form::ListSheets, -1);
  lastLoadedRow = -1;
  ShowCount();
}

void ApplySheetSearch(const std::string& typed) {
  Search(typed);
  ShowOrder();
}

void SortSheetList(int column) {
  if (column < 0 || column >= static_cast<int>(kListColumnCount)) return;
  if (column == state.sortColumn) {
    state.descending = !state.descending;
  } else {
    state.sortColumn = column;
    state.descending = false;
  }
  tk::SetListSortMark(form::ListSheets, column, state.descending);
  ShowOrder();
}

void ApplySelectionRule() {
  const int row = tk::ListSelectedRow(form::ListSheets);
  if (!IsValidRow(row) || row == lastLoadedRow) return;
  lastLoadedRow = row;
  DB_SelectOrvenne(row);
}

}  // namespace store
