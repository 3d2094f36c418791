// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a sheet's time; see time_text.h.
#include "common/time_text.h"

#include <vector>

namespace common {
namespace {

// The text cut into numbers, separators (':' '.') and units ('h', 'm',
// "mn", "min", 's', any case); blanks only part them.
struct Token {
  enum Kind { Number, Colon, Dot, Hours, Minutes, Seconds } kind;
  int value = 0;   // numbers
  int digits = 0;  // numbers
};

// The length of a blank at text[at]: a space, a tab, a no-break space or a
// narrow no-break space (as French typography puts before 'h'); 0 for none.
std::size_t BlankAt(std::string_view text, std::size_t at) {
  if (text[at] == ' ' || text[at] == '\t') return 1;
  if (text.substr(at).starts_with("\xC2\xA0")) return 2;
  if (text.substr(at).starts_with("\xE2\x80\xAF")) return 3;
  return 0;
}

bool Lower(char c, char wanted) { return c == wanted || c == wanted - ('a' - 'A'); }

std::optional<std::vector<Token>> Tokens(std::string_view text) {
  std::vector<Token> tokens;
  for (std::size_t at = 0; at < text.size();) {
    if (const std::size_t blank = BlankAt(text, at); blank > 0) {
      at += blank;
    } else if (text[at] >= '0' && text[at] <= '9') {
      Token number{Token::Number};
      for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        if (++number.digits > 2) return std::nullopt;
        number.value = number.value * 10 + (text[at] - '0');
      }
      tokens.push_back(number);
    } else if (text[at] == ':' || text[at] == '.') {
      tokens.push_back({text[at] == ':' ? Token::Colon : Token::Dot});
      ++at;
    } else if (Lower(text[at], 'h')) {
      tokens.push_back({Token::Hours});
      ++at;
    } else if (Lower(text[at], 'm')) {
      // "m", "mn" or "min".
      tokens.push_back({Token::Minutes});
      ++at;
      if (at < text.size() && Lower(text[at], 'n')) {
        ++at;
      } else if (at + 1 < text.size() && Lower(text[at], 'i') && Lower(text[at + 1], 'n')) {
        at += 2;
      }
    } else if (Lower(text[at], 's')) {
      tokens.push_back({Token::Seconds});
      ++at;
    } else {
      return std::nullopt;
    }
  }
  return tokens;
}

// "21:30", "21:30:15" and the same with '.'.
bool ReadSeparated(const std::vector<Token>& t, ClockTime& time) {
  if (t.size() != 3 && t.size() != 5) return false;
  const Token::Kind separator = t[1].kind;
  if (separator != Token::Colon && separator != Token::Dot) return false;
  for (std::size_t i = 1; i < t.size(); i += 2) {
    if (t[i].kind != separator || t[i + 1].kind != Token::Number || t[i + 1].digits != 2) return false;
  }
  time.minute = t[2].value;
  if (t.size() == 5) time.second = t[4].value;
  return true;
}

// "21h", "21h30", "21h30min", "21h30m15", "21h30m15s"; the hours and their
// 'h' are already read.
bool ReadWithUnits(const std::vector<Token>& t, ClockTime& time) {
  static constexpr Token::Kind kUnits[] = {Token::Minutes, Token::Seconds};
  int* fields[] = {&time.minute, &time.second};
  std::size_t at = 2;
  for (int i = 0; i < 2; ++i) {
    if (at == t.size()) return true;
    if (t[at].kind != Token::Number) return false;
    *fields[i] = t[at++].value;
    // The unit after the last number may be left out: "21h30", "21h30m15".
    if (at == t.size()) return true;
    if (t[at++].kind != kUnits[i]) return false;
  }
  return at == t.size();
}

}  // namespace

std::optional<ClockTime> ReadClockTime(std::string_view text) {
  const std::optional<std::vector<Token>> tokens = Tokens(text);
  if (!tokens || tokens->size() < 2 || tokens->front().kind != Token::Number) return std::nullopt;
  ClockTime time;
  time.hour = tokens->front().value;
  const bool read = (*tokens)[1].kind == Token::Hours ? ReadWithUnits(*tokens, time) : ReadSeparated(*tokens, time);
  if (!read || time.hour > 23 || time.minute > 59 || time.second > 59) return std::nullopt;
  return time;
}

}  // namespace common
