// SPDX-License-Identifier: GPL-3.0-or-later
// The real session: environment, user-dirs.dirs, the documents folder of the
// platform, and entering the folder.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "common/whole_file.h"
#include "toolkit/paths.h"

#ifdef _WIN32
#include <QStandardPaths>

#include "toolkit/detail/common.h"
#else
#include <pwd.h>
#include <unistd.h>

#include <vector>
#endif

namespace tk {
namespace {

#ifndef _WIN32
// user-dirs.dirs is a dozen lines.
constexpr std::uint64_t kMaxUserDirsBytes = 1 << 20;

// An unset variable and an empty one both give an empty string, which the path rule treats as
// unknown.
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// $HOME, or the password database when a launcher left it unset.
std::string HomeDirectory() {
  std::string home = Variable("HOME");
  if (!home.empty()) return home;
  // The entry's strings live in this buffer, so the home directory must be copied into the
  // returned string before it goes.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry gives 0 with a null result, so both are tested.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr) {
    return found->pw_dir;
  }
  return {};
}
#endif

class SystemPaths : public Paths {
 public:
  // On Windows Qt names the documents folder; elsewhere this only gathers the session's values and
  // leaves the choice to the rule in paths.cpp.
  std::string MenuDataFolder() override {
#ifdef _WIN32
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? std::string() : detail::S(documents) + "/Orvenne";
#else
    SessionDirs session;
    // Read first because it serves three times: to find user-dirs.dirs, to expand $HOME inside it,
    // and as the last fallback.
    session.home = HomeDirectory();
    session.documentsVariable = Variable("XDG_DOCUMENTS_DIR");
    const std::string file = UserDirsFile(Variable("XDG_CONFIG_HOME"), session.home);
    if (!file.empty()) {
      session.userDirsText = common::ReadWholeFile(file, kMaxUserDirsBytes).bytes;
    }
    // The qualifier is needed: the member of the same name hides the free function.
    return tk::MenuDataFolder(session);
#endif
  }

  bool EnterFolder(const std::string& folder, std::string* reason) override {
    std::error_code error;
#ifdef _WIN32
    // The folder's bytes are taken as UTF-8; a plain char string would be read in the system's
    // code page.
    const std::filesystem::path path(std::u8string(folder.begin(), folder.end()));
#else
    const std::filesystem::path path(folder);
#endif
    // The outcome is judged by the error code, because the return value is also false when the
    // folder already exists.
    std::filesystem::create_directories(path, error);
    // Changes the working directory of the whole process, so relative paths resolve there from now
    // on.
    if (!error) std::filesystem::current_path(path, error);
    if (error && reason != nullptr) *reason = error.message();
    return !error;
  }
};

SystemPaths g_systemPaths;
// Null means the real session. The pointer is borrowed, so a replacement must outlive its use
// here.
Paths* g_paths = nullptr;

}  // namespace

Paths& CurrentPaths() { return g_paths != nullptr ? *g_paths : g_systemPaths; }
void SetPaths(Paths* paths) { g_paths = paths; }

}  // namespace tk
