// SPDX-License-Identifier: GPL-3.0-or-later
// Images by number, held as premultiplied ARGB32 QImages; decoding is done by
// the pictures library, which gives straight RGBA.
#include "toolkit/images.h"

#include <QImage>
#include <map>
#include <set>
#include <memory>
#include <vector>

#include "pictures/decode.h"
#include "toolkit/detail/common.h"
#include "toolkit/detail/objects.h"
#include "toolkit/files.h"
#include "toolkit/night_drawing.h"

namespace tk {
namespace {

// The map owns the pictures; ImageObject and ImageHandle give out bare addresses into it.
// ResizeImage keeps the QImage object and its address, while FreeImage, FreeAllImages and a Store
// over a taken number destroy it. Before a picture is resized, replaced or freed,
// ForgetDrawingTarget is called with its still valid pointer; new code that does the same must
// keep that order.
std::map<int, std::unique_ptr<QImage>> g_images;
std::set<int> g_drawings;  // images drawn for a light window (MarkImageAsDrawing)
int g_nextImage = detail::kFirstFreshNumber;

// Files the picture under the number given, or under a fresh one for kAny, and returns that
// number, 0 on failure. A negative number other than kAny is refused. A number already in use gets
// the new picture.
int Store(int image, QImage&& picture) {
  if (picture.isNull()) return 0;
  if (image < 0 && image != detail::kAny) return 0;
  if (image == detail::kAny) image = detail::FreshNumber(g_nextImage, [](int n) { return g_images.count(n) != 0; });
  auto object = std::make_unique<QImage>(std::move(picture));
  if (object->format() != QImage::Format_ARGB32_Premultiplied) {
    *object = object->convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
  // Must precede the assignment below, which destroys the old picture.
  if (QImage* old = detail::ImageObject(image)) detail::ForgetDrawingTarget(old);
  g_images[image] = std::move(object);
  // The mark belonged to the picture replaced; the new one counts as ordinary until it is marked
  // itself.
  g_drawings.erase(image);
  return image;
}

// For the stored format pixel() returns the premultiplied value. Dividing by alpha restores the
// colour: red 128 at alpha 128 reads back as red 255. At alpha 0 the colour is lost and comes back
// as black.
QRgb Unpremultiplied(const QImage& picture, int x, int y) {
  return qUnpremultiply(picture.pixel(x, y));
}

}  // namespace

namespace detail {
QImage* ImageObject(int image) {
  auto it = g_images.find(image);
  return it == g_images.end() ? nullptr : it->second.get();
}

bool IsDrawing(int image) { return g_drawings.contains(image); }
}  // namespace detail

Image CreateImage(std::optional<Image> wantedImage, int width, int height, Color fill, int alpha) {
  int image = wantedImage ? wantedImage->id : detail::kAny;
  if (width <= 0 || height <= 0) return Image{0};
  QImage picture(width, height, QImage::Format_ARGB32);
  if (picture.isNull()) return Image{0};
  const int a = alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha);
  // fill writes the value as raw pixel bits and qRgba builds a straight one, hence the straight
  // ARGB32 picture above. Store premultiplies it: red 255 at alpha 128 is kept as red 128.
  picture.fill(qRgba(Red(fill), Green(fill), Blue(fill), a));
  return Image{Store(image, std::move(picture))};
}

Image CatchImage(std::optional<Image> wantedImage, const void* data, std::size_t size, int minWidth, int minHeight) {
  int image = wantedImage ? wantedImage->id : detail::kAny;
  if (data == nullptr || size == 0) return Image{0};
  pictures::Pixels pixels;
  if (!pictures::Decode(static_cast<const std::uint8_t*>(data), size, pixels, minWidth, minHeight)) return Image{0};
  // The QImage below reads width * height * 4 bytes with no check of its own, so a shorter buffer
  // has to be refused here. The cast comes first so that the product is worked out in size_t and
  // not in int.
  if (pixels.width <= 0 || pixels.height <= 0 ||
      pixels.rgba.size() < static_cast<std::size_t>(pixels.width) * pixels.height * 4) {
    return Image{0};
  }
  // Wraps the decoder's buffer without copying, so pixels must outlive view. The fourth argument
  // is the length of a row in bytes, without padding.
  const QImage view(pixels.rgba.data(), pixels.width, pixels.height, pixels.width * 4, QImage::Format_RGBA8888);
  // convertToFormat copies, so the decoder's buffer may go.
  return Image{Store(image, view.convertToFormat(QImage::Format_ARGB32_Premultiplied))};
}

Image LoadImageFile(std::optional<Image> wantedImage, const std::string& path, int minWidth, int minHeight) {
  std::vector<unsigned char> bytes;
  if (!ReadWholeFile(path, bytes) || bytes.empty()) return Image{0};
  return CatchImage(wantedImage, bytes.data(), bytes.size(), minWidth, minHeight);
}

bool IsImage(Image image) { return g_images.count(image.id) != 0; }
// An unknown number changes nothing.
void FreeImage(Image image) {
  if (QImage* picture = detail::ImageObject(image.id)) detail::ForgetDrawingTarget(picture);
  g_images.erase(image.id);
  g_drawings.erase(image.id);
}

void MarkImageAsDrawing(Image image) {
  // Checked so that g_drawings holds no number without an image; a later image given that number
  // would otherwise start out marked.
  if (IsImage(image)) g_drawings.insert(image.id);
}

void FreeAllImages() {
  for (const auto& entry : g_images) detail::ForgetDrawingTarget(entry.second.get());
  g_images.clear();
  g_drawings.clear();
}

int ImageWidth(Image image) {
  const QImage* picture = detail::ImageObject(image.id);
  return picture != nullptr ? picture->width() : 0;
}

int ImageHeight(Image image) {
  const QImage* picture = detail::ImageObject(image.id);
  return picture != nullptr ? picture->height() : 0;
}

bool ResizeImage(Image image, int width, int height, bool smooth) {
  QImage* picture = detail::ImageObject(image.id);
  if (picture == nullptr || width <= 0 || height <= 0) return false;
  if (picture->width() == width && picture->height() == height) return true;
  QImage scaled = picture->scaled(width, height, Qt::IgnoreAspectRatio,
                                  smooth ? Qt::SmoothTransformation : Qt::FastTransformation);
  if (scaled.isNull()) return false;
  // Done after the last check that can fail, so a failed resize leaves both the picture and its
  // drawing target as they were.
  detail::ForgetDrawingTarget(picture);
  *picture = scaled.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return true;
}

Image CopyImage(Image source, std::optional<Image> wantedTarget) {
  int target = wantedTarget ? wantedTarget->id : detail::kAny;
  const QImage* picture = detail::ImageObject(source.id);
  if (picture == nullptr) return Image{0};
  // The copy has its own pixels, so source and target may be the same number: Store then destroys
  // the source while the copy lives on. A drawing mark is not carried over.
  QImage copy = picture->copy();
  return Image{Store(target, std::move(copy))};
}

// The handle is the QImage's address, 0 for an unknown image.
Handle ImageHandle(Image image) { return reinterpret_cast<Handle>(detail::ImageObject(image.id)); }

Image ImageFromHandle(Handle handle) {
  if (handle == 0) return Image{-1};
  // Compares addresses without following the handle, so one whose image is gone may be passed in
  // and gives -1, unless a newer picture has the same address.
  for (const auto& entry : g_images) {
    if (reinterpret_cast<Handle>(entry.second.get()) == handle) return Image{entry.first};
  }
  return Image{-1};
}

Color ImagePixel(Image image, int x, int y) {
  const QImage* picture = detail::ImageObject(image.id);
  if (picture == nullptr || !picture->valid(x, y)) return -1;
  const QRgb p = Unpremultiplied(*picture, x, y);
  return Rgb(qRed(p), qGreen(p), qBlue(p));
}

int ImagePixelAlpha(Image image, int x, int y) {
  const QImage* picture = detail::ImageObject(image.id);
  if (picture == nullptr || !picture->valid(x, y)) return -1;
  // Premultiplying leaves alpha as it is, so the stored value can be read directly.
  return qAlpha(picture->pixel(x, y));
}

}  // namespace tk
