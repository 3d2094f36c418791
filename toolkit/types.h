// Numbers, colours and the shared constants every part of the program speaks.
#pragma once
#include <cstdint>

namespace tk {

// Ask an allocating call for a fresh number; the chosen number is returned.
constexpr int kAny = -1;
// In move and resize calls: keep this value as it is.
constexpr int kKeep = -65535;

// Colours are r + 256*g + 65536*b.
using Color = std::int32_t;
constexpr Color Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }
constexpr int Red(Color c) { return c & 0xFF; }
constexpr int Green(Color c) { return (c >> 8) & 0xFF; }
constexpr int Blue(Color c) { return (c >> 16) & 0xFF; }

// Opaque native handles (fonts, images, windows): non-zero when valid.
using Handle = std::intptr_t;

}  // namespace tk
