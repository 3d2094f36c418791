// SPDX-License-Identifier: GPL-3.0-or-later
// The character between the fields of a CSV export. Spreadsheets set up for
// French read ';', since ',' is their decimal mark there.
#pragma once

namespace store {

enum class CsvSeparator { Comma, Semicolon };

}  // namespace store
