// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the OAL import parser: any document is read as an
// import reads it. A refusal must name a line; what is accepted must come
// back exactly when written out as our own file and read again, photos too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "exchange/oal_read.h"
#include "exchange/oal_write.h"

namespace {

// One photo exists beside the fuzzed document; every other name is missing.
bool FixedPhoto(const std::string& name, std::vector<unsigned char>& bytes, std::string& reason) {
  if (name != "photo.png") {
    reason = "absente";
    return false;
  }
  bytes = {0x89, 'P', 'N', 'G', 1, 2, 3};
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view document(reinterpret_cast<const char*>(data), size);
  exchange::OalReadResult read = exchange::ReadOal(document, FixedPhoto);
  if (!read.ok()) {
    if (read.error.rfind("ligne ", 0) != 0 || !read.sheets.empty()) std::abort();
    return 0;
  }
  exchange::OalWriter writer;
  std::map<std::string, std::vector<unsigned char>> photos;
  for (std::size_t i = 0; i < read.sheets.size(); ++i) {
    read.sheets[i].id = static_cast<std::int64_t>(i + 1);  // distinct photo names
    const std::string name = exchange::PhotoFileName("f", read.sheets[i]);
    if (!name.empty()) photos[name] = read.sheets[i].photo;
    writer.Add(read.sheets[i], name);
  }
  const std::string ours = writer.Finish();
  const exchange::OalReadResult again =
      exchange::ReadOal(ours, [&photos](const std::string& name, std::vector<unsigned char>& bytes, std::string& why) {
        const auto found = photos.find(name);
        if (found == photos.end()) {
          why = "absente";
          return false;
        }
        bytes = found->second;
        return true;
      });
  if (!again.ok() || again.sheets.size() != read.sheets.size()) std::abort();
  for (std::size_t i = 0; i < read.sheets.size(); ++i) {
    if (again.sheets[i].texts != read.sheets[i].texts || again.sheets[i].photo != read.sheets[i].photo) std::abort();
  }
  return 0;
}
