// Decoded images addressed by number: PNG, JPEG, JPEG 2000 and BMP.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include "toolkit/types.h"

namespace tk {

int CreateImage(int image, int width, int height, Color fill = 0, int alpha = 255);
// Decodes bytes in memory; returns the number or 0 when they are no picture.
// With minWidth/minHeight > 0 the decoder may reduce the picture at decode time
// to the smallest scale that still covers minWidth x minHeight.
int CatchImage(int image, const void* data, std::size_t size, int minWidth = 0, int minHeight = 0);
int LoadImageFile(int image, const std::string& path, int minWidth = 0, int minHeight = 0);
bool IsImage(int image);
void FreeImage(int image);
void FreeAllImages();
int ImageWidth(int image);
int ImageHeight(int image);
// Smooth (or nearest-pixel) resize; the same size leaves the image untouched.
bool ResizeImage(int image, int width, int height, bool smooth = true);
int CopyImage(int source, int target);
Handle ImageHandle(int image);
int ImageFromHandle(Handle handle);
// Pixel read-back as colour and alpha (tests).
Color ImagePixel(int image, int x, int y);
int ImagePixelAlpha(int image, int x, int y);

}  // namespace tk
