// SPDX-License-Identifier: GPL-3.0-or-later
// Companion programs and documents: lookup by bare name, start, open, terminate.
#include "toolkit/programs.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <cstdlib>
#include <filesystem>

#include "toolkit/detail/common.h"
#include "toolkit/detail/program_start.h"
#include "toolkit/files.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tk {

namespace detail {
namespace {

#ifdef _WIN32
constexpr char kPathSeparator = ';';
bool IsAbsoluteDir(const std::string& dir) { return std::filesystem::path(dir).is_absolute(); }
bool IsRunnableFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}
#else
constexpr char kPathSeparator = ':';
bool IsAbsoluteDir(const std::string& dir) { return !dir.empty() && dir[0] == '/'; }
bool IsRunnableFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}
#endif

std::string JoinPath(const std::string& dir, const std::string& name) {
  if (!dir.empty() && (dir.back() == '/' || dir.back() == '\\')) return dir + name;
  return dir + "/" + name;
}

}  // namespace

std::string FindProgram(const std::string& name, const std::string& exeDir, const std::string& pathList) {
  // A bare name only: anything with a directory part could reach the
  // working directory or elsewhere.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
      name.find('\\') != std::string::npos) {
    return {};
  }
  if (IsAbsoluteDir(exeDir)) {
    const std::string candidate = JoinPath(exeDir, name);
    if (IsRunnableFile(candidate)) return candidate;
  }
  std::string::size_type start = 0;
  while (start <= pathList.size()) {
    const auto end = pathList.find(kPathSeparator, start);
    const std::string dir = pathList.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Empty entries and relative ones ("." among them) mean the working
    // directory or depend on it; they are never searched.
    if (IsAbsoluteDir(dir)) {
      const std::string candidate = JoinPath(dir, name);
      if (IsRunnableFile(candidate)) return candidate;
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return {};
}

}  // namespace detail

namespace {

class SystemPrograms : public Programs {
 public:
  ProgramId Run(const std::string& name, bool keep) override {
    const char* path = std::getenv("PATH");
    const std::string found = detail::FindProgram(name, ExecutableDirectory(), path != nullptr ? path : "");
    if (found.empty()) return 0;
    return detail::StartProgram(found, keep);
  }

  bool Open(const std::string& target) override {
    if (target.empty()) return false;
    const QString text = detail::Q(target);
    const QUrl url(text, QUrl::StrictMode);
    // "https://..." and the like are addresses; everything else is a file,
    // relative names being taken from the working directory.
    if (url.isValid() && url.scheme().size() > 1 && !QFileInfo(text).isAbsolute()) {
      return QDesktopServices::openUrl(url);
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath()));
  }

  void Terminate(ProgramId program) override { detail::EndProgram(program); }
};

SystemPrograms g_systemPrograms;
Programs* g_programs = nullptr;

}  // namespace

Programs& CurrentPrograms() { return g_programs != nullptr ? *g_programs : g_systemPrograms; }
void SetPrograms(Programs* programs) { g_programs = programs; }

ProgramId RunProgram(const std::string& name, bool keep) { return CurrentPrograms().Run(name, keep); }
bool OpenDocument(const std::string& target) { return CurrentPrograms().Open(target); }
void TerminateProgram(ProgramId program) { CurrentPrograms().Terminate(program); }

}  // namespace tk
