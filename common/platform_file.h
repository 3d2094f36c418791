// SPDX-License-Identifier: GPL-3.0-or-later
// The few system calls the file helpers of common/ need, one system per
// branch of platform_file.cpp; everything above them is portable.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/file_status.h"

namespace common::platform {

#ifdef _WIN32
// An open file can be neither renamed nor removed there.
inline constexpr bool kRenameWhileOpen = false;
#else
inline constexpr bool kRenameWhileOpen = true;
#endif

// A descriptor of the C library (POSIX, or the CRT's on Windows); -1 for none.
using NativeFile = int;
inline constexpr NativeFile kNoFile = -1;

// Creates path, which must not exist yet (EEXIST otherwise), for writing.
// mode is the POSIX permission, narrowed by the umask; links are not followed.
FileStatus CreateExclusive(const std::string& path, unsigned mode, NativeFile& file);
// All of data, retrying after interruptions; a write that makes no progress fails.
FileStatus WriteAll(NativeFile file, const char* data, std::size_t size);
FileStatus SyncFile(NativeFile file);
FileStatus CloseFile(NativeFile file);
// Renames from over to: a link at to is replaced, never followed.
FileStatus Replace(const std::string& from, const std::string& to);
// Renames from to to unless to exists (EEXIST then); from is gone either way only on success.
FileStatus PlaceNew(const std::string& from, const std::string& to);
// What a write to path would meet, links followed.
enum class TargetKind {
  Missing,  // nothing there yet (or a dangling link): a new file
  File,     // a regular file, or a link to one: replaced by rename
  Stream,   // a FIFO, a character device, or the system's name of a stream
            // (/dev/stdout, /proc/self/fd/1): written where it is
  Refused,  // a folder (EISDIR), a socket (ENXIO), a block device or any other (ENODEV)
};
TargetKind KindOfTarget(const std::string& path, int& error);
// Opens an existing stream target for writing from its start, blocking until
// a reader opens a FIFO, as a shell's redirection does.
FileStatus OpenStream(const std::string& path, NativeFile& file);
// A lock the file's writer holds for as long as it has the file open, so that
// another program clearing leftovers can tell a live temporary from a dead one.
// False where the system has no such lock (nothing to worry about then).
bool LockWhileOpen(NativeFile file);
// Whether a running program holds that lock on path; false for a missing file.
bool HeldByRunningProgram(const std::string& path);
// Makes a rename in folder durable; best effort, where the system has it.
void SyncFolder(const std::string& folder);
void RemoveFile(const std::string& path);
// The whole regular file at path, refused when it holds more than limit bytes.
// followLinks false refuses a symbolic link (ELOOP).
FileStatus ReadRegularFile(const std::string& path, std::uint64_t limit, bool followLinks, std::string& bytes);
// The same for relative, a path below folder ("photos/m31.jpg") that may not
// leave it: an absolute path or a ".." step fails with EXDEV (step Open), a
// symbolic link anywhere below folder with ELOOP. folder itself may be a link.
FileStatus ReadRegularFileBeneath(const std::string& folder, const std::string& relative, std::uint64_t limit,
                                  std::string& bytes);

// Opens a regular file of at most limit bytes for reading from its start;
// its size goes to size. The same checks and failures as ReadRegularFile.
FileStatus OpenRegularFile(const std::string& path, std::uint64_t limit, bool followLinks, NativeFile& file,
                           std::uint64_t& size);
// Up to size bytes at the file's position into into; 0 at its end.
FileStatus ReadSome(NativeFile file, char* into, std::size_t size, std::size_t& got);
// Back to the file's first byte.
FileStatus Rewind(NativeFile file);
}  // namespace common::platform
