// Fonts addressed by number; a point size becomes pixels through the screen's dpi.
#pragma once
#include <string>
#include "toolkit/types.h"

namespace tk {

enum FontFlags : int { FontBold = 0x1, FontItalic = 0x2, FontUnderline = 0x4 };

int LoadFont(int font, const std::string& face, int points, int flags = 0);
bool IsFont(int font);
void FreeFont(int font);
void FreeAllFonts();
Handle FontHandle(int font);
// The font new controls get when none is set.
Handle DefaultFontHandle();
std::string FontFamilyOf(Handle font);

}  // namespace tk
