// SPDX-License-Identifier: GPL-3.0-or-later
#include "astro/name_key.h"

#include <cstddef>
#include <vector>

namespace astro {
namespace {

// Latin-1 letters U+00C0..U+00FF without their accents, lower case; '\0'
// where the code point is not a letter (× and ÷).
constexpr char kLatin1[] =
    "aaaaaaaceeeeiiii"  // À..Ï (Æ handled apart)
    "dnooooo\0ouuuuyts"  // Ð..ß (ß handled apart)
    "aaaaaaaceeeeiiii"  // à..ï
    "dnooooo\0ouuuuyty";  // ð..ÿ
static_assert(sizeof kLatin1 == 64 + 1);

enum class Kind { Letters, Digits };

struct Token {
  Kind kind;
  std::string text;
};

// The catalogue names observers spell out in full.
std::string_view ShortCatalogueName(std::string_view word) {
  if (word == "messier") return "m";
  if (word == "caldwell") return "c";
  if (word == "melotte") return "mel";
  return word;
}

class Tokenizer {
 public:
  void Letter(std::string_view letters) { Add(Kind::Letters, letters); }
  void Digit(char digit) { Add(Kind::Digits, std::string_view(&digit, 1)); }
  void Separate() { open_ = false; }

  std::string Key() {
    if (tokens_.size() >= 2 && tokens_[0].kind == Kind::Letters && tokens_[1].kind == Kind::Digits)
      tokens_[0].text = std::string(ShortCatalogueName(tokens_[0].text));
    std::string key;
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
      Token& token = tokens_[i];
      if (token.kind == Kind::Digits) {
        const std::size_t first = token.text.find_first_not_of('0');
        token.text.erase(0, first == std::string::npos ? token.text.size() - 1 : first);
      }
      if (i > 0 && tokens_[i - 1].kind == token.kind) key += ' ';
      key += token.text;
    }
    return key;
  }

 private:
  void Add(Kind kind, std::string_view text) {
    if (!open_ || tokens_.empty() || tokens_.back().kind != kind) tokens_.push_back({kind, ""});
    tokens_.back().text += text;
    open_ = true;
  }

  std::vector<Token> tokens_;
  bool open_ = false;
};

}  // namespace

std::string NameKey(std::string_view typed) {
  Tokenizer tokens;
  for (std::size_t at = 0; at < typed.size();) {
    const auto byte = static_cast<unsigned char>(typed[at]);
    if (byte >= '0' && byte <= '9') {
      tokens.Digit(static_cast<char>(byte));
      ++at;
    } else if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')) {
      const char lower = static_cast<char>(byte | 0x20);
      tokens.Letter(std::string_view(&lower, 1));
      ++at;
    } else if (byte < 0x80) {
      tokens.Separate();
      ++at;
    } else {
      // One UTF-8 sequence; an invalid byte stands alone.
      std::size_t length = 1;
      if ((byte & 0xE0) == 0xC0) length = 2;
      else if ((byte & 0xF0) == 0xE0) length = 3;
      else if ((byte & 0xF8) == 0xF0) length = 4;
      if (at + length > typed.size()) length = 1;
      const std::string_view sequence = typed.substr(at, length);
      at += length;
      unsigned code = 0;
      if (length == 2) code = ((byte & 0x1Fu) << 6) | (static_cast<unsigned char>(sequence[1]) & 0x3Fu);
      if (length == 3) {
        code = ((byte & 0x0Fu) << 12) | ((static_cast<unsigned char>(sequence[1]) & 0x3Fu) << 6) |
               (static_cast<unsigned char>(sequence[2]) & 0x3Fu);
      }
      if (code == 0xC6 || code == 0xE6) {
        tokens.Letter("ae");
      } else if (code == 0x152 || code == 0x153) {
        tokens.Letter("oe");
      } else if (code == 0xDF) {
        tokens.Letter("ss");
      } else if (code >= 0xC0 && code <= 0xFF) {
        const char plain = kLatin1[code - 0xC0];
        if (plain == '\0') tokens.Separate();
        else tokens.Letter(std::string_view(&plain, 1));
      } else if (code == 0xA0 || code == 0xAB || code == 0xBB || code == 0xB7 || (code >= 0x2000 && code <= 0x206F)) {
        // No-break space, guillemets, middle dot, typographic apostrophes,
        // dashes and spaces: separators, as their ASCII counterparts are.
        tokens.Separate();
      } else {
        tokens.Letter(sequence);
      }
    }
  }
  return tokens.Key();
}

}  // namespace astro
