// SPDX-License-Identifier: GPL-3.0-or-later
// Printing and exporting stored sheets: Ctrl+P, the list's context menu, and
// `orvenne --pdf` run as a separate program without any display.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ui/commands.h"
#include "ui/print_commands.h"
#include "ui/main_window_ids.h"
#include "ui/sheet_list.h"
#include "store/sheet_store.h"
#include "tests/app/app_fixture.h"
#include "tests/support/pdf_probe.h"
#include "toolkit/detail/file_filters.h"
#include "toolkit/toolkit.h"

#ifndef ORVENNE_EXECUTABLE
#error "ORVENNE_EXECUTABLE must name the built program"
#endif

namespace {

using apptest::ControlEvent;
using apptest::MenuEvent;
using namespace form;

// Printing and export are tested two ways here: by handing events to the started shell, whose
// dialogs are scripted, and by running the built program as a child process. In the shell tests,
// answers and paths are queued before the event that uses them; the recorded dialogs and the text
// of the written PDF are then checked. The command-line tests work with relative file names in a
// temporary directory and judge a run by its exit status, its standard error and the files it
// leaves.
class Printing : public apptest::StartedShell {
 protected:
  // The base set-up comes first because both saves go through the started program. The order of
  // the saves fixes the numbering used below: M31 is row 0 and sheet 1, Saturne is row 1 and sheet
  // 2.
  void SetUp() override {
    StartedShell::SetUp();
    apptest::SaveSheet(*program, dialogs, "M31");
    apptest::SaveSheet(*program, dialogs, "Saturne");
    // The tests count messages from zero, so whatever the two saves recorded is dropped here.
    dialogs.messages.clear();
  }
  // The row travels in the event itself, so no selection is needed first; -1 stands for a click
  // below the last row.
  void RightClick(int row) { ui::HandleEvent(program->window, ControlEvent(ListSheets, row, tk::TypeRightClick)); }
  std::string Out(const std::string& name) const { return (directory.path() / name).string(); }
};

// Saving two sheets leaves none of them selected, so the command must answer with a message and
// never reach the print dialog.
TEST_F(Printing, CtrlPWithoutASelectedSheetSaysWhatToDo) {
  dialogs.QueueAnswer(tk::AnswerOk);
  ui::HandleEvent(program->window, MenuEvent(form::ItemPrintSheet));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, "Information:");
  EXPECT_EQ(dialogs.messages[0].text,
            "Aucune fiche n'est sélectionnée : cliquez d'abord sur une fiche de la liste pour l'imprimer.");
  EXPECT_TRUE(dialogs.prints.empty());
}

TEST_F(Printing, CtrlPPrintsTheSelectedSheetThroughThePrintDialog) {
  tk::SelectListRow(ListSheets, 1);
  ui::HandleEvent(program->window, ControlEvent(ListSheets));
  // The queued path plays the part of a printer: the job ends up in a PDF file that can be read
  // back as text.
  dialogs.QueuePrint(Out("printer.pdf"));
  ui::HandleEvent(program->window, MenuEvent(form::ItemPrintSheet));
  ASSERT_EQ(dialogs.prints.size(), 1u);
  // Rows count from 0 and sheet numbers from 1, so row 1 is announced as sheet 2.
  EXPECT_EQ(dialogs.prints[0].title, "Fiche n° 2 – Saturne");
  const std::string text = pdftest::Text(Out("printer.pdf"));
  EXPECT_NE(text.find("Saturne"), std::string::npos) << text;
  EXPECT_NE(text.find("Orvenne.sqlite — fiche n° 2"), std::string::npos) << text;
  EXPECT_TRUE(dialogs.messages.empty());

  dialogs.QueuePrint("");  // cancelled: nothing more is said
  ui::HandleEvent(program->window, MenuEvent(form::ItemPrintSheet));
  // The record counts dialogs opened, not jobs done, so the cancelled one still raises it from 1
  // to 2.
  EXPECT_EQ(dialogs.prints.size(), 2u);
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Printing, ContextMenuOffersPrintAndExportForTheRowClicked) {
  // A menu choice is the index of an entry, counted from 0: here 0 prints and 1 exports to PDF,
  // while -1 closes the menu without choosing.
  dialogs.QueueMenuChoice(0);
  dialogs.QueuePrint(Out("menu.pdf"));
  RightClick(0);
  ASSERT_EQ(dialogs.menus.size(), 1u);
  // The whole list is compared in order because choices are made by position; an entry inserted
  // near the top would shift the indexes queued in these tests.
  EXPECT_EQ(dialogs.menus[0],
            (std::vector<std::string>{"Imprimer la fiche…", "Exporter la fiche en PDF…", "Exporter la sélection en OAL…",
                                      "Exporter toutes les fiches en OAL…", "Importer un fichier OAL…",
                                      "Exporter toutes les fiches en CSV…", "Sauvegarder la base de données…",
                                      "Exporter toutes les fiches en CSV (point-virgule)…",
                                      "Nouvelle fiche de la même séance", "Instruments…",
                                      "Ajouter l'oculaire…", "Lieux d'observation…",
                                      "Ciel de l'observation…", "Programmes d'observation…"}));
  ASSERT_EQ(dialogs.prints.size(), 1u);
  EXPECT_EQ(dialogs.prints[0].title, "Fiche n° 1 – M31");

  // Export: the requester suggests a name in the working directory.
  dialogs.QueueMenuChoice(1);
  dialogs.QueueSaveFile(Out("export.pdf"));
  RightClick(1);
  ASSERT_EQ(dialogs.saveRequests.size(), 1u);
  EXPECT_EQ(dialogs.saveRequests[0].title, "Exporter la fiche en PDF");
  // The suggestion is built from the sheet's number and name, while the file is written to the
  // path queued as the user's answer.
  EXPECT_EQ(dialogs.saveRequests[0].defaultPath, Out("Fiche-2-Saturne.pdf"));
  EXPECT_EQ(dialogs.saveRequests[0].patterns, "Document PDF (*.pdf)|*.pdf");
  // The part before the bar is the label and already holds the pattern in brackets. The Qt form
  // must therefore be that label alone, without a second « (*.pdf) ».
  EXPECT_EQ(tk::detail::QtFileFilters(dialogs.saveRequests[0].patterns), std::vector<std::string>{"Document PDF (*.pdf)"})
      << "the requester's filter does not read « Document PDF (*.pdf) »";
  EXPECT_EQ(pdftest::Info(Out("export.pdf")).pages, 1);
  EXPECT_NE(pdftest::Text(Out("export.pdf")).find("Saturne"), std::string::npos);

  // Closed without a choice or cancelled: nothing happens. Below the last
  // row only the entries for the whole list are offered.
  dialogs.QueueMenuChoice(-1);
  RightClick(0);
  dialogs.QueueMenuChoice(1);
  dialogs.QueueSaveFile("");
  RightClick(0);
  dialogs.QueueMenuChoice(-1);
  RightClick(-1);
  // Five right clicks were made: print, export, closed menu, cancelled requester, and the click
  // below the rows. The last one is therefore at index 4.
  ASSERT_EQ(dialogs.menus.size(), 5u);
  // The three entries that need a clicked row are gone and eleven remain, so index 0 now means the
  // OAL export of every sheet.
  EXPECT_EQ(dialogs.menus[4], (std::vector<std::string>{"Exporter toutes les fiches en OAL…", "Importer un fichier OAL…",
                                                         "Exporter toutes les fiches en CSV…",
                                                         "Sauvegarder la base de données…",
                                                         "Exporter toutes les fiches en CSV (point-virgule)…",
                                                         "Nouvelle fiche de la même séance", "Instruments…",
                                      "Ajouter l'oculaire…", "Lieux d'observation…",
                                      "Ciel de l'observation…", "Programmes d'observation…"}));
  // Still the single print from the first choice: neither the export nor the abandoned menus
  // opened another print dialog.
  EXPECT_EQ(dialogs.prints.size(), 1u);
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Printing, ASheetDeletedBehindTheListIsToldNotPrinted) {
  // The row is removed from the file directly, so the list still shows M31 at row 0 when it is
  // clicked.
  apptest::ExecuteOnDatabaseFile("DELETE FROM orvenne WHERE id_orvenne = 1");
  dialogs.QueueMenuChoice(0);
  dialogs.QueueAnswer(tk::AnswerOk);
  RightClick(0);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text,
            "La fiche n'a pas pu être lue dans Orvenne.sqlite : aucune fiche ne porte ce numéro");
  EXPECT_TRUE(dialogs.prints.empty());
}

TEST_F(Printing, AnExportThatCannotBeWrittenIsTold) {
  dialogs.QueueMenuChoice(1);
  dialogs.QueueSaveFile("/nonexistent-orvenne-folder/fiche.pdf");
  dialogs.QueueAnswer(tk::AnswerOk);
  RightClick(0);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  // A search backwards limited to position 0 succeeds only if the text starts with the phrase.
  // What follows the bracket is left unchecked.
  EXPECT_EQ(dialogs.messages[0].text.rfind("La fiche n'a pas pu être exportée dans /nonexistent-orvenne-folder/fiche.pdf (", 0),
            0u)
      << dialogs.messages[0].text;
}

// The command line: no display, no window; 0 and a PDF, or 1 and one French
// line on standard error.
struct RunResult {
  // Stays outside the 0 and 1 the tests expect until a run has really ended.
  int status = -1;
  std::string err;
};

// The arguments are pasted into a shell command as they are, so a caller must quote names that
// hold blanks. Unsetting the display variables keeps the tester's own desktop from helping the
// program. Standard error goes to a file in the current directory, which each run overwrites.
RunResult RunOrvenne(const std::string& arguments) {
  const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_RUNTIME_DIR '") +
                              ORVENNE_EXECUTABLE + "' " + arguments + " 2>stderr.txt >/dev/null";
  RunResult run;
  const int raw = std::system(command.c_str());
  // The value from system() is a wait status, and its exit code means something only after a
  // normal exit. Otherwise -1 is reported, which matches neither expected status.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in("stderr.txt");
  run.err.assign(std::istreambuf_iterator<char>(in), {});
  return run;
}

TEST(PdfCommandLine, WritesTheSheetWithoutAnyDisplay) {
  apptest::TemporaryDirectory directory;
  {
    // The inner block ends the store's life before the child process starts on the same file.
    store::SheetStore sheets;
    ASSERT_TRUE(sheets.Open("Orvenne.sqlite").ok());
    store::Sheet sheet;
    sheet.texts = {"M42", "Nébuleuse d'Orion", "Nébuleuse", "12/01/2022", "20:30:00", "Jardin", "-",
                   "Voilé",  "Lunette 80/600",    "Filtre OIII", "Trapèze résolu en 4 étoiles."};
    ASSERT_TRUE(sheets.Insert(sheet).ok());
  }
  // The blank in the file name shows that the output path arrives as one argument.
  const RunResult ok = RunOrvenne("--pdf 1 'm 42.pdf'");
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_EQ(pdftest::Info("m 42.pdf").pages, 1);
  const std::string text = pdftest::Text("m 42.pdf");
  EXPECT_NE(text.find("Trapèze résolu en 4 étoiles."), std::string::npos) << text;
  EXPECT_NE(text.find("Lune"), std::string::npos) << text;

  struct Case {
    const char* arguments;
    const char* message;
  };
  // Only sheet 1 exists, so 7 is a valid number without a sheet, while « 1x » and 0 are refused as
  // numbers. The other two cases lack an output path or name a folder that does not exist.
  // Messages are matched in part, since some go on with a path or a reason.
  for (const Case& c : {Case{"--pdf 7 out.pdf", "orvenne : la fiche n° 7 n'a pas pu être lue dans "},
                        Case{"--pdf 1x out.pdf", "orvenne : « 1x » n'est pas un numéro de fiche."},
                        Case{"--pdf 0 out.pdf", "orvenne : « 0 » n'est pas un numéro de fiche."},
                        Case{"--pdf 1", "orvenne : usage : orvenne --pdf NUMÉRO SORTIE.pdf"},
                        Case{"--pdf 1 /nonexistent-orvenne-folder/out.pdf",
                             "orvenne : impossible d'écrire /nonexistent-orvenne-folder/out.pdf : "}}) {
    const RunResult failed = RunOrvenne(c.arguments);
    EXPECT_EQ(failed.status, 1) << c.arguments;
    EXPECT_NE(failed.err.find(c.message), std::string::npos) << c.arguments << ": " << failed.err;
    // The directory is shared by all the cases, so a file left behind by one failure would also be
    // caught in those after it.
    EXPECT_FALSE(std::filesystem::exists("out.pdf")) << c.arguments;
  }
}

TEST(PdfCommandLine, WithoutASheetFileCreatesNone) {
  apptest::TemporaryDirectory directory;
  const RunResult run = RunOrvenne("--pdf 1 out.pdf");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("orvenne : aucun fichier " + directory.path().string() + "/Orvenne.sqlite"),
            std::string::npos)
      << run.err;
  // SQLite can create a missing database when it opens one; a mere print request must not leave an
  // empty file behind.
  EXPECT_FALSE(std::filesystem::exists("Orvenne.sqlite"));
  EXPECT_FALSE(std::filesystem::exists("out.pdf"));
}

}  // namespace
