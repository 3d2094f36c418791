// SPDX-License-Identifier: GPL-3.0-or-later
// The second start's message, and the knock that brings the first copy's
// window forward; see single_copy.h.
#include "app/single_copy.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "toolkit/dialogs.h"
#include "toolkit/front_door.h"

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
  // After the box: the window the user is sent to comes up as it closes.
  tk::CurrentFrontDoor().Knock(FrontDoorKey(path));
}

std::string FrontDoorKey(const std::string& path) {
  std::error_code error;
  std::filesystem::path file = std::filesystem::canonical(path, error);
  if (error) file = std::filesystem::absolute(path, error).lexically_normal();
  // FNV-1a: a short, fixed name whatever the path's length or characters.
  std::uint64_t hash = 14695981039346656037ull;
  for (const unsigned char c : file.string()) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  char name[32];
  std::snprintf(name, sizeof name, "orvenne-%016llx", static_cast<unsigned long long>(hash));
  return name;
}

bool OpenFrontDoor(const std::string& path, tk::Window window) {
  return tk::CurrentFrontDoor().Open(FrontDoorKey(path), window);
}

}  // namespace app
