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
inline constexpr const char* kVersionTable = "orvenne_recherche_version";

// The kind of text the index holds, kept in kVersionTable: raised whenever
// what a sheet is indexed under changes (the catalogue's names included), so
// that a file indexed before is indexed anew, once.
inline constexpr int kIndexVersion = 2;

// The other names of the object a sheet's « Nom » or « Autre nom » text names
// (designations, catalogue numbers, common names), which the sheet is found
// by too; empty when the text names no known object. The program gives the
// catalogue's, which the store knows nothing of. Called from whichever thread
// indexes. Every connection that indexes a file must be given the same one,
// or sheets it takes up lose their other names.
using NameAliases = std::function<std::string(std::string_view name)>;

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
bool EnsureSearchIndex(sql::Database& db, const IndexProgress& progress = {}, const NameAliases& aliases = {});
// The first half of that, which is quick: creates what is missing, or makes
// anew an index of another version, and then (rebuilt) lists every sheet as
// pending, without indexing any.
bool PrepareSearchIndex(sql::Database& db, bool& rebuilt);
// Takes up at most limit pending sheets, lowest ids first, in one step kept
// on its own; left receives how many are still pending. Any connection to
// the file may do it, another thread's included.
bool IndexSomePending(sql::Database& db, std::size_t limit, std::size_t& left, const NameAliases& aliases = {});
// Takes up every pending sheet batch by batch, telling progress (when set)
// before each batch and at the end.
bool IndexEveryPending(sql::Database& db, const IndexProgress& progress, const NameAliases& aliases = {});
// How many sheets wait to be indexed.
bool PendingCount(sql::Database& db, std::size_t& count);
// Indexes the sheets changed since the last call.
bool SyncSearchIndex(sql::Database& db, const NameAliases& aliases = {});
// The folded text the index holds for a sheet's eleven texts, followed by
// the other names of what its « Nom » and « Autre nom » name.
std::string IndexedText(const std::vector<std::string_view>& texts, const NameAliases& aliases = {});

// Ids of the sheets containing every typed word, ascending; no words: false
// in filtered (every sheet matches).
struct SearchResult {
  bool filtered = false;
  std::vector<std::int64_t> ids;
};
// Pending sheets are taken up first, with aliases.
bool FindSheets(sql::Database& db, std::string_view typed, SearchResult& result, const NameAliases& aliases = {});
// Whether one sheet contains every typed word (true when nothing is typed).
bool SheetMatches(sql::Database& db, std::string_view typed, std::int64_t id, bool& matches,
                  const NameAliases& aliases = {});

}  // namespace store
