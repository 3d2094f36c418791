// SPDX-License-Identifier: GPL-3.0-or-later
// DB_Init: opens the presenter's store and fills the sheet list, telling the
// user in French why a file cannot be used.
#include <cstddef>
#include <string>

#include "ui/main_window_ids.h"
#include "ui/sheet_database.h"
#include "ui/sheet_form.h"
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

void ShowStartFailure(const std::string& text) { tk::MessageRequester(kStartTitle, text, tk::MessageOk); }

std::string Quoted(const std::string& path) { return "« " + path + " »"; }

std::string StartFailureText(const OpenStatus& open, const std::string& path) {
  // A locked file is a good file: calling it unusable could make a user
  // delete or "repair" it.
  if (open.status.error == StoreError::Busy) return FailureText(open.status);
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

bool SheetPresenter::DB_Init(const std::string& path) {
  store::SheetStore& sheets = store_;
  databasePath_ = path;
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
    ShowStartFailure(StartFailureText(open, path));
    return false;
  }
  if (!open.tableDefinition.ok()) ShowDatabaseError("Orvenne - DB_Init()", FailureText(open.tableDefinition));

  // A list left short by a lock would look like lost sheets.
  const StoreStatus filled = FillSheetList();
  if (IsDamage(filled) || filled.error == StoreError::Busy) {
    sheets.Close();
    ResetSheetList();
    ShowStartFailure(filled.error == StoreError::Busy
                         ? FailureText(filled)
                         : "La base de données " + Quoted(path) + " est inutilisable : " + filled.message);
    return false;
  }
  return true;
}

void SheetPresenter::DB_Close() { store_.Close(); }

bool SheetPresenter::DB_IsOpen() const { return store_.IsOpen(); }

}  // namespace ui
