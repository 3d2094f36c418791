// SPDX-License-Identifier: GPL-3.0-or-later
// Line breaks of the multi-line fields: the file keeps CR LF (as files written
// on Windows do), the editors show plain LF.
#pragma once
#include <string>
#include <string_view>

namespace store {

// Every LF becomes CR LF. FromStoredText undoes exactly that, so any text
// (a lone CR included) comes back as it was written.
std::string ToStoredText(std::string_view text);
// Every CR LF becomes LF.
std::string FromStoredText(std::string_view text);

}  // namespace store
