// SPDX-License-Identifier: GPL-3.0-or-later
// Program start through QProcess where pidfds are missing (Windows, macOS);
// the Linux version is in programs_posix.cpp.
#if !defined(__linux__)

#include <QProcess>
#include <map>
#include <memory>

#include "toolkit/detail/common.h"
#include "toolkit/detail/program_start.h"

namespace tk::detail {
namespace {
std::map<ProgramId, std::unique_ptr<QProcess>> g_kept;
ProgramId g_nextId = 1;
}  // namespace

ProgramId StartProgram(const std::string& path, bool keep) {
  if (!keep) return QProcess::startDetached(Q(path), {}) ? 1 : 0;
  auto process = std::make_unique<QProcess>();
  process->start(Q(path), {});
  if (!process->waitForStarted()) return 0;
  const ProgramId id = g_nextId++;
  g_kept[id] = std::move(process);
  return id;
}

void EndProgram(ProgramId program) {
  auto it = g_kept.find(program);
  if (it == g_kept.end()) return;
  it->second->kill();
  it->second->waitForFinished(500);
  g_kept.erase(it);
}

bool ProgramEnded(ProgramId program) {
  auto it = g_kept.find(program);
  return it != g_kept.end() && it->second->state() == QProcess::NotRunning;
}

}  // namespace tk::detail

#endif  // !__linux__
