// SPDX-License-Identifier: GPL-3.0-or-later
// The system calls behind the file helpers; see platform_file.h.
#include "common/platform_file.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/openat2.h>
#include <sys/syscall.h>
#endif
#endif

namespace common {

FileStatus FileStatus::Failed(FileStep step, int error) {
  FileStatus status;
  status.step = step;
  status.error = error;
  status.reason = std::strerror(error);
  return status;
}

namespace platform {
namespace {

constexpr std::size_t kReadChunk = 65536;

// Reads to the end, failing once more than limit bytes came.
template <class ReadSome>
FileStatus ReadToEnd(ReadSome readSome, std::uint64_t expected, std::uint64_t limit, std::string& bytes) {
  bytes.clear();
  bytes.reserve(static_cast<std::size_t>(expected));
  char chunk[kReadChunk];
  for (;;) {
    const long long got = readSome(chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return FileStatus::Failed(FileStep::Read, errno);
    if (got == 0) return {};
    if (bytes.size() + static_cast<std::uint64_t>(got) > limit) {
      bytes.clear();
      return FileStatus::Failed(FileStep::Check, EFBIG);
    }
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
}

// Splits relative into its steps; false for an absolute path, an empty one or
// one that climbs, which no file below the folder can be named by.
bool StepsBelow(const std::string& relative, std::vector<std::string>& steps) {
  steps.clear();
  if (relative.empty() || relative.front() == '/' || relative.front() == '\\') return false;
  if (relative.find('\0') != std::string::npos) return false;
  std::string step;
  for (std::size_t i = 0; i <= relative.size(); ++i) {
    const bool separator = i == relative.size() || relative[i] == '/' || relative[i] == '\\';
    if (!separator) {
      step += relative[i];
      continue;
    }
    // A drive letter ("C:") is a way out as good as "..".
    if (step == ".." || step.find(':') != std::string::npos) return false;
    if (!step.empty() && step != ".") steps.push_back(step);
    step.clear();
  }
  return !steps.empty();
}

#ifdef _WIN32

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS: return EEXIST;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return EACCES;
    case ERROR_DISK_FULL: return ENOSPC;
    default: return EIO;
  }
}

FileStatus Move(const std::string& from, const std::string& to, DWORD flags) {
  if (MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), flags | MOVEFILE_WRITE_THROUGH)) return {};
  return FileStatus::Failed(FileStep::Place, ErrnoOf(GetLastError()));
}

}  // namespace

FileStatus CreateExclusive(const std::string& path, unsigned, NativeFile& file) {
  file = kNoFile;
  const int error = _wsopen_s(&file, Wide(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                              _SH_DENYNO, _S_IREAD | _S_IWRITE);
  if (error != 0) return FileStatus::Failed(FileStep::Create, error);
  return {};
}

FileStatus WriteAll(NativeFile file, const char* data, std::size_t size) {
  while (size > 0) {
    const unsigned part = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
    const int written = _write(file, data, part);
    if (written <= 0) return FileStatus::Failed(FileStep::Write, written < 0 ? errno : ENOSPC);
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return {};
}

FileStatus SyncFile(NativeFile file) {
  if (_commit(file) != 0) return FileStatus::Failed(FileStep::Sync, errno);
  return {};
}

FileStatus CloseFile(NativeFile file) {
  if (_close(file) != 0) return FileStatus::Failed(FileStep::Close, errno);
  return {};
}

FileStatus Replace(const std::string& from, const std::string& to) { return Move(from, to, MOVEFILE_REPLACE_EXISTING); }

FileStatus PlaceNew(const std::string& from, const std::string& to) { return Move(from, to, 0); }

// MOVEFILE_WRITE_THROUGH already waited for the folder's entry.
TargetKind KindOfTarget(const std::string& path, int& error) {
  error = 0;
  struct _stat64 info {};
  if (_wstat64(Wide(path).c_str(), &info) != 0) return TargetKind::Missing;
  if ((info.st_mode & _S_IFMT) == _S_IFDIR) {
    error = EISDIR;
    return TargetKind::Refused;
  }
  if ((info.st_mode & _S_IFMT) == _S_IFREG) return TargetKind::File;
  return TargetKind::Stream;
}

FileStatus OpenStream(const std::string& path, NativeFile& file) {
  file = kNoFile;
  const int error = _wsopen_s(&file, Wide(path).c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT, _SH_DENYNO, 0);
  if (error != 0) return FileStatus::Failed(FileStep::Create, error);
  return {};
}

// Windows refuses to delete a file another program has open.
bool LockWhileOpen(NativeFile) { return false; }
bool HeldByRunningProgram(const std::string&) { return false; }

void SyncFolder(const std::string&) {}

void RemoveFile(const std::string& path) { _wunlink(Wide(path).c_str()); }

FileStatus ReadRegularFile(const std::string& path, std::uint64_t limit, bool followLinks, std::string& bytes) {
  NativeFile fd = kNoFile;
  std::uint64_t size = 0;
  FileStatus status = OpenRegularFile(path, limit, followLinks, fd, size);
  if (!status.ok()) return status;
  status = ReadToEnd([fd](char* into, std::size_t n) -> long long { return _read(fd, into, static_cast<unsigned>(n)); },
                     size, limit, bytes);
  _close(fd);
  return status;
}

FileStatus OpenRegularFile(const std::string& path, std::uint64_t limit, bool, NativeFile& file,
                           std::uint64_t& size) {
  file = kNoFile;
  int fd = -1;
  if (const int error = _wsopen_s(&fd, Wide(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT, _SH_DENYNO, 0);
      error != 0) {
    return FileStatus::Failed(FileStep::Open, error);
  }
  struct _stat64 info {};
  FileStatus status;
  if (_fstat64(fd, &info) != 0) {
    status = FileStatus::Failed(FileStep::Check, errno);
  } else if ((info.st_mode & _S_IFMT) != _S_IFREG) {
    status = FileStatus::Failed(FileStep::Check, (info.st_mode & _S_IFMT) == _S_IFDIR ? EISDIR : EINVAL);
  } else if (static_cast<std::uint64_t>(info.st_size) > limit) {
    status = FileStatus::Failed(FileStep::Check, EFBIG);
  }
  if (!status.ok()) {
    _close(fd);
    return status;
  }
  size = static_cast<std::uint64_t>(info.st_size);
  file = fd;
  return {};
}

FileStatus ReadSome(NativeFile file, char* into, std::size_t size, std::size_t& got) {
  got = 0;
  const int read = _read(file, into, static_cast<unsigned>(size > 0x40000000u ? 0x40000000u : size));
  if (read < 0) return FileStatus::Failed(FileStep::Read, errno);
  got = static_cast<std::size_t>(read);
  return {};
}

FileStatus Rewind(NativeFile file) {
  if (_lseeki64(file, 0, SEEK_SET) != 0) return FileStatus::Failed(FileStep::Read, errno);
  return {};
// Windows has no descriptor-relative opening here: every step is looked at
// before the whole path is opened, which leaves a short window a local
// attacker could use; reparse points count as links.
FileStatus ReadRegularFileBeneath(const std::string& folder, const std::string& relative, std::uint64_t limit,
                                  std::string& bytes) {
  std::vector<std::string> steps;
  if (!StepsBelow(relative, steps)) return FileStatus::Failed(FileStep::Open, EXDEV);
  std::string path = folder;
  for (const std::string& step : steps) {
    path += "\\" + step;
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return FileStatus::Failed(FileStep::Open, ErrnoOf(GetLastError()));
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return FileStatus::Failed(FileStep::Open, ELOOP);
  }
  return ReadRegularFile(path, limit, false, bytes);
}

#else

}  // namespace

FileStatus CreateExclusive(const std::string& path, unsigned mode, NativeFile& file) {
  file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, static_cast<mode_t>(mode));
  if (file < 0) return FileStatus::Failed(FileStep::Create, errno);
  return {};
}

FileStatus WriteAll(NativeFile file, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(file, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return FileStatus::Failed(FileStep::Write, written < 0 ? errno : ENOSPC);
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return {};
}

FileStatus SyncFile(NativeFile file) {
  if (::fsync(file) != 0) return FileStatus::Failed(FileStep::Sync, errno);
  return {};
}

FileStatus CloseFile(NativeFile file) {
  // After close, even a failure leaves the descriptor released.
  if (::close(file) != 0 && errno != EINTR) return FileStatus::Failed(FileStep::Close, errno);
  return {};
}

FileStatus Replace(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return FileStatus::Failed(FileStep::Place, errno);
  return {};
}

FileStatus PlaceNew(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return FileStatus::Failed(FileStep::Place, errno);
#endif
  // A file system without that flag: a hard link is just as exclusive.
  if (::link(from.c_str(), to.c_str()) != 0) return FileStatus::Failed(FileStep::Place, errno);
  ::unlink(from.c_str());
  return {};
}

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

TargetKind KindOfTarget(const std::string& path, int& error) {
  error = 0;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return TargetKind::Missing;
  if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode)) return TargetKind::Stream;
  if (S_ISREG(info.st_mode)) {
    // /dev/stdout and its kin name whatever the program was given as a
    // stream, a file of the shell's redirection included: renaming over
    // them would replace the system's own link.
    struct stat link {};
    const bool systemName = path.rfind("/dev/", 0) == 0 || path.rfind("/proc/", 0) == 0;
    if (systemName && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) return TargetKind::Stream;
    return TargetKind::File;
  }
  // What opening them would say: a socket cannot be opened (ENXIO), and a
  // disk is no file to export to.
  error = S_ISDIR(info.st_mode) ? EISDIR : S_ISSOCK(info.st_mode) ? ENXIO : ENODEV;
  return TargetKind::Refused;
}

namespace {

// The descriptor a system name of the program's own streams stands for, or -1.
int OwnDescriptor(const std::string& path) {
  if (path == "/dev/stdout") return 1;
  if (path == "/dev/stderr") return 2;
  for (const std::string_view prefix : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/")}) {
    if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) continue;
    int number = 0;
    for (std::size_t i = prefix.size(); i < path.size(); ++i) {
      if (path[i] < '0' || path[i] > '9' || number > 100000) return -1;
      number = number * 10 + (path[i] - '0');
    }
    return number;
  }
  return -1;
}

}  // namespace

FileStatus OpenStream(const std::string& path, NativeFile& file) {
  file = kNoFile;
  // Shares the descriptor's place in its file: what the program prints on
  // it afterwards comes after, as with a shell's redirection, instead of
  // over the start of what was written.
  if (const int own = OwnDescriptor(path); own >= 0) {
    file = ::fcntl(own, F_DUPFD_CLOEXEC, 3);
    if (file >= 0) return {};
  }
  for (;;) {
    file = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (file >= 0) return {};
    if (errno != EINTR) return FileStatus::Failed(FileStep::Create, errno);
  }
}

bool LockWhileOpen(NativeFile file) { return ::flock(file, LOCK_EX | LOCK_NB) == 0; }

// Only ever asked about files of the caller's kind that no connection of
// this program has open for its own use: closing a descriptor drops every
// POSIX lock the process holds on that file, SQLite's among them.
bool HeldByRunningProgram(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

void RemoveFile(const std::string& path) { ::unlink(path.c_str()); }

namespace {
FileStatus ReadOpened(int fd, std::uint64_t limit, std::string& bytes);
FileStatus CheckOpened(int fd, std::uint64_t limit, std::uint64_t& size);
}  // namespace

FileStatus ReadRegularFile(const std::string& path, std::uint64_t limit, bool followLinks, std::string& bytes) {
  // Non-blocking, so that a FIFO without a writer is refused, not waited on.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW));
  if (fd < 0) return FileStatus::Failed(FileStep::Open, errno);
  return ReadOpened(fd, limit, bytes);
}

namespace {

// Whether fd is a regular file of at most limit bytes; its size goes to size.
FileStatus CheckOpened(int fd, std::uint64_t limit, std::uint64_t& size) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return FileStatus::Failed(FileStep::Check, errno);
  if (!S_ISREG(info.st_mode)) return FileStatus::Failed(FileStep::Check, S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
  if (static_cast<std::uint64_t>(info.st_size) > limit) return FileStatus::Failed(FileStep::Check, EFBIG);
  size = static_cast<std::uint64_t>(info.st_size);
  return {};
}

// Reads and closes fd, refusing what is no regular file or over limit.
FileStatus ReadOpened(int fd, std::uint64_t limit, std::string& bytes) {
  std::uint64_t size = 0;
  FileStatus status = CheckOpened(fd, limit, size);
  if (status.ok())
    status = ReadToEnd([fd](char* into, std::size_t n) -> long long { return ::read(fd, into, n); }, size, limit, bytes);
  ::close(fd);
  return status;
}

// Opens relative below the folder's descriptor without following any link:
// openat2 resolves it in one call where the kernel has it, else one step at a
// time with O_NOFOLLOW. -1 with errno set on failure.
int OpenBelow(int folderFd, const std::vector<std::string>& steps) {
  const int fileFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
#if defined(__linux__) && defined(SYS_openat2)
  std::string relative;
  for (const std::string& step : steps) relative += (relative.empty() ? "" : "/") + step;
  open_how how{};
  how.flags = static_cast<unsigned long long>(fileFlags);
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  const long fd = ::syscall(SYS_openat2, folderFd, relative.c_str(), &how, sizeof how);
  if (fd >= 0) return static_cast<int>(fd);
  // Older kernels, or a sandbox that forbids the call: the slower way below.
  if (errno != ENOSYS && errno != EPERM) return -1;
#endif
  int at = ::dup(folderFd);
  if (at < 0) return -1;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const bool last = i + 1 == steps.size();
    const int next = ::openat(at, steps[i].c_str(), (last ? fileFlags : O_RDONLY | O_CLOEXEC | O_DIRECTORY) | O_NOFOLLOW);
    int error = errno;
    // A link where a folder was asked fails with ENOTDIR; it is a link all the same.
    struct stat info {};
    if (next < 0 && error == ENOTDIR && ::fstatat(at, steps[i].c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(info.st_mode))
      error = ELOOP;
    ::close(at);
    if (next < 0) {
      errno = error;
      return -1;
    }
    at = next;
  }
  return at;
}

}  // namespace

FileStatus ReadRegularFileBeneath(const std::string& folder, const std::string& relative, std::uint64_t limit,
                                  std::string& bytes) {
  std::vector<std::string> steps;
  if (!StepsBelow(relative, steps)) return FileStatus::Failed(FileStep::Open, EXDEV);
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
  if (folderFd < 0) return FileStatus::Failed(FileStep::Open, errno);
  const int fd = OpenBelow(folderFd, steps);
  const int error = errno;
  ::close(folderFd);
  if (fd < 0) return FileStatus::Failed(FileStep::Open, error);
  return ReadOpened(fd, limit, bytes);
}

FileStatus OpenRegularFile(const std::string& path, std::uint64_t limit, bool followLinks, NativeFile& file,
                           std::uint64_t& size) {
  file = kNoFile;
  // Non-blocking, so that a FIFO without a writer is refused, not waited on.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW));
  if (fd < 0) return FileStatus::Failed(FileStep::Open, errno);
  const FileStatus status = CheckOpened(fd, limit, size);
  if (!status.ok()) {
    ::close(fd);
    return status;
  }
  file = fd;
  return {};
}

FileStatus ReadSome(NativeFile file, char* into, std::size_t size, std::size_t& got) {
  got = 0;
  for (;;) {
    const ssize_t read = ::read(file, into, size);
    if (read < 0 && errno == EINTR) continue;
    if (read < 0) return FileStatus::Failed(FileStep::Read, errno);
    got = static_cast<std::size_t>(read);
    return {};
  }
}

FileStatus Rewind(NativeFile file) {
  if (::lseek(file, 0, SEEK_SET) != 0) return FileStatus::Failed(FileStep::Read, errno);
  return {};
}

#endif

}  // namespace platform
}  // namespace common
