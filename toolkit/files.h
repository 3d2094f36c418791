// SPDX-License-Identifier: GPL-3.0-or-later
// Plain file helpers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tk {

// Size in bytes; -1 when missing, -2 when the name is a directory.
std::int64_t FileSize(const std::string& path);
// Creates (or truncates to) an empty file; false with the system's reason.
bool CreateEmptyFile(const std::string& path, std::string* reason = nullptr);
// Reads the whole file; false with the system's reason.
bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes, std::string* reason = nullptr);
// Replaces the file's contents all at once: the bytes go to a new file beside
// it, reach the disk, and only then take its name, so a crash leaves either the
// old or the new contents. False with the reason; the old file then stays.
bool WriteFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes,
                         std::string* reason = nullptr);
// Removes a file; true when it is gone (also when it was never there).
bool RemoveFile(const std::string& path);
// Directory of the running executable, without a trailing separator.
std::string ExecutableDirectory();
std::string CurrentDirectory();

}  // namespace tk
