// SPDX-License-Identifier: GPL-3.0-or-later
// The list's OAL entries in the started program, through scripted menus,
// requesters and boxes: exports of the clicked sheet and of all sheets, and
// imports that show their sheets in the list (also under a search and into
// an empty list), or refuse a bad file leaving the list as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ui/commands.h"
#include "ui/main_window_ids.h"
#include "ui/sheet_list.h"
#include "tests/app/app_fixture.h"
#include "toolkit/toolkit.h"

namespace {

using apptest::ControlEvent;
using namespace form;

constexpr int kExportSelection = 2, kExportAll = 3, kImport = 4;  // with a row clicked
constexpr int kImportBesideRows = 1;                                // below the last row

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (int row = 0; row < tk::ListRowCount(ListSheets); ++row) names.push_back(tk::ListCellText(ListSheets, row, 0));
  return names;
}

class OalMenu : public apptest::StartedShell {
 protected:
  void RightClick(int row) { ui::HandleEvent(program->window, ControlEvent(ListSheets, row, tk::TypeRightClick)); }
  std::string Out(const std::string& name) const { return (directory.path() / name).string(); }

  // The stored sheets' details change behind the window, as another program
  // would change them: a log written before is then no copy of them.
  static void TouchStoredSheets() {
    apptest::ExecuteOnDatabaseFile("UPDATE orvenne SET orvenne_detailsobserv = orvenne_detailsobserv || ' (relu)'");
  }

  // Writes every sheet to file through the menu.
  void ExportAll(const std::string& file) {
    dialogs.QueueMenuChoice(kExportAll);
    dialogs.QueueSaveFile(Out(file));
    dialogs.QueueAnswer(tk::AnswerOk);
    RightClick(0);
  }
  void Import(const std::string& file, int row = 0) {
    dialogs.QueueMenuChoice(row < 0 ? kImportBesideRows : kImport);
    dialogs.QueueFile(Out(file));
    dialogs.QueueAnswer(tk::AnswerOk);
    RightClick(row);
  }
};

TEST_F(OalMenu, ExportsTheClickedSheetOrAllSheets) {
  apptest::SaveSheet(*program, dialogs, "M31");
  apptest::SaveSheet(*program, dialogs, "Saturne");
  dialogs.messages.clear();

  dialogs.QueueMenuChoice(kExportSelection);
  dialogs.QueueSaveFile(Out("une.xml"));
  dialogs.QueueAnswer(tk::AnswerOk);
  RightClick(1);
  ASSERT_EQ(dialogs.saveRequests.size(), 1u);
  EXPECT_EQ(dialogs.saveRequests[0].title, "Exporter en OAL");
  EXPECT_EQ(dialogs.saveRequests[0].defaultPath, Out("Orvenne-fiche-2.xml"));
  const std::string one = Read(Out("une.xml"));
  EXPECT_EQ(Count(one, "<observation "), 1u) << one;
  EXPECT_NE(one.find("<name>Saturne</name>"), std::string::npos) << one;
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "1 fiche exportée dans " + Out("une.xml") + ", les photos à côté.");

  ExportAll("toutes.xml");
  EXPECT_EQ(dialogs.saveRequests[1].defaultPath, Out("Orvenne.xml"));
  EXPECT_EQ(Count(Read(Out("toutes.xml")), "<observation "), 2u);
  EXPECT_EQ(dialogs.messages.back().text, "2 fiches exportées dans " + Out("toutes.xml") + ", les photos à côté.");

  // A cancelled requester writes nothing and says nothing.
  dialogs.QueueMenuChoice(kExportAll);
  dialogs.QueueSaveFile("");
  RightClick(0);
  EXPECT_EQ(dialogs.messages.size(), 2u);
}

TEST_F(OalMenu, AnImportShowsItsSheetsInTheList) {
  apptest::SaveSheet(*program, dialogs, "M31");
  apptest::SaveSheet(*program, dialogs, "Saturne");
  ExportAll("carnet.xml");
  TouchStoredSheets();
  dialogs.messages.clear();

  Import("carnet.xml");
  ASSERT_EQ(dialogs.fileRequests.size(), 1u);
  EXPECT_EQ(dialogs.fileRequests[0].title, "Importer un fichier OAL");
  EXPECT_EQ(dialogs.fileRequests[0].patterns, "Journal OAL (*.xml)|*.xml|Tous les fichiers (*.*)|*.*");
  EXPECT_EQ(Names(), (std::vector<std::string>{"M31", "Saturne", "M31", "Saturne"}));
  EXPECT_EQ(tk::ListRowData(ListSheets, 3), 4);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "2 fiches importées de " + Out("carnet.xml") + ".");

  // Loading an imported row fills the form with its sheet.
  tk::SelectListRow(ListSheets, 3);
  ui::HandleEvent(program->window, ControlEvent(ListSheets));
  EXPECT_EQ(tk::ControlText(FieldName), "Saturne");
}

TEST_F(OalMenu, UnderASearchOnlyMatchingSheetsAppearAndTheRestIsCounted) {
  apptest::SaveSheet(*program, dialogs, "M31");
  apptest::SaveSheet(*program, dialogs, "Saturne");
  ExportAll("carnet.xml");
  TouchStoredSheets();
  dialogs.messages.clear();
  program->window.sheets.ApplySheetSearch("saturne");
  ASSERT_EQ(Names(), std::vector<std::string>{"Saturne"});

  Import("carnet.xml");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Saturne", "Saturne"}));
  ASSERT_EQ(dialogs.messages.size(), 1u) << "one box for the whole import";
  EXPECT_EQ(dialogs.messages[0].text,
            "2 fiches importées de " + Out("carnet.xml") + ". 1 n'apparaît pas dans la recherche en cours.");
  program->window.sheets.ApplySheetSearch("");
  EXPECT_EQ(Names().size(), 4u);
}

TEST_F(OalMenu, AnEmptyListTakesAnImportAndABadFileChangesNothing) {
  // The sheets come from another folder's file: this list starts empty.
  apptest::SaveSheet(*program, dialogs, "Lune");
  ExportAll("carnet.xml");
  apptest::ExecuteOnDatabaseFile("DELETE FROM orvenne");
  program->window.sheets.RemoveSheetRow(0);
  ASSERT_EQ(tk::ListRowCount(ListSheets), 0);
  dialogs.messages.clear();

  std::ofstream(Out("abime.xml")) << "<?xml version=\"1.0\"?>\n<oal:observations xmlns:oal=\"x\">\n";
  Import("abime.xml", -1);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_NE(dialogs.messages[0].text.find("aucune fiche n'a été ajoutée : ligne 3, élément <observations>"),
            std::string::npos)
      << dialogs.messages[0].text;
  EXPECT_EQ(tk::ListRowCount(ListSheets), 0);

  Import("carnet.xml", -1);
  EXPECT_EQ(Names(), std::vector<std::string>{"Lune"});
  EXPECT_EQ(dialogs.messages.back().text, "1 fiche importée de " + Out("carnet.xml") + ".");
}

}  // namespace
