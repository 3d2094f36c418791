// SPDX-License-Identifier: GPL-3.0-or-later
// `orvenne --objet NOM`: what the catalogue knows of an object, for scripts,
// one `clé=valeur` line each, without a window or a display.
#pragma once
#include <string>
#include <string_view>

#include "astro/catalogue.h"
#include "cli/file_commands.h"

namespace cli {

// designation, messier, caldwell, noms, type, constellation, ad, dec,
// magnitude and taille; for the Sun, the Moon and the planets only
// designation, noms and type. Numbers have a point as decimal separator.
std::string ObjectReport(const astro::CatalogueObject& object);

// The report of the object called name, or a French message on standard
// error and status 1 when the catalogue knows no such name.
FileCommandResult ObjectCommand(const astro::Catalogue& catalogue, std::string_view name);

}  // namespace cli
