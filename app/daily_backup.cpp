#include "app/daily_backup.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "store/backup.h"
#include "store/backup.h"
#include "ui/main_window_ids.h"
#include "store/sheet_store.h"
#include "store/sqlite.h"
#include "toolkit/toolkit.h"

namespace app {
namespace {

constexpr int kPollPeriodMs = 250;
constexpr std::string_view kSettingName = "sauvegardes=";

std::mutex g_mutex;
bool g_done = false;                   // guarded by g_mutex
store::DailyBackupResult g_result;     // guarded by g_mutex
std::string g_failureShown;
// Joined at the latest when the program's statics go, so an exit that skipped
// Shutdown never meets a running thread; declared after what the thread
// writes, so it goes before them.
struct Worker {
  std::thread thread;
  ~Worker() {
    if (thread.joinable()) thread.join();
  }
};
Worker g_worker;

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string ReadSettings() {
  const std::string path = SettingsFile(Variable("XDG_CONFIG_HOME"), Variable("HOME"));
  if (path.empty()) return {};
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs on the worker thread with a connection of its own, which only reads.
void TakeCopy(const std::string& sheetFile, const store::LocalTime& now) {
  store::DailyBackupResult result;
  store::sql::Database db;
  if (db.OpenReadOnly(sheetFile)) {
    db.SetBusyTimeout(store::kBusyTimeoutMs);
    result = store::TakeDailyBackup(db, sheetFile, now);
  } else {
    result.backup = {store::BackupFailure::Copy, db.LastError(),
                     store::DailyBackupFolder(sheetFile) + "/" + store::BackupFileName(now)};
  }
  const std::lock_guard<std::mutex> lock(g_mutex);
  g_result = std::move(result);
  g_done = true;
}

// On the UI thread: once the copy is over, a failure goes to the status bar.
void PollDailyBackup() {
  {
    const std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_done) return;
  }
  tk::StopTimer(form::WindowMain, form::TimerBackup);
  FinishDailyBackup();
  if (g_result.backup.ok()) return;
  g_failureShown = "Sauvegarde automatique impossible : " + store::BackupOutcomeText(g_result.backup);
  if (tk::IsStatusBar(form::StatusBarMain))
    tk::SetStatusText(form::StatusBarMain, form::StatusWide, g_failureShown, tk::TextLeft);
}

}  // namespace

std::string SettingsFile(const std::string& configHome, const std::string& home) {
  if (!configHome.empty() && configHome.front() == '/') return configHome + "/orvenne/orvenne.conf";
  if (!home.empty() && home.front() == '/') return home + "/.config/orvenne/orvenne.conf";
  return {};
}

bool DailyBackupsWanted(std::string_view settings) {
  bool wanted = true;
  while (!settings.empty()) {
    const auto end = settings.find('\n');
    const std::string_view line = Trimmed(settings.substr(0, end));
    settings = end == std::string_view::npos ? std::string_view{} : settings.substr(end + 1);
    if (line.substr(0, kSettingName.size()) == kSettingName) wanted = Trimmed(line.substr(kSettingName.size())) != "non";
  }
  return wanted;
}

void StartDailyBackup(const std::string& sheetFile) {
  FinishDailyBackup();
  if (!DailyBackupsWanted(ReadSettings())) return;
  {
    const std::lock_guard<std::mutex> lock(g_mutex);
    g_done = false;
    g_result = {};
  }
  g_failureShown.clear();
  g_worker.thread = std::thread(TakeCopy, sheetFile, tk::LocalNow());
  tk::StartTimer(form::WindowMain, form::TimerBackup, kPollPeriodMs, PollDailyBackup);
}

void FinishDailyBackup() {
  if (g_worker.thread.joinable()) g_worker.thread.join();
}

const std::string& DailyBackupFailure() { return g_failureShown; }

}  // namespace app
