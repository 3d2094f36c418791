// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/pdf_command.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "astro/catalogue.h"
#include "cli/command_support.h"
#include "paper/stored_sheet.h"
#include "store/sheet_store.h"
#include "toolkit/app.h"
#include "toolkit/document.h"
#include "toolkit/files.h"

namespace cli {
namespace {

// Prints one stored sheet to a PDF file from the command line. RunPdfCommand recognises the option
// and the argument count, then WriteSheetPdf reads the sheet from the database and draws it. The
// rendering engine starts only after the sheet has been read, so a wrong number or a missing
// database is reported without it. Failures leave through FailCommand, whose result becomes the
// exit status.
constexpr const char* kUsage = "usage : orvenne --pdf NUMÉRO SORTIE.pdf";

// argc refers to RunPdfCommand's own parameter, so a change made to it during start-up does not
// reach that function's caller.
int WriteSheetPdf(int& argc, char** argv, const std::string& idText, const std::string& out) {
  std::int64_t id = 0;
  if (!ReadSheetId(idText, id)) return FailCommand("« " + idText + " » n'est pas un numéro de fiche. " + kUsage);
  const std::string file = tk::CurrentDirectory() + "/" + store::kDatabaseFile;
  // Looking must not leave a new empty database behind.
  if (tk::FileSize(file) < 0) return FailCommand("aucun fichier " + file + " : lancez orvenne --pdf depuis le dossier de vos fiches.");
  store::SheetStore sheets;
  sheets.SetNameAliases(CatalogueNames());
  const store::OpenStatus opened = sheets.OpenForReading(file);
  if (!opened.ok()) return FailCommand(OpenFailureText(file, opened.status));
  paper::PrintedSheet printed;
  std::string message;
  const astro::Catalogue catalogue;
  const bool read = paper::ReadPrintedSheet(sheets, id, catalogue, printed, &message);
  // Closed before the result is checked, so both outcomes release the database; the drawing below
  // needs only printed.
  sheets.Close();
  if (!read) return FailCommand("la fiche n° " + idText + " n'a pas pu être lue dans " + file + " : " + message + ".");
  if (!tk::InitHeadless(argc, argv)) return FailCommand("le moteur de rendu des documents n'a pas pu démarrer.");
  std::string reason;
  if (!tk::WritePdf(out, {paper::SheetTitle(printed.sheet), "Orvenne"},
                    [&printed](tk::Document& doc) { paper::DrawSheet(doc, printed); }, tk::CreateMode::Replace,
                    &reason)) {
    return FailCommand("impossible d'écrire " + out + " : " + reason + ".");
  }
  return 0;
}

}  // namespace

std::optional<int> RunPdfCommand(int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]) != "--pdf") return std::nullopt;
  // Four counts the program name, the option, the sheet number and the output path.
  if (argc != 4) return FailCommand(kUsage);
  return WriteSheetPdf(argc, argv, argv[2], argv[3]);
}

}  // namespace cli
