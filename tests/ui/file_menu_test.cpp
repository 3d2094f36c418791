// SPDX-License-Identifier: GPL-3.0-or-later
// The list's entries for the whole sheet file in the started program, through
// scripted menus, requesters and boxes: every sheet to CSV, and a checked copy
// of the file into a chosen folder, which never replaces a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ui/commands.h"
#include "store/sheet_store.h"
#include "tests/app/app_fixture.h"
#include "toolkit/toolkit.h"

namespace {

namespace fs = std::filesystem;
using apptest::ControlEvent;
using namespace form;

// Each test drives one right-click menu entry from click to result and judges it by the recorded
// requests, the message boxes and the bytes on disk. The fixture saves two sheets in the started
// program; Choose then finds an entry by its label and picks it. File, folder and box answers have
// to be queued before Choose, because the whole command runs inside its second click. The recorded
// messages add up within a test, so each count also proves that a cancelled step in between said
// nothing.
constexpr const char* kCsvItem = "Exporter toutes les fiches en CSV…";
constexpr const char* kBackupItem = "Sauvegarder la base de données…";

class FileMenu : public apptest::StartedShell {
 protected:
  // Leaves two sheets, numbered 1 and 2 in the exports. The second name starts with "=", which a
  // spreadsheet would take for a formula. Messages are cleared last so that the counts in the
  // tests start at zero.
  void SetUp() override {
    apptest::StartedShell::SetUp();
    apptest::SaveSheet(*program, dialogs, "M31");
    apptest::SaveSheet(*program, dialogs, "=M42");
    dialogs.messages.clear();
  }

  // A right click (on a row, or below the last one) choosing the entry so named.
  void Choose(int row, const std::string& item) {
    // Opens the menu twice. The first click chooses nothing and only records the entries; the
    // second picks the one whose position was found. An ASSERT that fails here leaves Choose
    // alone, and the calling test carries on.
    dialogs.QueueMenuChoice(-1);
    ui::HandleEvent(program->window, ControlEvent(ListSheets, row, tk::TypeRightClick));
    ASSERT_FALSE(dialogs.menus.empty());
    const std::vector<std::string>& items = dialogs.menus.back();
    const auto at = std::find(items.begin(), items.end(), item);
    ASSERT_NE(at, items.end()) << "row " << row << ": no « " << item << " » in the menu";
    // The position is computed before the second click, while the reference to the recorded menu
    // is still sure to be valid.
    dialogs.QueueMenuChoice(static_cast<int>(at - items.begin()));
    ui::HandleEvent(program->window, ControlEvent(ListSheets, row, tk::TypeRightClick));
  }

  std::string Here(const std::string& name) const { return (directory.path() / name).string(); }

  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(FileMenu, ExportsEverySheetToTheChosenCsvFile) {
  dialogs.QueueSaveFile(Here("fiches.csv"));
  dialogs.QueueAnswer(tk::AnswerOk);
  Choose(0, kCsvItem);
  ASSERT_EQ(dialogs.saveRequests.size(), 1u);
  EXPECT_EQ(dialogs.saveRequests[0].title, "Exporter toutes les fiches en CSV");
  EXPECT_EQ(dialogs.saveRequests[0].defaultPath, Here("Orvenne.csv"));
  EXPECT_EQ(dialogs.saveRequests[0].patterns, "Tableau CSV (*.csv)|*.csv");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, "Information:");
  EXPECT_EQ(dialogs.messages[0].text, "2 fiches exportées dans " + Here("fiches.csv") + ".");
  const std::string csv = Read(Here("fiches.csv"));
  // rfind with position 0 tests for a prefix: the UTF-8 byte order mark, then the header line. A
  // hex escape takes in every hex digit after it, so a header starting with A to F would need the
  // literal split.
  EXPECT_EQ(csv.rfind("\xEF\xBB\xBFNuméro,Nom,", 0), 0u) << csv.substr(0, 60);
  // The leading line break ties the match to the start of a record, and empty fields are written
  // as "-".
  EXPECT_NE(csv.find("\r\n1,M31,-,-,14/03/2026,-,"), std::string::npos) << csv;
  // The apostrophe before "=M42" makes a spreadsheet show the name as text.
  EXPECT_NE(csv.find("\r\n2,'=M42,-,"), std::string::npos) << csv;

  // Cancelled: nothing written, nothing said. From below the rows: the same entry.
  dialogs.QueueSaveFile("");
  Choose(-1, kCsvItem);
  dialogs.QueueSaveFile(Here("absent/fiches.csv"));
  dialogs.QueueAnswer(tk::AnswerOk);
  Choose(-1, kCsvItem);
  // One message from the first export and one from the failed one; the cancelled requester between
  // them added none.
  ASSERT_EQ(dialogs.messages.size(), 2u);
  // Only the text up to the opening parenthesis is compared, so the reason inside it can vary.
  EXPECT_EQ(dialogs.messages[1].text.rfind("L'export CSV dans " + Here("absent/fiches.csv") + " n'a pas abouti (", 0), 0u)
      << dialogs.messages[1].text;
}

// For French spreadsheets: the same export with ';' between the fields.
TEST_F(FileMenu, ExportsWithSemicolonsForFrenchSpreadsheets) {
  // A third sheet whose name holds the separator itself. It has to come out in quotes, or "Lieu;
  // ici" would split into two fields.
  apptest::SaveSheet(*program, dialogs, "Lieu; ici");
  dialogs.messages.clear();
  dialogs.QueueSaveFile(Here("pv.csv"));
  dialogs.QueueAnswer(tk::AnswerOk);
  Choose(0, "Exporter toutes les fiches en CSV (point-virgule)…");
  ASSERT_EQ(dialogs.saveRequests.size(), 1u);
  EXPECT_EQ(dialogs.saveRequests[0].title, "Exporter toutes les fiches en CSV");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "3 fiches exportées dans " + Here("pv.csv") + ".");
  const std::string csv = Read(Here("pv.csv"));
  EXPECT_EQ(csv.rfind("\xEF\xBB\xBFNuméro;Nom;Autre nom;", 0), 0u) << csv.substr(0, 60);
  EXPECT_NE(csv.find("\r\n1;M31;-;-;14/03/2026;-;"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\r\n3;\"Lieu; ici\";-;"), std::string::npos) << csv;
}

TEST_F(FileMenu, BacksUpIntoTheChosenFolderAndNeverReplacesACopy) {
  fs::create_directory(Here("copies"));
  dialogs.QueueFolder(Here("copies"));
  dialogs.QueueAnswer(tk::AnswerOk);
  Choose(1, kBackupItem);
  ASSERT_EQ(dialogs.folderRequests.size(), 1u);
  EXPECT_EQ(dialogs.folderRequests[0].title, "Sauvegarder la base de données");
  EXPECT_EQ(dialogs.folderRequests[0].defaultPath, directory.path().string());
  // The name carries the scripted clock's date and time, 14 March 2026 at 21:30:15, so a second
  // backup without moving the clock aims at the same file.
  const std::string copy = Here("copies/Orvenne-2026-03-14-213015.sqlite");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "Copie vérifiée des fiches écrite dans " + copy + ".");
  {
    // The copy is opened as a sheet file in its own right. The block closes it again before its
    // bytes are read for the comparison below.
    store::SheetStore stored;
    ASSERT_TRUE(stored.Open(copy).ok());
    const auto rows = stored.ListRows();
    ASSERT_EQ(rows.value.size(), 2u);
    // The stored name has no apostrophe: that mark belongs to the CSV export alone.
    EXPECT_EQ(rows.value[1].columns[0], "=M42");
  }

  // The same second again: the copy there is kept as it is.
  const std::string before = Read(copy);
  dialogs.QueueFolder(Here("copies"));
  dialogs.QueueAnswer(tk::AnswerOk);
  Choose(-1, kBackupItem);
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[1].text,
            "La sauvegarde n'a pas abouti : le fichier " + copy + " existe déjà ; il n'a pas été remplacé.");
  // Compared inside EXPECT_TRUE so that a failure doesn't print a whole binary file.
  EXPECT_TRUE(Read(copy) == before);

  // A folder that is not there, and a cancelled requester.
  dialogs.QueueFolder(Here("absent"));
  dialogs.QueueAnswer(tk::AnswerOk);
  Choose(-1, kBackupItem);
  ASSERT_EQ(dialogs.messages.size(), 3u);
  EXPECT_EQ(dialogs.messages[2].text.rfind("La sauvegarde n'a pas abouti : le dossier de " + Here("absent/"), 0), 0u)
      << dialogs.messages[2].text;
  dialogs.QueueFolder("");
  Choose(-1, kBackupItem);
  EXPECT_EQ(dialogs.messages.size(), 3u);
  // The failed backup must not have created the missing folder.
  EXPECT_FALSE(fs::exists(Here("absent")));
}

}  // namespace
