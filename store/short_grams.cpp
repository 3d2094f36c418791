// One- and two-character pieces of folded texts; see short_grams.h.
#include "store/short_grams.h"

#include <algorithm>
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
  const std::vector<std::string_view> characters = Characters(folded);
  std::vector<std::string> tokens;
  tokens.reserve(characters.size() * 2);
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const std::string_view one = characters[i];
    if (Ends(one.front())) continue;
    tokens.emplace_back();
    AppendHex(tokens.back(), one);
    if (i + 1 < characters.size() && !Ends(characters[i + 1].front())) {
      tokens.emplace_back();
      AppendHex(tokens.back(), one);
      AppendHex(tokens.back(), characters[i + 1]);
    }
  }
  std::sort(tokens.begin(), tokens.end());
  tokens.erase(std::unique(tokens.begin(), tokens.end()), tokens.end());
  std::string grams;
  for (const std::string& token : tokens) {
    if (!grams.empty()) grams.push_back(' ');
    grams += token;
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
