// SPDX-License-Identifier: GPL-3.0-or-later
// Texts inside OAL documents. XML 1.0 cannot carry most control characters,
// bytes that are not UTF-8, U+FFFE or U+FFFF, and a parser turns CR LF into LF:
// our own files keep every such byte through an escape in the private use
// area, so any stored text comes back byte for byte.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace exchange {

// The escape: U+E000 followed by U+E100 + b stands for the raw byte b. A
// literal U+E000 in the text is escaped byte by byte, so the form is unambiguous.
inline constexpr char32_t kEscapeMark = 0xE000;
inline constexpr char32_t kEscapedByteBase = 0xE100;

// Makes text carriable: every byte XML 1.0 cannot hold is escaped; with
// keepLineBreaks false, LF and CR are escaped too (for one-line parts).
std::string CarryText(std::string_view text, bool keepLineBreaks = true);
// Undoes CarryText exactly; text without escapes comes back unchanged.
std::string UncarryText(std::string_view text);

// text without the blanks, tabs and line breaks around it (other programs
// wrap their texts in them: "\n   M 42   \n").
std::string Trim(std::string_view text);

// A number as an OAL element holds it: finite, and the whole text but the
// blanks around it; none otherwise.
std::optional<double> Number(std::string_view text);

// Element content or attribute value: & < > " escaped, CR written as a
// character reference so that parsers keep it. Expects carriable text.
std::string XmlEscape(std::string_view text);

}  // namespace exchange
