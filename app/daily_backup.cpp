// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/daily_backup.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "common/whole_file.h"
#include "store/backup.h"
#include "ui/main_window_ids.h"
#include "store/sheet_store.h"
#include "store/sqlite.h"
#include "toolkit/toolkit.h"

namespace app {
namespace {

// A finished copy is noticed about a quarter of a second later at most while the UI thread is free
// to run timers.
constexpr int kPollPeriodMs = 250;
constexpr std::string_view kSettingName = "sauvegardes=";
// A settings file is a few lines; a larger one is not read.
constexpr std::uint64_t kMaxSettingsBytes = 1 << 20;

// The result is a view into the caller's text, which must outlive it. Removing "\r" lets files
// with CRLF line ends read like the others; a blank line gives an empty view.
std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable becomes "", since a std::string must not be built from a null pointer.
  return value != nullptr ? value : "";
}

std::string ReadSettings() {
  const std::string path = SettingsFile(Variable("XDG_CONFIG_HOME"), Variable("HOME"));
  if (path.empty()) return {};
  return common::ReadWholeFile(path, kMaxSettingsBytes).bytes;
}

}  // namespace

std::string SettingsFile(const std::string& configHome, const std::string& home) {
  // A relative value is passed over: "conf" with home "/home/u" gives
  // "/home/u/.config/orvenne/orvenne.conf".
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
    // "sauvegardes= non" yields "non" after the second trim and turns copies off. "NON" or
    // "sauvegardes = non" does not, as case and the space before "=" count.
    if (line.substr(0, kSettingName.size()) == kSettingName) wanted = Trimmed(line.substr(kSettingName.size())) != "non";
  }
  return wanted;
}

// Runs on the worker thread with a connection of its own, which only reads.
void DailyBackup::TakeCopy(const std::string& sheetFile, const store::LocalTime& now) {
  store::DailyBackupResult result;
  store::sql::Database db;
  if (db.OpenReadOnly(sheetFile)) {
    db.SetBusyTimeout(store::kBusyTimeoutMs);
    result = store::TakeDailyBackup(db, sheetFile, now);
  } else {
    result.backup = {store::BackupFailure::Copy, db.LastError(),
                     store::DailyBackupFolder(sheetFile) + "/" + store::BackupFileName(now)};
  }
  // The lock is taken only after the copy is over, so Poll never waits for the copy itself on the
  // UI thread.
  const std::lock_guard<std::mutex> lock(mutex_);
  result_ = std::move(result);
  done_ = true;
}

// On the UI thread: once the copy is over, a failure goes to the status bar.
void DailyBackup::Poll() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!done_) return;
  }
  tk::StopTimer(form::WindowMain, form::TimerBackup);
  // Once the worker is joined no other thread can touch result_, so it is read below without the
  // lock.
  Finish();
  if (result_.backup.ok()) return;
  failureShown_ = "Sauvegarde automatique impossible : " + store::BackupOutcomeText(result_.backup);
  if (tk::IsStatusBar(form::StatusBarMain))
    tk::SetStatusText(form::StatusBarMain, form::StatusWide, failureShown_, tk::TextLeft);
}

void DailyBackup::Start(const std::string& sheetFile) {
  // Comes first because assigning to a std::thread that is still joinable ends the process, and an
  // earlier worker could otherwise overwrite the fields reset below.
  Finish();
  if (!DailyBackupsWanted(ReadSettings())) return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    done_ = false;
    result_ = {};
  }
  failureShown_.clear();
  // std::thread copies its arguments, so the worker does not depend on the caller's string.
  worker_ = std::thread(&DailyBackup::TakeCopy, this, sheetFile, tk::LocalNow());
  tk::StartTimer(form::WindowMain, form::TimerBackup, kPollPeriodMs, [this] { Poll(); });
}

void DailyBackup::Finish() {
  // Joining a thread that was never started or is already joined would throw; the test lets Start,
  // Poll and the destructor all call this.
  if (worker_.joinable()) worker_.join();
}

}  // namespace app
