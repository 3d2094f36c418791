// SPDX-License-Identifier: GPL-3.0-or-later
// What the user typed in the search field, as words every matching sheet must
// contain, and the statement that finds those sheets in the search index.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace store {

struct SearchWord {
  std::string text;  // folded as the index is
  // For a word that reads as a date ("15/3/2026", "2026-03", "3.2026"): the
  // same date as sheets store it ("15/03/2026", "03/2026"), else empty.
  std::string date;
};

// Folded words, split at blanks, each kept once.
std::vector<SearchWord> ParseSearch(std::string_view typed);

// A query on the index table: rowids (sheet ids) of the sheets that contain
// every word. Each value is a bound parameter, in order.
struct SearchSql {
  std::string sql;
  std::vector<std::string> texts;      // parameters 1..n
  std::optional<std::int64_t> sheetId;  // parameter n+1 when set
};

// No words: nothing to filter, no statement (empty sql).
SearchSql BuildSearchSql(const std::vector<SearchWord>& words, std::optional<std::int64_t> sheetId = {});

// The same statement with its parameters written in as SQL literals, for the
// sqlite3 shell.
std::string InlineParameters(const SearchSql& search);

}  // namespace store
