// SPDX-License-Identifier: GPL-3.0-or-later
// Reading coordinates; see coordinates.h.
#include "astro/coordinates.h"

#include <charconv>
#include <string>
#include <system_error>
#include <vector>

namespace sky {
namespace {

// The marks that may follow a number: ° ' ′ " ″ and ':' (UTF-8 bytes).
std::size_t MarkLength(std::string_view text) {
  for (const std::string_view mark : {"°", "º", "′", "″", "'", "\"", ":", "’", "”"}) {
    if (text.substr(0, mark.size()) == mark) return mark.size();
  }
  return 0;
}

bool IsBlank(std::string_view text, std::size_t& length) {
  if (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    length = 1;
    return true;
  }
  if (text.substr(0, 2) == "\xC2\xA0") {  // no-break space
    length = 2;
    return true;
  }
  return false;
}

// One number of digits and at most one point, without throwing: a number too
// large for a double is none (no angle is that large), one too small for it
// is as good as 0.
std::optional<double> Part(const std::string& number) {
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error == std::errc::result_out_of_range) {
    if (number.find_first_not_of("0.") < number.find('.')) return std::nullopt;
    return 0.0;
  }
  if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> ReadCoordinate(std::string_view text, Axis axis) {
  int sign = 0;          // from '+' or '-'
  int hemisphere = 0;    // from a letter
  std::vector<std::string> numbers;
  bool decimalSeen = false;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t length = 0;
    if (IsBlank(text.substr(i), length) || (length = MarkLength(text.substr(i))) > 0) {
      i += length;
      continue;
    }
    const char c = text[i];
    if (c == '+' || c == '-') {
      if (sign != 0 || hemisphere != 0 || !numbers.empty()) return std::nullopt;
      sign = c == '-' ? -1 : 1;
      ++i;
      continue;
    }
    if (c >= '0' && c <= '9') {
      if (decimalSeen) return std::nullopt;  // only the last number has decimals
      std::string number;
      while (i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == '.' || text[i] == ',')) {
        number += text[i] == ',' ? '.' : text[i];
        ++i;
      }
      if (number.find('.') != std::string::npos) {
        if (number.find('.') != number.rfind('.') || number.back() == '.') return std::nullopt;
        decimalSeen = true;
      }
      numbers.push_back(number);
      continue;
    }
    const char upper = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    const bool latitudeLetter = upper == 'N' || upper == 'S';
    const bool longitudeLetter = upper == 'E' || upper == 'W' || upper == 'O';
    if ((axis == Axis::Latitude && latitudeLetter) || (axis == Axis::Longitude && longitudeLetter)) {
      if (hemisphere != 0 || sign != 0) return std::nullopt;
      // A letter stands before the numbers or after them all.
      if (!numbers.empty()) {
        std::size_t rest = i + 1, blank = 0;
        while (rest < text.size() && IsBlank(text.substr(rest), blank)) rest += blank;
        if (rest != text.size()) return std::nullopt;
      }
      hemisphere = upper == 'S' || upper == 'W' || upper == 'O' ? -1 : 1;
      ++i;
      continue;
    }
    return std::nullopt;
  }
  if (numbers.empty() || numbers.size() > 3) return std::nullopt;
  double value = 0, scale = 1;
  for (std::size_t n = 0; n < numbers.size(); ++n) {
    const std::optional<double> read = Part(numbers[n]);
    if (!read) return std::nullopt;
    const double part = *read;
    if (n > 0 && part >= 60.0) return std::nullopt;
    if (n + 1 < numbers.size() && numbers[n].find('.') != std::string::npos) return std::nullopt;
    value += part / scale;
    scale *= 60.0;
  }
  if (hemisphere != 0) value *= hemisphere;
  if (sign != 0) value *= sign;
  const double limit = axis == Axis::Latitude ? 90.0 : 180.0;
  if (value > limit || value < -limit) return std::nullopt;
  return value;
}

}  // namespace sky
