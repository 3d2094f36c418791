// SPDX-License-Identifier: GPL-3.0-or-later
// The folder and the last name of a path, as text: no file system access.
// Separators are '/' (and '\\' on Windows too).
#pragma once
#include <string>

namespace common {

// "a/b/c" -> "a/b", "/c" -> "/", "c" -> ".", "a//c" -> "a", "a/b/" -> "a/b".
std::string FolderOf(const std::string& path);
// What follows the last separator: "a/b.xml" -> "b.xml", "b" -> "b".
std::string FileNameOf(const std::string& path);

}  // namespace common
