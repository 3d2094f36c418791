/*
 * Writes one stored sheet to a PDF from the command line, without a window. RunPdfCommand
 * recognises the option and hands its two arguments to WriteSheetPdf, which reads the sheet,
 * closes the database and only then starts the headless toolkit to draw. Failures go through Fail,
 * which prints one line on standard error and gives status 1.
 */
#include "app/pdf_command.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "app/print_commands.h"
#include "store/form/store.h"
#include "store/sheet_store.h"
#include "toolkit/app.h"
#include "toolkit/document.h"
#include "toolkit/files.h"

namespace app {
namespace {

constexpr const char* kUsage = "usage : orvenne --pdf NUMÉRO SORTIE.pdf";

int Fail(const std::string& text) {
  std::fputs(("orvenne : " + text + "\n").c_str(), stderr);
  return 1;
}

// A sheet number as the list keeps it: decimal digits only, at least 1.
bool ReadId(const std::string& text, std::int64_t& id) {
  // Eighteen digits stay below the 64-bit limit of about 9.2e18, so the sum below cannot overflow.
  if (text.empty() || text.size() > 18) return false;
  id = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    id = id * 10 + (c - '0');
  }
  // "007" gives 7, while "000" passes the digit test and is refused here.
  return id > 0;
}

int WriteSheetPdf(int& argc, char** argv, const std::string& idText, const std::string& out) {
  std::int64_t id = 0;
  if (!ReadId(idText, id)) return Fail("« " + idText + " » n'est pas un numéro de fiche. " + kUsage);
  const std::string file = tk::CurrentDirectory() + "/" + store::kDatabaseFile;
  // Looking must not leave a new empty database behind.
  if (tk::FileSize(file) < 0) return Fail("aucun fichier " + file + " : lancez orvenne --pdf depuis le dossier de vos fiches.");
  store::SheetStore& sheets = store::TheSheetStore();
  const store::OpenStatus opened = sheets.Open(file);
  if (!opened.ok()) return Fail("le fichier " + file + " est inutilisable : " + opened.status.message);
  paper::PrintedSheet printed;
  std::string message;
  const bool read = ReadPrintedSheet(id, printed, &message);
  // Closed before the result is tested, so a failed read releases the database too; drawing needs
  // only what printed holds.
  sheets.Close();
  if (!read) return Fail("la fiche n° " + idText + " n'a pas pu être lue dans " + file + " : " + message + ".");
  if (!tk::InitHeadless(argc, argv)) return Fail("le moteur de rendu des documents n'a pas pu démarrer.");
  std::string reason;
  if (!tk::WritePdf(out, {paper::SheetTitle(printed.sheet), "Orvenne"},
                    [&printed](tk::Document& doc) { paper::DrawSheet(doc, printed); }, tk::CreateMode::Replace,
                    &reason)) {
    return Fail("impossible d'écrire " + out + " : " + reason + ".");
  }
  return 0;
}

}  // namespace

std::optional<int> RunPdfCommand(int argc, char** argv) {
  // No value means the option is not this one and the caller should carry on; a wrong argument
  // count after --pdf is a failure instead.
  if (argc < 2 || std::string(argv[1]) != "--pdf") return std::nullopt;
  if (argc != 4) return Fail(kUsage);
  return WriteSheetPdf(argc, argv, argv[2], argv[3]);
}

}  // namespace app
