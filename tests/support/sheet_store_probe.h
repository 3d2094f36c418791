// SPDX-License-Identifier: GPL-3.0-or-later
// The suites' way to the connection inside a SheetStore, for planting faults
// no user action makes (a length limit, an authorizer, a statement trace).
// Header only and free of Qt, for every kind of suite.
#pragma once
#include "store/sheet_store.h"
#include "store/sqlite.h"

namespace store {

struct SheetStoreProbe {
  static sql::Database& Connection(SheetStore& sheets) { return sheets.db_; }
};

}  // namespace store
