// SPDX-License-Identifier: GPL-3.0-or-later
// The windowless commands' sheet numbers and their words for a file that
// cannot be opened.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "cli/command_support.h"
#include "store/failure_text.h"

namespace {

// Checks two helpers of the windowless commands as plain calls on text: a table of spellings for
// the reading of sheet numbers, and the sentence for a store that would not open, once busy and
// once damaged.
struct IdCase {
  const char* text;
  bool accepted;
  std::int64_t id;
};

TEST(CommandSupport, SheetNumbersAreDecimalDigitsAboveZero) {
  const IdCase cases[] = {
      {"1", true, 1},
      {"0042", true, 42},
      {"999999999999999999", true, 999999999999999999},
      {"0", false, 0},
      {"", false, 0},
      {"-3", false, 0},
      {"+3", false, 0},
      {"3a", false, 0},
      {" 3", false, 0},
      {"1e3", false, 0},
      {"9999999999999999999", false, 0},  // past 18 digits: would not fit
  };
  for (const IdCase& c : cases) {
    // No row expects -1, so a text accepted without its number being written fails the comparison
    // below.
    std::int64_t id = -1;
    const bool accepted = cli::ReadSheetId(c.text, id);
    EXPECT_EQ(accepted, c.accepted) << "text \"" << c.text << "\"";
    // For a refused text the 0 in the table is filler: what the call leaves in id is not checked.
    if (c.accepted) {
      EXPECT_EQ(id, c.id) << "text \"" << c.text << "\"";
    }
  }
}

TEST(CommandSupport, ALockedFileIsBusyNeverUnusable) {
  const std::string busy =
      cli::OpenFailureText("/x/Orvenne.sqlite", {store::StoreError::Busy, "database is locked"});
  EXPECT_NE(busy.find(store::kBusyExplanation), std::string::npos) << busy;
  EXPECT_NE(busy.find("database is locked"), std::string::npos) << busy;
  // The word that must be absent is the one the damaged file's sentence below does carry.
  EXPECT_EQ(busy.find("inutilisable"), std::string::npos) << busy;

  const std::string damaged =
      cli::OpenFailureText("/x/Orvenne.sqlite", {store::StoreError::NotADatabase, "file is not a database"});
  EXPECT_EQ(damaged,
            "le fichier /x/Orvenne.sqlite est inutilisable : ce n'est pas un fichier de base de données SQLite "
            "(file is not a database)");
}

}  // namespace
