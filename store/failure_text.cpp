// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/failure_text.h"

#include <string_view>

namespace store {

// Builds the French text shown for a failed store operation from the status's error kind and its
// message. FailureText puts the explanation and a blank line before the message, for a locked file
// or full disk only; FailureLine keeps to one line and covers more kinds. Both keep the original
// message in what they return.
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

std::string FailureLine(const StoreStatus& status) {
  switch (status.error) {
    case StoreError::Busy:
      return std::string(kBusyExplanation) + " (" + status.message + ")";
    case StoreError::Full:
      return "le disque est plein (" + status.message + ")";
    case StoreError::NotADatabase:
      return "ce n'est pas un fichier de base de données SQLite (" + status.message + ")";
    case StoreError::Corrupt:
      return "il est endommagé (" + status.message + ")";
    case StoreError::NoMemory:
      return "la mémoire manque (" + status.message + ")";
    default:
      break;
  }
  // The engine's texts a user meets most, said in French; any other is
  // already French (the system's, common/system_text.h) or left as it is.
  constexpr std::string_view kReadOnly = "attempt to write a readonly database";
  constexpr std::string_view kCannotOpen = "unable to open database file";
  // Searching backwards from position 0 can match only at the start, so this is a prefix test: a
  // message with more words after the known text still matches.
  if (status.message.rfind(kReadOnly, 0) == 0)
    return "le fichier n'accepte que la lecture, or il faut y écrire (" + status.message + ")";
  if (status.message.rfind(kCannotOpen, 0) == 0) return "le fichier n'a pas pu être ouvert (" + status.message + ")";
  return status.message;
}

}  // namespace store
