// Inserting, updating and deleting sheets; every value is a bound parameter.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "store/form_controls.h"
#include "store/line_breaks.h"
#include "store/sheet_database.h"
#include "store/sheet_list.h"
#include "store/store.h"
#include "toolkit/controls.h"

namespace store {
namespace {

constexpr const char* kInsert =
    "INSERT INTO orvenne(orvenne_nom, orvenne_autrenom, orvenne_type, orvenne_date, orvene_heure, "
    "orvenne_lieu, orvenne_infoscomp, orvenne_atmospherique, orvenne_instruments, orvenne_equipements, "
    "orvenne_detailsobserv, orvenne_photo, orvenne_photo_size)"
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
constexpr const char* kUpdate =
    "UPDATE orvenne SET orvenne_nom=?, orvenne_autrenom=?, orvenne_type=?, orvenne_date=?, orvene_heure=?, "
    "orvenne_lieu=?, orvenne_infoscomp=?, orvenne_atmospherique=?, orvenne_instruments=?, "
    "orvenne_equipements=?, orvenne_detailsobserv=?, orvenne_photo = ?, orvenne_photo_size = ? "
    "WHERE id_orvenne=?";
constexpr const char* kDelete = "DELETE FROM orvenne WHERE id_orvenne=?";
constexpr int kIdParameter = 14;

constexpr const char* kInsertTitle = "Orvenne - DB_InsertOrvenne()";
constexpr const char* kReadBackTitle = "Orvenne - DB_InsertOrvenne";
constexpr const char* kUpdateTitle = "Orvenne - DB_UpdateOrvenne()";
constexpr const char* kDeleteTitle = "Orvenne - DB_DeleteOrvenne()";

// The eleven texts of the form in column order, multi-line ones with CR LF.
std::array<std::string, 11> FormTexts() {
  std::array<std::string, 11> texts;
  for (int i = 0; i < 11; ++i) {
    const int control = form::SheetFields[i];
    std::string text = tk::ControlText(control);
    texts[static_cast<std::size_t>(i)] = IsMultiLineField(control) ? ToStoredText(text) : std::move(text);
  }
  return texts;
}

// Parameters 1 to 13: the texts, the photo and its size. Without a photo the
// file holds the text '0' and the size 0. The photo is bound where it lies.
bool BindSheet(sql::Statement& statement, const std::array<std::string, 11>& texts) {
  for (int i = 0; i < 11; ++i) {
    if (!statement.BindText(i + 1, texts[static_cast<std::size_t>(i)])) return false;
  }
  const std::vector<unsigned char>& photo = CurrentPhoto();
  if (photo.empty()) return statement.BindText(12, "0") && statement.BindInt64(13, 0);
  return statement.BindBlobNoCopy(12, photo.data(), photo.size()) &&
         statement.BindInt64(13, static_cast<std::int64_t>(photo.size()));
}

bool RunToCompletion(sql::Statement& statement) { return statement.Next() == sql::Statement::Step::Done; }

}  // namespace

bool DB_InsertOrvenne() {
  sql::Database& db = SheetDatabase();
  const auto texts = FormTexts();
  std::int64_t id = 0;
  {
    sql::Statement insert(db, kInsert);
    if (!insert.ok() || !BindSheet(insert, texts) || !RunToCompletion(insert)) {
      ShowDatabaseError(kInsertTitle, db.LastError());
      return false;
    }
    // The id this insert produced: another program may have added rows with
    // higher ids meanwhile, so the largest id need not be ours.
    id = db.LastInsertRowid();
  }
  sql::Statement readBack(db, std::string("SELECT ") + kListColumns + " FROM orvenne WHERE id_orvenne=?");
  if (!readBack.ok() || !readBack.BindInt64(1, id)) {
    ShowDatabaseError(kReadBackTitle, db.LastError());
    return true;
  }
  switch (readBack.Next()) {
    case sql::Statement::Step::Row:
      AddSheetRow(readBack);
      break;
    case sql::Statement::Step::Done:
      break;
    case sql::Statement::Step::Error:
      ShowDatabaseError(kReadBackTitle, db.LastError());
      break;
  }
  return true;
}

bool DB_UpdateOrvenne(int row) {
  if (!IsValidRow(row)) return false;
  sql::Database& db = SheetDatabase();
  const auto texts = FormTexts();
  sql::Statement update(db, kUpdate);
  if (!update.ok() || !BindSheet(update, texts) || !update.BindInt64(kIdParameter, SheetIdOfRow(row)) ||
      !RunToCompletion(update)) {
    ShowDatabaseError(kUpdateTitle, db.LastError());
    return false;
  }
  if (db.Changes() == 0) {
    // Removed by another program: writing the list row would show a sheet
    // that no longer exists as if it had been saved.
    ShowDatabaseError(kUpdateTitle, "Cette fiche n'existe plus dans la base de données.");
    return false;
  }
  ReplaceSheetRowTexts(row);
  return true;
}

void DB_DeleteOrvenne(int row) {
  if (!IsValidRow(row)) return;
  sql::Database& db = SheetDatabase();
  sql::Statement remove(db, kDelete);
  if (!remove.ok() || !remove.BindInt64(1, SheetIdOfRow(row)) || !RunToCompletion(remove)) {
    ShowDatabaseError(kDeleteTitle, db.LastError());
    return;
  }
  RemoveSheetRow(row);
}

}  // namespace store
