// SPDX-License-Identifier: GPL-3.0-or-later
// Platform side of tk::Programs: locating a program by bare name and starting,
// keeping and ending it (POSIX: posix_spawn and pidfds; Windows: QProcess).
#pragma once
#include <string>

#include "toolkit/programs.h"

namespace tk::detail {

// Looks a bare name up in exeDir, then in the absolute directories of
// pathList (separated like PATH); never in the working directory. Returns the
// full path of a regular executable file, or "" when there is none.
std::string FindProgram(const std::string& name, const std::string& exeDir, const std::string& pathList);

// Starts the file without arguments. Kept: returns a handle for EndProgram.
// Not kept: the program is detached and 1 is returned. 0 on failure.
ProgramId StartProgram(const std::string& path, bool keep);
// Asks a kept program to end and releases its handle; unknown ids are ignored.
void EndProgram(ProgramId program);
// Whether a kept program's process has ended (tests); false for unknown ids.
bool ProgramEnded(ProgramId program);

}  // namespace tk::detail
