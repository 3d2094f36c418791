// SPDX-License-Identifier: GPL-3.0-or-later
// Images: decoding through the picture decoders, resizing, copies, handles.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "tests/support/pixels.h"
#include "toolkit/images.h"

namespace {

// A small PNG made with Qt's own encoder: red left half, half-transparent
// blue right half.
QByteArray TestPng() {
  // This format stores colour and alpha apart, so the half-transparent pixels keep a full blue of
  // 255 instead of one scaled by their alpha.
  QImage picture(8, 4, QImage::Format_ARGB32);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) picture.setPixel(x, y, x < 4 ? qRgba(255, 0, 0, 255) : qRgba(0, 0, 255, 128));
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // A QBuffer takes data only once it is open for writing, so this must come before save.
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  return bytes;
}

TEST(Images, CatchDecodesPixelsWithTheirAlpha) {
  const QByteArray png = TestPng();
  const tk::Image image = tk::CatchImage(tk::Image{7}, png.constData(), static_cast<std::size_t>(png.size()));
  ASSERT_EQ(image, tk::Image{7});
  EXPECT_EQ(tk::ImageWidth(tk::Image{7}), 8);
  EXPECT_EQ(tk::ImageHeight(tk::Image{7}), 4);
  EXPECT_IMAGE_PIXEL(tk::Image{7}, 0, 0, tk::Rgb(255, 0, 0));
  EXPECT_EQ(tk::ImagePixelAlpha(tk::Image{7}, 0, 0), 255);
  EXPECT_IMAGE_PIXEL(tk::Image{7}, 7, 3, tk::Rgb(0, 0, 255));
  // One step of tolerance allows for rounding of the alpha on its way through decoding.
  EXPECT_NEAR(tk::ImagePixelAlpha(tk::Image{7}, 7, 3), 128, 1);
  // Columns run from 0 to 7, so 8 is the first one outside and reads as -1, not as a colour.
  EXPECT_IMAGE_PIXEL(tk::Image{7}, 8, 0, -1);
  tk::FreeImage(tk::Image{7});
  EXPECT_FALSE(tk::IsImage(tk::Image{7}));
}

TEST(Images, BytesThatAreNoPictureGiveNoImage) {
  const char junk[] = "this is not a picture at all";
  // A failed decode returns image 0 and leaves number 8 unused.
  EXPECT_EQ(tk::CatchImage(tk::Image{8}, junk, sizeof junk), tk::Image{0});
  EXPECT_FALSE(tk::IsImage(tk::Image{8}));
  EXPECT_EQ(tk::LoadImageFile(tk::Image{8}, "/nonexistent/photo.png"), tk::Image{0});
}

TEST(Images, LoadFileGivesAFreshNumberForAny) {
  const QByteArray png = TestPng();
  const std::string path = std::filesystem::temp_directory_path() / ("orvenne_img_" + std::to_string(getpid()) + ".png");
  std::ofstream(path, std::ios::binary).write(png.constData(), png.size());
  const tk::Image image = tk::LoadImageFile(tk::kFresh, path);
  // Removed before the checks, so a failing one leaves no file behind; the image must also go on
  // working without it.
  std::filesystem::remove(path);
  // Numbers given out for kFresh start high, well away from those picked by hand such as 7 and 8.
  ASSERT_GE(image.id, 100000);
  EXPECT_EQ(tk::ImageWidth(image), 8);
  tk::FreeImage(image);
}

TEST(Images, SmoothResizeBlendsAndTheSameSizeChangesNothing) {
  const tk::Image image = tk::CreateImage(tk::kFresh, 2, 1, tk::Rgb(0, 0, 0));
  ASSERT_NE(image, tk::Image{0});
  const tk::Handle before = tk::ImageHandle(image);
  EXPECT_TRUE(tk::ResizeImage(image, 2, 1));
  // An unchanged handle shows that asking for the present size did not replace the picture.
  EXPECT_EQ(tk::ImageHandle(image), before);
  EXPECT_TRUE(tk::ResizeImage(image, 315, 290));
  EXPECT_EQ(tk::ImageWidth(image), 315);
  EXPECT_EQ(tk::ImageHeight(image), 290);
  // A width of 0 is refused, and the image keeps its number and can still be freed.
  EXPECT_FALSE(tk::ResizeImage(image, 0, 10));
  tk::FreeImage(image);

  const QByteArray png = TestPng();
  const tk::Image striped = tk::CatchImage(tk::kFresh, png.constData(), static_cast<std::size_t>(png.size()));
  ASSERT_NE(striped, tk::Image{0});
  ASSERT_TRUE(tk::ResizeImage(striped, 64, 4, true));
  // Near the border of the two halves the colours mix.
  const tk::Color middle = tk::ImagePixel(striped, 32, 1);
  // Widening 8 columns to 64 scales by 8, so the border after column 4 falls at 32. Pixel 32 is
  // the first of the blue half: without blending it would have no red at all.
  EXPECT_GT(tk::Red(middle), 0);
  EXPECT_GT(tk::Blue(middle), 0);
  tk::FreeImage(striped);
}

TEST(Images, CopyIsIndependentAndHandlesFindTheirNumber) {
  const tk::Image source = tk::CreateImage(tk::kFresh, 4, 4, tk::Rgb(1, 2, 3));
  const tk::Image copy = tk::CopyImage(source, tk::kFresh);
  ASSERT_NE(copy, tk::Image{});
  EXPECT_NE(copy, source);
  EXPECT_IMAGE_PIXEL(copy, 3, 3, tk::Rgb(1, 2, 3));
  EXPECT_EQ(tk::ImageFromHandle(tk::ImageHandle(copy)), copy);
  // Different handles mean that the copy has a picture of its own, which is why it survives the
  // freeing of its source below.
  EXPECT_NE(tk::ImageHandle(copy), tk::ImageHandle(source));
  tk::FreeImage(source);
  EXPECT_EQ(tk::ImageWidth(copy), 4);
  // An unknown handle gives -1, unlike the 0 returned when an image could not be made.
  EXPECT_EQ(tk::ImageFromHandle(0), tk::Image{-1});
  tk::FreeAllImages();
  EXPECT_FALSE(tk::IsImage(copy));
}

}  // namespace
