// SPDX-License-Identifier: GPL-3.0-or-later
// The Instruments window's field decisions; see instrument_fields.h.
#include "ui/instrument_fields.h"

#include <charconv>
#include <cmath>

#include "astro/optics.h"

namespace ui {
namespace {

using store::InstrumentKind;

// Turns the typed texts of an instrument into a store record, and a record back into texts.
// InstrumentFieldsOf gives each kind its three slots; ReadInstrumentFields checks the texts
// against those slots, then builds the record from them by position, and TextsOf writes a record
// back in the same order. A slot moved in one of the three must therefore move in the others too.
// Nothing is kept between calls.
constexpr const char* kName = "Nom";
constexpr const char* kZoomField = "Focale max., zoom (mm)";
constexpr const char* kMagnificationField = "Grossissement (×)";

// The result is a view into the caller's text, valid only as long as that text. Blank text gives
// an empty view; "  a b " has first 2 and last 4, hence the three characters "a b".
std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::string Refusal(const char* label, const std::string& typed) {
  return std::string("Le champ « ") + label +
         " » doit contenir un nombre positif, écrit avec un point ou une virgule décimale : « " + typed +
         " » ne convient pas.";
}

// Enough figures for any length typed to the tenth of a micron, no more.
std::string Shown(double value) { return optics::FrenchNumber(value, 4, true); }
// A value that is not known shows as an empty field, which the reader takes back as not known when
// the slot is optional.
std::string Shown(const std::optional<double>& value) { return value ? Shown(*value) : ""; }

}  // namespace

std::array<InstrumentFieldShape, kInstrumentValueFields> InstrumentFieldsOf(InstrumentKind kind) {
  switch (kind) {
    case InstrumentKind::Telescope:
      return {{{"Type", false}, {"Diamètre (mm)", true}, {"Focale (mm)", true}}};
    case InstrumentKind::Eyepiece:
      return {{{"Focale (mm)", true}, {"Champ apparent (°)", true, true}, {kZoomField, true, true}}};
    case InstrumentKind::Lens:
      return {{{"Facteur (×)", true}, {}, {}}};
    case InstrumentKind::FixedOptics:
      return {{{"Diamètre (mm)", true}, {kMagnificationField, true}, {"Champ réel (°)", true, true}}};
    // Filters leave the switch for the return below: a free text in the first slot and two unused
    // ones.
    case InstrumentKind::Filter:
      break;
  }
  return {{{"Type", false}, {}, {}}};
}

std::optional<double> ReadPositiveNumber(std::string_view text) {
  const std::string_view typed = Trimmed(text);
  std::string plain;
  bool separator = false;
  bool digit = false;
  for (const char c : typed) {
    if (c >= '0' && c <= '9') {
      digit = true;
      // Digits are copied to a plain text with a point, because std::from_chars does not take a
      // decimal comma: "12,5" becomes "12.5". A second separator, as in "1,234.5", falls through
      // to the refusal.
      plain += c;
    } else if ((c == ',' || c == '.') && !separator) {
      separator = true;
      plain += '.';
    } else {
      return std::nullopt;
    }
  }
  // Catches empty text and a lone separator before any conversion.
  if (!digit) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  // A number too large for a double comes back as an error. Zero passes the character check, so it
  // is refused here.
  if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value) || value <= 0)
    return std::nullopt;
  return value;
}

// Stops at the first refusal, in slot order, before any record is filled. On success only the
// member for this kind is set, with id 0: a caller updating a stored instrument must put its id
// in.
InstrumentReading ReadInstrumentFields(InstrumentKind kind, const InstrumentTexts& texts) {
  InstrumentReading reading;
  const std::string name(Trimmed(texts.name));
  if (name.empty()) {
    reading.refusal = std::string("Le champ « ") + kName + " » est obligatoire.";
    return reading;
  }
  const auto shapes = InstrumentFieldsOf(kind);
  std::array<std::optional<double>, kInstrumentValueFields> numbers{};
  std::array<std::string, kInstrumentValueFields> words;
  for (std::size_t i = 0; i < kInstrumentValueFields; ++i) {
    if (shapes[i].label == nullptr) continue;
    if (!shapes[i].number) {
      // Words are trimmed but not required: an empty type is accepted.
      words[i] = std::string(Trimmed(texts.values[i]));
      continue;
    }
    // Blank is tested before reading, since ReadPositiveNumber would refuse it like any wrong
    // text.
    if (shapes[i].optional && Trimmed(texts.values[i]).empty()) continue;
    const auto number = ReadPositiveNumber(texts.values[i]);
    if (!number) {
      reading.refusal = Refusal(shapes[i].label, texts.values[i]);
      return reading;
    }
    numbers[i] = *number;
  }
  // Required slots all hold a number by now. Optional ones are taken from numbers directly, so
  // that an empty field stays unknown instead of becoming 0.
  const auto value = [&numbers](std::size_t i) { return numbers[i].value_or(0); };
  switch (kind) {
    case InstrumentKind::Telescope:
      reading.telescope = {0, name, words[0], value(1), value(2)};
      break;
    case InstrumentKind::Eyepiece:
      // Compares two fields, so it has to wait until both are read: 8 with a longest focal length
      // of 24 passes, 8 with 8 is refused.
      if (numbers[2] && !(*numbers[2] > value(0))) {
        reading.refusal = std::string("Le champ « ") + kZoomField +
                          " » donne la plus longue focale d'un zoom : elle doit dépasser la focale, ou rester vide.";
        return reading;
      }
      reading.eyepiece = {0, name, value(0), numbers[1], numbers[2]};
      break;
    case InstrumentKind::Lens:
      reading.lens = {0, name, value(0)};
      break;
    case InstrumentKind::Filter:
      reading.filter = {0, name, words[0]};
      break;
    case InstrumentKind::FixedOptics:
      // Anything positive got through the loop, so 0,5 is stopped only here.
      if (value(1) < 1) {
        reading.refusal = std::string("Le champ « ") + kMagnificationField +
                          " » doit valoir au moins 1 (1 pour l'œil nu).";
        return reading;
      }
      reading.fixedOptics = {0, name, value(0), value(1), numbers[2]};
      break;
  }
  return reading;
}

InstrumentTexts TextsOf(const store::Telescope& t) {
  return {t.name, {t.type, Shown(t.apertureMm), Shown(t.focalMm)}};
}
InstrumentTexts TextsOf(const store::Eyepiece& e) {
  return {e.name, {Shown(e.focalMm), Shown(e.apparentFieldDeg), Shown(e.maxFocalMm)}};
}
InstrumentTexts TextsOf(const store::Lens& l) { return {l.name, {Shown(l.factor), "", ""}}; }
InstrumentTexts TextsOf(const store::Filter& f) { return {f.name, {f.type, "", ""}}; }
InstrumentTexts TextsOf(const store::FixedOptics& o) {
  return {o.name, {Shown(o.apertureMm), Shown(o.magnification), Shown(o.trueFieldDeg)}};
}

}  // namespace ui
