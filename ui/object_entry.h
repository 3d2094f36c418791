// SPDX-License-Identifier: GPL-3.0-or-later
// A catalogue object as the sheet form writes and offers it: the name an
// observer puts in « Nom », the « Autre nom » that goes with it, and the
// columns of its row in the completion list.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "astro/catalogue.h"

namespace ui {

// « M 42 » for a Messier object, « C 20 » for a Caldwell one, else the
// designation (the French name for the Sun, the Moon and the planets).
std::string ObservedName(const astro::CatalogueObject& object);

// The name « Nom » keeps when the object's row is chosen after typing typed:
// the object's name that the typed text begins (its designation, « M 37 »,
// « C 39 », a common name), as the catalogue spells it, a whole name typed
// before one it only begins; ObservedName when the text began none of them
// (another catalogue's identifier).
std::string ChosenName(const astro::CatalogueObject& object, std::string_view typed);

// The object's first common name, else its designation, whichever the typed
// name is not already (spelling aside); empty when both are.
std::string OtherNameFor(const astro::CatalogueObject& object, std::string_view typedName);

// Designation (« M 42 · NGC 1976 »), French name, type, constellation.
std::vector<std::string> ObjectColumns(const astro::CatalogueObject& object);

}  // namespace ui
