// SPDX-License-Identifier: GPL-3.0-or-later
// Escaping of texts for OAL documents; see xml_text.h.
#include "exchange/xml_text.h"

#include <charconv>
#include <cmath>
#include <cstddef>

namespace exchange {
namespace {

// Picks the shortest form for the code point and checks nothing, so callers must pass a valid one.
// U+E101 takes the three-byte branch and becomes EE 84 81.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The length of a well-formed UTF-8 sequence at text[at] with its code
// point, or 0 (overlong forms, surrogates and values past U+10FFFF included).
std::size_t DecodeOne(std::string_view text, std::size_t at, char32_t& c) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    c = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, c = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, c = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, c = lead & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  // Callers keep at below text.size(), so the subtraction cannot wrap; a sequence cut off by the
  // end of the text is refused before its bytes are read.
  if (text.size() - at < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    c = (c << 6) | (byte(i) & 0x3F);
  }
  // The minimum catches overlong forms: C0 80 has a valid shape but decodes to 0, below 0x80. On a
  // 0 return c may hold a partial value.
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return length;
}

bool IsXmlChar(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

void AppendEscapedBytes(std::string& out, std::string_view bytes) {
  for (const char b : bytes) {
    AppendUtf8(out, kEscapeMark);
    // Without the cast, a byte from 0x80 up could be negative where char is signed and land below
    // the base.
    AppendUtf8(out, kEscapedByteBase + static_cast<unsigned char>(b));
  }
}

}  // namespace

// Malformed bytes, characters XML forbids and the mark itself become mark-and-byte pairs, which
// UncarryText turns back. Escaping the mark too keeps a text that already holds such a pair from
// being decoded by mistake.
std::string CarryText(std::string_view text, bool keepLineBreaks) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    char32_t c = 0;
    const std::size_t length = DecodeOne(text, at, c);
    if (length == 0) {
      // Only one byte is given up, so decoding resumes at the next: E2 82 41 yields two escaped
      // bytes, then a plain A.
      AppendEscapedBytes(out, text.substr(at, 1));
      ++at;
      continue;
    }
    const bool lineBreak = c == '\n' || c == '\r';
    if (!IsXmlChar(c) || c == kEscapeMark || (lineBreak && !keepLineBreaks))
      AppendEscapedBytes(out, text.substr(at, length));
    else
      out.append(text.substr(at, length));
    at += length;
  }
  return out;
}

std::string UncarryText(std::string_view text) {
  // U+E000 is EE 80 80; U+E100 to U+E1FF are EE 84 80 to EE 87 BF.
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    // The length test comes first because the pair spans six bytes; a mark without a valid partner
    // is copied unchanged.
    if (text.size() - at >= 6 && text.substr(at, 3) == "\xEE\x80\x80" && text[at + 3] == '\xEE') {
      const auto second = static_cast<unsigned char>(text[at + 4]);
      const auto third = static_cast<unsigned char>(text[at + 5]);
      if (second >= 0x84 && second <= 0x87 && (third & 0xC0) == 0x80) {
        // The byte's top two bits sit in the second byte, the low six in the third: EE 87 A9 gives
        // 0xC0 | 0x29, or 0xE9.
        out += static_cast<char>(((second & 0x03) << 6) | (third & 0x3F));
        at += 6;
        continue;
      }
    }
    out += text[at++];
  }
  return out;
}

std::string XmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      // A literal carriage return would be normalized to a line feed by an XML parser; the
      // character reference survives.
      case '\r': out += "&#13;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

std::optional<double> Number(std::string_view text) {
  const std::string trimmed = Trim(text);
  double value = 0;
  const char* end = trimmed.data() + trimmed.size();
  const auto [at, error] = std::from_chars(trimmed.data(), end, value);
  // Requiring the whole text to be consumed refuses "3,5" and "12 mm"; from_chars accepts "inf"
  // and "nan", hence the finite test. Empty text fails with an error.
  if (error != std::errc() || at != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace exchange
