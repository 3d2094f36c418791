// SPDX-License-Identifier: GPL-3.0-or-later
// The saved ramps: a small text file that outlives a crash, so that the next
// start (or `Carmelle --reset`) can give the screen its own ramps back.
//   carmelle-rampes 1
//   crtc <screen> <crtc id> <size>
//   <size red values>
//   <size green values>
//   <size blue values>
//   ... one block per CRTC
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "companions/carmelle/ramps.h"

namespace carmelle {

std::string FormatRamps(const std::vector<CrtcRamp>& crtcs);
// nullopt for anything but a complete, consistent file (wrong header, bad
// numbers, lengths that disagree, trailing rubbish, sizes beyond 65536).
std::optional<std::vector<CrtcRamp>> ParseRamps(const std::string& text);

enum class ReadResult { Found, Missing, Unreadable };
ReadResult ReadRampFile(const std::string& path, std::vector<CrtcRamp>& out);

// Writes a sibling temporary file, flushes it to disk and renames it over
// `path`, so that a reader sees either the old file or the complete new one.
// The file is private to the user (0600). False (and errno set) on failure.
bool WriteRampFile(const std::string& path, const std::vector<CrtcRamp>& crtcs);

// True when the file is gone afterwards (also when it never existed).
bool RemoveRampFile(const std::string& path);

}  // namespace carmelle
