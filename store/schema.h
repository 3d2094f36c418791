// SPDX-License-Identifier: GPL-3.0-or-later
// The table every sheet file holds and the column lists the store's
// statements share.
#pragma once
#include <string>

namespace store {

// The table definition run at every start; sqlite_master keeps this text
// (without "IF NOT EXISTS"), exactly as in files written by earlier versions.
const std::string& TableDefinition();

// The columns a list row is made from, id first: never the photo.
inline constexpr const char* kListColumns =
    "id_orvenne, orvenne_nom, orvenne_autrenom, orvenne_type, orvenne_date, orvene_heure, orvenne_lieu";

}  // namespace store
