// SPDX-License-Identifier: GPL-3.0-or-later
// OAL files and the sheet store: export of chosen or all sheets with their
// photos beside the document, and import of a file in one transaction.
// Messages are French sentences for the user; nothing throws.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "astro/catalogue.h"
#include "store/sheet_store.h"

namespace exchange {

struct ExportOutcome {
  bool ok = false;
  std::size_t sheets = 0;
  std::string message;  // why it failed
};

// Writes the sheets of ids, in that order (every sheet in ascending id when
// ids is empty), to path, replacing it as a whole; each photo goes beside it
// as "<name without .xml>-<id>.<ext>". An unknown id writes nothing. Each
// target the catalogue knows gets its type, position and sizes, each place
// that names a stored site that site's coordinates, and the instruments the
// sheet names their values (oal_facts.h).
ExportOutcome ExportOal(store::SheetStore& sheets, std::span<const std::int64_t> ids, const std::string& path,
                        const astro::Catalogue& catalogue);

struct ImportOutcome {
  bool ok = false;
  std::vector<std::int64_t> ids;  // of the new sheets, in document order
  std::size_t skipped = 0;        // observations already stored, left out
  std::string message;            // why nothing was imported
  // One sentence for each photo the log names that was left out, e.g.
  // "Photo photos/x.png non reprise : lien symbolique refusé."
  std::vector<std::string> photoNotes;
  // One sentence for each piece of equipment OAL 2.1 does not know where the
  // log puts it, left out: "Équipement non repris (ligne 40) : <ccdCameraType> …".
  std::vector<std::string> equipmentNotes;
};

// Reads and checks the log at path as an import would, without any store:
// "" when it would be taken, else the message an import would give.
std::string CheckOalFile(const std::string& path);

// Reads path and stores every sheet it gives that the store does not hold
// yet (same_sheets.h), or none. Photos are read only from below the log's
// folder (see logged_photo.h); one that cannot be read leaves its sheet
// without a photo and a note. The log is read as a stream, checked whole
// before the first write. Targets of no type that the catalogue knows get
// its type and another name; the log's sites and optics join the store's
// (oal_inventory.h) in the sheets' transaction: all of them or nothing.
ImportOutcome ImportOal(store::SheetStore& sheets, const std::string& path, const astro::Catalogue& catalogue);

}  // namespace exchange
