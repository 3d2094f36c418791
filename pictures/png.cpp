// PNG through libpng. libpng reports errors by longjmp, so everything that
// touches it lives in RunPng, which keeps only plain C data across the jump.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "pictures/detail.h"

namespace pictures::detail {
namespace {

struct PngJob {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t position;
  Pixels* out;
  char error[160];  // libpng's message (or ours) when the decode fails
};

void KeepMessage(PngJob* job, png_const_charp message) {
  std::snprintf(job->error, sizeof job->error, "%s", message != nullptr ? message : "libpng error");
}

// Errors must leave through the jump: if this returned, libpng would fall
// back to its own handler, which prints to stderr.
[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
  KeepMessage(static_cast<PngJob*>(png_get_error_ptr(png)), message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

void ReadFromMemory(png_structp png, png_bytep target, png_size_t length) {
  auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
  if (length > job->size - job->position) png_error(png, "file ends before the picture does");
  std::memcpy(target, job->data + job->position, length);
  job->position += length;
}

// Sets libpng up to hand out 8-bit RGBA whatever the stored colour type and
// bit depth, and returns the number of interlace passes to read.
int RequestRgba8(png_structp png, png_infop info) {
  const png_byte colorType = png_get_color_type(png, info);
  const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  png_set_expand(png);  // palette to RGB, gray below 8 bits to 8 bits, tRNS to alpha
  png_set_scale_16(png);
  if ((colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !hasTrns) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  return png_set_interlace_handling(png);
}

// The only function holding a jump target. Returns true with job->out filled.
bool RunPng(PngJob* job) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, job, OnPngError, OnPngWarning);
  if (png == nullptr) {
    KeepMessage(job, "cannot create the read structure");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    KeepMessage(job, "cannot create the info structure");
    return false;
  }
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, job, ReadFromMemory);
  png_read_info(png, info);

  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (!SizeAcceptable(width, height)) png_error(png, "picture size refused");
  const int passes = RequestRgba8(png, info);
  png_read_update_info(png, info);
  if (png_get_bit_depth(png, info) != 8 || png_get_channels(png, info) != 4 ||
      png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) {
    png_error(png, "unexpected row layout");
  }

  std::uint8_t* pixels = AllocatePixels(job->out, width, height);
  if (pixels == nullptr) png_error(png, "out of memory for the pixels");
  // Each Adam7 pass merges its pixels into the rows already there.
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) {
      png_read_row(png, pixels + static_cast<std::size_t>(y) * width * 4, nullptr);
    }
  }
  // Whatever follows the image data (text, time, IEND) is of no interest.
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

std::string DecodePng(const std::uint8_t* data, std::size_t size, Pixels* out) {
  PngJob job{data, size, 0, out, {}};
  if (RunPng(&job)) return {};
  return job.error[0] != '\0' ? job.error : "libpng error";
}

}  // namespace pictures::detail
