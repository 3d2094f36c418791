// SPDX-License-Identifier: GPL-3.0-or-later
// CSV export of every sheet; see csv_export.h.
#include "store/csv_export.h"

#include <cerrno>
#include <cstring>

#include "common/atomic_file.h"
#include "common/leftover_temporaries.h"
#include "common/path_parts.h"
#include "common/system_text.h"

namespace store {
namespace {

// The size is what a reader of the sheet takes as its photo (Read keeps no
// more bytes than are stored); length() of a blob comes from the record
// header, so no photo is loaded.
constexpr const char* kSelectRows =
    "SELECT id_orvenne, orvenne_nom, orvenne_autrenom, orvenne_type, orvenne_date, orvene_heure, orvenne_lieu, "
    "orvenne_infoscomp, orvenne_atmospherique, orvenne_instruments, orvenne_equipements, orvenne_detailsobserv, "
    "CASE WHEN orvenne_photo_size > 0 THEN min(orvenne_photo_size, length(orvenne_photo)) ELSE 0 END "
    "FROM orvenne ORDER BY id_orvenne";
constexpr int kSizeColumn = static_cast<int>(kSheetFieldCount) + 1;

constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";
constexpr const char* kRecordEnd = "\r\n";

// A sign alone is no formula, and "-" is what a field with nothing to say holds.
bool NeedsApostrophe(std::string_view text) {
  if (text.empty()) return false;
  switch (text.front()) {
    case '=': case '+': case '-': case '@':
      return text.size() > 1;
    case '\t': case '\r': case '\'':
      return true;
    default:
      return false;
  }
}

char SeparatorChar(CsvSeparator separator) { return separator == CsvSeparator::Semicolon ? ';' : ','; }

// In French, the system's words in parentheses; a full disk (a full device
// written in place among them) is told as the store tells it.
StoreStatus SystemFailure(int error) {
  if (error == ENOSPC) return {StoreError::Full, std::strerror(error)};
  return {StoreError::Other, common::FrenchReason(error)};
}

}  // namespace

std::string CsvField(std::string_view text, CsvSeparator separator) {
  std::string field;
  if (NeedsApostrophe(text)) field += '\'';
  field += text;
  const char special[] = {SeparatorChar(separator), '"', '\r', '\n', '\0'};
  if (field.find_first_of(special) == std::string::npos) return field;
  std::string quoted = "\"";
  for (const char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

StoreStatus ExportCsv(sql::Database& db, const std::string& path, std::int64_t* rows, CsvSeparator separator) {
  const char between = SeparatorChar(separator);
  if (rows != nullptr) *rows = 0;
  sql::Statement query(db, kSelectRows);
  if (!query.ok()) return StatusOf(db);
  // The temporaries of CSV exports killed midway, or stopped by a full
  // disk, go with the next export into the folder; those of an export still
  // running stay (leftover_temporaries.h).
  common::RemoveLeftoverTemporaries(common::FolderOf(path), [](std::string_view target) {
    return target.size() > 4 && (target.substr(target.size() - 4) == ".csv" || target.substr(target.size() - 4) == ".CSV");
  });
  common::AtomicFile out(path);
  if (!out.Status().ok()) return SystemFailure(out.Status().error);

  std::string line = kByteOrderMark;
  for (std::size_t i = 0; i < kCsvTitles.size(); ++i) {
    if (i > 0) line += between;
    line += CsvField(kCsvTitles[i], separator);
  }
  line += kRecordEnd;
  if (!out.Write(line)) return SystemFailure(out.Status().error);

  std::int64_t count = 0;
  for (;;) {
    const auto step = query.Next();
    if (step == sql::Statement::Step::Error) return StatusOf(db);
    if (step == sql::Statement::Step::Done) break;
    line = std::to_string(query.ColumnInt64(0));
    for (int column = 1; column <= static_cast<int>(kSheetFieldCount); ++column) {
      line += between;
      line += CsvField(query.ColumnTextView(column), separator);
    }
    line += between;
    line += std::to_string(query.ColumnInt64(kSizeColumn));
    line += kRecordEnd;
    if (!out.Write(line)) return SystemFailure(out.Status().error);
    ++count;
  }
  if (const common::FileStatus written = out.Commit(); !written.ok()) return SystemFailure(written.error);
  if (rows != nullptr) *rows = count;
  return {};
}

}  // namespace store
