// SPDX-License-Identifier: GPL-3.0-or-later
// The few system calls the file helpers of common/ need, one system per
// branch of platform_file.cpp; everything above them is portable.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/file_status.h"

namespace common::platform {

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
