// The second start's message; see single_copy.h.
#include "app/single_copy.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "toolkit/dialogs.h"

namespace app {

std::string AlreadyOpenText(const std::string& path) {
  std::error_code ignored;
  const std::filesystem::path full = std::filesystem::absolute(path, ignored);
  return "Orvenne a déjà ouvert la base de données « " + (full.empty() ? path : full.string()) +
         " ». Utilisez la fenêtre d'Orvenne déjà ouverte : deux programmes sur le même fichier "
         "effaceraient les modifications l'un de l'autre.";
}

void TellAlreadyOpen(const std::string& path, bool withDisplay) {
  const std::string text = AlreadyOpenText(path);
  std::fputs(("orvenne: " + text + "\n").c_str(), stderr);
  if (withDisplay) tk::MessageRequester("Orvenne", text, tk::MessageOk);
}

}  // namespace app
