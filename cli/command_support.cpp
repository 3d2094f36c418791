// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command_support.h"

#include <cstdio>
#include <memory>
#include <string_view>

#include "astro/catalogue.h"
#include "astro/object_aliases.h"
#include "store/failure_text.h"

namespace cli {

int FailCommand(const std::string& text) {
  std::fputs(("orvenne : " + text + "\n").c_str(), stderr);
  return 1;
}

bool ReadSheetId(const std::string& text, std::int64_t& id) {
  // 18 digits always fit in 63 bits, so the sum below cannot overflow.
  if (text.empty() || text.size() > 18) return false;
  id = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    id = id * 10 + (c - '0');
  }
  return id > 0;
}

std::string OpenFailureText(const std::string& file, const store::StoreStatus& status) {
  if (status.error == store::StoreError::Foreign) return status.message;
  if (status.error == store::StoreError::Busy)
    return "le fichier " + file + " n'a pas pu être lu. " + store::kBusyExplanation + " (" + status.message + ")";
  return "le fichier " + file + " est inutilisable : " + store::FailureLine(status);
}

store::NameAliases CatalogueNames() {
  // Shared by the copies a store makes of the function.
  auto catalogue = std::make_shared<const astro::Catalogue>();
  return [catalogue](std::string_view name) { return astro::ObjectAliases(*catalogue, name); };
}

}  // namespace cli
