// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers, colours and the shared constants every part of the program speaks.
#pragma once
#include <cstdint>

namespace tk {

// The self-drawn controls' published calls take this for "keep this value" or
// "the default"; the toolkit's own calls take std::nullopt instead.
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
