// SPDX-License-Identifier: GPL-3.0-or-later
// The search index kept in the sheet file beside table orvenne: a trigram
// full-text table over a folded copy of each sheet's eleven texts, and for
// words of one or two characters a table of the texts' short pieces. Triggers
// written in plain SQL note every changed id, whoever writes the table, and
// the index takes those ids up before it answers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "store/sqlite.h"

namespace store {

inline constexpr const char* kSearchTable = "orvenne_recherche";
inline constexpr const char* kShortTable = "orvenne_recherche_court";
inline constexpr const char* kPendingTable = "orvenne_recherche_attente";

// Told now and then how far indexing every sheet has gone (sheets done, of
// total), so that a large file's first start can say why it takes a while.
using IndexProgress = std::function<void(std::size_t done, std::size_t total)>;

// Sheets indexed in one transaction when a whole file is: long enough to
// go fast, short enough that another writer is not kept waiting long.
inline constexpr std::size_t kIndexBatch = 2000;

// Creates what is missing (a file from an earlier version has nothing) and
// then indexes every sheet in batches, telling progress (when set) as it
// goes; otherwise takes up the pending ids. False with the connection's
// error when the engine refused (FTS5 missing, lock, disk).
bool EnsureSearchIndex(sql::Database& db, const IndexProgress& progress = {});
// The first half of that, which is quick: creates what is missing and then
// (rebuilt) lists every sheet as pending, without indexing any.
bool PrepareSearchIndex(sql::Database& db, bool& rebuilt);
// Takes up at most limit pending sheets, lowest ids first, in one step kept
// on its own; left receives how many are still pending. Any connection to
// the file may do it, another thread's included.
bool IndexSomePending(sql::Database& db, std::size_t limit, std::size_t& left);
// Takes up every pending sheet batch by batch, telling progress (when set)
// before each batch and at the end.
bool IndexEveryPending(sql::Database& db, const IndexProgress& progress);
// How many sheets wait to be indexed.
bool PendingCount(sql::Database& db, std::size_t& count);
// Indexes the sheets changed since the last call.
bool SyncSearchIndex(sql::Database& db);
// The folded text the index holds for a sheet's eleven texts.
std::string IndexedText(const std::vector<std::string_view>& texts);

// Ids of the sheets containing every typed word, ascending; no words: false
// in filtered (every sheet matches).
struct SearchResult {
  bool filtered = false;
  std::vector<std::int64_t> ids;
};
bool FindSheets(sql::Database& db, std::string_view typed, SearchResult& result);
// Whether one sheet contains every typed word (true when nothing is typed).
bool SheetMatches(sql::Database& db, std::string_view typed, std::int64_t id, bool& matches);

}  // namespace store
