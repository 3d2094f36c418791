// SPDX-License-Identifier: GPL-3.0-or-later
// Draft layout: a header line, "fiche <id>", then for each text its column
// name and byte count on a line followed by the bytes and a line feed, the
// photo the same way, "sans photo" when the stored sheet's photo was taken
// off (drafts written before that could be done simply lack the line), and "fin".
#include "ui/draft_format.h"

#include <cerrno>

#include <string>
#include <string_view>
#include <utility>

#include "common/atomic_file.h"

namespace ui {
namespace {

constexpr std::string_view kHeader = "Orvenne brouillon 1\n";
constexpr std::string_view kPhoto = "photo";
constexpr std::string_view kPhotoRemoved = "sans photo\n";
constexpr std::string_view kEnd = "fin\n";

void Append(std::vector<unsigned char>& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

template <class Bytes>
void AppendBlock(std::vector<unsigned char>& out, std::string_view name, const Bytes& bytes) {
  Append(out, name);
  Append(out, " " + std::to_string(bytes.size()) + "\n");
  out.insert(out.end(), bytes.begin(), bytes.end());
  out.push_back('\n');
}

class Reader {
 public:
  explicit Reader(const std::vector<unsigned char>& bytes) : bytes_(bytes) {}

  bool Expect(std::string_view text) {
    if (bytes_.size() - pos_ < text.size()) return false;
    if (std::string_view(reinterpret_cast<const char*>(bytes_.data()) + pos_, text.size()) != text) return false;
    pos_ += text.size();
    return true;
  }
  // Decimal digits up to the line feed; no sign, no leading blanks.
  bool Number(std::uint64_t& value) {
    value = 0;
    std::size_t digits = 0;
    while (pos_ < bytes_.size() && bytes_[pos_] >= '0' && bytes_[pos_] <= '9') {
      if (++digits > 18) return false;
      value = value * 10 + (bytes_[pos_++] - '0');
    }
    return digits > 0 && Expect("\n");
  }
  template <class Bytes>
  bool Block(std::string_view name, Bytes& out) {
    std::uint64_t size = 0;
    if (!Expect(name) || !Expect(" ") || !Number(size)) return false;
    if (size > bytes_.size() - pos_) return false;
    const auto* first = bytes_.data() + pos_;
    out.assign(first, first + size);
    pos_ += static_cast<std::size_t>(size);
    return Expect("\n");
  }
  bool AtEnd() const { return pos_ == bytes_.size(); }

 private:
  const std::vector<unsigned char>& bytes_;
  std::size_t pos_ = 0;
};

}  // namespace

std::vector<unsigned char> EncodeDraft(const Draft& draft) {
  std::vector<unsigned char> out;
  Append(out, kHeader);
  Append(out, "fiche " + std::to_string(draft.sheetId > 0 ? draft.sheetId : 0) + "\n");
  for (const store::SheetField field : store::kSheetFields)
    AppendBlock(out, store::ColumnName(field), draft.texts[store::IndexOf(field)]);
  AppendBlock(out, kPhoto, draft.photo);
  if (draft.photoRemoved) Append(out, kPhotoRemoved);
  Append(out, kEnd);
  return out;
}

bool DecodeDraft(const std::vector<unsigned char>& bytes, Draft& out) {
  Reader in(bytes);
  Draft draft;
  std::uint64_t id = 0;
  if (!in.Expect(kHeader) || !in.Expect("fiche ") || !in.Number(id)) return false;
  draft.sheetId = static_cast<std::int64_t>(id);
  for (const store::SheetField field : store::kSheetFields)
    if (!in.Block(store::ColumnName(field), draft.texts[store::IndexOf(field)])) return false;
  if (!in.Block(kPhoto, draft.photo)) return false;
  draft.photoRemoved = in.Expect(kPhotoRemoved);
  if (!in.Expect(kEnd) || !in.AtEnd()) return false;
  out = std::move(draft);
  return true;
}

common::FileStatus WriteDraftFile(const std::string& path, const Draft& draft) {
  const std::vector<unsigned char> bytes = EncodeDraft(draft);
  return common::ReplaceFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string DraftNotKeptText(const common::FileStatus& status) {
  // A size limit or a quota stops the writer just as a full disk does.
  const bool full = status.error == ENOSPC || status.error == EFBIG
#ifdef EDQUOT
                    || status.error == EDQUOT
#endif
      ;
  return "Brouillon non enregistré : " + (full ? std::string("disque plein") : status.reason);
}

}  // namespace ui
