// SPDX-License-Identifier: GPL-3.0-or-later
// Whether an existing file may be used as a sheet file, decided on a
// read-only connection before anything could write to it: a file that holds
// tables of another program and no table orvenne, a table orvenne whose
// columns are not the sheet table's, or a trigger, a view or a virtual
// table under our names that the program did not make
// (known by its whole definition), is refused with a French sentence.
#pragma once
#include <string>

namespace store {

struct SheetFileCheck {
  bool foreign = false;
  std::string message;  // when foreign: "Orvenne.sqlite n'est pas un fichier de fiches d'Orvenne : ..."
};

// A missing or empty file, one without tables, one with the sheet table (and
// any tables of the program's own beside it) is no foreign file; nor is one
// this check cannot read, which opening then reports as before.
SheetFileCheck CheckSheetFile(const std::string& path);

}  // namespace store
