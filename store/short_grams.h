// SPDX-License-Identifier: GPL-3.0-or-later
// Words of one or two characters, which a trigram index cannot find: each
// sheet's folded text is also indexed as the set of its one- and
// two-character pieces, every piece written as one ASCII token (the hex of
// its bytes) so that FTS5's plain "ascii" tokenizer keeps it whole and any
// sqlite3 shell can read the table.
#pragma once
#include <string>
#include <string_view>

namespace store {

// Space-separated tokens, each once, of every character and every pair of
// neighbouring characters of folded text; blanks and field breaks end a piece.
std::string ShortGrams(std::string_view folded);

// The token a short folded word is indexed under, or empty when the index
// cannot answer for it (it does not start on a character, or is longer than
// two characters, or holds a blank).
std::string ShortGramToken(std::string_view word);

}  // namespace store
