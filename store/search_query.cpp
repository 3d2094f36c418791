// SPDX-License-Identifier: GPL-3.0-or-later
// Parsing typed searches and building the index query; see search_query.h.
#include "store/search_query.h"

#include <algorithm>

#include "store/search_index.h"
#include "store/short_grams.h"
#include "store/text_fold.h"

namespace store {
namespace {

// The trigram index finds only words of three characters or more; shorter
// ones are found in the index of short pieces (or, for a word that index
// cannot answer, in the indexed text itself).
constexpr std::size_t kIndexedLength = 3;

std::size_t CharacterCount(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Splits "15/3/2026" into its numbers when it is numbers joined by one kind
// of separator ('/', '.' or '-').
std::vector<std::string> DateParts(const std::string& word) {
  std::vector<std::string> parts;
  char separator = 0;
  std::string part;
  for (const char c : word) {
    if (c >= '0' && c <= '9') {
      part.push_back(c);
      continue;
    }
    if ((c != '/' && c != '.' && c != '-') || (separator != 0 && c != separator) || part.empty()) return {};
    separator = c;
    parts.push_back(part);
    part.clear();
  }
  if (part.empty() || separator == 0) return {};
  parts.push_back(part);
  return parts;
}

std::string TwoDigits(const std::string& number) {
  const int value = std::stoi(number);
  return std::string(1, static_cast<char>('0' + value / 10)) + static_cast<char>('0' + value % 10);
}

bool IsDay(const std::string& n) { return n.size() <= 2 && std::stoi(n) >= 1 && std::stoi(n) <= 31; }
bool IsMonth(const std::string& n) { return n.size() <= 2 && std::stoi(n) >= 1 && std::stoi(n) <= 12; }
bool IsYear(const std::string& n) { return n.size() == 4; }

// The stored form of a typed date: day/month/year or month/year, year last,
// as the date column holds it whatever order or separator was typed.
std::string StoredDate(const std::string& word) {
  const std::vector<std::string> p = DateParts(word);
  std::string date;
  if (p.size() == 3 && IsDay(p[0]) && IsMonth(p[1]) && IsYear(p[2])) {
    date = TwoDigits(p[0]) + "/" + TwoDigits(p[1]) + "/" + p[2];
  } else if (p.size() == 3 && IsYear(p[0]) && IsMonth(p[1]) && IsDay(p[2])) {
    date = TwoDigits(p[2]) + "/" + TwoDigits(p[1]) + "/" + p[0];
  } else if (p.size() == 2 && IsMonth(p[0]) && IsYear(p[1])) {
    date = TwoDigits(p[0]) + "/" + p[1];
  } else if (p.size() == 2 && IsYear(p[0]) && IsMonth(p[1])) {
    date = TwoDigits(p[1]) + "/" + p[0];
  }
  return date == word ? std::string() : date;
}

// An FTS5 string: the word between double quotes, its own quotes doubled, so
// that no character of it is read as query syntax.
std::string Phrase(const std::string& text) {
  std::string phrase = "\"";
  for (const char c : text) {
    if (c == '"') phrase.push_back('"');
    phrase.push_back(c);
  }
  phrase.push_back('"');
  return phrase;
}

std::string SqlLiteral(const std::string& text) {
  std::string literal = "'";
  for (const char c : text) {
    if (c == '\'') literal.push_back('\'');
    literal.push_back(c);
  }
  literal.push_back('\'');
  return literal;
}

}  // namespace

std::vector<SearchWord> ParseSearch(std::string_view typed) {
  const std::string folded = FoldText(typed);
  std::vector<SearchWord> words;
  std::size_t at = 0;
  while (at < folded.size()) {
    while (at < folded.size() && folded[at] == ' ') ++at;
    std::size_t end = at;
    while (end < folded.size() && folded[end] != ' ') ++end;
    if (end > at) {
      std::string text = folded.substr(at, end - at);
      const bool seen = std::any_of(words.begin(), words.end(), [&](const SearchWord& w) { return w.text == text; });
      if (!seen) {
        std::string date = StoredDate(text);
        words.push_back({std::move(text), std::move(date)});
      }
    }
    at = end;
  }
  return words;
}

SearchSql BuildSearchSql(const std::vector<SearchWord>& words, std::optional<std::int64_t> sheetId) {
  SearchSql search;
  if (words.empty()) return search;
  std::string match;
  std::vector<std::string> shortWords;
  for (const SearchWord& word : words) {
    if (CharacterCount(word.text) < kIndexedLength) {
      shortWords.push_back(word.text);
      continue;
    }
    if (!match.empty()) match += " AND ";
    match += word.date.empty() ? Phrase(word.text) : "(" + Phrase(word.text) + " OR " + Phrase(word.date) + ")";
  }
  std::string pieces;
  for (const std::string& word : shortWords) {
    const std::string token = ShortGramToken(word);
    if (token.empty()) {
      pieces.clear();
      break;
    }
    pieces += (pieces.empty() ? "" : " AND ") + Phrase(token);
  }
  const std::string inPieces = std::string("SELECT rowid FROM ") + kShortTable + " WHERE " + kShortTable + " MATCH ?";
  if (!pieces.empty() && match.empty()) {
    search.sql = inPieces;
    search.texts.push_back(pieces);
    if (sheetId) {
      search.sql += " AND rowid = ?";
      search.sheetId = sheetId;
    }
    return search;
  }
  // Both kinds of words: each index answers its own, and the two answers
  // are crossed. Looking for the short words in the texts the long ones
  // found costs up to 130 ms at 100 000 sheets when those are common
  // ("ngc m"); crossing costs at most about 25 ms. One sheet is checked
  // faster by its text.
  if (!pieces.empty() && !sheetId) {
    search.sql = std::string("SELECT rowid FROM ") + kSearchTable + " WHERE " + kSearchTable + " MATCH ? INTERSECT " +
                 inPieces + " ORDER BY 1";
    search.texts = {match, pieces};
    return search;
  }
  search.sql = std::string("SELECT rowid FROM ") + kSearchTable + " WHERE ";
  const char* joiner = "";
  if (!match.empty()) {
    search.sql += std::string(kSearchTable) + " MATCH ?";
    search.texts.push_back(match);
    joiner = " AND ";
  }
  for (std::string& word : shortWords) {
    search.sql += joiner;
    search.sql += "instr(texte, ?) > 0";
    search.texts.push_back(std::move(word));
    joiner = " AND ";
  }
  if (sheetId) {
    search.sql += " AND rowid = ?";
    search.sheetId = sheetId;
  }
  return search;
}

std::string InlineParameters(const SearchSql& search) {
  std::string sql;
  std::size_t next = 0;
  for (const char c : search.sql) {
    if (c != '?') {
      sql.push_back(c);
    } else if (next < search.texts.size()) {
      sql += SqlLiteral(search.texts[next++]);
    } else if (search.sheetId) {
      sql += std::to_string(*search.sheetId);
    }
  }
  return sql;
}

}  // namespace store
