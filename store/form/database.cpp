// DB_Init: opens the process-wide store and fills the sheet list, telling the
// user in French why a file cannot be used.
#include <string>

#include "store/form/form_controls.h"
#include "store/form/sheet_database.h"
#include "store/form/sheet_list.h"
#include "store/form/store.h"
#include "toolkit/controls.h"
#include "toolkit/dialogs.h"

namespace store {
namespace {

// Start-up of the sheet database for the form, reported through message boxes. DB_Init drops the
// previous connection and list, opens the new file, then fills the list from it; a failure that
// makes the file unusable ends with an emptied list, one box and false. The path is kept here,
// while the connection belongs to the store that TheSheetStore() returns.
constexpr const char* kStartTitle = "Orvenne";

void ShowStartFailure(const std::string& text) { tk::MessageRequester(kStartTitle, text, tk::MessageOk); }

std::string Quoted(const std::string& path) { return "« " + path + " »"; }

std::string StartFailureText(const OpenStatus& open, const std::string& path) {
  // A locked file is a good file: calling it unusable could make a user
  // delete or "repair" it.
  if (open.status.error == StoreError::Busy) return FailureText(open.status);
  const std::string& reason = open.status.message;
  switch (open.failedAt) {
    case OpenStep::CreateFile:
      return "Impossible de créer la base de données " + Quoted(path) + " : " + reason;
    case OpenStep::OpenFile:
      return "Impossible d'ouvrir la base de données " + Quoted(path) + " : " + reason;
    case OpenStep::FolderCheck:
      return "Impossible d'écrire dans le dossier de la base de données " + Quoted(path) + " : " + reason;
    // A failed schema check has no sentence of its own: it leaves the switch for the general
    // "inutilisable" text below.
    case OpenStep::SchemaCheck:
    case OpenStep::None:
      break;
  }
  return "La base de données " + Quoted(path) + " est inutilisable : " + reason;
}

bool IsDamage(const StoreStatus& status) {
  return status.error == StoreError::Corrupt || status.error == StoreError::NotADatabase;
}

// Path given to the latest DB_Init, set before the open is tried, so after a failed start it names
// the file that failed.
std::string databasePath = kDatabaseFile;

}  // namespace

const std::string& DatabasePath() { return databasePath; }

sql::Database& SheetDatabase() { return TheSheetStore().Connection(); }

void ShowDatabaseError(const std::string& title, const std::string& text) {
  tk::MessageRequester(title, text, tk::MessageOk);
}

std::string FailureText(const StoreStatus& status) {
  switch (status.error) {
    case StoreError::Busy:
      return std::string(kBusyExplanation) + "\n\n" + status.message;
    case StoreError::Full:
      return std::string(kFullExplanation) + "\n\n" + status.message;
    default:
      return status.message;
  }
}

bool DB_Init(const std::string& path) {
  SheetStore& sheets = TheSheetStore();
  databasePath = path;
  sheets.Close();
  ResetSheetList();
  SetLastLoadedRow(-1);

  const OpenStatus open = sheets.Open(path);
  if (!open.ok()) {
    ResetSheetList();
    ShowStartFailure(StartFailureText(open, path));
    return false;
  }
  // Not fatal: the user is told, and the fill below decides whether the file can be used.
  if (!open.tableDefinition.ok()) ShowDatabaseError("Orvenne - DB_Init()", FailureText(open.tableDefinition));

  // A list left short by a lock would look like lost sheets.
  const StoreStatus filled = FillSheetList(sheets);
  // Only damage or a lock ends the start here; after any other fill error the store stays open and
  // DB_Init returns true.
  if (IsDamage(filled) || filled.error == StoreError::Busy) {
    // The open succeeded, so the store has to be closed before returning false, and rows already
    // listed are cleared with it.
    sheets.Close();
    ResetSheetList();
    ShowStartFailure(filled.error == StoreError::Busy
                         ? FailureText(filled)
                         : "La base de données " + Quoted(path) + " est inutilisable : " + filled.message);
    return false;
  }
  return true;
}

void DB_Close() { TheSheetStore().Close(); }

bool DB_IsOpen() { return TheSheetStore().IsOpen(); }

}  // namespace store
