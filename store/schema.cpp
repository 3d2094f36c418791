// SPDX-License-Identifier: GPL-3.0-or-later
// The table definition; see schema.h.
#include "store/schema.h"

namespace store {

// Builds the sheet table's definition on the first call and gives every caller a reference to that
// one string.
const std::string& TableDefinition() {
  // IF NOT EXISTS leaves a table already in the file untouched, so a column changed here would not
  // reach it. Spelling counts too: kListColumns names orvene_heure just as it stands here.
  static const std::string definition = std::string("CREATE TABLE IF NOT EXISTS orvenne (") +
                                        "id_orvenne INTEGER PRIMARY KEY AUTOINCREMENT Not NULL, " +
                                        "orvenne_nom TEXT, " + "orvenne_autrenom TEXT, " + "orvenne_type TEXT, " +
                                        "orvenne_date TEXT, " + "orvene_heure TEXT, " + "orvenne_lieu TEXT, " +
                                        "orvenne_infoscomp TEXT, " + "orvenne_atmospherique TEXT, " +
                                        "orvenne_instruments TEXT, " + "orvenne_equipements TEXT, " +
                                        "orvenne_detailsobserv TEXT, " + "orvenne_photo BLOB, " +
                                        "orvenne_photo_size INTEGER" + ")";
  return definition;
}

}  // namespace store
