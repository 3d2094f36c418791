// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet list: the fill at start, its upkeep, the search and the order,
// and the selection rule.
#include "ui/sheet_list.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/main_window_ids.h"
#include "ui/sheet_database.h"
#include "store/list_book.h"
#include "store/sheet.h"
#include "toolkit/controls.h"
#include "toolkit/dialogs.h"
#include "toolkit/list_order.h"

namespace ui {

using store::kListColumnCount;
using store::ListBook;
using store::StoreResult;
using store::StoreStatus;

namespace {

constexpr const char* kInformation = "Information:";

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

}  // namespace

std::string SearchCountText(std::size_t shown, std::size_t total) {
  return std::to_string(shown) + (shown > 1 ? " fiches sur " : " fiche sur ") + std::to_string(total);
}

bool SheetPresenter::Reordered() const { return list_.filtered || list_.sortColumn >= 0 || list_.descending; }

void SheetPresenter::ShowCount() {
  if (!tk::IsStatusBar(form::StatusBarMain)) return;
  if (!list_.filtered) {
    if (list_.countShown) tk::SetStatusText(form::StatusBarMain, form::StatusWide, list_.statusBefore);
    list_.countShown = false;
    return;
  }
  if (!list_.countShown) list_.statusBefore = tk::StatusText(form::StatusBarMain, form::StatusWide);
  list_.countShown = true;
  const auto shown = static_cast<std::size_t>(tk::ListRowCount(form::ListSheets));
  tk::SetStatusText(form::StatusBarMain, form::StatusWide, SearchCountText(shown, list_.book.Size()));
}

// Shows the rows the search and the order ask for, and keeps the sheet in
// the form selected, under its new row number, when it is among them.
void SheetPresenter::ShowOrder() {
  const std::int64_t loaded = IsValidRow(lastLoadedRow_) ? SheetIdOfRow(lastLoadedRow_) : -1;
  const bool loadedSelected = loaded >= 0 && tk::ListSelectedRow(form::ListSheets) == lastLoadedRow_;
  std::vector<std::int64_t> ids = list_.filtered ? list_.book.Keep(list_.found) : list_.book.Ids();
  if (list_.sortColumn >= 0 || list_.descending) list_.book.Sort(ids, list_.sortColumn, list_.descending);
  tk::ShowListRowsByData(form::ListSheets, ids);
  lastLoadedRow_ = -1;
  if (loaded >= 0) {
    const auto at = std::find(ids.begin(), ids.end(), loaded);
    if (at != ids.end()) {
      lastLoadedRow_ = static_cast<int>(at - ids.begin());
      if (loadedSelected) tk::SelectListRow(form::ListSheets, lastLoadedRow_);
    }
  }
  ShowCount();
}

// The search in force, as the index answers it now.
void SheetPresenter::Search(const std::string& typed) {
  StoreResult<store::SearchResult> result = store_.Search(typed);
  list_.typed = typed;
  // A search the engine refuses filters nothing: every sheet stays in sight.
  list_.filtered = result.ok() && result.value.filtered;
  list_.found = result.ok() ? std::move(result.value.ids) : std::vector<std::int64_t>{};
}


bool SheetPresenter::IsValidRow(int row) const { return row >= 0 && row < tk::ListRowCount(form::ListSheets); }

std::int64_t SheetPresenter::SheetIdOfRow(int row) const { return tk::ListRowData(form::ListSheets, row); }

void SheetPresenter::ResetSheetList() {
  tk::ClearList(form::ListSheets);
  tk::SetListSortMark(form::ListSheets, -1, false);
  const bool countShown = list_.countShown;
  std::string before = std::move(list_.statusBefore);
  list_ = ListState{};
  if (countShown && tk::IsStatusBar(form::StatusBarMain)) tk::SetStatusText(form::StatusBarMain, form::StatusWide, before);
}

void SheetPresenter::AddSheetRow(const store::ListRowView& row) {
  std::string& joined = joined_;
  joined.clear();
  for (std::size_t i = 0; i < kListColumnCount; ++i) {
    if (i > 0) joined.push_back('\n');
    AppendCell(joined, row.columns[i]);
  }
  const int added = tk::AddListRow(form::ListSheets, -1, joined);
  if (added < 0) return;
  tk::SetListRowData(form::ListSheets, added, row.id);
  list_.book.Add(row.id, row.columns);
}

void SheetPresenter::AddSheetRow(const store::ListRow& row) {
  store::ListRowView view{row.id, {}};
  for (std::size_t i = 0; i < kListColumnCount; ++i) view.columns[i] = row.columns[i];
  AddSheetRow(view);
}

StoreStatus SheetPresenter::AddEveryRow() {
  return store_.ForEachListRow([this](const store::ListRowView& row) { AddSheetRow(row); });
}

StoreStatus SheetPresenter::FillSheetList() {
  const StoreResult<std::int64_t> version = store_.OutsideVersion();
  const StoreStatus filled = AddEveryRow();
  if (version.ok() && filled.ok()) list_.outsideVersion = version.value;
  return filled;
}

void SheetPresenter::FollowOutsideChanges() {
  // Called on a timer, which also runs while a statement waits for the file.
  // Every batch of an index built in the background counts as another
  // program's write: the list is filled again once, when the build is over.
  if (!store_.IsOpen() || store_.Waiting() || Indexing()) return;
  const StoreResult<std::int64_t> version = store_.OutsideVersion();
  if (!version.ok() || version.value == list_.outsideVersion) return;

  const std::int64_t loaded = IsValidRow(lastLoadedRow_) ? SheetIdOfRow(lastLoadedRow_) : -1;
  const bool loadedSelected = loaded >= 0 && tk::ListSelectedRow(form::ListSheets) == lastLoadedRow_;
  tk::SelectListRow(form::ListSheets, -1);
  lastLoadedRow_ = -1;
  tk::ClearList(form::ListSheets);
  list_.book = ListBook{};
  list_.outsideVersion.reset();
  // Read before the fill: a write that lands during it is caught next time.
  const StoreStatus filled = AddEveryRow();
  if (filled.ok()) list_.outsideVersion = version.value;

  // Unsorted and unfiltered the rows are in id order, where the loaded sheet
  // is found again; the order and the search in force then move it.
  const std::vector<std::int64_t> ids = list_.book.Ids();
  const auto at = std::lower_bound(ids.begin(), ids.end(), loaded);
  if (loaded >= 0 && at != ids.end() && *at == loaded) {
    lastLoadedRow_ = static_cast<int>(at - ids.begin());
    if (loadedSelected) tk::SelectListRow(form::ListSheets, lastLoadedRow_);
  }
  if (list_.filtered) Search(list_.typed);
  ShowOrder();
}

void SheetPresenter::ShowNewSheet(std::int64_t id) {
  if (!list_.book.Contains(id)) return;
  if (list_.filtered) {
    const StoreResult<bool> matches = store_.Matches(list_.typed, id);
    // A sheet whose match cannot be told stays in sight rather than vanish.
    if (matches.ok() && !matches.value) {
      ShowOrder();
      tk::MessageRequester(kInformation, kNewSheetHidden, tk::MessageOk);
      return;
    }
    list_.found.insert(std::upper_bound(list_.found.begin(), list_.found.end(), id), id);
  }
  if (Reordered()) ShowOrder();
}

std::size_t SheetPresenter::ShowNewSheets(const std::vector<std::int64_t>& ids) {
  std::size_t hidden = 0;
  for (const std::int64_t id : ids) {
    if (!list_.book.Contains(id) || !list_.filtered) continue;
    const StoreResult<bool> matches = store_.Matches(list_.typed, id);
    if (matches.ok() && !matches.value) {
      ++hidden;
      continue;
    }
    list_.found.insert(std::upper_bound(list_.found.begin(), list_.found.end(), id), id);
  }
  if (Reordered()) ShowOrder();
  return hidden;
}

void SheetPresenter::ReplaceSheetRowTexts(int row) {
  const ListBook::Texts texts = FormRowTexts();
  tk::SetListRowTexts(form::ListSheets, row, Joined(texts));
  list_.book.SetTexts(SheetIdOfRow(row), texts);
}

void SheetPresenter::RemoveSheetRow(int row) {
  const std::int64_t id = IsValidRow(row) ? SheetIdOfRow(row) : -1;
  tk::RemoveListRow(form::ListSheets, row);
  if (id >= 0) {
    list_.book.Remove(id);
    const auto at = std::lower_bound(list_.found.begin(), list_.found.end(), id);
    if (at != list_.found.end() && *at == id) list_.found.erase(at);
  }
  // The list hands the selection of the removed row to a neighbour, while the
  // form still shows the deleted sheet: an update would then write it over
  // that neighbour. No row stays selected, as no sheet is loaded any more.
  tk::SelectListRow(form::ListSheets, -1);
  lastLoadedRow_ = -1;
  ShowCount();
}

void SheetPresenter::ApplySheetSearch(const std::string& typed) {
  if (Indexing()) {
    // Searched now, the index would be finished on this thread after all.
    list_.typed = typed;
    searchHeld_ = true;
    return;
  }
  Search(typed);
  ShowOrder();
}

void SheetPresenter::SortSheetList(int column) {
  if (column < 0 || column >= static_cast<int>(kListColumnCount)) return;
  if (column == list_.sortColumn) {
    list_.descending = !list_.descending;
  } else {
    list_.sortColumn = column;
    list_.descending = false;
  }
  tk::SetListSortMark(form::ListSheets, column, list_.descending);
  ShowOrder();
}

void SheetPresenter::ApplySelectionRule() {
  const int row = tk::ListSelectedRow(form::ListSheets);
  if (!IsValidRow(row) || row == lastLoadedRow_) return;
  lastLoadedRow_ = row;
  DB_SelectOrvenne(row);
}

}  // namespace ui
