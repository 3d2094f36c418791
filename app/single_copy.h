// One copy of the program per sheet file: a second start on a file that a
// running Orvenne holds says so in French and ends with status 0, leaving the
// file untouched.
#pragma once
#include <string>

#include "store/file_lock.h"

namespace app {

// The user's explanation, naming the file by its full path.
std::string AlreadyOpenText(const std::string& path);
// Writes it on standard error, and in a box when the toolkit is up.
void TellAlreadyOpen(const std::string& path, bool withDisplay);

}  // namespace app
