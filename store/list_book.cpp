// SPDX-License-Identifier: GPL-3.0-or-later
// The list's rows and their orders; see list_book.h.
#include "store/list_book.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "common/time_text.h"
#include "store/text_fold.h"

namespace store {
namespace {

// Positions among the list's six texts, counted from 0: date is the fourth and time the fifth.
constexpr int kDateColumn = 3;
constexpr int kTimeColumn = 4;

// Reads exactly count digits starting at at. After a false return, value may hold the digits read
// before the bad character, so it must not be used.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& value) {
  if (at + count > text.size()) return false;
  value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

// "dd/mm/yyyy" as yyyymmdd.
bool DateKey(std::string_view text, std::string& key) {
  int day = 0, month = 0, year = 0;
  // The length is tested first, which keeps the fixed positions inside the text. The day is not
  // checked against its month: 31/02/2024 gets a key and sorts between 29/02 and 01/03.
  if (text.size() != 10 || text[2] != '/' || text[5] != '/' || !Digits(text, 0, 2, day) ||
      !Digits(text, 3, 2, month) || !Digits(text, 6, 4, year) || day < 1 || day > 31 || month < 1 || month > 12) {
    return false;
  }
  char buffer[16];
  // Fixed width with the year first makes text order equal date order: 14/07/2023 becomes
  // 20230714.
  std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", year, month, day);
  key = buffer;
  return true;
}

// A time as the sheet's other readers take it, as seconds of the day.
bool TimeKey(std::string_view text, std::string& key) {
  const std::optional<common::ClockTime> time = common::ReadClockTime(text);
  if (!time) return false;
  char buffer[16];
  // Zero padding keeps text order equal to time order: 01:00:00 gives 03600, 21:05:30 gives 75930.
  std::snprintf(buffer, sizeof buffer, "%05d", time->hour * 3600 + time->minute * 60 + time->second);
  key = buffer;
  return true;
}

}  // namespace

SortKind SortKindOf(int column) {
  if (column == kDateColumn) return SortKind::Date;
  if (column == kTimeColumn) return SortKind::Time;
  return SortKind::Text;
}

// In the date and time columns the leading byte puts empty or unreadable texts (1) before readable
// ones (2) in ascending order. Text columns need none, as keys are compared within one column
// only.
std::string ColumnSortKey(int column, std::string_view text) {
  std::string key;
  const SortKind kind = SortKindOf(column);
  if ((kind == SortKind::Date && DateKey(text, key)) || (kind == SortKind::Time && TimeKey(text, key))) {
    return '\x02' + key;
  }
  if (kind == SortKind::Text) return NaturalSortKey(text);
  return '\x01' + NaturalSortKey(text);
}

void ListBook::Clear() { rows_.clear(); }

// The binary search needs rows_ in ascending id order, which Add maintains.
const ListBook::Row* ListBook::Find(std::int64_t id) const {
  const auto it = std::lower_bound(rows_.begin(), rows_.end(), id, [](const Row& r, std::int64_t v) { return r.id < v; });
  return it != rows_.end() && it->id == id ? &*it : nullptr;
}

ListBook::Row* ListBook::Find(std::int64_t id) {
  return const_cast<Row*>(static_cast<const ListBook*>(this)->Find(id));
}

// All texts share one string, and ends[i] is where text i stops: "M31", "" and "Galaxy" give 3, 3
// and 9. The views must not point into this row's own texts, which are cleared before the copy.
void ListBook::Row::SetTexts(const TextViews& views) {
  std::size_t size = 0;
  for (const std::string_view view : views) size += view.size();
  texts.clear();
  texts.reserve(size);
  for (std::size_t i = 0; i < kListColumnCount; ++i) {
    texts.append(views[i]);
    ends[i] = static_cast<std::uint32_t>(texts.size());
  }
  // The cached sort key belonged to the old texts; Sort builds it again.
  keyColumn = -1;
}

std::string_view ListBook::Row::Text(std::size_t column) const {
  const std::uint32_t start = column == 0 ? 0 : ends[column - 1];
  return std::string_view(texts).substr(start, ends[column] - start);
}

// The views borrow from texts, which must outlive them.
ListBook::TextViews ListBook::ViewsOf(const Texts& texts) {
  TextViews views;
  for (std::size_t i = 0; i < kListColumnCount; ++i) views[i] = texts[i];
  return views;
}

void ListBook::Add(std::int64_t id, const TextViews& texts) {
  // New sheets have the largest ids, and a fill comes in ascending id:
  // appending keeps the order without a search.
  if (rows_.empty() || rows_.back().id < id) {
    rows_.emplace_back().id = id;
    rows_.back().SetTexts(texts);
    return;
  }
  if (Row* row = Find(id)) {
    row->SetTexts(texts);
    return;
  }
  // Reached only for an absent id below the last one: the row goes before the first larger id,
  // which keeps the order.
  const auto at = std::lower_bound(rows_.begin(), rows_.end(), id, [](const Row& r, std::int64_t v) { return r.id < v; });
  const auto added = rows_.emplace(at);
  added->id = id;
  added->SetTexts(texts);
}

void ListBook::SetTexts(std::int64_t id, const Texts& texts) {
  if (Row* row = Find(id)) row->SetTexts(ViewsOf(texts));
}

void ListBook::Remove(std::int64_t id) {
  const auto at = std::lower_bound(rows_.begin(), rows_.end(), id, [](const Row& r, std::int64_t v) { return r.id < v; });
  if (at != rows_.end() && at->id == id) rows_.erase(at);
}

bool ListBook::Contains(std::int64_t id) const { return Find(id) != nullptr; }

std::vector<std::int64_t> ListBook::Ids() const {
  std::vector<std::int64_t> ids;
  ids.reserve(rows_.size());
  for (const Row& row : rows_) ids.push_back(row.id);
  return ids;
}

// Rows 1, 2, 9 and found 2, 5, 9 give 2, 9. The row position never moves back, so an id out of
// order in found could be missed.
std::vector<std::int64_t> ListBook::Keep(const std::vector<std::int64_t>& found) const {
  // Both ascending: one merge pass instead of a look-up per id.
  std::vector<std::int64_t> kept;
  kept.reserve(std::min(found.size(), rows_.size()));
  auto row = rows_.begin();
  for (const std::int64_t id : found) {
    while (row != rows_.end() && row->id < id) ++row;
    if (row == rows_.end()) break;
    if (row->id == id) kept.push_back(id);
  }
  return kept;
}

void ListBook::Sort(std::vector<std::int64_t>& ids, int column, bool descending) const {
  // A column outside the list means the order of the ids themselves.
  if (column < 0 || column >= static_cast<int>(kListColumnCount)) {
    std::sort(ids.begin(), ids.end());
    if (descending) std::reverse(ids.begin(), ids.end());
    return;
  }
  struct Entry {
    // Points at the key cached in the row, valid because rows_ does not change during the sort.
    const std::string* key;
    std::int64_t id;
  };
  std::vector<Entry> entries;
  entries.reserve(ids.size());
  for (const std::int64_t id : ids) {
    const Row* row = Find(id);
    // Ids without a row are dropped, so ids can come back shorter.
    if (row == nullptr) continue;
    // Each row caches the key of one column: sorting again by the same column reuses it, another
    // column replaces it.
    if (row->keyColumn != column) {
      row->key = ColumnSortKey(column, row->Text(static_cast<std::size_t>(column)));
      row->keyColumn = column;
    }
    entries.push_back({&row->key, id});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    const int order = a.key->compare(*b.key);
    // Equal keys fall back to the id, giving a fixed order; the reversal for descending puts the
    // larger id first among them.
    return order != 0 ? order < 0 : a.id < b.id;
  });
  ids.clear();
  for (const Entry& e : entries) ids.push_back(e.id);
  if (descending) std::reverse(ids.begin(), ids.end());
}

}  // namespace store
