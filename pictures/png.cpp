// SPDX-License-Identifier: GPL-3.0-or-later
// PNG through libpng. libpng reports errors by longjmp, so everything that
// touches it lives in RunPng, which keeps only plain C data across the jump;
// what needs C++ (the rows, the sink) belongs to the caller's frame.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "pictures/detail.h"
#include "pictures/sink.h"

namespace pictures::detail {
namespace {

// Wider pictures are refused from the header: libpng's own row buffers grow
// with the width (up to 8 bytes a pixel, several of them).
constexpr png_uint_32 kMaxSide = 1'000'000;
// No chunk that is still read whole may claim more than this.
constexpr png_alloc_size_t kMaxChunkBytes = 1 << 20;

// Every pixel costs time, however well it compresses (a plain 1-bit picture
// packs some 8000 pixels in a byte). A preview of more than kFreePixels is
// refused when the file holds less than a byte per kPixelsPerByte pixels:
// photos and drawings are far from that, hostile files far beyond it. A
// file under 64 KB thus has at most 8 megapixels decoded, well under 1 s.
constexpr std::uint64_t kFreePixels = 8'000'000;
constexpr std::uint64_t kPixelsPerByte = 128;

// Ancillary chunks that change nothing in the picture shown. libpng is told to
// skip them unread: a hostile length in one of them would otherwise have it
// allocate (and clear) that many bytes before noticing the file is short.
constexpr png_byte kIgnoredChunks[] = "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0sBIT\0"
                                      "sCAL\0sPLT\0sRGB\0sTER\0tEXt\0tIME\0zTXt";

struct PngJob {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t position;
  Request request;
  RowSink* sink;
  std::vector<std::uint8_t>* row;  // one row of 8-bit RGBA
  char error[160];                 // libpng's message (or ours) when the decode fails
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
// bit depth. Interlaced pictures come pass by pass (libpng's own interlace
// handling would need the whole picture in memory).
void RequestRgba8(png_structp png, png_infop info) {
  const png_byte colorType = png_get_color_type(png, info);
  const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  png_set_expand(png);  // palette to RGB, gray below 8 bits to 8 bits, tRNS to alpha
  png_set_scale_16(png);
  if ((colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !hasTrns) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
}

bool SizeRow(std::vector<std::uint8_t>* row, std::size_t bytes) noexcept {
  try {
    row->resize(bytes);
    return true;
  } catch (...) {
    return false;
  }
}

// The only function holding a jump target. Returns true with every row in job->sink.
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
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kIgnoredChunks,
                              static_cast<int>(sizeof kIgnoredChunks / 5));
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);  // and every unknown one
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
  png_read_info(png, info);

  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (!SizeAcceptable(width, height)) png_error(png, "picture size refused");
  const std::uint64_t pixels = std::uint64_t{width} * height;
  if (job->request.Bounded() && pixels > kFreePixels && pixels / kPixelsPerByte > job->size) {
    png_error(png, "too many pixels for so small a file");
  }
  RequestRgba8(png, info);
  png_read_update_info(png, info);
  if (png_get_bit_depth(png, info) != 8 || png_get_channels(png, info) != 4 ||
      png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) {
    png_error(png, "unexpected row layout");
  }
  const bool interlaced = png_get_interlace_type(png, info) == PNG_INTERLACE_ADAM7;
  if (const char* why = job->sink->Start(width, height, job->request, !interlaced)) png_error(png, why);
  if (!SizeRow(job->row, static_cast<std::size_t>(width) * 4)) png_error(png, "out of memory for a row");
  std::uint8_t* row = job->row->data();

  if (interlaced) {
    // Each pass is a smaller picture of every n-th pixel; empty ones are not stored.
    for (int pass = 0; pass < 7; ++pass) {
      const png_uint_32 columns = PNG_PASS_COLS(width, pass);
      const png_uint_32 rows = PNG_PASS_ROWS(height, pass);
      if (columns == 0 || rows == 0) continue;
      for (png_uint_32 r = 0; r < rows; ++r) {
        png_read_row(png, row, nullptr);
        job->sink->Put(PNG_ROW_FROM_PASS_ROW(r, pass), row, columns, PNG_PASS_START_COL(pass),
                       PNG_PASS_COL_OFFSET(pass));
      }
    }
  } else {
    for (png_uint_32 y = 0; y < height; ++y) {
      png_read_row(png, row, nullptr);
      job->sink->Put(y, row, width);
    }
  }
  // Whatever follows the image data (text, time, IEND) is of no interest.
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

std::string DecodePng(const std::uint8_t* data, std::size_t size, Pixels* out, const Request& request) {
  RowSink sink;
  std::vector<std::uint8_t> row;
  PngJob job{data, size, 0, request, &sink, &row, {}};
  if (!RunPng(&job)) return job.error[0] != '\0' ? job.error : "libpng error";
  if (!sink.Finish(out)) return "out of memory for the pixels";
  return {};
}

}  // namespace pictures::detail
