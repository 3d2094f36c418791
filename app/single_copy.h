// SPDX-License-Identifier: GPL-3.0-or-later
// One copy of the program per sheet file: a second start on a file that a
// running Orvenne holds says so in French, brings the running copy's window to
// the front where the platform allows, and ends with status 0, leaving the
// file untouched.
#pragma once
#include <string>

#include "store/file_lock.h"
#include "toolkit/handles.h"

namespace app {

// The user's explanation, naming the file by its full path.
std::string AlreadyOpenText(const std::string& path);
// Writes it on standard error, and in a box when the toolkit is up; then asks
// the copy that holds the file to come to the front.
void TellAlreadyOpen(const std::string& path, bool withDisplay);

// The key both copies meet under: from the file's canonical path, so that any
// spelling of it (relative, through a link) gives the same key.
std::string FrontDoorKey(const std::string& path);
// The running copy, holding the file's lock: a knock under the file's key
// brings window to the front. False when the platform cannot do it.
bool OpenFrontDoor(const std::string& path, tk::Window window);

}  // namespace app
