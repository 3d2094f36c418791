// SPDX-License-Identifier: GPL-3.0-or-later
// Folding texts for search and sort; see text_fold.h.
#include "store/text_fold.h"

#include <cstdint>

namespace store {
namespace {

// Base letters of U+0100 to U+017F (Latin Extended-A); '*' marks the two
// ligatures, IJ and OE, that fold to two letters.
constexpr std::string_view kExtendedA =
    "aaaaaacc" "ccccccdd" "ddeeeeee" "eeeegggg" "gggghhhh" "iiiiiiii" "ii**jjkk" "klllllll"
    "lllnnnnn" "nnnnoooo" "oo**rrrr" "rrssssss" "sstttttt" "uuuuuuuu" "uuuuwwyy" "yzzzzzzs";

// Letters of U+00C0 to U+00FF (Latin-1 letters); "" keeps the character.
constexpr const char* kLatin1[64] = {
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",   // C0
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "ss", // D0
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",   // E0
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "y",  // F0
};

// Decodes one UTF-8 character at text[at]; 0 length when the bytes there are
// not a well-formed character.
std::size_t Decode(std::string_view text, std::size_t at, char32_t& code) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0u) != 0x80u) return 0;
    code = (code << 6) | (byte(i) & 0x3Fu);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not characters.
  if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
      (code >= 0xD800 && code <= 0xDFFF)) {
    return 0;
  }
  return length;
}

void Encode(std::string& out, char32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

bool IsBlank(char32_t code) {
  return code == '\t' || code == '\n' || code == '\v' || code == '\f' || code == '\r' || code == 0xA0 ||
         (code >= 0x2000 && code <= 0x200A) || code == 0x202F || code == 0x205F || code == 0x3000;
}

void AppendFoldedCode(std::string& out, char32_t code) {
  if (code >= 'A' && code <= 'Z') {
    out.push_back(static_cast<char>(code - 'A' + 'a'));
  } else if (code < 0x80) {
    out.push_back(IsBlank(code) ? ' ' : static_cast<char>(code));
  } else if (IsBlank(code)) {
    out.push_back(' ');
  } else if (code >= 0xC0 && code <= 0xFF && *kLatin1[code - 0xC0] != '\0') {
    out += kLatin1[code - 0xC0];
  } else if (code >= 0x100 && code <= 0x17F) {
    const char base = kExtendedA[code - 0x100];
    if (base != '*') out.push_back(base);
    else out += (code <= 0x133 ? "ij" : "oe");
  } else if (code >= 0x300 && code <= 0x36F) {
    // Combining accents of decomposed text go with the accents of composed text.
  } else if (code == 0x2018 || code == 0x2019 || code == 0x02BC) {
    out.push_back('\'');  // typographic apostrophes, as French text is typed
  } else if ((code >= 0x2010 && code <= 0x2015) || code == 0x2212) {
    out.push_back('-');
  } else if ((code >= 0x391 && code <= 0x3A9 && code != 0x3A2) || (code >= 0x410 && code <= 0x42F)) {
    Encode(out, code + 0x20);  // Greek and Cyrillic capitals (star names: Α Centauri)
  } else if (code >= 0x400 && code <= 0x40F) {
    Encode(out, code + 0x50);
  } else {
    Encode(out, code);
  }
}

}  // namespace

void AppendFolded(std::string& out, std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    char32_t code = 0;
    const std::size_t length = Decode(text, at, code);
    if (length == 0) {
      out.push_back(text[at]);
      ++at;
      continue;
    }
    AppendFoldedCode(out, code);
    at += length;
  }
}

std::string FoldText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendFolded(out, text);
  return out;
}

std::string NaturalSortKey(std::string_view text) {
  const std::string folded = FoldText(text);
  std::string key;
  key.reserve(folded.size() + 4);
  for (std::size_t at = 0; at < folded.size();) {
    if (folded[at] < '0' || folded[at] > '9') {
      key.push_back(folded[at++]);
      continue;
    }
    // A run of digits: leading zeros dropped, then its length before the
    // digits, so that a longer number sorts after a shorter one. The length
    // byte stays below the blank, so numbers come before words.
    std::size_t end = at;
    while (end < folded.size() && folded[end] >= '0' && folded[end] <= '9') ++end;
    std::size_t first = at;
    while (first + 1 < end && folded[first] == '0') ++first;
    const std::size_t digits = end - first;
    key.push_back(static_cast<char>(digits < 0x1E ? 1 + digits : 0x1F));
    key.append(folded, first, digits);
    at = end;
  }
  return key;
}

}  // namespace store
