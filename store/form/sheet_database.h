// The OK box the form's database procedures report their failures in, and
// the text they show there.
#pragma once
#include <string>

#include "store/sheet_store.h"

namespace store {

void ShowDatabaseError(const std::string& title, const std::string& text);

// What the user reads about a failure: the engine's text, after a French
// explanation when the file is locked by another program or the disk is full.
inline constexpr const char* kBusyExplanation =
    "La base de données est utilisée par un autre programme (verrouillée). Réessayez quand il l'aura libérée.";
inline constexpr const char* kFullExplanation = "Le disque est plein : la fiche n'a pas été enregistrée.";
std::string FailureText(const StoreStatus& status);

}  // namespace store
