// SPDX-License-Identifier: GPL-3.0-or-later
// The form in which object names are compared: "M 042", "m42" and "Messier 42"
// all give "m42"; "Grande Nébuleuse d'Orion" gives "grande nebuleuse d orion".
// Letters are lower-cased and lose their accents, runs of digits lose their
// leading zeros, anything else only separates, and a separator is kept only
// between two words or two numbers, never between a word and a number.
#pragma once
#include <string>
#include <string_view>

namespace astro {

std::string NameKey(std::string_view typed);
// The same, added at the end of out.
void AppendNameKey(std::string_view typed, std::string& out);

}  // namespace astro
