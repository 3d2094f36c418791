// SPDX-License-Identifier: GPL-3.0-or-later
// Sheets from an OAL document (versions 2.0 and 2.1): our own files field
// for field (see oal_write.h), other programs' files mapped as far as the
// sheet's texts allow. Read as a stream, never held whole: memory grows with
// the document's sites, sessions, optics and the targets its observations
// use (and the ids of the others), not with its size.
// Parsed without network, DTDs or entity expansion; a document either gives
// all its sheets or an error naming line and element.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/oal_records.h"
#include "exchange/xml_stream.h"
#include "store/sheet.h"

namespace exchange {

// Larger documents are refused before parsing.
inline constexpr std::uint64_t kMaxDocumentBytes = std::uint64_t{1} << 30;

// Reads the photo an <image> names into bytes; false with the reason.
using PhotoReader =
    std::function<bool(const std::string& name, std::vector<unsigned char>& bytes, std::string& reason)>;

// The document from its first byte, each time it is called: the sheets are
// read in a second pass, once every target and site is known.
using OalSource = std::function<XmlBytes()>;

// Takes each sheet in document order; a non-empty answer stops the reading
// and becomes its error.
using SheetSink = std::function<std::string(store::Sheet&& sheet)>;

// What a catalogue tells of a target's name: the sheet's « Type » and
// « Autre nom » texts for it.
struct KnownName {
  std::string type, otherName;
};
using NameLookup = std::function<std::optional<KnownName>(const std::string& name)>;

// Reads the whole document; "" when every sheet went to sink, else the
// French error ("ligne 12, élément <begin> : ..."), after which the sheets
// already given must be dropped. Without photos (an empty reader), no photo
// file is opened: the document is only checked. Other programs' targets of
// no type are named by identify when it knows them; the sites and optics
// the document describes go to inventory when given.
std::string ReadOalLog(const OalSource& source, const PhotoReader& photos, const SheetSink& sink,
                       const NameLookup& identify = {}, OalInventory* inventory = nullptr);

struct OalReadResult {
  std::vector<store::Sheet> sheets;  // in document order, ids 0
  std::string error;                 // French: "ligne 12, élément <begin> : ..."; empty on success
  bool ok() const { return error.empty(); }
};

// An observation whose photo cannot be read comes without one; of other
// programs' images, the first that can be read is taken.
OalReadResult ReadOal(std::string_view document, const PhotoReader& photos);

}  // namespace exchange
