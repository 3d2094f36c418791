// SPDX-License-Identifier: GPL-3.0-or-later
// Photos named by a log; see logged_photo.h.
#include "exchange/logged_photo.h"

#include <cerrno>

#include "common/whole_file.h"
#include "pictures/decode.h"

namespace exchange {
namespace {

std::string ReasonOf(const common::FileStatus& status, std::int64_t limit) {
  switch (status.error) {
    case ELOOP: return "lien symbolique refusé";
    case EXDEV: return "chemin hors du dossier du journal";
    case ENOENT: return "fichier introuvable";
    // The shift turns bytes into whole units of 1,048,576, so a limit of 20,971,520 reads as 20.
    case EFBIG: return "plus de " + std::to_string(limit >> 20) + " Mo";
    case EISDIR:
    case EINVAL:
      // These two codes mean a wrong kind of file only when the check step raised them; from
      // another step the general reason is given.
      if (status.step == common::FileStep::Check) return "ce n'est pas un fichier ordinaire";
      break;
    default: break;
  }
  return status.reason;
}

}  // namespace

// On failure bytes is left empty and why holds the reason; on success why is not touched.
bool ReadLoggedPhoto(const std::string& logFolder, const std::string& name, std::int64_t limit,
                     std::vector<unsigned char>& bytes, std::string& why) {
  bytes.clear();
  // A negative limit becomes 0, as the unsigned cast would otherwise make it enormous.
  const common::FileBytes read =
      common::ReadWholeFileBeneath(logFolder, name, static_cast<std::uint64_t>(limit < 0 ? 0 : limit));
  if (!read.ok()) {
    why = ReasonOf(read.status, limit);
    return false;
  }
  const auto* data = reinterpret_cast<const std::uint8_t*>(read.bytes.data());
  // The format is judged from the content, not from the name's extension.
  if (pictures::Sniff(data, read.bytes.size()) == pictures::Format::Unknown) {
    why = "ce n'est pas une image PNG, JPEG, JPEG 2000 ou BMP";
    return false;
  }
  bytes.assign(read.bytes.begin(), read.bytes.end());
  return true;
}

}  // namespace exchange
