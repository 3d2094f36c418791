// SPDX-License-Identifier: GPL-3.0-or-later
// OAL files and the store; see oal_files.h.
#include "exchange/oal_files.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

#include "common/atomic_file.h"
#include "common/path_parts.h"
#include "common/whole_file.h"
#include "exchange/logged_photo.h"
#include "exchange/oal_read.h"
#include "exchange/oal_write.h"

namespace exchange {
namespace {

// Photos above this size are refused on import, whatever the store takes.
constexpr std::int64_t kMaxPhotoBytes = std::int64_t{256} << 20;

std::string StemOf(const std::string& path) {
  std::string name = common::FileNameOf(path);
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0) name.resize(name.size() - 4);
  return name;
}

// The whole of a regular file of at most limit bytes.
bool ReadAll(const std::string& path, std::int64_t limit, std::string& into, std::string& reason) {
  common::FileBytes read = common::ReadWholeFile(path, static_cast<std::uint64_t>(limit));
  if (read.ok()) {
    into = std::move(read.bytes);
    return true;
  }
  if (read.status.step == common::FileStep::Check && read.status.error == EFBIG) {
    reason = "plus de " + std::to_string(limit >> 20) + " Mo";
  } else if (read.status.step == common::FileStep::Check &&
             (read.status.error == EISDIR || read.status.error == EINVAL)) {
    reason = "ce n'est pas un fichier ordinaire";
  } else {
    reason = read.status.reason;
  }
  return false;
}

// Written aside, then put in place: a failure (a full disk) never leaves half
// a file where an earlier export's complete one stood.
bool WriteInPlace(const std::string& folder, const std::string& name, const void* data, std::size_t size,
                  std::string& reason) {
  const common::FileStatus written =
      common::ReplaceFile(folder + "/" + name, std::string_view(static_cast<const char*>(data), size), 0644);
  reason = written.reason;
  return written.ok();
}

}  // namespace

ExportOutcome ExportOal(store::SheetStore& sheets, std::span<const std::int64_t> ids, const std::string& path) {
  ExportOutcome outcome;
  std::vector<std::int64_t> wanted(ids.begin(), ids.end());
  if (wanted.empty()) {
    const store::StoreStatus listed =
        sheets.ForEachListRow([&wanted](const store::ListRowView& row) { wanted.push_back(row.id); });
    if (!listed.ok()) {
      outcome.message = "Les fiches n'ont pas pu être lues : " + listed.message + ".";
      return outcome;
    }
  }
  const std::string folder = common::FolderOf(path);
  const std::string stem = StemOf(path);
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    outcome.message = "Impossible d'écrire " + path + " : " + std::strerror(errno) + ".";
    return outcome;
  }
  // Every number is checked before anything is written, so an unknown one
  // leaves no file behind; then one sheet at a time, its photo written and dropped.
  const auto failure = [](std::int64_t id, const store::StoreStatus& status) {
    return status.error == store::StoreError::NotFound
               ? "Aucune fiche ne porte le numéro " + std::to_string(id) + "."
               : "La fiche n° " + std::to_string(id) + " n'a pas pu être lue : " + status.message + ".";
  };
  for (const std::int64_t id : wanted) {
    const store::StoreResult<store::ListRow> row = sheets.ReadListRow(id);
    if (!row.ok()) {
      outcome.message = failure(id, row.status);
      return outcome;
    }
  }
  OalWriter writer;
  std::string reason;
  for (const std::int64_t id : wanted) {
    const store::StoreResult<store::Sheet> sheet = sheets.Read(id);
    if (!sheet.ok()) {
      outcome.message = failure(id, sheet.status);
      return outcome;
    }
    const std::string photo = PhotoFileName(stem, sheet.value);
    if (!photo.empty() &&
        !WriteInPlace(folder, photo, sheet.value.photo.data(), sheet.value.photo.size(), reason)) {
      outcome.message = "Impossible d'écrire la photo " + folder + "/" + photo + " : " + reason + ".";
      return outcome;
    }
    writer.Add(sheet.value, photo);
  }
  const std::string document = writer.Finish();
  if (!WriteInPlace(folder, common::FileNameOf(path), document.data(), document.size(), reason)) {
    outcome.message = "Impossible d'écrire " + path + " : " + reason + ".";
    return outcome;
  }
  outcome.ok = true;
  outcome.sheets = wanted.size();
  return outcome;
}

namespace {

std::string RefusedText(const std::string& path) {
  return "Le fichier " + path + " n'a pas été importé, aucune fiche n'a été ajoutée : ";
}

}  // namespace

std::int64_t ImportPhotoLimit() { return kMaxPhotoBytes; }

ReadLog ReadOalLog(const std::string& path, std::int64_t photoLimit) {
  ReadLog log;
  std::string document, reason;
  if (!ReadAll(path, static_cast<std::int64_t>(kMaxDocumentBytes), document, reason)) {
    log.message = RefusedText(path) + "il n'a pas pu être lu (" + reason + ").";
    return log;
  }
  const std::string folder = common::FolderOf(path);
  std::vector<std::string>& notes = log.photoNotes;
  const PhotoReader photos = [&folder, &notes, photoLimit](const std::string& name, std::vector<unsigned char>& bytes,
                                                           std::string& why) {
    if (ReadLoggedPhoto(folder, name, photoLimit, bytes, why)) return true;
    notes.push_back("Photo " + name + " non reprise : " + why + ".");
    return false;
  };
  OalReadResult read = ReadOal(document, photos);
  if (!read.ok()) {
    log.photoNotes.clear();
    log.message = RefusedText(path) + read.error;
    return log;
  }
  log.ok = true;
  log.sheets = std::move(read.sheets);
  return log;
}

ImportOutcome StoreOalLog(store::SheetStore& sheets, const std::string& path, ReadLog log) {
  ImportOutcome outcome;
  const std::string refused = RefusedText(path);
  if (!log.ok) {
    outcome.message = log.message;
    return outcome;
  }
  // Every sheet or none: leaving early rolls the inserts back.
  store::sql::Transaction batch = sheets.BeginTransaction(store::sql::Transaction::Mode::Immediate);
  if (!batch.ok()) {
    outcome.message = refused + "la base de données n'accepte pas d'écriture (" + batch.Error() + ").";
    return outcome;
  }
  for (std::size_t i = 0; i < log.sheets.size(); ++i) {
    const store::StoreResult<std::int64_t> stored = sheets.Insert(log.sheets[i]);
    if (!stored.ok()) {
      outcome.ids.clear();
      outcome.message = refused + "la fiche " + std::to_string(i + 1) + " du fichier n'a pas pu être enregistrée (" +
                        stored.status.message + ").";
      return outcome;
    }
    outcome.ids.push_back(stored.value);
  }
  if (!batch.Commit()) {
    outcome.ids.clear();
    outcome.message = refused + "l'enregistrement a échoué (" + batch.Error() + ").";
    return outcome;
  }
  outcome.ok = true;
  outcome.photoNotes = std::move(log.photoNotes);
  return outcome;
}

ImportOutcome ImportOal(store::SheetStore& sheets, const std::string& path) {
  return StoreOalLog(sheets, path, ReadOalLog(path, std::min(kMaxPhotoBytes, sheets.PhotoSizeLimit())));
}

}  // namespace exchange
