// SPDX-License-Identifier: GPL-3.0-or-later
// Which sheets of an import are already in the store: the same eleven texts
// and the same photo (or none), byte for byte. Only the sheets stored before
// the import count, so a log that holds the same observation twice keeps both.
#pragma once
#include <cstdint>
#include <unordered_map>

#include "store/sheet_store.h"

namespace exchange {

class SameSheets {
 public:
  // Learns every stored sheet (texts only, a few bytes each are kept).
  store::StoreStatus Learn(store::SheetStore& sheets);
  // Whether a stored sheet matches; a stored sheet that cannot be read back
  // to confirm counts as no match, so nothing is ever skipped on a guess.
  bool IsStored(store::SheetStore& sheets, const store::Sheet& sheet) const;

 private:
  std::unordered_multimap<std::uint64_t, std::int64_t> known_;  // key hash -> id
};

}  // namespace exchange
