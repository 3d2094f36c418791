// SPDX-License-Identifier: GPL-3.0-or-later
// Pixel and colour checks whose failures say what they saw, as
// "(3, 4) #0000ff, want #ff0000 (kRed) on canvas 60", instead of two bare integers.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "toolkit/control_names.h"
#include "toolkit/handles.h"
#include "toolkit/types.h"

namespace tk::test {

// "#rrggbb" with red first, or "none" for -1, the toolkit's answer outside a
// canvas or an image.
std::string ColourText(tk::Color colour);

// The predicate formatters behind the macros below.
::testing::AssertionResult CanvasPixelIs(const char*, const char*, const char*, const char* wantText, tk::Control canvas,
                                         int x, int y, tk::Color want);
::testing::AssertionResult ImagePixelIs(const char*, const char*, const char*, const char* wantText, tk::Image image, int x,
                                        int y, tk::Color want);
::testing::AssertionResult ColourIs(const char* gotText, const char* wantText, tk::Color got, tk::Color want);

}  // namespace tk::test

#define EXPECT_PIXEL(canvas, x, y, want) EXPECT_PRED_FORMAT4(::tk::test::CanvasPixelIs, canvas, x, y, want)
#define ASSERT_PIXEL(canvas, x, y, want) ASSERT_PRED_FORMAT4(::tk::test::CanvasPixelIs, canvas, x, y, want)
#define EXPECT_IMAGE_PIXEL(image, x, y, want) EXPECT_PRED_FORMAT4(::tk::test::ImagePixelIs, image, x, y, want)
#define EXPECT_COLOUR(got, want) EXPECT_PRED_FORMAT2(::tk::test::ColourIs, got, want)
