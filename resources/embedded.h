// SPDX-License-Identifier: GPL-3.0-or-later
// The PNG files of resources/pictures as byte arrays, defined in the source that
// the build generates from them (embed_pictures.cmake). Internal to resources/.
#pragma once
#include <cstddef>

namespace resources::embedded {

#define ORVENNE_EMBEDDED_PICTURE(name)      \
  extern const unsigned char name##_png[];  \
  extern const std::size_t name##_png_size;

ORVENNE_EMBEDDED_PICTURE(splash)
ORVENNE_EMBEDDED_PICTURE(clock)
ORVENNE_EMBEDDED_PICTURE(nophoto)
ORVENNE_EMBEDDED_PICTURE(new)
ORVENNE_EMBEDDED_PICTURE(save)
ORVENNE_EMBEDDED_PICTURE(sheetform)
ORVENNE_EMBEDDED_PICTURE(help)
ORVENNE_EMBEDDED_PICTURE(about)
ORVENNE_EMBEDDED_PICTURE(quit)
ORVENNE_EMBEDDED_PICTURE(delete)
ORVENNE_EMBEDDED_PICTURE(update)
ORVENNE_EMBEDDED_PICTURE(moon)
ORVENNE_EMBEDDED_PICTURE(banner)
ORVENNE_EMBEDDED_PICTURE(switch_on)
ORVENNE_EMBEDDED_PICTURE(switch_off)

#undef ORVENNE_EMBEDDED_PICTURE

}  // namespace resources::embedded
