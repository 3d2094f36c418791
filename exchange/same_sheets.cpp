// SPDX-License-Identifier: GPL-3.0-or-later
// Sheets already stored; see same_sheets.h.
#include "exchange/same_sheets.h"

#include <array>
#include <string>

namespace exchange {
namespace {

using store::SheetField;

constexpr std::array<SheetField, 5> kKey = {SheetField::Name, SheetField::Date, SheetField::Time, SheetField::Place,
                                            SheetField::Details};

// FNV-1a over each field and its length, so no two splits of one text meet.
std::uint64_t KeyOf(const store::SheetTexts& texts) {
  std::uint64_t hash = 1469598103934665603ull;
  const auto add = [&hash](unsigned char byte) {
    hash ^= byte;
    hash *= 1099511628211ull;
  };
  for (const SheetField field : kKey) {
    const std::string& text = texts[store::IndexOf(field)];
    for (const char c : text) add(static_cast<unsigned char>(c));
    for (std::size_t size = text.size(), i = 0; i < sizeof size; ++i) add(static_cast<unsigned char>(size >> (8 * i)));
  }
  return hash;
}

}  // namespace

store::StoreStatus SameSheets::Learn(store::SheetStore& sheets) {
  known_.clear();
  return sheets.ForEachSheetTexts(
      [this](std::int64_t id, const store::SheetTexts& texts) { known_.emplace(KeyOf(texts), id); });
}

bool SameSheets::IsStored(store::SheetStore& sheets, const store::Sheet& sheet) const {
  const auto [first, last] = known_.equal_range(KeyOf(sheet.texts));
  for (auto at = first; at != last; ++at) {
    const store::StoreResult<store::Sheet> stored = sheets.Read(at->second);
    if (!stored.ok()) continue;
    bool same = true;
    for (const SheetField field : kKey) same = same && stored.value[field] == sheet[field];
    if (same) return true;
  }
  return false;
}

}  // namespace exchange
