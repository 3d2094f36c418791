// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/exchange/exchange_fixture.h"

#include <stdlib.h>
#include <time.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace exchange::test {

// Binary mode keeps every byte as stored. A file that cannot be opened gives an empty string, not
// a failure.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces any earlier content. The stream closes on return, so the bytes can be read back at
// once.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

ZoneScope::ZoneScope(const char* zone) {
  if (const char* old = getenv("TZ")) {
    // The flag tells an unset TZ from an empty one. The value is copied because setenv may
    // invalidate the pointer getenv returned.
    had_ = true;
    old_ = old;
  }
  setenv("TZ", zone, 1);
  tzset();
}

ZoneScope::~ZoneScope() {
  if (had_)
    setenv("TZ", old_.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

// Shows at most 120 bytes: a text of 200 ends in "... (200 bytes)", and a line feed appears as
// \x0A.
std::string Visible(const std::string& text) {
  std::string out;
  const std::size_t shown = text.size() > 120 ? 120 : text.size();
  for (std::size_t i = 0; i < shown; ++i) {
    // Without the cast a byte such as 0xC3 could be negative and print as FFFFFFC3.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  if (shown < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

std::string Difference(const store::Sheet& expected, const store::Sheet& actual) {
  for (const store::SheetField field : store::kSheetFields) {
    if (expected[field] != actual[field])
      return std::string(store::ColumnName(field)) + ": expected \"" + Visible(expected[field]) + "\", got \"" +
             Visible(actual[field]) + "\"";
  }
  // Reached only when all the text fields agree.
  if (expected.photo != actual.photo)
    return "photo: expected " + std::to_string(expected.photo.size()) + " bytes, got " +
           std::to_string(actual.photo.size()) + " bytes (or other bytes)";
  return "";
}

void ScratchStore::SetUp() {
  ASSERT_TRUE(folder_.Made()) << "no scratch folder under /tmp";
  dir_ = folder_.Path();
  const store::OpenStatus open = sheets_.Open(Path("Orvenne.sqlite"));
  ASSERT_TRUE(open.ok()) << open.status.message;
}

void ScratchStore::TearDown() {
  // Closes the database before the folder that holds it is removed with the fixture's members.
  sheets_.Close();
}

std::int64_t ScratchStore::Insert(const store::Sheet& sheet) {
  const auto inserted = sheets_.Insert(sheet);
  // EXPECT lets the function still return a value, so after a failed insert the id means nothing.
  EXPECT_TRUE(inserted.ok()) << inserted.status.message;
  return inserted.value;
}

std::vector<std::int64_t> ScratchStore::Ids() {
  std::vector<std::int64_t> ids;
  EXPECT_TRUE(sheets_.ForEachListRow([&ids](const store::ListRowView& row) { ids.push_back(row.id); }).ok());
  return ids;
}

std::vector<store::Sheet> ScratchStore::All() {
  std::vector<store::Sheet> all;
  // The ids are collected first, so no sheet is read while the listing is still running.
  for (const std::int64_t id : Ids()) {
    auto read = sheets_.Read(id);
    EXPECT_TRUE(read.ok()) << "sheet " << id << ": " << read.status.message;
    all.push_back(std::move(read.value));
  }
  return all;
}

}  // namespace exchange::test
