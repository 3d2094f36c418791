// The one connection to the sheet file, shared by every database procedure of
// the form, and the OK box those procedures report their failures in.
#pragma once
#include <string>

#include "store/sheet_store.h"
#include "store/failure_text.h"
#include "store/sqlite.h"

namespace store {

// The connection of TheSheetStore().
sql::Database& SheetDatabase();

void ShowDatabaseError(const std::string& title, const std::string& text);


}  // namespace store
