// The sheet database: the one connection and the start-up that opens it.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "store/form_controls.h"
#include "store/sheet_database.h"
#include "store/sheet_list.h"
#include "store/store.h"
#include "toolkit/controls.h"
#include "toolkit/dialogs.h"
#include "toolkit/files.h"

namespace store {
namespace {

constexpr const char* kStartTitle = "Orvenne";
constexpr int kBusyTimeoutMs = 20000;

void ShowStartFailure(const std::string& text) { tk::MessageRequester(kStartTitle, text, tk::MessageOk); }

std::string Quoted(const std::string& path) { return "« " + path + " »"; }

// SQLite writes its rollback journal next to the file: in a folder that
// refuses writes, every save would fail. Checked before the engine runs
// anything, so nothing is left behind.
bool FolderWritable(const std::string& path, std::string& reason) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  if (access(folder.c_str(), W_OK | X_OK) == 0) return true;
  reason = std::strerror(errno);
  return false;
}

// Reads the whole schema without writing: an unreadable header or a damaged
// schema page fails here, before anything could touch the file.
bool SchemaReadable(sql::Database& db) {
  sql::Statement query(db, "SELECT type, name, sql FROM sqlite_master");
  if (!query.ok()) return false;
  for (;;) {
    const auto step = query.Next();
    if (step == sql::Statement::Step::Done) return true;
    if (step == sql::Statement::Step::Error) return false;
  }
}

bool IsDamage(sql::Code code) { return code == sql::Code::Corrupt || code == sql::Code::NotADatabase; }

void GiveUp(sql::Database& db, const std::string& text) {
  db.Close();
  tk::ClearList(form::ListSheets);
  ShowStartFailure(text);
}

}  // namespace

sql::Database& SheetDatabase() {
  static sql::Database database;
  return database;
}

const std::string& TableDefinition() {
  static const std::string definition = std::string("CREATE TABLE IF NOT EXISTS orvenne (") +
                                        "id_orvenne INTEGER PRIMARY KEY AUTOINCREMENT Not NULL, " +
                                        "orvenne_nom TEXT, " + "orvenne_autrenom TEXT, " + "orvenne_type TEXT, " +
                                        "orvenne_date TEXT, " + "orvene_heure TEXT, " + "orvenne_lieu TEXT, " +
                                        "orvenne_infoscomp TEXT, " + "orvenne_atmospherique TEXT, " +
                                        "orvenne_instruments TEXT, " + "orvenne_equipements TEXT, " +
                                        "orvenne_detailsobserv TEXT, " + "orvenne_photo BLOB, " +
                                        "orvenne_photo_size INTEGER" + ")";
  return definition;
}

void ShowDatabaseError(const std::string& title, const std::string& text) {
  tk::MessageRequester(title, text, tk::MessageOk);
}

bool DB_Init(const std::string& path) {
  sql::Database& db = SheetDatabase();
  db.Close();
  tk::ClearList(form::ListSheets);
  SetLastLoadedRow(-1);

  // A directory of that name is left alone: the open below names the reason.
  if (tk::FileSize(path) == -1) {
    std::string reason;
    if (!tk::CreateEmptyFile(path, &reason)) {
      ShowStartFailure("Impossible de créer la base de données " + Quoted(path) + " : " + reason);
      return false;
    }
  }
  if (!db.OpenReadWrite(path)) {
    ShowStartFailure("Impossible d'ouvrir la base de données " + Quoted(path) + " : " + db.LastError());
    return false;
  }
  std::string reason;
  if (!FolderWritable(path, reason)) {
    GiveUp(db, "Impossible d'écrire dans le dossier de la base de données " + Quoted(path) + " : " + reason);
    return false;
  }
  db.SetBusyTimeout(kBusyTimeoutMs);

  if (!SchemaReadable(db)) {
    GiveUp(db, "La base de données " + Quoted(path) + " est inutilisable : " + db.LastError());
    return false;
  }
  // Run at every start: on a good file it changes nothing, and a file whose
  // table went missing gets it back.
  if (!db.Exec(TableDefinition())) ShowDatabaseError("Orvenne - DB_Init()", db.LastError());

  if (!FillSheetList(db) && IsDamage(db.LastCode())) {
    GiveUp(db, "La base de données " + Quoted(path) + " est inutilisable : " + db.LastError());
    return false;
  }
  return true;
}

void DB_Close() { SheetDatabase().Close(); }

bool DB_IsOpen() { return SheetDatabase().IsOpen(); }

}  // namespace store
