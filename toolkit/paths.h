// SPDX-License-Identifier: GPL-3.0-or-later
// The data folder used when the program is started from the desktop menu:
// the rule itself (no Qt, no system calls, testable with plain values) and a
// replaceable interface that reads the user's session and enters the folder.
#pragma once
#include <optional>
#include <string>

namespace tk {

// What the rule reads from the session.
struct SessionDirs {
  std::string home;                         // $HOME
  std::string documentsVariable;            // $XDG_DOCUMENTS_DIR, "" when unset
  std::optional<std::string> userDirsText;  // the user-dirs.dirs file, when it could be read
};

// The folder named by the last XDG_DOCUMENTS_DIR line of a user-dirs.dirs text
// ("$HOME/..." or an absolute path, shell quoting undone); "" when none is usable.
std::string DocumentsFromUserDirs(const std::string& text, const std::string& home);
// The documents folder: user-dirs.dirs first, then $XDG_DOCUMENTS_DIR, then
// home itself (as xdg-user-dir does); "" when nothing absolute is known.
std::string DocumentsDirectory(const SessionDirs& session);
// "<documents>/Orvenne", without a trailing separator; "" when unknown.
std::string MenuDataFolder(const SessionDirs& session);
// Where user-dirs.dirs lives: $XDG_CONFIG_HOME if absolute, else ~/.config.
std::string UserDirsFile(const std::string& configHome, const std::string& home);

class Paths {
 public:
  virtual ~Paths() = default;
  // The menu data folder for this session; "" when it cannot be told.
  virtual std::string MenuDataFolder() = 0;
  // Creates the folder (with its parents) if missing and makes it the working
  // directory. False with the system's reason.
  virtual bool EnterFolder(const std::string& folder, std::string* reason) = 0;
};

Paths& CurrentPaths();
void SetPaths(Paths* paths);  // nullptr restores the real ones; not owned

}  // namespace tk
