// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures embedded in the program: the image catalogue and the switch glyphs.
#pragma once
#include <cstddef>

namespace resources {

struct Blob {
  const unsigned char* data = nullptr;
  std::size_t size = 0;
};

// The embedded PNG of catalogue image number 3..14 or 16; empty for others.
Blob CataloguePicture(int number);
Blob SwitchGlyphOn();
Blob SwitchGlyphOff();

}  // namespace resources
