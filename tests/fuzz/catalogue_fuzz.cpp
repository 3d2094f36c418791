// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the catalogue's name lookup: any text is looked up as
// the « Nom » field and --objet look it up. Name keys are stable (the key of
// a key is itself); a text finds what its key finds; what is found is found
// again by its own designation; completions keep to their limit and each is
// found by its designation.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "astro/catalogue.h"
#include "astro/name_key.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const astro::Catalogue catalogue;
  const std::string_view typed(reinterpret_cast<const char*>(data), size);
  const std::string key = astro::NameKey(typed);
  if (astro::NameKey(key) != key) std::abort();
  const astro::CatalogueObject* found = catalogue.Find(typed);
  if (catalogue.Find(key) != found) std::abort();
  if (found != nullptr) {
    const astro::CatalogueObject* again = catalogue.Find(found->designation);
    if (again == nullptr || again->designation != found->designation) std::abort();
  }
  const auto completions = catalogue.Complete(typed, 5);
  if (completions.size() > 5) std::abort();
  for (const astro::CatalogueObject* object : completions) {
    if (object == nullptr || catalogue.Find(object->designation) == nullptr) std::abort();
  }
  return 0;
}
