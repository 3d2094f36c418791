// SPDX-License-Identifier: GPL-3.0-or-later
// The other names of the objects a sheet's name gives; see object_aliases.h.
#include "astro/object_aliases.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace astro {
namespace {

// Tried only when the whole text is not a known name. Two separators in a row give an empty part.
constexpr std::string_view kApart = ",;/()";

// Keeps the first occurrence and the order of arrival. A designation without blanks gives the same
// text twice in AddNames, and the second is dropped here.
void AddLine(std::vector<std::string>& lines, std::string line) {
  if (line.empty() || std::find(lines.begin(), lines.end(), line) != lines.end()) return;
  lines.push_back(std::move(line));
}

void AddNames(const CatalogueObject& object, std::vector<std::string>& lines) {
  AddLine(lines, object.designation);
  // Typed as one word, "ngc1976" must find it too: the search matches each
  // typed word inside the text, never across a blank.
  std::string joined = object.designation;
  joined.erase(std::remove(joined.begin(), joined.end(), ' '), joined.end());
  AddLine(lines, std::move(joined));
  // A number of zero or less means the object is not in that list and adds nothing; 42 under "M"
  // gives "M 42" and "M42".
  for (const auto& [prefix, number] : {std::pair{"M", object.messier}, std::pair{"C", object.caldwell}}) {
    if (number <= 0) continue;
    AddLine(lines, std::string(prefix) + " " + std::to_string(number));
    AddLine(lines, std::string(prefix) + std::to_string(number));
  }
  for (std::string& name : object.Names()) AddLine(lines, std::move(name));
}

}  // namespace

std::string ObjectAliases(const Catalogue& catalogue, std::string_view name) {
  if (name.find_first_not_of(" \t\r\n") == std::string_view::npos) return {};
  std::vector<const CatalogueObject*> objects;
  // The whole text goes first, so a known name that itself contains a separator is not cut up.
  if (const CatalogueObject* whole = catalogue.Find(name); whole != nullptr) {
    objects.push_back(whole);
  } else if (name.find_first_of(kApart) != std::string_view::npos) {
    for (std::string_view rest = name; !rest.empty();) {
      // Without a further separator, find_first_of gives npos, and min makes the part run to the
      // end.
      const std::size_t end = std::min(rest.find_first_of(kApart), rest.size());
      const CatalogueObject* part = catalogue.Find(rest.substr(0, end));
      // Compared by pointer, so two parts that lead to the same catalogue entry list its names
      // once.
      if (part != nullptr && std::find(objects.begin(), objects.end(), part) == objects.end()) objects.push_back(part);
      // The min keeps remove_prefix within the view, since going past its end is undefined. For "M
      // 42, M 43" the first turn removes 5 characters; the second has end = 5 and removes 5, not
      // 6, which ends the loop.
      rest.remove_prefix(std::min(end + 1, rest.size()));
    }
  }
  std::vector<std::string> lines;
  for (const CatalogueObject* object : objects) AddNames(*object, lines);
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text.push_back('\n');
    text += line;
  }
  return text;
}

}  // namespace astro
