// The one connection to the sheet file, shared by every database procedure of
// the form, and the OK box those procedures report their failures in.
#pragma once
#include <string>

#include "store/sheet_store.h"
#include "store/sqlite.h"

namespace store {

// The connection of TheSheetStore().
sql::Database& SheetDatabase();

void ShowDatabaseError(const std::string& title, const std::string& text);

// What the user reads about a failure: the engine's text, after a French
// explanation when the file is locked by another program or the disk is full.
inline constexpr const char* kBusyExplanation =
    "La base de données est utilisée par un autre programme (verrouillée). Réessayez quand il l'aura libérée.";
inline constexpr const char* kFullExplanation = "Le disque est plein : la fiche n'a pas été enregistrée.";
std::string FailureText(const StoreStatus& status);

}  // namespace store
