// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command_line.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>

#include "cli/file_commands.h"
#include "cli/object_command.h"
#include "cli/exit_status.h"

#ifndef ORVENNE_VERSION
#error "ORVENNE_VERSION must hold the project's version"
#endif

namespace cli {
namespace {

using Operands = std::span<const std::string>;

// Each argument is looked up in kOptions, and the entry's apply runs at once with its operands, so
// a command does its work during the parsing itself. ParseCommandLine goes from left to right
// until exitStatus is set, by a command or by Refuse; a setting such as --depuis-menu therefore
// has to come before the command it affects. Nothing is printed here: texts are left in out and
// err. UsageText lists the same table, so a new entry also shows up in the help.
struct Option {
  std::string_view name;       // "--version"
  std::string_view alias;      // "-h", or empty
  std::string_view operands;   // as shown in the help, e.g. "ID SORTIE.pdf"; empty for none
  // Kept in step with operands by hand: apply indexes its span without checking, relying on this
  // count.
  std::size_t operandCount;
  std::string_view help;       // one line of the help text
  void (*apply)(Operands operands, CommandLine& line);
};

void ShowHelp(Operands, CommandLine& line) {
  line.out = UsageText();
  line.exitStatus = ExitOk;
}

void ShowVersion(Operands, CommandLine& line) {
  line.out = VersionText() + "\n";
  line.exitStatus = ExitOk;
}

// Leaves exitStatus unset, so parsing goes on to the next argument.
void StartFromMenu(Operands, CommandLine& line) { line.settings.fromMenu = true; }
// Read before the other options (ParseCommandLine), as it may follow the export it changes.
void Semicolons(Operands, CommandLine&) {}

void Report(const FileCommandResult& result, CommandLine& line) {
  line.out = result.out;
  line.err = result.err;
  // Even a status of 0 fills the optional, so a command that succeeds ends the parsing too.
  line.exitStatus = result.status;
}

// --depuis-menu before them names the menu data folder's sheets.
void ExportCsv(Operands operands, CommandLine& line) {
  // csvSemicolon is already settled here, while fromMenu reflects only the options read so far.
  Report(ExportCsvCommand(operands[0], line.settings.fromMenu, line.settings.csvSemicolon), line);
}
void Backup(Operands operands, CommandLine& line) { Report(BackupCommand(operands[0], line.settings.fromMenu), line); }

void ShowObject(Operands operands, CommandLine& line) {
  const astro::Catalogue catalogue;
  Report(ObjectCommand(catalogue, operands[0]), line);
}

// The order here is the order of the help.
constexpr Option kOptions[] = {
    {"--backup", "", "DOSSIER", 1,
     "copier et vérifier les fiches dans DOSSIER et quitter",
     Backup},
    {"--depuis-menu", "", "", 0,
     "garder les fiches dans Documents/Orvenne, créé au besoin",
     StartFromMenu},
    {"--export-csv", "", "SORTIE", 1,
     "écrire toutes les fiches en CSV dans SORTIE et quitter",
     ExportCsv},
    {"--help", "-h", "", 0, "afficher cette aide et quitter", ShowHelp},
    {"--objet", "", "NOM", 1,
     "afficher ce que le catalogue sait d'un objet et quitter",
     ShowObject},
    {"--point-virgule", "", "", 0,
     "avec --export-csv : « ; » entre les champs",
     Semicolons},
    {"--version", "", "", 0, "afficher la version et quitter", ShowVersion},
};

const Option* Find(std::string_view argument) {
  for (const Option& option : kOptions) {
    // Without the test for an empty alias, an empty argument would match the first entry that has
    // none, --backup.
    if (argument == option.name || (!option.alias.empty() && argument == option.alias)) return &option;
  }
  return nullptr;
}

// Setting exitStatus is what stops the parsing; callers only have to leave the loop.
void Refuse(CommandLine& line, const std::string& message) {
  line.err = "orvenne : " + message + "\nEssayez « orvenne --help » pour plus d'informations.\n";
  line.exitStatus = ExitUsage;
}

// Display width in characters, counting each UTF-8 sequence once.
std::size_t Width(std::string_view text) {
  std::size_t width = 0;
  for (const char c : text) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped. É is C3 89: C3 counts, 89
    // does not, so "NUMÉRO" is 7 bytes but 6 wide.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
  }
  return width;
}

}  // namespace

std::string VersionText() { return std::string("Orvenne ") + ORVENNE_VERSION + " (Béta 1)"; }

std::string UsageText() {
  std::string text =
      "Utilisation : orvenne [OPTION]\n"
      "Carnet d'observation de l'astronome amateur.\n"
      "\n"
      "Sans option, Orvenne garde ses fiches dans le fichier Orvenne.sqlite du dossier\n"
      "d'où il est lancé. L'entrée du menu des applications ajoute --depuis-menu.\n"
      "\n"
      "orvenne --pdf NUMÉRO SORTIE.pdf écrit la fiche NUMÉRO dans SORTIE.pdf, sans\n"
      "fenêtre, et quitte.\n"
      "\n"
      "orvenne --export-oal SORTIE.xml [NUMÉRO…] écrit en OAL 2.1 les fiches des\n"
      "numéros (toutes sans numéro), leurs photos à côté ; orvenne --import-oal\n"
      "ENTRÉE.xml ajoute les fiches d'un fichier OAL. Sans fenêtre ; --depuis-menu\n"
      "peut les précéder.\n"
      "\n"
      "orvenne --ciel --latitude LAT --longitude LON [--altitude M] [--fuseau ZONE]\n"
      "--date JJ/MM/AAAA --heure HH:MM:SS [--objet NOM] écrit le ciel de ce lieu à\n"
      "cet instant (Soleil, Lune, nuit, objet), une ligne clé=valeur chacun.\n"
      "orvenne --ciel NUMÉRO écrit de même le ciel de la fiche NUMÉRO, vu de son lieu\n"
      "d'observation à sa date et son heure.\n"
      "\n"
      "orvenne --objet NOM écrit, une ligne clé=valeur chacune, ce que le catalogue\n"
      "(OpenNGC, Messier, Caldwell, Soleil, Lune, planètes) sait de NOM : M 42,\n"
      "NGC 1976, Orion Nebula, Saturne… Sans fenêtre.\n"
      "\n"
      "Options :\n";
  std::size_t column = 0;
  std::vector<std::string> heads;
  for (const Option& option : kOptions) {
    std::string head = "  " + std::string(option.name);
    if (!option.alias.empty()) head += ", " + std::string(option.alias);
    if (!option.operands.empty()) head += " " + std::string(option.operands);
    // All heads are measured before any is written, as the help column depends on the widest: "
    // --export-csv SORTIE" gives 21.
    column = std::max(column, Width(head));
    heads.push_back(head);
  }
  for (std::size_t i = 0; i < heads.size(); ++i) {
    // heads and kOptions share the index i. column is at least as wide as each head, so the
    // unsigned subtraction can't wrap and two spaces or more remain: "  --help, -h" is 12 wide and
    // gets 21 + 2 - 12 = 11.
    text += heads[i] + std::string(column + 2 - Width(heads[i]), ' ') + std::string(kOptions[i].help) + "\n";
  }
  return text;
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  line.settings.csvSemicolon = std::find(arguments.begin(), arguments.end(), "--point-virgule") != arguments.end();
  // Arguments after the one that set exitStatus are not looked at, not even to refuse them.
  for (std::size_t at = 0; at < arguments.size() && !line.exitStatus; ++at) {
    const std::string& argument = arguments[at];
    const Option* option = Find(argument);
    if (option == nullptr) {
      if (!argument.empty() && argument[0] == '-')
        Refuse(line, "option inconnue « " + argument + " »");
      else
        Refuse(line, "argument inattendu « " + argument + " »");
      break;
    }
    // at is below size(), so this can't wrap. With --backup alone, 1 - 0 - 1 = 0 is less than 1
    // and it is refused. Only the number of operands is checked, not what they look like.
    if (arguments.size() - at - 1 < option->operandCount) {
      Refuse(line, "l'option « " + argument + " » attend " + std::string(option->operands));
      break;
    }
    // The span points into arguments and copies nothing; the check above keeps it within bounds.
    option->apply(Operands(arguments).subspan(at + 1, option->operandCount), line);
    // Skips the operands only, and the loop's ++at then passes the option itself: after
    // --export-csv at 0 with its one operand, reading resumes at 2.
    at += option->operandCount;
  }
  // Without the export it changes, the option would be dropped unseen.
  if (!line.exitStatus && line.settings.csvSemicolon) {
    // An export that ran has set exitStatus, whatever its outcome, so getting here means none did.
    Refuse(line, "l'option « --point-virgule » ne va qu'avec --export-csv");
  }
  return line;
}

}  // namespace cli
