// SPDX-License-Identifier: GPL-3.0-or-later
// Sheets already stored; see same_sheets.h.
#include "exchange/same_sheets.h"

#include <string>

namespace exchange {
namespace {

// FNV-1a over every text and its length, so no two splits of one text meet.
std::uint64_t KeyOf(const store::SheetTexts& texts) {
  std::uint64_t hash = 1469598103934665603ull;
  const auto add = [&hash](unsigned char byte) {
    hash ^= byte;
    hash *= 1099511628211ull;
  };
  for (const std::string& text : texts) {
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
    // Two sittings of one night may share the object, the hour, the place
    // and the notes, and differ by the instrument or the seeing: those are
    // two sheets.
    if (stored.value.texts == sheet.texts && stored.value.photo == sheet.photo) return true;
  }
  return false;
}

}  // namespace exchange
