// SPDX-License-Identifier: GPL-3.0-or-later
// Decoded images addressed by number: PNG, JPEG, JPEG 2000 and BMP.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "toolkit/handles.h"
#include "toolkit/types.h"

namespace tk {

// Creation calls return the image (a fresh number for kFresh), Image{} on failure.
Image CreateImage(std::optional<Image> image, int width, int height, Color fill = 0, int alpha = 255);
// Decodes bytes in memory; Image{} when they are no picture.
// With minWidth/minHeight > 0 the decoder may reduce the picture at decode time
// to the smallest scale that still covers minWidth x minHeight.
Image CatchImage(std::optional<Image> image, const void* data, std::size_t size, int minWidth = 0, int minHeight = 0);
Image LoadImageFile(std::optional<Image> image, const std::string& path, int minWidth = 0, int minHeight = 0);
bool IsImage(Image image);
void FreeImage(Image image);
void FreeAllImages();
int ImageWidth(Image image);
int ImageHeight(Image image);
// Smooth (or nearest-pixel) resize; the same size leaves the image untouched.
bool ResizeImage(Image image, int width, int height, bool smooth = true);
Image CopyImage(Image source, std::optional<Image> target);
Handle ImageHandle(Image image);
Image ImageFromHandle(Handle handle);
// Pixel read-back as colour and alpha (tests).
Color ImagePixel(Image image, int x, int y);
int ImagePixelAlpha(Image image, int x, int y);

}  // namespace tk
