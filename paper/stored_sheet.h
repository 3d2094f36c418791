// SPDX-License-Identifier: GPL-3.0-or-later
// A stored sheet read for printing, with what its pages show besides its
// fields: the sky at the site its place names (else the Moon on its date)
// and what the catalogue says of the object its names stand for.
#pragma once
#include <cstdint>
#include <string>

#include "astro/catalogue.h"
#include "paper/sheet_page.h"
#include "store/sheet_store.h"

namespace paper {

// False with the store's message when the sheet cannot be read.
bool ReadPrintedSheet(store::SheetStore& sheets, std::int64_t id, const astro::Catalogue& catalogue,
                      PrintedSheet& printed, std::string* message);

}  // namespace paper
