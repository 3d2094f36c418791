// SPDX-License-Identifier: GPL-3.0-or-later
// DB_Init: opens the presenter's store and fills the sheet list, telling the
// user in French why a file cannot be used.
#include <cstddef>
#include <string>

#include "ui/main_window_ids.h"
#include "ui/sheet_database.h"
#include "ui/sheet_form.h"
#include "common/path_parts.h"
#include "toolkit/clock.h"
#include "toolkit/controls.h"
#include "toolkit/dialogs.h"
#include "toolkit/events.h"

namespace ui {

using store::FailureText;
using store::OpenStatus;
using store::OpenStep;
using store::StoreError;
using store::StoreStatus;

namespace {

constexpr const char* kStartTitle = "Orvenne";
// At start the window stays unpainted while the file is waited for, so the
// user is asked early rather than after the whole busy timeout.
constexpr int kStartWaitMs = 2000;

void ShowStartFailure(const std::string& text) { tk::MessageRequester(kStartTitle, text, tk::MessageOk); }

std::string Quoted(const std::string& path) { return "« " + path + " »"; }

std::string StartFailureText(const OpenStatus& open, const std::string& path) {
  const std::string& reason = open.status.message;
  switch (open.failedAt) {
    case OpenStep::ForeignFile:
      return reason;
    case OpenStep::CreateFile:
      return "Impossible de créer la base de données " + Quoted(path) + " : " + reason;
    case OpenStep::OpenFile:
      return "Impossible d'ouvrir la base de données " + Quoted(path) + " : " + reason;
    case OpenStep::FolderCheck:
      return "Impossible d'écrire dans le dossier de la base de données " + Quoted(path) + " : " + reason;
    case OpenStep::SchemaCheck:
    case OpenStep::None:
      break;
  }
  return "La base de données " + Quoted(path) + " est inutilisable : " + reason;
}

bool IsDamage(const StoreStatus& status) {
  return status.error == StoreError::Corrupt || status.error == StoreError::NotADatabase;
}

}  // namespace

void ShowDatabaseError(const std::string& title, const std::string& text) {
  tk::MessageRequester(title, text, tk::MessageOk);
}

std::string IndexingText(std::size_t done, std::size_t total) {
  const std::size_t percent = total == 0 ? 100 : (done >= total ? 100 : done * 100 / total);
  return "Indexation de la recherche… " + std::to_string(percent) + " %";
}

std::string WaitingText(const std::string& path) {
  return "En attente du fichier " + common::FileNameOf(path) + ", utilisé par un autre programme…";
}

SheetPresenter::SheetPresenter(store::SheetStore& sheets) : store_(sheets) {
  // A wait for the file pumps the window between tries, input excepted: it
  // repaints and says what it waits for, and no command starts meanwhile.
  store_.SetIndexInBackground(true);
  store_.SetLockWait({
      .nowMs = [] { return tk::MonotonicMs(); },
      .pause =
          [](int milliseconds) {
            tk::ProcessPendingWithoutInput();
            tk::Pause(milliseconds);
          },
      .began = [this] { ShowWaiting(); },
      .ended = [this] { EndWaiting(); },
  });
}

SheetPresenter::~SheetPresenter() {
  StopIndexing();
  store_.ClearLockWait();
}

void SheetPresenter::ShowWaiting() {
  if (!tk::IsStatusBar(form::StatusBarMain)) return;
  waitingText_ = WaitingText(databasePath_);
  statusBeforeWait_ = tk::StatusText(form::StatusBarMain, form::StatusWide);
  tk::SetStatusText(form::StatusBarMain, form::StatusWide, waitingText_);
  tk::ProcessPendingWithoutInput();
}

void SheetPresenter::EndWaiting() {
  if (waitingText_.empty()) return;
  // Only the wait's own text is taken back: a message put there meanwhile stays.
  if (tk::IsStatusBar(form::StatusBarMain) && tk::StatusText(form::StatusBarMain, form::StatusWide) == waitingText_)
    tk::SetStatusText(form::StatusBarMain, form::StatusWide, statusBeforeWait_);
  waitingText_.clear();
  statusBeforeWait_.clear();
}

std::string IndexingFieldText(std::size_t done, std::size_t total) {
  const std::size_t percent = total == 0 ? 100 : (done >= total ? 100 : done * 100 / total);
  return "Indexation… " + std::to_string(percent) + " %";
}

bool SheetPresenter::DB_Init(const std::string& path) {
  for (;;) {
    std::string locked;
    store_.BeginWaitSpan(kStartWaitMs);
    const bool opened = OpenAndFill(path, locked);
    store_.EndWaitSpan();
    if (opened) {
      if (indexPending_ > 0) StartIndexing();
      return true;
    }
    if (locked.empty()) return false;
    // The window is up by now and paints while the question waits.
    if (tk::MessageRequester(kStartTitle, locked, tk::MessageRetryQuit) != tk::AnswerRetry) return false;
  }
}

bool SheetPresenter::OpenAndFill(const std::string& path, std::string& locked) {
  store::SheetStore& sheets = store_;
  StopIndexing();
  databasePath_ = path;
  indexPending_ = 0;
  sheets.Close();
  ResetSheetList();
  lastLoadedRow_ = -1;

  // A file of an earlier version is indexed for the search as it opens: at
  // 100 000 sheets that takes seconds, which the status bar accounts for.
  sheets.SetIndexProgress([](std::size_t done, std::size_t total) {
    // A new file has nothing to index, and its start nothing to explain.
    if (total == 0 || !tk::IsStatusBar(form::StatusBarMain)) return;
    tk::SetStatusText(form::StatusBarMain, form::StatusWide, IndexingText(done, total));
    tk::ProcessPending();
  });
  const OpenStatus open = sheets.Open(path);
  sheets.SetIndexProgress({});
  if (!open.ok()) {
    ResetSheetList();
    // A locked file is a good file: calling it unusable could make a user
    // delete or "repair" it.
    if (open.status.error == StoreError::Busy) {
      locked = FailureText(open.status);
    } else {
      ShowStartFailure(StartFailureText(open, path));
    }
    return false;
  }
  if (!open.tableDefinition.ok()) ShowDatabaseError("Orvenne - DB_Init()", FailureText(open.tableDefinition));
  indexPending_ = open.indexPending;

  // A list left short by a lock would look like lost sheets.
  const StoreStatus filled = FillSheetList();
  if (IsDamage(filled) || filled.error == StoreError::Busy) {
    sheets.Close();
    ResetSheetList();
    if (filled.error == StoreError::Busy) {
      locked = FailureText(filled);
    } else {
      ShowStartFailure("La base de données " + Quoted(path) + " est inutilisable : " + filled.message);
    }
    return false;
  }
  return true;
}

void SheetPresenter::DB_Close() {
  StopIndexing();
  store_.Close();
}

bool SheetPresenter::DB_IsOpen() const { return store_.IsOpen(); }

}  // namespace ui
