// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/pixels.h"

#include <cstdio>

#include "toolkit/drawing.h"
#include "toolkit/images.h"

namespace tk::test {
namespace {

// The expression is worth showing only when it says more than the value.
std::string Named(const char* text, tk::Color want) {
  const std::string value = ColourText(want);
  const char first = text == nullptr ? '\0' : text[0];
  // Null or empty text, and literals starting with a digit or a minus, would only repeat the
  // value, so they get no brackets.
  if (first == '\0' || first == '-' || (first >= '0' && first <= '9')) return value;
  return value + " (" + text + ")";
}

::testing::AssertionResult PixelIs(const char* place, int number, int x, int y, tk::Color got, const char* wantText,
                                   tk::Color want) {
  // The whole integers are compared, so two values that differ only above the 24 colour bits do
  // not match.
  if (got == want) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << x << ", " << y << ") " << ColourText(got) << ", want "
                                       << Named(wantText, want) << " on " << place << " " << number;
}

}  // namespace

std::string ColourText(tk::Color colour) {
  // Tested first because -1 has every bit set and would otherwise be printed as a colour with
  // stray high bits.
  if (colour == -1) return "none";
  char text[16];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", tk::Red(colour), tk::Green(colour), tk::Blue(colour));
  // Copied out because the buffer is used again for the hexadecimal form below.
  std::string result = text;
  // A value with bits above blue is no colour the toolkit makes: show them whole.
  if ((colour & ~0xFFFFFF) != 0) {
    // The value follows in brackets, so 0x1000000 adds " [0x1000000]".
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(colour));
    result += std::string(" [") + text + "]";
  }
  return result;
}

::testing::AssertionResult CanvasPixelIs(const char*, const char*, const char*, const char* wantText, tk::Control canvas,
                                         int x, int y, tk::Color want) {
  // The macro passes the source text of all four arguments ahead of their values, and only the
  // wanted colour's text is used. The pixel is read once, so the failure reports the very value
  // that was compared.
  return PixelIs("canvas", canvas.id, x, y, tk::CanvasPixel(canvas, x, y), wantText, want);
}

::testing::AssertionResult ImagePixelIs(const char*, const char*, const char*, const char* wantText, tk::Image image, int x,
                                        int y, tk::Color want) {
  return PixelIs("image", image.id, x, y, tk::ImagePixel(image, x, y), wantText, want);
}

::testing::AssertionResult ColourIs(const char* gotText, const char* wantText, tk::Color got, tk::Color want) {
  if (got == want) return ::testing::AssertionSuccess();
  // Unlike the pixel checks, this has no coordinates to report, so the checked expression itself
  // names the value.
  return ::testing::AssertionFailure() << gotText << " is " << ColourText(got) << ", want " << Named(wantText, want);
}

}  // namespace tk::test
