// SPDX-License-Identifier: GPL-3.0-or-later
// Fonts addressed by number; a point size becomes pixels through the screen's dpi.
#pragma once
#include <string>
#include <optional>

#include "toolkit/handles.h"
#include "toolkit/types.h"

namespace tk {

enum FontFlags : int { FontBold = 0x1, FontItalic = 0x2, FontUnderline = 0x4 };

// Returns the font (a fresh number for kFresh), Font{} on failure.
Font LoadFont(std::optional<Font> font, const std::string& face, int points, int flags = 0);
bool IsFont(Font font);
void FreeFont(Font font);
void FreeAllFonts();
Handle FontHandle(Font font);
// The font new controls get when none is set.
Handle DefaultFontHandle();
std::string FontFamilyOf(Handle font);

}  // namespace tk
