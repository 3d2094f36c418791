// SPDX-License-Identifier: GPL-3.0-or-later
// The menu data-folder rule. Plain strings only, so every platform shares it
// and a test can feed it any session.
#include "toolkit/paths.h"

#include <cstddef>
#include <string_view>

namespace tk {
namespace {

constexpr const char* kFolderName = "Orvenne";

bool IsAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string Join(const std::string& dir, const std::string& name) {
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// One line of user-dirs.dirs. The file is meant to be sourced by a shell, but
// only its documented form is accepted: NAME="$HOME/..." or NAME="/...", with
// the quoting a shell applies inside double quotes. Any other expansion would
// need a shell, so such a line is passed over.
std::optional<std::string> DocumentsFromLine(const std::string& line, const std::string& home) {
  static const std::string kKey = "XDG_DOCUMENTS_DIR";
  std::size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos || line.compare(at, kKey.size(), kKey) != 0) return std::nullopt;
  at = line.find_first_not_of(" \t", at + kKey.size());
  if (at == std::string::npos || line[at] != '=') return std::nullopt;
  at = line.find_first_not_of(" \t", at + 1);
  if (at == std::string::npos || line[at] != '"') return std::nullopt;
  ++at;

  std::string path;
  static const std::string kHome = "$HOME";
  if (line.compare(at, kHome.size(), kHome) == 0 &&
      (at + kHome.size() == line.size() || line[at + kHome.size()] == '/' || line[at + kHome.size()] == '"')) {
    if (!IsAbsolute(home)) return std::nullopt;
    path = WithoutTrailingSlashes(home);
    if (path == "/") path.clear();  // the value goes on with its own slash
    at += kHome.size();
  } else if (at >= line.size() || line[at] != '/') {
    return std::nullopt;
  }
  for (; at < line.size(); ++at) {
    char c = line[at];
    if (c == '"') {
      const std::size_t rest = line.find_first_not_of(" \t\r", at + 1);
      if (rest != std::string::npos && line[rest] != '#') return std::nullopt;
      return path.empty() ? std::string("/") : WithoutTrailingSlashes(path);
    }
    if (c == '\\' && at + 1 < line.size() && std::string_view("$`\"\\").find(line[at + 1]) != std::string_view::npos) {
      // Inside double quotes a backslash protects only these four.
      c = line[++at];
    } else if (c == '$' || c == '`') {
      return std::nullopt;
    }
    path += c;
  }
  return std::nullopt;  // no closing quote
}

}  // namespace

std::string DocumentsFromUserDirs(const std::string& text, const std::string& home) {
  std::string found;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // A shell sourcing the file keeps the last assignment, and so does this.
    if (auto path = DocumentsFromLine(text.substr(start, end - start), home)) found = *path;
    start = end + 1;
  }
  return found;
}

std::string DocumentsDirectory(const SessionDirs& session) {
  if (session.userDirsText) {
    std::string fromFile = DocumentsFromUserDirs(*session.userDirsText, session.home);
    if (!fromFile.empty()) return fromFile;
  }
  if (IsAbsolute(session.documentsVariable)) return WithoutTrailingSlashes(session.documentsVariable);
  if (IsAbsolute(session.home)) return WithoutTrailingSlashes(session.home);
  return {};
}

std::string MenuDataFolder(const SessionDirs& session) {
  const std::string documents = DocumentsDirectory(session);
  return documents.empty() ? std::string() : Join(documents, kFolderName);
}

std::string UserDirsFile(const std::string& configHome, const std::string& home) {
  if (IsAbsolute(configHome)) return Join(WithoutTrailingSlashes(configHome), "user-dirs.dirs");
  if (IsAbsolute(home)) return Join(WithoutTrailingSlashes(home), ".config/user-dirs.dirs");
  return {};
}

}  // namespace tk
