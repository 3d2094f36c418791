// SPDX-License-Identifier: GPL-3.0-or-later
// OAL files and the sheet store: export of chosen or all sheets with their
// photos beside the document, and import of a file in one transaction.
// Messages are French sentences for the user; nothing throws.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "store/sheet_store.h"

namespace exchange {

struct ExportOutcome {
  bool ok = false;
  std::size_t sheets = 0;
  std::string message;  // why it failed
};

// Writes the sheets of ids, in that order (every sheet in ascending id when
// ids is empty), to path, replacing it as a whole; each photo goes beside it
// as "<name without .xml>-<id>.<ext>". An unknown id writes nothing.
ExportOutcome ExportOal(store::SheetStore& sheets, std::span<const std::int64_t> ids, const std::string& path);

struct ImportOutcome {
  bool ok = false;
  std::vector<std::int64_t> ids;  // of the new sheets, in document order
  std::string message;            // why nothing was imported
  // One sentence for each photo the log names that was left out, e.g.
  // "Photo photos/x.png non reprise : lien symbolique refusé."
  std::vector<std::string> photoNotes;
};

// A log read and checked, its photos read, with no store involved yet: a
// refused log never needs the sheet file to exist.
struct ReadLog {
  bool ok = false;
  std::vector<store::Sheet> sheets;
  std::vector<std::string> photoNotes;  // as in ImportOutcome
  std::string message;                  // why the log is refused
};

// Photos are read only from below the log's folder (see logged_photo.h),
// none larger than photoLimit bytes.
ReadLog ReadOalLog(const std::string& path, std::int64_t photoLimit);
// Stores every sheet of a log that was read, or none.
ImportOutcome StoreOalLog(store::SheetStore& sheets, const std::string& path, ReadLog log);
// Both at once.
ImportOutcome ImportOal(store::SheetStore& sheets, const std::string& path);
// The size above which a photo is left out whatever the store takes.
std::int64_t ImportPhotoLimit();

}  // namespace exchange
