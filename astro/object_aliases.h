// SPDX-License-Identifier: GPL-3.0-or-later
// The names a sheet about a catalogue object is also found by: for the text of
// its « Nom » or « Autre nom », the other names of the object that text names.
#pragma once
#include <string>
#include <string_view>

#include "astro/catalogue.h"

namespace astro {

// One per line: the designation, also without its blanks ("NGC 1976",
// "NGC1976"), the Messier and Caldwell numbers written both ways ("M 42",
// "M42", "C 20", "C20") and every common name, French and English; each line
// once. A text naming several objects apart ("M 42, M 43", "M 81 / M 82",
// "Saturne (opposition)") gives the names of each one known. Empty when the
// text names no object of the catalogue. Safe from several threads, as the
// catalogue's lookups are.
std::string ObjectAliases(const Catalogue& catalogue, std::string_view name);

}  // namespace astro
