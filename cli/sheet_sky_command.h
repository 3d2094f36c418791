// SPDX-License-Identifier: GPL-3.0-or-later
// orvenne --ciel NUMÉRO: the sky of one sheet, its date and time read as the
// civil time of the observing site its place names, in the lines of --ciel.
// Status 1 (with a French sentence) when the sheet or its site is unknown,
// 2 when its date or time is none or an hour the clock skipped.
#pragma once
#include <string>

#include "cli/sky_command.h"

namespace cli {

// Whether an argument is a sheet's number (digits only).
bool IsSheetNumber(const std::string& text);

// Orvenne.sqlite in the working directory.
std::string SheetFileHere();

// The sheet of that number in sheetFile; a missing file is never created.
SkyCommandResult SheetSkyCommand(const std::string& number, const std::string& sheetFile);

}  // namespace cli
