// SPDX-License-Identifier: GPL-3.0-or-later
// Sheets from an OAL document (versions 2.0 and 2.1): our own files field
// for field (see oal_write.h), other programs' files mapped as far as the
// sheet's texts allow. Parsed without network, DTDs or entity expansion; a
// document either gives all its sheets or an error naming line and element.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "store/sheet.h"

namespace exchange {

// Larger documents are refused before parsing.
inline constexpr std::size_t kMaxDocumentBytes = std::size_t{64} << 20;

// Reads the photo an <image> names into bytes; false with the reason.
using PhotoReader =
    std::function<bool(const std::string& name, std::vector<unsigned char>& bytes, std::string& reason)>;

struct OalReadResult {
  std::vector<store::Sheet> sheets;  // in document order, ids 0
  std::string error;                 // French: "ligne 12, élément <begin> : ..."; empty on success
  bool ok() const { return error.empty(); }
};

// An observation whose photo cannot be read comes without one; of other
// programs' images, the first that can be read is taken.
OalReadResult ReadOal(std::string_view document, const PhotoReader& photos);

}  // namespace exchange
