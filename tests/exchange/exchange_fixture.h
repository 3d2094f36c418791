// SPDX-License-Identifier: GPL-3.0-or-later
// What the exchange suites share: a scratch folder with a sheet file, whole
// files read and written, sheets compared field by field with their names.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "astro/catalogue.h"
#include "store/sheet_store.h"
#include "tests/support/scratch_folder.h"

namespace exchange::test {

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
// Sets TZ for this process (and tzset), restoring the old value on destruction.
class ZoneScope {
 public:
  explicit ZoneScope(const char* zone);
  ~ZoneScope();

 private:
  std::string old_;
  bool had_ = false;
};

// Empty string when equal; otherwise names the first differing field and
// shows both values escaped, so a failure says what it saw.
std::string Difference(const store::Sheet& expected, const store::Sheet& actual);
// Printable form of bytes: non-ASCII and controls as \xHH.
std::string Visible(const std::string& text);

class ScratchStore : public ::testing::Test {
 protected:
  testsupport::ScratchFolder folder_{"orvenne-oal"};  // first made, last removed
  void SetUp() override;
  void TearDown() override;

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::int64_t Insert(const store::Sheet& sheet);
  // Every sheet of the file in ascending id, photos included.
  std::vector<store::Sheet> All();
  std::vector<std::int64_t> Ids();

  std::string dir_;
  store::SheetStore sheets_;
  const astro::Catalogue catalogue_;
};

}  // namespace exchange::test
