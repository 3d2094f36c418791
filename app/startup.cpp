// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "ui/commands.h"
#include "app/daily_backup.h"
#include "ui/image_catalogue.h"
#include "ui/main_window.h"
#include "app/single_copy.h"
#include "app/splash.h"
#include "astro/object_aliases.h"
#include "ui/main_window_ids.h"
#include "ui/splash_ids.h"
#include "store/file_lock.h"
#include "toolkit/dialogs.h"
#include "toolkit/front_door.h"
#include "toolkit/toolkit.h"

namespace app {
namespace {

constexpr int kClockPeriodMs = 200;
// Sheets imported from a terminal show up about as fast as a user turns back
// to the window; asking the file costs a few microseconds.
constexpr int kOutsidePeriodMs = 1000;

void Reached(const Program& program, StartupPhase phase) {
  if (program.observer != nullptr) program.observer(phase);
}

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// The toolkit's reason is for developers; the user gets it in French when the
// cause is one of the usual two.
void SayNoDisplay(const std::string& toolkitReason) {
  std::string reason = toolkitReason;
  if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY"))
    reason = "DISPLAY n'est pas défini";
  else if (IsSet("DISPLAY"))
    reason = std::string("l'écran ") + std::getenv("DISPLAY") + " est injoignable";
  std::string line = "orvenne: aucun écran disponible";
  if (!reason.empty()) line += " (" + reason + ")";
  line += " — lancez le programme dans une session graphique.\n";
  std::fputs(line.c_str(), stderr);
}

// Another Orvenne holds the file: say so (in a box too when there is a
// display) and end without touching it.
int SecondCopy(Program& program, int argc, char** argv) {
  std::string ignored;
  const bool display = tk::IsInitialised() || tk::Init(argc, argv, &ignored);
  if (display) tk::LoadPlatformTranslation("fr");
  TellAlreadyOpen(store::kDatabaseFile, display);
  return display ? Shutdown(program, ExitOk) : ExitOk;
}

std::string DatabasePath() {
  const std::string folder = tk::CurrentDirectory();
  if (folder.empty()) return store::kDatabaseFile;
  return (folder.back() == '/' ? folder : folder + "/") + store::kDatabaseFile;
}

}  // namespace

int Shutdown(Program& program, int status) {
  tk::CurrentFrontDoor().Close();
  // A copy being made is finished, not cut off: a half copy would be removed anyway.
  program.backup.Finish();
  program.window.sheets.DB_Close();
  tk::Release();
  // A red filter that is still running stays on: only the switch stops it.
  program.window.companions.ForgetRedFilter();
  return status;
}

bool StartUp(Program& program, int& exitStatus) {
  ui::MainWindowContext& window = program.window;
  // First, so that its layout pass runs before any other size-window callback.
  window.anchors.emplace();
  window.session.CaptureStartMoment();
  if (window.session.StartDay() >= 0) window.sheets.SetStartDate(window.session.StartDay());
  // A screen too small for the main window gets every window scaled down, so
  // the factors are settled before the first picture is scaled or window made.
  tk::FitToScreen(ui::kMainWidth, ui::kMainHeight);
  window.session.CaptureScaleFactors();
  ui::DecodeCatalogue();
  ui::RescaleCatalogue(window.session.StartScaleX(), window.session.StartScaleY());
  window.toolbars.emplace();
  // After the catalogue, whose pictures take their numbers first.
  window.switches.emplace();
  Reached(program, StartupPhase::CatalogueReady);

  if (OpenSplash() == 0) {
    std::fputs("orvenne: la fenêtre de démarrage n'a pas pu être ouverte.\n", stderr);
    exitStatus = Shutdown(program, ExitNoSplash);
    return false;
  }
  Reached(program, StartupPhase::SplashShown);
  RunSplashProgress();
  Reached(program, StartupPhase::SplashFull);

  // A main window that cannot be opened is not fatal: the start goes on and
  // the controls, the status bar and the clock simply have nowhere to go.
  ui::BuildMainWindow(*window.anchors, *window.toolbars, *window.switches);
  window.completion.Attach();
  Reached(program, StartupPhase::MainWindowBuilt);
  tk::CloseWindow(form::WindowSplash);
  Reached(program, StartupPhase::SplashClosed);

  // Sheets are found by the other names of the objects they name too. Not
  // a lookup yet: the catalogue is read at the first sheet to index.
  window.store.SetNameAliases(
      [&catalogue = window.catalogue](std::string_view name) { return astro::ObjectAliases(catalogue, name); });
  // DB_Init has already told the user what went wrong.
  if (!window.sheets.DB_Init()) {
    exitStatus = Shutdown(program, ExitDatabase);
    return false;
  }
  ui::ShowDatabasePath(DatabasePath());
  // In the background: a large file would otherwise hold the window for seconds.
  program.backup.Start(DatabasePath());
  // A later start on the same file knocks here to bring this window forward.
  OpenFrontDoor(DatabasePath(), form::WindowMain);
  Reached(program, StartupPhase::DatabaseReady);
  // A run that was killed while the form held edits left them in a draft.
  window.edits.OfferDraft();

  tk::StartTimer(form::WindowMain, form::TimerClock, kClockPeriodMs, ui::StatusClock);
  // Never under a question: the command asking it acts on a row number
  // afterwards, which a refilled list could give to another sheet.
  tk::StartTimer(form::WindowMain, form::TimerOutside, kOutsidePeriodMs, [&window] {
    if (tk::DialogOpen()) return;
    window.sheets.FollowOutsideChanges();
    // The background index build writes as another program would: the
    // programmes are read again once it is over, as the list is.
    if (!window.sheets.Indexing()) window.programmes.Follow(true);
  });
  window.edits.StartDraftTimer();
  Reached(program, StartupPhase::Running);
  return true;
}

bool EnterMenuDataFolder() {
  const std::string folder = tk::CurrentPaths().MenuDataFolder();
  std::string reason = "le dossier personnel est inconnu";
  if (!folder.empty() && tk::CurrentPaths().EnterFolder(folder, &reason)) return true;
  std::string text = "Le dossier de données";
  if (!folder.empty()) text += " « " + folder + " »";
  text += " n'a pas pu être créé ou ouvert (" + reason + ").";
  tk::MessageRequester("Orvenne", text, tk::MessageOk);
  return false;
}

int RunOrvenne(int argc, char** argv, StartupObserver observer) {
  const cli::CommandLine line = cli::ParseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  std::fputs(line.out.c_str(), stdout);
  std::fputs(line.err.c_str(), stderr);
  if (line.exitStatus) return *line.exitStatus;

  // A second copy must leave the file alone, display or not, so an existing
  // file is checked before the display is looked for. A missing one is made
  // (and locked) only once there is a display to work with. Started from the
  // menu, the file in question is the data folder's, which is entered only
  // once a failure can be shown: it is checked there.
  store::SheetFileLock lock;
  // After the lock, so that the connection it holds goes before the lock does.
  Program program;
  program.observer = observer;
  if (!line.settings.fromMenu &&
      lock.Acquire(store::kDatabaseFile, store::SheetFileLock::Missing::Skip) == store::LockResult::HeldElsewhere)
    return SecondCopy(program, argc, argv);
  if (!tk::IsInitialised()) {
    std::string reason;
    if (!tk::Init(argc, argv, &reason)) {
      SayNoDisplay(reason);
      return ExitNoDisplay;
    }
  }
  // The interface is French whatever the desktop's language: standard
  // buttons read Oui/Non, the calendar "mars" and "lun.".
  tk::UseInterfaceLanguage("fr");
  if (line.settings.fromMenu && !EnterMenuDataFolder()) return Shutdown(program, ExitDataFolder);
  if (lock.Acquire(store::kDatabaseFile, store::SheetFileLock::Missing::Create) == store::LockResult::HeldElsewhere)
    return SecondCopy(program, argc, argv);

  int status = ExitOk;
  if (!StartUp(program, status)) return status;
  if (ui::RunEventLoop(program.window) == ui::LoopStep::Close) tk::CloseWindow(form::WindowMain);
  // The connection is closed before the lock goes with this function.
  return Shutdown(program, ExitOk);
}

}  // namespace app
