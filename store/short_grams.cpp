// SPDX-License-Identifier: GPL-3.0-or-later
// One- and two-character pieces of folded texts; see short_grams.h.
#include "store/short_grams.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace store {
namespace {

bool Continues(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
bool Ends(char c) { return c == ' ' || c == '\n'; }

void AppendHex(std::string& out, std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    out.push_back(kDigits[byte >> 4]);
    out.push_back(kDigits[byte & 0x0F]);
  }
}

// Characters as the word counter sees them: a byte that is not a UTF-8
// continuation starts one, and takes the continuations after it.
std::vector<std::string_view> Characters(std::string_view text) {
  std::vector<std::string_view> characters;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = at + 1;
    while (end < text.size() && Continues(text[end])) ++end;
    characters.push_back(text.substr(at, end - at));
    at = end;
  }
  return characters;
}

}  // namespace

std::string ShortGrams(std::string_view folded) {
  // Indexing a large file spends most of its time here, so a piece of up to
  // seven bytes (every piece of the usual scripts) is a number while it is
  // sorted: its bytes from the top, its length in the lowest byte. Longer
  // ones (two emoji, stray bytes) are sorted as they are, after the others.
  std::vector<std::uint64_t> keys;
  std::vector<std::string_view> longer;
  keys.reserve(folded.size() * 2);
  const auto add = [&](std::string_view piece) {
    if (piece.size() > 7) {
      longer.push_back(piece);
      return;
    }
    std::uint64_t key = 0;
    for (const char c : piece) key = (key << 8) | static_cast<unsigned char>(c);
    key <<= 8 * (8 - piece.size());
    keys.push_back(key | piece.size());
  };
  std::size_t at = 0;
  std::size_t previous = std::string_view::npos;  // start of the character before, when it counts
  while (at < folded.size()) {
    std::size_t end = at + 1;
    while (end < folded.size() && Continues(folded[end])) ++end;
    if (Ends(folded[at])) {
      previous = std::string_view::npos;
    } else {
      add(folded.substr(at, end - at));
      if (previous != std::string_view::npos) add(folded.substr(previous, end - previous));
      previous = at;
    }
    at = end;
  }
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  std::sort(longer.begin(), longer.end());
  longer.erase(std::unique(longer.begin(), longer.end()), longer.end());

  std::string grams;
  grams.reserve(keys.size() * 5 + longer.size() * 17);
  char bytes[7];
  for (const std::uint64_t key : keys) {
    const std::size_t size = key & 0xFF;
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((key >> (8 * (7 - i))) & 0xFF);
    if (!grams.empty()) grams.push_back(' ');
    AppendHex(grams, std::string_view(bytes, size));
  }
  for (const std::string_view piece : longer) {
    if (!grams.empty()) grams.push_back(' ');
    AppendHex(grams, piece);
  }
  return grams;
}

std::string ShortGramToken(std::string_view word) {
  if (word.empty() || Continues(word.front())) return {};
  if (std::any_of(word.begin(), word.end(), Ends)) return {};
  if (Characters(word).size() > 2) return {};
  std::string token;
  AppendHex(token, word);
  return token;
}

}  // namespace store
