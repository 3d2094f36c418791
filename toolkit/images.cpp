// Images by number, held as premultiplied ARGB32 QImages; decoding is done by
// the pictures library, which gives straight RGBA.
#include "toolkit/images.h"

#include <QImage>
#include <map>
#include <memory>
#include <vector>

#include "pictures/decode.h"
#include "toolkit/detail/common.h"
#include "toolkit/detail/objects.h"
#include "toolkit/files.h"

namespace tk {
namespace {

std::map<int, std::unique_ptr<QImage>> g_images;
int g_nextImage = detail::kFirstFreshNumber;

int Store(int image, QImage&& picture) {
  if (picture.isNull()) return 0;
  if (image < 0 && image != kAny) return 0;
  if (image == kAny) image = detail::FreshNumber(g_nextImage, [](int n) { return g_images.count(n) != 0; });
  auto object = std::make_unique<QImage>(std::move(picture));
  if (object->format() != QImage::Format_ARGB32_Premultiplied) {
    *object = object->convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
  if (QImage* old = detail::ImageObject(image)) detail::ForgetDrawingTarget(old);
  g_images[image] = std::move(object);
  return image;
}

QRgb Unpremultiplied(const QImage& picture, int x, int y) {
  return qUnpremultiply(picture.pixel(x, y));
}

}  // namespace

namespace detail {
QImage* ImageObject(int image) {
  auto it = g_images.find(image);
  return it == g_images.end() ? nullptr : it->second.get();
}
}  // namespace detail

int CreateImage(int image, int width, int height, Color fill, int alpha) {
  if (width <= 0 || height <= 0) return 0;
  QImage picture(width, height, QImage::Format_ARGB32);
  if (picture.isNull()) return 0;
  const int a = alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha);
  picture.fill(qRgba(Red(fill), Green(fill), Blue(fill), a));
  return Store(image, std::move(picture));
}

int CatchImage(int image, const void* data, std::size_t size, int minWidth, int minHeight) {
  if (data == nullptr || size == 0) return 0;
  pictures::Pixels pixels;
  if (!pictures::Decode(static_cast<const std::uint8_t*>(data), size, pixels, minWidth, minHeight)) return 0;
  if (pixels.width <= 0 || pixels.height <= 0 ||
      pixels.rgba.size() < static_cast<std::size_t>(pixels.width) * pixels.height * 4) {
    return 0;
  }
  const QImage view(pixels.rgba.data(), pixels.width, pixels.height, pixels.width * 4, QImage::Format_RGBA8888);
  // convertToFormat copies, so the decoder's buffer may go.
  return Store(image, view.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

int LoadImageFile(int image, const std::string& path, int minWidth, int minHeight) {
  std::vector<unsigned char> bytes;
  if (!ReadWholeFile(path, bytes) || bytes.empty()) return 0;
  return CatchImage(image, bytes.data(), bytes.size(), minWidth, minHeight);
}

bool IsImage(int image) { return g_images.count(image) != 0; }
void FreeImage(int image) {
  if (QImage* picture = detail::ImageObject(image)) detail::ForgetDrawingTarget(picture);
  g_images.erase(image);
}

void FreeAllImages() {
  for (const auto& entry : g_images) detail::ForgetDrawingTarget(entry.second.get());
  g_images.clear();
}

int ImageWidth(int image) {
  const QImage* picture = detail::ImageObject(image);
  return picture != nullptr ? picture->width() : 0;
}

int ImageHeight(int image) {
  const QImage* picture = detail::ImageObject(image);
  return picture != nullptr ? picture->height() : 0;
}

bool ResizeImage(int image, int width, int height, bool smooth) {
  QImage* picture = detail::ImageObject(image);
  if (picture == nullptr || width <= 0 || height <= 0) return false;
  if (picture->width() == width && picture->height() == height) return true;
  QImage scaled = picture->scaled(width, height, Qt::IgnoreAspectRatio,
                                  smooth ? Qt::SmoothTransformation : Qt::FastTransformation);
  if (scaled.isNull()) return false;
  detail::ForgetDrawingTarget(picture);
  *picture = scaled.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return true;
}

int CopyImage(int source, int target) {
  const QImage* picture = detail::ImageObject(source);
  if (picture == nullptr) return 0;
  QImage copy = picture->copy();
  return Store(target, std::move(copy));
}

Handle ImageHandle(int image) { return reinterpret_cast<Handle>(detail::ImageObject(image)); }

int ImageFromHandle(Handle handle) {
  if (handle == 0) return -1;
  for (const auto& entry : g_images) {
    if (reinterpret_cast<Handle>(entry.second.get()) == handle) return entry.first;
  }
  return -1;
}

Color ImagePixel(int image, int x, int y) {
  const QImage* picture = detail::ImageObject(image);
  if (picture == nullptr || !picture->valid(x, y)) return -1;
  const QRgb p = Unpremultiplied(*picture, x, y);
  return Rgb(qRed(p), qGreen(p), qBlue(p));
}

int ImagePixelAlpha(int image, int x, int y) {
  const QImage* picture = detail::ImageObject(image);
  if (picture == nullptr || !picture->valid(x, y)) return -1;
  return qAlpha(picture->pixel(x, y));
}

}  // namespace tk
