// SPDX-License-Identifier: GPL-3.0-or-later
// An imported document's sites and optics into the store's sites and
// instruments. Each is matched by name (case, accents and blanks aside, as
// places are) and values: one already there is not added again, so a second
// import of a file adds nothing. An eyepiece of no apparent field is kept,
// its field unknown. A site takes the zone our own file carries, else one of
// the log's offset.
#pragma once
#include <string>

#include "exchange/oal_records.h"
#include "store/sheet_store.h"

namespace exchange {

// The telescope type text a scope's type gives: the French name of a DSL
// letter ("N" -> « Newton »), else the text itself.
std::string TelescopeTypeOf(const std::string& scopeType);

// The IANA zone of a standard offset: "UTC", or "Etc/GMT-1" for an hour east
// (the sign is POSIX's); for an offset of no whole hour, the zone of the
// country that keeps it ("Asia/Kolkata" for +5:30); "" for any other.
std::string ZoneOfOffset(int minutes);

// "" when every site and instrument is stored or found, else the French
// reason of the first failure ("les sites n'ont pas pu être enregistrés
// (…)"). Run inside the import's transaction, which a failure rolls back.
std::string StoreInventory(store::SheetStore& sheets, const OalInventory& inventory);

}  // namespace exchange
