// SPDX-License-Identifier: GPL-3.0-or-later
// What the Instruments window's fields mean for each kind of instrument, how
// their texts are read (decimal point or comma) and the French sentence that
// refuses them; no window, so that every decision can be tried on its own.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "store/instruments.h"

namespace ui {

// The fields after the name: at most three, text or number.
inline constexpr std::size_t kInstrumentValueFields = 3;

struct InstrumentFieldShape {
  const char* label = nullptr;  // nullptr: the slot is not used by this kind
  bool number = false;
  bool optional = false;  // a number that may stay empty: not known
};

// Labels and meaning of the value fields for a kind, in their order.
std::array<InstrumentFieldShape, kInstrumentValueFields> InstrumentFieldsOf(store::InstrumentKind kind);

// A positive decimal number as people type it: digits with at most one
// decimal point or comma, spaces around ignored; nothing else (no sign, no
// exponent, no thousands separator).
std::optional<double> ReadPositiveNumber(std::string_view text);

// The name and the values as typed, in the slots InstrumentFieldsOf gives.
struct InstrumentTexts {
  std::string name;
  std::array<std::string, kInstrumentValueFields> values;
};

// The instrument the fields describe, or the sentence that refuses them,
// naming the first wrong field.
struct InstrumentReading {
  std::string refusal;  // empty when the fields were accepted
  store::Telescope telescope;
  store::Eyepiece eyepiece;
  store::Lens lens;
  store::Filter filter;
  store::FixedOptics fixedOptics;
  bool ok() const { return refusal.empty(); }
};
InstrumentReading ReadInstrumentFields(store::InstrumentKind kind, const InstrumentTexts& texts);

// The texts the fields show for a stored instrument (numbers with a comma).
InstrumentTexts TextsOf(const store::Telescope& telescope);
InstrumentTexts TextsOf(const store::Eyepiece& eyepiece);
InstrumentTexts TextsOf(const store::Lens& lens);
InstrumentTexts TextsOf(const store::Filter& filter);
InstrumentTexts TextsOf(const store::FixedOptics& optics);

}  // namespace ui
