// SPDX-License-Identifier: GPL-3.0-or-later
// OAL files and the store; see oal_files.h.
#include "exchange/oal_files.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "common/atomic_file.h"
#include "common/file_chunks.h"
#include "common/leftover_temporaries.h"
#include "common/path_parts.h"
#include "common/platform_file.h"
#include "common/system_text.h"
#include "common/whole_file.h"
#include "exchange/logged_photo.h"
#include "exchange/oal_facts.h"
#include "exchange/oal_inventory.h"
#include "exchange/oal_read.h"
#include "exchange/oal_write.h"
#include "exchange/same_sheets.h"
#include "store/failure_text.h"
#include "store/sites.h"

namespace exchange {
namespace {

// Photos above this size are refused on import, whatever the store takes.
constexpr std::int64_t kMaxPhotoBytes = std::int64_t{256} << 20;
// What an export holds of a photo at once.
constexpr std::size_t kPhotoPieceBytes = std::size_t{1} << 20;

std::string StemOf(const std::string& path) {
  std::string name = common::FileNameOf(path);
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0) name.resize(name.size() - 4);
  return name;
}


// Written aside, then put in place: a failure (a full disk) never leaves half
// a file where an earlier export's complete one stood.
bool WriteInPlace(const std::string& folder, const std::string& name, const void* data, std::size_t size,
                  std::string& reason) {
  const common::FileStatus written =
      common::ReplaceFile(folder + "/" + name, std::string_view(static_cast<const char*>(data), size), 0644);
  reason = common::FrenchReason(written.error);
  return written.ok();
}

// The files OAL exports write: a log "<stem>.xml" and its photos
// "<stem>-<number>.<extension>", whatever the stem.
bool ExportFile(std::string_view name) {
  if (name.size() > 4 && name.substr(name.size() - 4) == ".xml") return true;
  const std::size_t dot = name.rfind('.');
  const std::size_t dash = name.rfind('-', dot);
  if (dot == std::string_view::npos || dash == std::string_view::npos || dash == 0 || dot == dash + 1) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(dash + 1), name.begin() + static_cast<std::ptrdiff_t>(dot),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// Photos this export put where no file was: a failed export takes them
// away again, as no complete log names them. Photos that replaced an
// earlier export's stay, for that export's log.
class NewPhotos {
 public:
  ~NewPhotos() {
    if (!kept_)
      for (const std::string& path : paths_) ::unlink(path.c_str());
  }
  void Note(const std::string& path, bool existed) {
    if (!existed) paths_.push_back(path);
  }
  void Keep() { kept_ = true; }

 private:
  std::vector<std::string> paths_;
  bool kept_ = false;
};

}  // namespace

ExportOutcome ExportOal(store::SheetStore& sheets, std::span<const std::int64_t> ids, const std::string& path,
                        const astro::Catalogue& catalogue) {
  ExportOutcome outcome;
  std::vector<std::int64_t> wanted(ids.begin(), ids.end());
  if (wanted.empty()) {
    const store::StoreStatus listed =
        sheets.ForEachListRow([&wanted](const store::ListRowView& row) { wanted.push_back(row.id); });
    if (!listed.ok()) {
      outcome.message = "Les fiches n'ont pas pu être lues : " + store::FailureLine(listed) + ".";
      return outcome;
    }
  }
  const std::string folder = common::FolderOf(path);
  const std::string stem = StemOf(path);
  // A stream (a FIFO, /dev/stdout) is written where it is, whatever its folder allows.
  int refusal = 0;
  const bool stream = common::platform::KindOfTarget(path, refusal) == common::platform::TargetKind::Stream;
  if (!stream && ::access(folder.c_str(), W_OK | X_OK) != 0) {
    outcome.message = "Impossible d'écrire " + path + " : " + common::FrenchReason(errno) + ".";
    return outcome;
  }
  // Every number is checked before anything is written, so an unknown one
  // leaves no file behind; then one sheet at a time, its photo written and dropped.
  const auto failure = [](std::int64_t id, const store::StoreStatus& status) {
    return status.error == store::StoreError::NotFound
               ? "Aucune fiche ne porte le numéro " + std::to_string(id) + "."
               : "La fiche n° " + std::to_string(id) + " n'a pas pu être lue : " + store::FailureLine(status) + ".";
  };
  for (const std::int64_t id : wanted) {
    const store::StoreResult<store::ListRow> row = sheets.ReadListRow(id);
    if (!row.ok()) {
      outcome.message = failure(id, row.status);
      return outcome;
    }
  }
  OalFacts facts(catalogue);
  if (const store::StoreStatus learnt = facts.Learn(sheets); !learnt.ok()) {
    outcome.message = "Les sites et les instruments n'ont pas pu être lus : " + store::FailureLine(learnt) + ".";
    return outcome;
  }
  // What earlier exports into this folder left when they were killed or the
  // disk filled up (their temporaries, 100 MB and more for a large log)
  // goes first; a temporary whose export still runs stays.
  common::RemoveLeftoverTemporaries(folder, ExportFile);
  OalWriter writer;
  NewPhotos newPhotos;
  std::string reason;
  for (const std::int64_t id : wanted) {
    // The photo goes from the store to its file piece by piece: its size
    // never counts twice in memory, nor once whole.
    std::optional<common::AtomicFile> photoFile;
    std::string photo;
    bool existed = false;
    const store::StoreResult<store::Sheet> sheet =
        sheets.ReadInPieces(id, kPhotoPieceBytes, [&](std::span<const unsigned char> piece) {
          if (!photoFile) {
            photo = PhotoFileName(stem, id, piece);
            existed = ::access((folder + "/" + photo).c_str(), F_OK) == 0;
            photoFile.emplace(folder + "/" + photo, common::Placement::Replace, 0644);
          }
          return photoFile->Write(piece.data(), piece.size());
        });
    if (!sheet.ok()) {
      outcome.message = failure(id, sheet.status);
      return outcome;
    }
    if (photoFile) {
      common::FileStatus written = photoFile->Status();
      if (written.ok()) written = photoFile->Commit();
      if (!written.ok()) {
        outcome.message =
            "Impossible d'écrire la photo " + folder + "/" + photo + " : " + common::FrenchReason(written.error) + ".";
        return outcome;
      }
    }
    if (!photo.empty()) newPhotos.Note(folder + "/" + photo, existed);
    writer.Add(sheet.value, photo, facts.Of(sheet.value));
  }
  const std::string document = writer.Finish();
  if (!WriteInPlace(folder, common::FileNameOf(path), document.data(), document.size(), reason)) {
    outcome.message = "Impossible d'écrire " + path + " : " + reason + ".";
    return outcome;
  }
  newPhotos.Keep();
  outcome.ok = true;
  outcome.sheets = wanted.size();
  return outcome;
}

namespace {

// The log as the reader takes it: opened once, read from its start at each pass.
class LogFile {
 public:
  // "" when the file can be read, else why not.
  std::string Open(const std::string& path) {
    const common::FileStatus opened = file_.Open(path, kMaxDocumentBytes);
    if (opened.ok()) return {};
    if (opened.step == common::FileStep::Check && opened.error == EFBIG)
      return "plus de " + std::to_string(kMaxDocumentBytes >> 20) + " Mo";
    if (opened.step == common::FileStep::Check && (opened.error == EISDIR || opened.error == EINVAL))
      return "ce n'est pas un fichier ordinaire";
    return opened.reason;
  }

  OalSource Source() {
    return [this]() -> XmlBytes {
      const common::FileStatus rewound = file_.Rewind();
      return [this, rewound](char* into, std::size_t size, std::string& reason) -> long {
        if (!rewound.ok()) {
          reason = rewound.reason;
          return -1;
        }
        std::size_t got = 0;
        const common::FileStatus read = file_.Read(into, size, got);
        if (!read.ok()) {
          reason = read.error == EFBIG ? "plus de " + std::to_string(kMaxDocumentBytes >> 20) + " Mo" : read.reason;
          return -1;
        }
        return static_cast<long>(got);
      };
    };
  }

 private:
  common::FileChunks file_;
};

NameLookup Identifier(const astro::Catalogue& catalogue) {
  return [&catalogue](const std::string& name) -> std::optional<KnownName> {
    const astro::CatalogueObject* object = catalogue.Find(name);
    if (object == nullptr) return std::nullopt;
    KnownName known{std::string(object->typeName), ""};
    // The first common name, else the designation, unless it is the name itself.
    const std::vector<std::string> names = object->Names();
    for (const std::string& other : {names.empty() ? object->designation : names.front(), object->designation}) {
      if (!store::PlaceNamesSite(other, name)) {
        known.otherName = other;
        break;
      }
    }
    return known;
  };
}

std::string Refused(const std::string& path) {
  return "Le fichier " + path + " n'a pas été importé, aucune fiche n'a été ajoutée : ";
}

// Reads and checks the whole log without opening any photo; "" when good.
std::string CheckLog(LogFile& log, const std::string& path) {
  if (std::string why = log.Open(path); !why.empty()) return Refused(path) + "il n'a pas pu être lu (" + why + ").";
  const std::string error = ReadOalLog(log.Source(), PhotoReader(), [](store::Sheet&&) { return std::string(); });
  return error.empty() ? error : Refused(path) + error;
}

}  // namespace

std::string CheckOalFile(const std::string& path) {
  LogFile log;
  return CheckLog(log, path);
}

ImportOutcome ImportOal(store::SheetStore& sheets, const std::string& path, const astro::Catalogue& catalogue) {
  ImportOutcome outcome;
  const std::string refused = Refused(path);
  // A log that would be refused half-way is refused before the first write.
  LogFile log;
  if (std::string why = CheckLog(log, path); !why.empty()) {
    outcome.message = why;
    return outcome;
  }
  const std::string folder = common::FolderOf(path);
  const std::int64_t photoLimit = std::min(kMaxPhotoBytes, sheets.PhotoSizeLimit());
  std::vector<std::string>& notes = outcome.photoNotes;
  const PhotoReader photos = [&folder, &notes, photoLimit](const std::string& name, std::vector<unsigned char>& bytes,
                                                           std::string& why) {
    if (ReadLoggedPhoto(folder, name, photoLimit, bytes, why)) return true;
    notes.push_back("Photo " + name + " non reprise : " + why + ".");
    return false;
  };
  // Every sheet or none: leaving early rolls the inserts back.
  store::sql::Transaction batch = sheets.BeginTransaction(store::sql::Transaction::Mode::Immediate);
  if (!batch.ok()) {
    outcome.message = refused + "la base de données n'accepte pas d'écriture (" + batch.Error() + ").";
    return outcome;
  }
  SameSheets stored;
  if (const store::StoreStatus learnt = stored.Learn(sheets); !learnt.ok()) {
    outcome.message = refused + "les fiches déjà présentes n'ont pas pu être lues (" + learnt.message + ").";
    return outcome;
  }
  std::size_t number = 0;
  OalInventory inventory;
  const std::string error = ReadOalLog(log.Source(), photos, [&](store::Sheet&& sheet) -> std::string {
    ++number;
    if (stored.IsStored(sheets, sheet)) {
      ++outcome.skipped;
      return {};
    }
    const store::StoreResult<std::int64_t> added = sheets.Insert(sheet);
    if (!added.ok())
      return "la fiche " + std::to_string(number) + " du fichier n'a pas pu être enregistrée (" +
             store::FailureLine(added.status) + ").";
    outcome.ids.push_back(added.value);
    return {};
  }, Identifier(catalogue), &inventory);
  if (!error.empty()) {
    outcome.ids.clear();
    outcome.skipped = 0;
    outcome.photoNotes.clear();
    outcome.message = refused + error;
    return outcome;
  }
  // The sites and instruments go with the sheets, or nothing does.
  if (const std::string why = StoreInventory(sheets, inventory); !why.empty()) {
    outcome.ids.clear();
    outcome.skipped = 0;
    outcome.photoNotes.clear();
    outcome.message = refused + why + ".";
    return outcome;
  }
  if (!batch.Commit()) {
    outcome.ids.clear();
    outcome.skipped = 0;
    outcome.photoNotes.clear();
    const store::StoreStatus failed = sheets.LastFailure();
    outcome.message = refused + "l'enregistrement a échoué (" +
                      (failed.error == store::StoreError::Full ? store::FailureLine(failed) : batch.Error()) + ").";
    return outcome;
  }
  outcome.ok = true;
  outcome.equipmentNotes = std::move(inventory.skipped);
  return outcome;
}

}  // namespace exchange
