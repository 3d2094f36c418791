// SPDX-License-Identifier: GPL-3.0-or-later
// Texts as the search and the list's sort compare them: lower case, accents
// and ligatures taken off Latin letters, every kind of blank one space.
#pragma once
#include <string>
#include <string_view>

namespace store {

// "L’Étoile  Œil-de-Bœuf" -> "l'etoile oeil-de-boeuf". Line breaks, tabs and
// no-break spaces become single spaces (runs are not merged); bytes that are
// not UTF-8 are kept as they are.
std::string FoldText(std::string_view text);
void AppendFolded(std::string& out, std::string_view text);

// A key whose byte order is the natural order of the texts: folded, and runs
// of digits compared as numbers ("M8" before "M42", "NGC 224" before "NGC 1976").
std::string NaturalSortKey(std::string_view text);

}  // namespace store
