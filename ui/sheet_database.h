// The OK box the database procedures of the form report their failures in.
#pragma once
#include <string>

#include "store/failure_text.h"
#include "store/sheet_store.h"

namespace ui {

void ShowDatabaseError(const std::string& title, const std::string& text);

}  // namespace ui
