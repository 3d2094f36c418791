// SPDX-License-Identifier: GPL-3.0-or-later
// Linux program start: detached programs by double fork, kept programs as
// direct children watched through a pidfd (never addressed by raw pid later).
#if defined(__linux__)

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "toolkit/detail/program_start.h"

#ifndef P_PIDFD
#define P_PIDFD 3
#endif

extern char** environ;

namespace tk::detail {
namespace {

struct Kept {
  int pidfd = -1;
  bool ended = false;  // reaped
};

std::map<ProgramId, Kept> g_kept;
std::vector<int> g_unreaped;  // pidfds of terminated programs not yet reaped
ProgramId g_nextId = 1;

int PidfdOpen(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }
int PidfdSendSignal(int pidfd, int sig) { return static_cast<int>(syscall(SYS_pidfd_send_signal, pidfd, sig, nullptr, 0)); }

// Reaps the process behind a pidfd if it has ended; true when reaped.
bool TryReap(int pidfd) {
  siginfo_t info{};
  if (waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(pidfd), &info, WEXITED | WNOHANG) != 0) {
    return errno == ECHILD;  // already reaped elsewhere: nothing left to wait for
  }
  return info.si_pid != 0;
}

void ReapLeftovers() {
  std::erase_if(g_unreaped, [](int pidfd) {
    if (!TryReap(pidfd)) return false;
    close(pidfd);
    return true;
  });
}

// Double fork: the grandchild runs the program and is adopted by init, the
// child is reaped at once, so nothing stays behind as a zombie. A close-on-exec
// pipe tells the parent whether the exec succeeded.
bool StartDetached(const std::string& path) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;
  char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
  const pid_t child = fork();
  if (child < 0) {
    close(pipeFds[0]);
    close(pipeFds[1]);
    return false;
  }
  if (child == 0) {
    // Only async-signal-safe calls from here on.
    setsid();
    const pid_t grandchild = fork();
    if (grandchild == 0) {
      execve(path.c_str(), argv, environ);
      const int error = errno;
      [[maybe_unused]] ssize_t written = write(pipeFds[1], &error, sizeof error);
      _exit(127);
    }
    if (grandchild < 0) {
      const int error = errno;
      [[maybe_unused]] ssize_t written = write(pipeFds[1], &error, sizeof error);
    }
    _exit(0);
  }
  close(pipeFds[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int error = 0;
  ssize_t got;
  do {
    got = read(pipeFds[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  close(pipeFds[0]);
  return got == 0;
}

}  // namespace

ProgramId StartProgram(const std::string& path, bool keep) {
  ReapLeftovers();
  if (!keep) return StartDetached(path) ? 1 : 0;

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
  pid_t pid = 0;
  const int result = posix_spawn(&pid, path.c_str(), nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  if (result != 0) return 0;
  // The child stays unreaped until EndProgram, so its pid cannot be reused
  // before the pidfd holds it.
  const int pidfd = PidfdOpen(pid);
  if (pidfd < 0) {
    // Without a pidfd it cannot be ended safely later: end it now.
    kill(pid, SIGTERM);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return 0;
  }
  const ProgramId id = g_nextId++;
  g_kept[id] = Kept{pidfd, false};
  return id;
}

void EndProgram(ProgramId program) {
  ReapLeftovers();
  auto it = g_kept.find(program);
  if (it == g_kept.end()) return;
  const int pidfd = it->second.pidfd;
  g_kept.erase(it);
  PidfdSendSignal(pidfd, SIGTERM);  // fails harmlessly if it has ended already
  // Give it a moment to go, then reap; a slow one is reaped on a later call.
  pollfd waiter{pidfd, POLLIN, 0};
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (TryReap(pidfd)) {
      close(pidfd);
      return;
    }
    while (poll(&waiter, 1, 250) < 0 && errno == EINTR) {
    }
  }
  if (TryReap(pidfd)) {
    close(pidfd);
    return;
  }
  g_unreaped.push_back(pidfd);
}

bool ProgramEnded(ProgramId program) {
  auto it = g_kept.find(program);
  if (it == g_kept.end()) return false;
  pollfd waiter{it->second.pidfd, POLLIN, 0};
  return poll(&waiter, 1, 0) == 1 && (waiter.revents & POLLIN) != 0;
}

}  // namespace tk::detail

#endif  // __linux__
