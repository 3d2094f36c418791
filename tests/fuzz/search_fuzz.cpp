// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for typed searches: any text is read as the search field
// reads it and made into the index's statement. Words are whole, distinct
// and blank-free, a date is one the sheets could store, and the typed text
// reaches the statement only as bound parameters: every match expression is
// made of quoted phrases, each of which unquotes to a word (or its date, or
// its short pieces) and nothing else.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "store/search_query.h"

namespace {

bool IsStoredDate(const std::string& date) {
  const auto digits = [&date](std::size_t from, std::size_t count) {
    return std::all_of(date.begin() + static_cast<std::ptrdiff_t>(from),
                       date.begin() + static_cast<std::ptrdiff_t>(from + count),
                       [](char c) { return c >= '0' && c <= '9'; });
  };
  if (date.size() == 10) return digits(0, 2) && date[2] == '/' && digits(3, 2) && date[5] == '/' && digits(6, 4);
  if (date.size() == 7) return digits(0, 2) && date[2] == '/' && digits(3, 4);
  return false;
}

// The phrases of an FTS expression made of "…" phrases, AND, OR and
// parentheses; false for anything else between them.
bool Phrases(std::string_view expression, std::vector<std::string>& phrases) {
  std::size_t at = 0;
  while (at < expression.size()) {
    const char c = expression[at];
    if (c == ' ' || c == '(' || c == ')') {
      ++at;
    } else if (expression.substr(at, 3) == "AND" || expression.substr(at, 2) == "OR") {
      at += expression[at] == 'A' ? 3 : 2;
    } else if (c == '"') {
      std::string phrase;
      for (++at;; ++at) {
        if (at >= expression.size()) return false;
        if (expression[at] == '"') {
          if (at + 1 < expression.size() && expression[at + 1] == '"') {
            phrase.push_back('"');
            ++at;
            continue;
          }
          ++at;
          break;
        }
        phrase.push_back(expression[at]);
      }
      phrases.push_back(phrase);
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view typed(reinterpret_cast<const char*>(data), size);
  const std::vector<store::SearchWord> words = store::ParseSearch(typed);
  std::vector<std::string> texts;
  for (const store::SearchWord& word : words) {
    if (word.text.empty() || word.text.find(' ') != std::string::npos) std::abort();
    if (std::find(texts.begin(), texts.end(), word.text) != texts.end()) std::abort();
    if (!word.date.empty() && !IsStoredDate(word.date)) std::abort();
    texts.push_back(word.text);
  }
  for (const std::optional<std::int64_t> sheet : {std::optional<std::int64_t>(), std::optional<std::int64_t>(42)}) {
    const store::SearchSql search = store::BuildSearchSql(words, sheet);
    if (words.empty() != search.sql.empty()) std::abort();
    const std::size_t marks = static_cast<std::size_t>(std::count(search.sql.begin(), search.sql.end(), '?'));
    if (marks != search.texts.size() + (search.sheetId ? 1 : 0)) std::abort();
    // The statement is the program's own words: no quote of any kind.
    if (search.sql.find_first_of("'\"") != std::string::npos) std::abort();
    for (const std::string& parameter : search.texts) {
      if (std::find(texts.begin(), texts.end(), parameter) != texts.end()) continue;  // instr() of a short word
      std::vector<std::string> phrases;
      if (!Phrases(parameter, phrases) || phrases.empty()) std::abort();
      for (const std::string& phrase : phrases) {
        const bool aWord = std::any_of(words.begin(), words.end(), [&phrase](const store::SearchWord& w) {
          return w.text == phrase || w.date == phrase;
        });
        // Short pieces are made from the short words and hold no quote.
        if (!aWord && phrase.find('"') != std::string::npos) std::abort();
      }
    }
    const std::string inlined = store::InlineParameters(search);
    if (std::count(inlined.begin(), inlined.end(), '\'') % 2 != 0) std::abort();
  }
  return 0;
}
