// SPDX-License-Identifier: GPL-3.0-or-later
// What a writer killed midway (or refused on a full disk at the wrong moment)
// leaves in the sheet file's journal is rolled back before a command reads
// the file, as the engine itself does when it opens a file for writing: a
// read-only connection cannot, and would refuse the file ("attempt to write a
// readonly database") until some program opened it for writing.
#pragma once
#include <string>

namespace store {

// Nothing happens without a journal beside path, while another program holds
// the file (its journal is live then: it is left to it, and the caller's own
// open waits as usual), or when the file or its folder refuses writes (the
// caller's open then reports the file).
void RollBackInterruptedWrite(const std::string& path);

}  // namespace store
