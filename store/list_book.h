// SPDX-License-Identifier: GPL-3.0-or-later
// The list's rows as the program keeps them beside the window: every sheet's
// id and six list texts, ascending id, and the orders the list can show.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "store/sheet_store.h"

namespace store {

// The list columns whose texts sort as something else than text.
enum class SortKind { Text, Date, Time };
SortKind SortKindOf(int column);
// A key whose byte order sorts the column: dates as dates, times as times,
// other texts naturally ("M8" before "M42"), case and accents ignored. Texts
// that do not read as a date or time come first, among themselves as text.
std::string ColumnSortKey(int column, std::string_view text);

class ListBook {
 public:
  using Texts = std::array<std::string, kListColumnCount>;
  using TextViews = std::array<std::string_view, kListColumnCount>;

  void Clear();
  // A known id gets the new texts.
  void Add(std::int64_t id, const TextViews& texts);
  void SetTexts(std::int64_t id, const Texts& texts);
  void Remove(std::int64_t id);
  bool Contains(std::int64_t id) const;
  std::size_t Size() const { return rows_.size(); }
  std::vector<std::int64_t> Ids() const;

  // The ids of found (ascending) that the list holds, ascending.
  std::vector<std::int64_t> Keep(const std::vector<std::int64_t>& found) const;
  // Orders ids (all known) by a column, ties by ascending id; descending
  // turns the whole order round. Column -1: by id.
  void Sort(std::vector<std::int64_t>& ids, int column, bool descending) const;

 private:
  // A row's six texts live in one string, one after the other: a fill of
  // 100 000 rows makes one allocation per row rather than six.
  struct Row {
    std::int64_t id = 0;
    std::string texts;
    std::array<std::uint32_t, kListColumnCount> ends{};  // where each text ends in texts
    mutable std::string key;  // sort key of keyColumn's text
    mutable int keyColumn = -1;
    void SetTexts(const TextViews& views);
    std::string_view Text(std::size_t column) const;
  };
  static TextViews ViewsOf(const Texts& texts);
  const Row* Find(std::int64_t id) const;
  Row* Find(std::int64_t id);

  // Ascending id. A deque grows without moving the rows it holds: a vector
  // of 100 000 rows would copy them all, and fault in fresh pages, at every
  // doubling of the fill.
  std::deque<Row> rows_;
};

}  // namespace store
