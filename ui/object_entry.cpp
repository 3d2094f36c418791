// SPDX-License-Identifier: GPL-3.0-or-later
// A catalogue object's texts in the form; see object_entry.h.
#include "ui/object_entry.h"

#include "astro/name_key.h"

namespace ui {
namespace {

// The number an observer writes before the designation, if any.
std::string ShortNumber(const astro::CatalogueObject& object) {
  // A number of zero or less means the object is not in that list. Messier is tested first, so it
  // wins should both be set.
  if (object.messier > 0) return "M " + std::to_string(object.messier);
  if (object.caldwell > 0) return "C " + std::to_string(object.caldwell);
  return {};
}

// "m42" and "M 42" are the same name written twice.
bool SameName(std::string_view a, std::string_view b) { return astro::NameKey(a) == astro::NameKey(b); }

}  // namespace

std::string ObservedName(const astro::CatalogueObject& object) {
  const std::string number = ShortNumber(object);
  return number.empty() ? object.designation : number;
}

// Works in two passes over the same names, whole matches first, then beginnings; within a pass the
// order is designation, Messier, Caldwell, common names. Typing "m42" returns "M 42".
std::string ChosenName(const astro::CatalogueObject& object, std::string_view typed) {
  const std::string key = astro::NameKey(typed);
  std::vector<std::string> names = {object.designation};
  if (object.messier > 0) names.push_back("M " + std::to_string(object.messier));
  if (object.caldwell > 0) names.push_back("C " + std::to_string(object.caldwell));
  for (std::string& name : object.Names()) names.push_back(std::move(name));
  // Every name starts with an empty key, so without this test the second pass would return the
  // designation, "NGC 1976", where ObservedName gives "M 42".
  if (!key.empty()) {
    for (const std::string& name : names)
      if (astro::NameKey(name) == key) return name;
    for (const std::string& name : names)
      if (astro::NameKey(name).starts_with(key)) return name;
  }
  return ObservedName(object);
}

std::string OtherNameFor(const astro::CatalogueObject& object, std::string_view typedName) {
  // Only the first common name is compared; an object without one falls through to its
  // designation.
  const std::vector<std::string> names = object.Names();
  if (!names.empty() && !SameName(names.front(), typedName)) return names.front();
  if (!SameName(object.designation, typedName)) return object.designation;
  return {};
}

std::vector<std::string> ObjectColumns(const astro::CatalogueObject& object) {
  const std::string number = ShortNumber(object);
  const std::vector<std::string> names = object.Names();
  // A first name identical to the designation leaves this column blank rather than repeating it;
  // the row keeps its four columns either way.
  std::string name = names.empty() || names.front() == object.designation ? std::string() : names.front();
  return {number.empty() ? object.designation : number + " · " + object.designation, std::move(name),
          std::string(object.typeName), object.constellation};
}

}  // namespace ui
