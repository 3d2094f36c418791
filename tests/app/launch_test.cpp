// SPDX-License-Identifier: GPL-3.0-or-later
// How the program is launched: its options, the menu data folder, and the
// database path shown in the status bar.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "ui/main_window.h"
#include "app/single_copy.h"
#include "app/startup.h"
#include "ui/main_window_ids.h"
#include "ui/splash_ids.h"
#include "store/sheet_store.h"
#include "tests/app/app_fixture.h"
#include "toolkit/toolkit.h"

#ifndef ORVENNE_EXECUTABLE
#error "ORVENNE_EXECUTABLE must name the built program"
#endif

namespace {

namespace fs = std::filesystem;
using namespace form;

// Tests launching at three depths: ParseCommandLine called directly, the built executable run
// through a shell without a display, and RunOrvenne called inside the test process. The last goes
// through Launch::Run, whose WatchAndClose callback notes the state in g_running once the running
// phase is reached, then posts a close event so that the event loop ends by itself. ChosenPaths
// lets these tests pick the data folder and see whether the program entered it.
struct OptionCase {
  const char* name;
  std::vector<std::string> arguments;
  int status;        // -1: the window program goes on
  bool fromMenu;
  const char* out;   // expected start of standard output
  const char* err;   // expected standard error
};

// GoogleTest prints a parameter with this operator; without it a failure would show the raw bytes
// of the struct.
std::ostream& operator<<(std::ostream& out, const OptionCase& c) { return out << c.name; }

class Options : public testing::TestWithParam<OptionCase> {};

TEST_P(Options, Parse) {
  const OptionCase& c = GetParam();
  const cli::CommandLine line = cli::ParseCommandLine(c.arguments);
  EXPECT_EQ(line.exitStatus.value_or(-1), c.status) << c.name;
  EXPECT_EQ(line.settings.fromMenu, c.fromMenu) << c.name;
  // Cut to the length of the expected text, so the help cases need only give its first line.
  EXPECT_EQ(line.out.substr(0, std::string(c.out).size()), c.out) << c.name << ": standard output was\n" << line.out;
  EXPECT_EQ(line.err, c.err) << c.name;
}

const char* const kVersionLine = "Orvenne 1.0.0 (Béta 1)\n";
const char* const kHelpStart = "Utilisation : orvenne [OPTION]\n";

// Arguments are taken in order and the first that ends the run decides. What came before it is
// kept: --depuis-menu then --gris gives status 64 with fromMenu still true. What follows is not
// looked at: --help then --gris gives status 0. The case names become part of the test names, so
// they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Options,
    testing::Values(
        OptionCase{"none", {}, -1, false, "", ""},
        OptionCase{"menu", {"--depuis-menu"}, -1, true, "", ""},
        OptionCase{"menu_twice", {"--depuis-menu", "--depuis-menu"}, -1, true, "", ""},
        OptionCase{"version", {"--version"}, 0, false, kVersionLine, ""},
        OptionCase{"help", {"--help"}, 0, false, kHelpStart, ""},
        OptionCase{"short_help", {"-h"}, 0, false, kHelpStart, ""},
        OptionCase{"first_ending_option_wins", {"--version", "--help"}, 0, false, kVersionLine, ""},
        OptionCase{"version_after_menu", {"--depuis-menu", "--version"}, 0, true, kVersionLine, ""},
        OptionCase{"unknown_option", {"--depuis-menu", "--gris"}, 64, true, "",
                   "orvenne : option inconnue « --gris »\nEssayez « orvenne --help » pour plus d'informations.\n"},
        OptionCase{"unknown_after_help_not_reached", {"--help", "--gris"}, 0, false, kHelpStart, ""},
        OptionCase{"option_with_value_glued", {"--version=2"}, 64, false, "",
                   "orvenne : option inconnue « --version=2 »\nEssayez « orvenne --help » pour plus "
                   "d'informations.\n"},
        OptionCase{"file_argument", {"fiches.sqlite"}, 64, false, "",
                   "orvenne : argument inattendu « fiches.sqlite »\nEssayez « orvenne --help » pour plus "
                   "d'informations.\n"},
        OptionCase{"export_csv_without_file", {"--export-csv"}, 64, false, "",
                   "orvenne : l'option « --export-csv » attend SORTIE\nEssayez « orvenne --help » pour plus "
                   "d'informations.\n"},
        OptionCase{"backup_without_folder", {"--backup"}, 64, false, "",
                   "orvenne : l'option « --backup » attend DOSSIER\nEssayez « orvenne --help » pour plus "
                   "d'informations.\n"},
        OptionCase{"empty_argument", {""}, 64, false, "",
                   "orvenne : argument inattendu «  »\nEssayez « orvenne --help » pour plus d'informations.\n"}),
    [](const testing::TestParamInfo<OptionCase>& p) { return std::string(p.param.name); });

TEST(Version, MatchesTheVersionInTheMainWindowTitle) {
  const std::string version = cli::VersionText();
  ASSERT_EQ(version.rfind("Orvenne ", 0), 0u) << version;
  // substr(8) drops the eight bytes of "Orvenne ". A version text "Orvenne 1.0" would thus ask for
  // the title "Orvenne - Version 1.0."
  const std::string expectedTitle = "Orvenne - Version " + version.substr(8) + ".";
  EXPECT_EQ(std::string(ui::kMainTitle), expectedTitle);
}

TEST(Help, EveryOptionLineIsShortAndNamesAKnownOption) {
  const std::string help = cli::UsageText();
  std::size_t start = help.find("Options :\n");
  ASSERT_NE(start, std::string::npos) << help;
  int options = 0;
  // Walks the help line by line; end is set in the body before the step uses it. The help has to
  // end with a line break, because the step moves on from the last one found.
  for (std::size_t at = 0, end; at < help.size(); at = end + 1) {
    end = help.find('\n', at);
    const std::string line = help.substr(at, end - at);
    std::size_t width = 0;
    // Counts characters, not bytes: in UTF-8 the bytes of the form 10xxxxxx continue a character
    // and are left out. An "é" is 0xC3 0xA9, so it adds one.
    for (const char c : line) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    EXPECT_LE(width, 80u) << "help line too wide for a terminal: " << line;
    // The width rule above holds for the whole help; from here on only lines after the heading
    // that begin with two spaces and a dash are looked at.
    if (at <= start || line.rfind("  -", 0) != 0) continue;
    ++options;
    // The name runs from column 2 to the first comma or space: a line "  -h, --help" gives "-h",
    // and "  --backup DOSSIER" gives "--backup".
    const std::string name = line.substr(2, line.find_first_of(", ", 2) - 2);
    // Alone, an option that needs operands is refused for want of them, never as unknown.
    const cli::CommandLine alone = cli::ParseCommandLine({name});
    EXPECT_EQ(alone.err.find("option inconnue"), std::string::npos)
        << "the help shows " << name << " but the program does not know it: " << alone.err;
  }
  // Raise this number when an option line is added. It also keeps the test from passing when the
  // loop recognised no option line at all.
  EXPECT_EQ(options, 7) << help;
}

// The real program, with no display at all: the options need none.
std::string RunWithoutDisplay(const std::string& arguments, int& status) {
  // env -u removes the variables for the child alone. Standard error joins standard output, and
  // the shell then prints the exit status behind both. The executable is quoted against spaces in
  // its path, while the arguments are left for the shell to split.
  const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '") +
                              ORVENNE_EXECUTABLE + "' " + arguments + " 2>&1; echo \"status=$?\"";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  if (pipe == nullptr) return output;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  pclose(pipe);
  // The last "status=" is the shell's own, even if the program printed the same word. From
  // "status=64" the text after these 7 characters gives 64; what stands before it is returned as
  // the program's output. Without a marker the status is -1.
  const std::size_t at = output.rfind("status=");
  status = at == std::string::npos ? -1 : std::stoi(output.substr(at + 7));
  return output.substr(0, at);
}

TEST(WithoutDisplay, VersionAndHelpPrintAndEndWithStatusZero) {
  apptest::TemporaryDirectory directory;
  int status = -1;
  EXPECT_EQ(RunWithoutDisplay("--version", status), kVersionLine);
  EXPECT_EQ(status, 0);
  const std::string help = RunWithoutDisplay("--help", status);
  EXPECT_EQ(help, cli::UsageText());
  EXPECT_EQ(status, 0);
  const std::string refused = RunWithoutDisplay("--inconnue", status);
  EXPECT_EQ(refused.rfind("orvenne : option inconnue « --inconnue »", 0), 0u) << refused;
  EXPECT_EQ(status, app::ExitUsage);
  // Checked after all three runs, so neither printing nor a refused option may create a sheet
  // file.
  EXPECT_TRUE(fs::is_empty(directory.path())) << "the program wrote into its working directory";
}

// A session whose data folder the test chooses; entering it is the real thing.
class ChosenPaths : public tk::Paths {
 public:
  // real_ is bound before SetPaths installs this object. The other way round, CurrentPaths would
  // give this object and EnterFolder would call itself without end.
  explicit ChosenPaths(std::string folder) : folder_(std::move(folder)), real_(tk::CurrentPaths()) {
    tk::SetPaths(this);
  }
  ~ChosenPaths() override { tk::SetPaths(nullptr); }
  std::string MenuDataFolder() override { return folder_; }
  bool EnterFolder(const std::string& folder, std::string* reason) override {
    // Noted before the attempt, so a folder that could not be entered is listed too.
    entered.push_back(folder);
    return real_.EnterFolder(folder, reason);
  }
  std::vector<std::string> entered;

 private:
  std::string folder_;
  tk::Paths& real_;
};

struct AtRunning {
  std::string statusPath;
  fs::path workingDirectory;
  bool reached = false;
};
// Global because WatchAndClose is a free function with no fixture to write into.
AtRunning g_running;

// The status bar and the working directory are read here, while the program runs, since the main
// window is needed for the first. The close event is only posted, not handled on the spot: the
// program enters its event loop and leaves it as it would when the user closes the window.
void WatchAndClose(app::StartupPhase phase) {
  if (phase != app::StartupPhase::Running) return;
  g_running.reached = true;
  g_running.statusPath = tk::StatusText(StatusBarMain, tk::StatusField{2});
  g_running.workingDirectory = fs::current_path();
  tk::Event close;
  close.kind = tk::EventCloseWindow;
  close.window = WindowMain;
  tk::PostEvent(close);
}

class Launch : public apptest::ShellTest {
 protected:
  int Run(std::vector<std::string> arguments) {
    // Cleared so that a run ending before the running phase shows reached as false, even after an
    // earlier run in the same test got there.
    g_running = {};
    std::vector<char*> argv;
    arguments.insert(arguments.begin(), "orvenne");
    // The pointers are taken once "orvenne" is in place, because the insertion may move the
    // strings and their characters. As for main, the array ends with a null pointer that the count
    // leaves out.
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    return app::RunOrvenne(static_cast<int>(arguments.size()), argv.data(), WatchAndClose);
  }
};

// After --depuis-menu, --export-csv and --backup read the data folder's
// sheets without entering it: their own paths stay relative to where they ran.
TEST_F(Launch, FileCommandsAfterTheMenuOptionUseTheDataFolder) {
  const fs::path folder = directory.path() / "Documents" / "Orvenne";
  ChosenPaths paths(folder.string());
  // The options are carried out during parsing, so the file commands run to their end here and
  // exitStatus already holds their result.
  cli::CommandLine line = cli::ParseCommandLine({"--depuis-menu", "--export-csv", "fiches.csv"});
  EXPECT_EQ(line.exitStatus.value_or(-1), 1);
  EXPECT_EQ(line.err, "orvenne : aucun fichier " + (folder / "Orvenne.sqlite").string() +
                          " : lancez orvenne --export-csv depuis le dossier de vos fiches.\n");
  EXPECT_FALSE(fs::exists(folder)) << "looking made the data folder";

  fs::create_directories(folder);
  {
    // The block ends the store's life before the export reads the file.
    store::SheetStore sheets;
    ASSERT_TRUE(sheets.Open((folder / "Orvenne.sqlite").string()).ok());
    store::Sheet sheet;
    sheet[store::SheetField::Name] = "M45";
    ASSERT_TRUE(sheets.Insert(sheet).ok());
  }
  line = cli::ParseCommandLine({"--depuis-menu", "--export-csv", "fiches.csv"});
  EXPECT_EQ(line.exitStatus.value_or(-1), 0) << line.err;
  EXPECT_EQ(line.out, "1 fiche exportée dans fiches.csv.\n");
  EXPECT_TRUE(fs::is_regular_file(directory.path() / "fiches.csv"));

  fs::create_directory(directory.path() / "copies");
  line = cli::ParseCommandLine({"--depuis-menu", "--backup", "copies"});
  EXPECT_EQ(line.exitStatus.value_or(-1), 0) << line.err;
  // The name carries the scripted clock's moment, 14/03/2026 21:30:15, as 2026-03-14-213015. The
  // clock's step is 0 here, so repeated readings give the same second.
  EXPECT_EQ(line.out, "Copie vérifiée des fiches écrite dans copies/Orvenne-2026-03-14-213015.sqlite.\n");
  EXPECT_TRUE(fs::is_regular_file(directory.path() / "copies" / "Orvenne-2026-03-14-213015.sqlite"));
  EXPECT_TRUE(paths.entered.empty());
  EXPECT_EQ(fs::current_path(), directory.path());
}

TEST_F(Launch, FromATerminalTheDatabaseIsInTheWorkingDirectoryAndItsPathIsShown) {
  // Installed although the menu option is absent, so that entering the data folder by mistake
  // would show in paths.entered.
  ChosenPaths paths((directory.path() / "Documents" / "Orvenne").string());
  EXPECT_EQ(Run({}), 0);
  ASSERT_TRUE(g_running.reached);
  EXPECT_TRUE(paths.entered.empty());
  EXPECT_EQ(g_running.workingDirectory, directory.path());
  EXPECT_EQ(g_running.statusPath, (directory.path() / "Orvenne.sqlite").string());
  EXPECT_TRUE(fs::is_regular_file(directory.path() / "Orvenne.sqlite"));
  EXPECT_FALSE(fs::exists(directory.path() / "Documents"));
}

TEST_F(Launch, FromTheMenuTheDataFolderIsMadeAndHoldsTheDatabase) {
  // Neither this folder nor its parent exists, so both levels have to be made; the space in the
  // name goes through the path handling as well.
  const fs::path folder = directory.path() / "Mes documents" / "Orvenne";
  ChosenPaths paths(folder.string());
  EXPECT_EQ(Run({"--depuis-menu"}), 0);
  ASSERT_TRUE(g_running.reached);
  EXPECT_EQ(paths.entered, std::vector<std::string>{folder.string()});
  EXPECT_EQ(g_running.workingDirectory, folder);
  EXPECT_EQ(g_running.statusPath, (folder / "Orvenne.sqlite").string());
  EXPECT_TRUE(fs::is_regular_file(folder / "Orvenne.sqlite"));
  EXPECT_FALSE(fs::exists(directory.path() / "Orvenne.sqlite")) << "a database was made where the menu started it";
  EXPECT_TRUE(dialogs.messages.empty());

  // The next start from the menu opens the same file again.
  fs::current_path(directory.path());
  EXPECT_EQ(Run({"--depuis-menu"}), 0);
  EXPECT_EQ(g_running.statusPath, (folder / "Orvenne.sqlite").string());
  // A single entry means that the two runs left neither a second database nor a backup folder
  // beside the first.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(Launch, FromTheMenuOnlyTheDataFoldersFileCountsAsHeld) {
  const fs::path folder = directory.path() / "Documents" / "Orvenne";
  ChosenPaths paths(folder.string());
  {
    // Another program on a sheet file where the menu happens to start: no matter.
    store::SheetFileLock other;
    // The file is not there yet, hence Create. The lock lasts until the end of the block, through
    // the whole run.
    ASSERT_EQ(other.Acquire((directory.path() / "Orvenne.sqlite").string(), store::SheetFileLock::Missing::Create),
              store::LockResult::Held);
    EXPECT_EQ(Run({"--depuis-menu"}), 0);
    EXPECT_TRUE(g_running.reached) << "a file held outside the data folder stopped the menu start";
    EXPECT_TRUE(dialogs.messages.empty());
  }
  // The run above moved the process into the data folder, so the next start would otherwise begin
  // inside it.
  fs::current_path(directory.path());
  store::SheetFileLock other;
  // The first run has already created this file, so there is nothing to make.
  ASSERT_EQ(other.Acquire((folder / "Orvenne.sqlite").string(), store::SheetFileLock::Missing::Skip),
            store::LockResult::Held);
  dialogs.QueueAnswer(tk::AnswerOk);
  // A start turned away because the file is held also ends with status 0, so the status cannot
  // tell the two runs apart; reached and the box do.
  EXPECT_EQ(Run({"--depuis-menu"}), 0);
  EXPECT_FALSE(g_running.reached) << "a second program opened the data folder's file";
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_NE(dialogs.messages[0].text.find((folder / "Orvenne.sqlite").string()), std::string::npos)
      << dialogs.messages[0].text;
}

TEST_F(Launch, FromTheMenuAFolderThatCannotBeMadeIsToldAndEndsBeforeAnyWindow) {
  // A plain file stands where the parent folder should be, so the data folder cannot be created
  // below it.
  std::ofstream(directory.path() / "Documents") << "un fichier, pas un dossier";
  const fs::path folder = directory.path() / "Documents" / "Orvenne";
  ChosenPaths paths(folder.string());
  dialogs.QueueAnswer(tk::AnswerOk);
  EXPECT_EQ(Run({"--depuis-menu"}), app::ExitDataFolder);
  EXPECT_FALSE(g_running.reached);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, "Orvenne");
  const std::string& text = dialogs.messages[0].text;
  // Only the part up to the opening parenthesis is compared; the reason that follows it may differ
  // from one system to another.
  EXPECT_EQ(text.rfind("Le dossier de données « " + folder.string() + " » n'a pas pu être créé ou ouvert (", 0), 0u)
      << text;
  EXPECT_EQ(dialogs.messages[0].flags, tk::MessageOk);
  EXPECT_FALSE(tk::IsWindow(WindowSplash));
  EXPECT_FALSE(tk::IsWindow(WindowMain));
  // The failed attempt must leave the process where it was, and the next check makes sure the
  // start did not fall back on a sheet file there.
  EXPECT_EQ(fs::current_path(), directory.path());
  EXPECT_FALSE(fs::exists(directory.path() / "Orvenne.sqlite"));
}

TEST_F(Launch, FromTheMenuWithNoKnownHomeIsToldAndEnds) {
  ChosenPaths paths("");
  dialogs.QueueAnswer(tk::AnswerOk);
  EXPECT_EQ(Run({"--depuis-menu"}), app::ExitDataFolder);
  // The start ends before EnterFolder is called. The message thus carries no reason from the
  // system and can be compared whole.
  EXPECT_TRUE(paths.entered.empty());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text,
            "Le dossier de données n'a pas pu être créé ou ouvert (le dossier personnel est inconnu).");
  EXPECT_FALSE(fs::exists(directory.path() / "Orvenne.sqlite"));
}

}  // namespace
