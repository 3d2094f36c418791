// SPDX-License-Identifier: GPL-3.0-or-later
#include "astro/name_key.h"

#include <cstddef>
#include <utility>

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

// Builds the key in one pass at the end of a string, without a string per
// word: loading the catalogue makes tens of thousands of keys, all in one.
class KeyWriter {
 public:
  explicit KeyWriter(std::string& out) : key_(out), start_(out.size()) {}

  void Letter(std::string_view letters) {
    if (kind_ == Kind::Letters && !open_) key_ += ' ';
    CloseDigits();
    key_ += letters;
    kind_ = Kind::Letters;
    open_ = true;
  }

  void Digit(char digit) {
    if (kind_ != Kind::Digits || !open_) {
      if (kind_ == Kind::Digits) key_ += ' ';
      kind_ = Kind::Digits;
      open_ = true;
      zeros_ = false;
      significant_ = false;
    }
    if (digit == '0' && !significant_) {
      zeros_ = true;
      return;
    }
    significant_ = true;
    key_ += digit;
  }

  void Separate() {
    CloseDigits();
    open_ = false;
  }

  void Finish() {
    Separate();
    // The catalogue names observers spell out in full, before a number.
    const std::string_view key = std::string_view(key_).substr(start_);
    for (const auto& [full, shortName] : kSpelledOut) {
      if (key.size() > full.size() && key.starts_with(full) && key[full.size()] >= '0' && key[full.size()] <= '9') {
        key_.replace(start_, full.size(), shortName);
        break;
      }
    }
  }

 private:
  enum class Kind { None, Letters, Digits };
  static constexpr std::pair<std::string_view, std::string_view> kSpelledOut[] = {
      {"messier", "m"}, {"caldwell", "c"}, {"melotte", "mel"}};

  // A number of zeros only is one zero.
  void CloseDigits() {
    if (kind_ == Kind::Digits && open_ && !significant_ && zeros_) {
      key_ += '0';
      significant_ = true;
    }
  }

  std::string& key_;
  std::size_t start_;
  Kind kind_ = Kind::None;
  bool open_ = false;
  bool zeros_ = false;
  bool significant_ = false;
};

}  // namespace

std::string NameKey(std::string_view typed) {
  std::string key;
  AppendNameKey(typed, key);
  return key;
}

void AppendNameKey(std::string_view typed, std::string& out) {
  KeyWriter tokens(out);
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
  tokens.Finish();
}

}  // namespace astro
