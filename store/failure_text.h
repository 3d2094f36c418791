// SPDX-License-Identifier: GPL-3.0-or-later
// What the user reads about a failed store operation, in French: the engine's
// text after an explanation when the file is locked by another program or the disk is full.
#pragma once
#include <string>

#include "store/sheet_store.h"

namespace store {

inline constexpr const char* kBusyExplanation =
    "La base de données est utilisée par un autre programme (verrouillée). Réessayez quand il l'aura libérée.";
inline constexpr const char* kFullExplanation = "Le disque est plein : la fiche n'a pas été enregistrée.";
std::string FailureText(const StoreStatus& status);
// The same on one line, for a command's message: "<explanation> (<engine's
// text>)", the explanation in French for every failure a user is likely to
// meet (a locked or full disk, a file that is no database or is damaged, a
// read-only file).
std::string FailureLine(const StoreStatus& status);

}  // namespace store
