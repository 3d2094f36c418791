// SPDX-License-Identifier: GPL-3.0-or-later
// Pieces shared by the commands that run without a window (--pdf, --export-oal, ...).
#pragma once

#include <cstdint>
#include <string>

#include "store/sheet_store.h"

namespace cli {

// Writes « orvenne : TEXT » on stderr and gives the failing status, 1.
int FailCommand(const std::string& text);

// A sheet number as the list keeps it: decimal digits only, at least 1.
bool ReadSheetId(const std::string& text, std::int64_t& id);

// Why FILE could not be opened: a file locked by another program is called
// busy, never unusable, so that nobody deletes or "repairs" a good file.
std::string OpenFailureText(const std::string& file, const store::StoreStatus& status);

// The other names of the objects sheets name, from a catalogue of its own
// (read at the first sheet to index, if any), for a store the command opens:
// sheets a command indexes are then found as the window's are.
store::NameAliases CatalogueNames();

}  // namespace cli
