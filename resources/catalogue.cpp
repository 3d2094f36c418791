// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/catalogue.h"

#include "resources/embedded.h"

namespace resources {

namespace e = embedded;

// Gives out the embedded PNG files by catalogue number, or by name for the two switch glyphs. Each
// Blob points straight at the static array, so nothing is copied, the caller frees nothing and the
// pointer holds for the whole run. An unknown number yields null data and size 0.
Blob CataloguePicture(int number) {
  // The catalogue numbers skip 15; anything else has no picture.
  switch (number) {
    case 3: return {e::splash_png, e::splash_png_size};
    case 4: return {e::clock_png, e::clock_png_size};
    case 5: return {e::nophoto_png, e::nophoto_png_size};
    case 6: return {e::new_png, e::new_png_size};
    case 7: return {e::save_png, e::save_png_size};
    case 8: return {e::sheetform_png, e::sheetform_png_size};
    case 9: return {e::help_png, e::help_png_size};
    case 10: return {e::about_png, e::about_png_size};
    case 11: return {e::quit_png, e::quit_png_size};
    case 12: return {e::delete_png, e::delete_png_size};
    case 13: return {e::update_png, e::update_png_size};
    case 14: return {e::moon_png, e::moon_png_size};
    case 16: return {e::banner_png, e::banner_png_size};
    default: return {};
  }
}

// CataloguePicture never returns the glyphs, so each has its own function.
Blob SwitchGlyphOn() { return {e::switch_on_png, e::switch_on_png_size}; }

Blob SwitchGlyphOff() { return {e::switch_off_png, e::switch_off_png_size}; }

}  // namespace resources
