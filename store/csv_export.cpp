// CSV export of every sheet; see csv_export.h.
#include "store/csv_export.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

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

StoreStatus SystemFailure(int error) { return {StoreError::Other, std::strerror(error)}; }

// A new file in the target's folder, removed again unless Commit renames it.
class TempFile {
 public:
  explicit TempFile(const std::string& target) : target_(target) {
    std::string pattern = target + ".XXXXXX";
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
      error_ = errno;
      return;
    }
    path_ = pattern;
    // mkostemp makes the file private; an export is an ordinary document.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    file_ = fdopen(fd, "wb");
    if (file_ == nullptr) {
      error_ = errno;
      close(fd);
    }
  }
  ~TempFile() {
    if (file_ != nullptr) fclose(file_);
    if (!path_.empty()) unlink(path_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  FILE* Stream() const { return file_; }
  int Error() const { return error_; }

  bool Write(std::string_view bytes) {
    if (file_ == nullptr) return false;
    if (fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
      error_ = errno != 0 ? errno : EIO;
      return false;
    }
    return true;
  }

  // Flushes, syncs and gives the file the target's name.
  bool Commit() {
    if (file_ == nullptr) return false;
    FILE* file = file_;
    file_ = nullptr;
    const bool flushed = fflush(file) == 0 && fsync(fileno(file)) == 0;
    if (!flushed) error_ = errno;
    if (fclose(file) != 0 && flushed) {
      error_ = errno;
      return false;
    }
    if (!flushed) return false;
    if (rename(path_.c_str(), target_.c_str()) != 0) {
      error_ = errno;
      return false;
    }
    path_.clear();
    return true;
  }

 private:
  std::string target_;
  std::string path_;
  FILE* file_ = nullptr;
  int error_ = 0;
};

}  // namespace

std::string CsvField(std::string_view text) {
  std::string field;
  if (NeedsApostrophe(text)) field += '\'';
  field += text;
  if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string quoted = "\"";
  for (const char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

StoreStatus ExportCsv(sql::Database& db, const std::string& path, std::int64_t* rows) {
  if (rows != nullptr) *rows = 0;
  sql::Statement query(db, kSelectRows);
  if (!query.ok()) return StatusOf(db);
  TempFile out(path);
  if (out.Stream() == nullptr) return SystemFailure(out.Error());

  std::string line = kByteOrderMark;
  for (std::size_t i = 0; i < kCsvTitles.size(); ++i) {
    if (i > 0) line += ',';
    line += CsvField(kCsvTitles[i]);
  }
  line += kRecordEnd;
  if (!out.Write(line)) return SystemFailure(out.Error());

  std::int64_t count = 0;
  for (;;) {
    const auto step = query.Next();
    if (step == sql::Statement::Step::Error) return StatusOf(db);
    if (step == sql::Statement::Step::Done) break;
    line = std::to_string(query.ColumnInt64(0));
    for (int column = 1; column <= static_cast<int>(kSheetFieldCount); ++column) {
      line += ',';
      line += CsvField(query.ColumnTextView(column));
    }
    line += ',';
    line += std::to_string(query.ColumnInt64(kSizeColumn));
    line += kRecordEnd;
    if (!out.Write(line)) return SystemFailure(out.Error());
    ++count;
  }
  if (!out.Commit()) return SystemFailure(out.Error());
  if (rows != nullptr) *rows = count;
  return {};
}

}  // namespace store
