// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet's free type text and the OAL target types (xsi:type).
#pragma once
#include <string>
#include <string_view>

namespace exchange {

inline constexpr const char* kGenericTargetType = "observationTargetType";

// The OAL type (without prefix) a sheet's type text names, case and accents
// ignored ("Galaxie spirale" -> "deepSkyGX"); the generic type otherwise.
std::string TargetTypeOf(std::string_view sheetType);
// The OAL type of an OpenNGC type code ("GCl" -> "deepSkyGC"); "" for a code
// that no OAL type fits.
std::string TargetTypeOfCode(std::string_view typeCode);
// The French words for an OAL type ("deepSkyGC" -> "amas globulaire"); ""
// for the generic type and for types of no known name.
std::string SheetTypeOf(std::string_view targetType);

}  // namespace exchange
