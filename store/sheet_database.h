// The one connection to the sheet file, shared by every database procedure of
// the store, and the OK box those procedures report their failures in.
#pragma once
#include <string>

#include "store/sqlite.h"

namespace store {

sql::Database& SheetDatabase();

// The table definition run at every start; sqlite_master keeps this text
// (without "IF NOT EXISTS"), exactly as in files written by earlier versions.
const std::string& TableDefinition();

void ShowDatabaseError(const std::string& title, const std::string& text);

}  // namespace store
