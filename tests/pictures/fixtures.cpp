// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/pictures/fixtures.h"

#include <cstdio>  // before jpeglib.h

#include <jpeglib.h>
#include <openjpeg.h>
#include <png.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace decode_fixtures {
namespace {

// Maps 0-255 onto 0 to 2^bits - 1; adding 127 rounds to nearest. At 4 bits 128 gives (1920 + 127)
// / 255 = 8. At 16 bits the product still fits 32 bits.
std::uint32_t Scale(std::uint8_t v, int bits) {
  const std::uint32_t max = (1u << bits) - 1;
  return (v * max + 127) / 255;
}

// Colours are kept in order of first appearance, row by row, and that order becomes the palette
// index. Alpha takes part in the comparison, so one RGB value with two alphas makes two entries.
// The search is linear, so pictures with few colours suit it.
std::vector<Rgba> DistinctColours(int width, int height, const PixelFn& pixel) {
  std::vector<Rgba> colours;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgba c = pixel(x, y);
      if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
    }
  }
  return colours;
}

// A colour not in the list yields colours.size(), an index past the end. The pixel function must
// therefore return the same colour each time it is asked for the same place.
int IndexOf(const std::vector<Rgba>& colours, Rgba c) {
  return static_cast<int>(std::find(colours.begin(), colours.end(), c) - colours.begin());
}

// Writes samples of any bit depth, most significant bit first.
struct BitWriter {
  std::vector<std::uint8_t>& out;
  // 8 means that no partly filled byte is open, so the first narrow sample starts a new one.
  // Callers make one writer per row, which aligns each row to a byte.
  int used = 8;
  void Put(std::uint32_t value, int bits) {
    // Whole-byte samples go out high byte first, 0x1234 as 0x12, 0x34, and ignore `used`, so one
    // writer should not mix these with narrower samples.
    if (bits >= 8) {
      for (int shift = bits - 8; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
      return;
    }
    if (used == 8) out.push_back(0), used = 0;
    // Two 4-bit samples 0xA and 0x5 are shifted by 4 and 0 and share the byte 0xA5. Widths must
    // divide 8, since a sample is not split across bytes, and a value must fit its width or it
    // would overwrite its neighbour.
    out.back() |= static_cast<std::uint8_t>(value << (8 - bits - used));
    used += bits;
  }
};

void PutLe(Bytes& b, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Places each channel in its mask, which must be one unbroken run of bits.
std::uint32_t Pack(Rgba p, const std::array<std::uint32_t, 4>& masks) {
  const std::uint8_t channel[4] = {p.r, p.g, p.b, p.a};
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    // An absent channel is skipped: a zero mask has 32 trailing zeros, and shifting by 32 is
    // undefined.
    if (masks[i] == 0) continue;
    const int shift = std::countr_zero(masks[i]);
    // With mask 0x7C00 the shift is 10 and the maximum 31, so a channel of 255 becomes 31 << 10 =
    // 0x7C00. The type is 64-bit because a very wide mask would overflow the product below.
    const std::uint64_t max = masks[i] >> shift;
    v |= static_cast<std::uint32_t>((channel[i] * max + 127) / 255) << shift;
  }
  return v;
}

// Memory target for the OpenJPEG callbacks. The position is kept apart from the vector's size so
// that the encoder can seek back and overwrite earlier bytes without cutting off what follows.
struct Sink {
  Bytes* out;
  std::size_t position;
};

}  // namespace

PixelFn Quadrants(int width, int height, std::array<Rgba, 4> colours) {
  // Everything is captured by value, so the function may outlive the arguments. With an odd size
  // the right and lower parts get the extra line: width 5 splits into 2 and 3 columns.
  return [=](int x, int y) { return colours[(y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0)]; };
}

PixelFn Flat(Rgba colour) {
  return [=](int, int) { return colour; };
}

PixelFn Noise(std::uint32_t seed) {
  return [=](int x, int y) {
    // The colour depends only on the seed and the coordinates, so pixels can be asked for
    // repeatedly and in any order. Unsigned arithmetic makes the overflow well defined.
    std::uint32_t h = seed ^ (static_cast<std::uint32_t>(x) * 73856093u) ^ (static_cast<std::uint32_t>(y) * 19349663u);
    h ^= h >> 13, h *= 0x5bd1e995u, h ^= h >> 15;
    return Rgba{static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(h >> 8), static_cast<std::uint8_t>(h >> 16), 255};
  };
}

Bytes EncodePng(int width, int height, const PixelFn& pixel, const PngOptions& o) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep d, size_t n) {
        auto* o2 = static_cast<Bytes*>(png_get_io_ptr(p));
        o2->insert(o2->end(), d, d + n);
      },
      [](png_structp) {});
  png_set_IHDR(png, info, width, height, o.bitDepth, o.colorType,
               o.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<Rgba> palette;
  if (o.colorType == PNG_COLOR_TYPE_PALETTE) {
    // The picture must have no more distinct colours than the bit depth can index, 16 at 4 bits.
    // The list is used again below to turn pixels into indices.
    palette = DistinctColours(width, height, pixel);
    std::vector<png_color> entries;
    std::vector<png_byte> alphas;
    for (const Rgba& c : palette) entries.push_back({c.r, c.g, c.b}), alphas.push_back(c.a);
    png_set_PLTE(png, info, entries.data(), static_cast<int>(entries.size()));
    png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
  } else if (o.transparentKey) {
    // The key is scaled like the samples, since readers compare it with stored values. Colours
    // that round to the same sample become transparent together: at 4 bits 128 and 130 both give
    // 8. If several colours have alpha 0, the last one found is the key.
    for (const Rgba& c : DistinctColours(width, height, pixel)) {
      if (c.a != 0) continue;
      png_color_16 key{0, static_cast<png_uint_16>(Scale(c.r, o.bitDepth)),
                       static_cast<png_uint_16>(Scale(c.g, o.bitDepth)),
                       static_cast<png_uint_16>(Scale(c.b, o.bitDepth)),
                       static_cast<png_uint_16>(Scale(c.r, o.bitDepth))};
      png_set_tRNS(png, info, nullptr, 0, &key);
    }
  }
  // Palette and transparency have to be set before this call, which writes the chunks that precede
  // the image data.
  png_write_info(png, info);
  // All rows are held at once because an interlaced write goes over the picture several times. A
  // row's pointer is taken only when the row is complete, as appending may move its storage.
  std::vector<Bytes> rows(height);
  std::vector<png_bytep> pointers;
  for (int y = 0; y < height; ++y) {
    BitWriter bits{rows[y]};
    for (int x = 0; x < width; ++x) {
      const Rgba p = pixel(x, y);
      const int d = o.bitDepth;
      switch (o.colorType) {
        case PNG_COLOR_TYPE_PALETTE: bits.Put(IndexOf(palette, p), d); break;
        case PNG_COLOR_TYPE_GRAY: bits.Put(Scale(p.r, d), d); break;
        case PNG_COLOR_TYPE_GRAY_ALPHA: bits.Put(Scale(p.r, d), d), bits.Put(Scale(p.a, d), d); break;
        case PNG_COLOR_TYPE_RGB: bits.Put(Scale(p.r, d), d), bits.Put(Scale(p.g, d), d), bits.Put(Scale(p.b, d), d); break;
        default:
          bits.Put(Scale(p.r, d), d), bits.Put(Scale(p.g, d), d), bits.Put(Scale(p.b, d), d);
          bits.Put(Scale(p.a, d), d);
      }
    }
    pointers.push_back(rows[y].data());
  }
  png_write_image(png, pointers.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

Bytes EncodeJpeg(int width, int height, const PixelFn& pixel, const JpegOptions& o) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  // Starting from a null buffer, libjpeg allocates the memory itself and replaces it as the file
  // grows; it has to be freed here.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = static_cast<JDIMENSION>(width);
  c.image_height = static_cast<JDIMENSION>(height);
  const bool cmyk = o.kind == JpegKind::Cmyk || o.kind == JpegKind::CmykAdobe || o.kind == JpegKind::Ycck;
  c.input_components = o.kind == JpegKind::Gray ? 1 : cmyk ? 4 : 3;
  c.in_color_space = o.kind == JpegKind::Gray ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
  // The defaults depend on the input colour space, so that is set first, and every override of the
  // stored format comes after.
  jpeg_set_defaults(&c);
  if (o.kind == JpegKind::StoredRgb) jpeg_set_colorspace(&c, JCS_RGB);
  if (o.kind == JpegKind::Ycck) jpeg_set_colorspace(&c, JCS_YCCK);
  // Must follow jpeg_set_colorspace, which sets this flag itself. Plain CMYK and stored RGB thus
  // go out without the marker.
  c.write_Adobe_marker = o.kind == JpegKind::CmykAdobe || o.kind == JpegKind::Ycck ? TRUE : FALSE;
  jpeg_set_quality(&c, o.quality, TRUE);
  // The scan script depends on the stored colour space and component count, so both must be final
  // by now.
  if (o.progressive) jpeg_simple_progression(&c);
  c.arith_code = o.arithmetic ? TRUE : FALSE;
  jpeg_start_compress(&c, TRUE);
  Bytes row(static_cast<std::size_t>(width) * 4);
  // jpeg_write_scanlines advances next_scanline, which serves as both loop counter and source row.
  while (c.next_scanline < c.image_height) {
    std::uint8_t* s = row.data();
    for (int x = 0; x < width; ++x) {
      const Rgba p = pixel(x, static_cast<int>(c.next_scanline));
      if (o.kind == JpegKind::Gray) {
        *s++ = p.r;
      } else if (!cmyk) {
        *s++ = p.r, *s++ = p.g, *s++ = p.b;
      } else {
        // Inks; Adobe files store them inverted.
        const int k = 255 - std::max({p.r, p.g, p.b});
        // For black, k is 255 and the divisor would be 0; with 1 instead the three colour inks
        // come out as 0.
        const int div = std::max(255 - k, 1);
        // For (200, 100, 0), k is 55 and the divisor 200, giving inks 0, 127, 255, 55. The
        // inverted kinds store 255, 128, 0, 200.
        int ink[4] = {(255 - p.r - k) * 255 / div, (255 - p.g - k) * 255 / div, (255 - p.b - k) * 255 / div, k};
        for (int v : ink) *s++ = static_cast<std::uint8_t>(o.kind == JpegKind::Cmyk ? v : 255 - v);
      }
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  // The buffer pointer and size are final only after jpeg_finish_compress, and the copy must
  // precede the free.
  Bytes out(buffer, buffer + size);
  std::free(buffer);
  jpeg_destroy_compress(&c);
  return out;
}

Bytes EncodeJ2k(int width, int height, const PixelFn& pixel, const J2kOptions& o) {
  const int n = o.components;
  opj_image_cmptparm_t params[4];
  std::memset(params, 0, sizeof params);
  for (int i = 0; i < n; ++i) {
    const OPJ_UINT32 step = (n >= 3 && (i == 1 || i == 2)) ? static_cast<OPJ_UINT32>(o.chromaStep) : 1;
    params[i].dx = params[i].dy = step;
    // Rounds up so that a partial cell at the edge keeps a sample: width 5 at step 2 gives 3.
    params[i].w = (width + step - 1) / step;
    params[i].h = (height + step - 1) / step;
    params[i].prec = static_cast<OPJ_UINT32>(o.precision);
    params[i].sgnd = o.sign ? 1 : 0;
  }
  const OPJ_COLOR_SPACE space = n <= 2 ? OPJ_CLRSPC_GRAY : o.sycc ? OPJ_CLRSPC_SYCC : OPJ_CLRSPC_SRGB;
  opj_image_t* image = opj_image_create(static_cast<OPJ_UINT32>(n), params, space);
  image->x1 = static_cast<OPJ_UINT32>(width);
  image->y1 = static_cast<OPJ_UINT32>(height);
  if (n == 2 || n == 4) image->comps[n - 1].alpha = 1;
  const std::int64_t max = (std::int64_t{1} << o.precision) - 1;
  for (int i = 0; i < n; ++i) {
    opj_image_comp_t& comp = image->comps[i];
    for (OPJ_UINT32 y = 0; y < comp.h; ++y) {
      for (OPJ_UINT32 x = 0; x < comp.w; ++x) {
        // A subsampled component takes the top-left pixel of its cell, without averaging.
        const Rgba p = pixel(static_cast<int>(x * comp.dx), static_cast<int>(y * comp.dy));
        double v8 = n <= 2 ? (i == 0 ? p.r : p.a) : i == 0 ? p.r : i == 1 ? p.g : i == 2 ? p.b : p.a;
        if (o.sycc && i < 3) {
          const double yy = 0.299 * p.r + 0.587 * p.g + 0.114 * p.b;
          v8 = i == 0 ? yy : i == 1 ? 128 + (p.b - yy) * 0.564 : 128 + (p.r - yy) * 0.713;
          // Rounded coefficients can overshoot: pure blue gives Cb = 128 + 225.93 * 0.564, about
          // 255.4.
          v8 = std::clamp(v8, 0.0, 255.0);
        }
        std::int64_t v = std::llround(v8 * static_cast<double>(max) / 255.0);
        // Signed samples are centred on zero: at 8 bits 0 becomes -128 and 128 becomes 0.
        if (o.sign) v -= std::int64_t{1} << (o.precision - 1);
        comp.data[y * comp.w + x] = static_cast<OPJ_INT32>(v);
      }
    }
  }
  opj_cparameters_t p;
  opj_set_default_encoder_parameters(&p);
  p.numresolution = o.resolutions;
  p.tcp_numlayers = 1;
  p.tcp_rates[0] = o.rate;
  p.cp_disto_alloc = 1;
  p.irreversible = o.rate > 0 ? 1 : 0;
  // The codec's own colour transform needs three components of equal size that still hold RGB, so
  // it is off for subsampled or already converted ones.
  p.tcp_mct = (n >= 3 && o.chromaStep == 1 && !o.sycc) ? 1 : 0;
  opj_codec_t* codec = opj_create_compress(o.jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
  opj_setup_encoder(codec, &p, image);

  Bytes out;
  Sink sink{&out, 0};
  opj_stream_t* stream = opj_stream_create(1 << 16, OPJ_FALSE);
  // No free function is given, because the sink lives on this stack frame; the stream is destroyed
  // before it goes.
  opj_stream_set_user_data(stream, &sink, nullptr);
  opj_stream_set_write_function(stream, [](void* data, OPJ_SIZE_T count, void* user) -> OPJ_SIZE_T {
    auto* s = static_cast<Sink*>(user);
    if (s->out->size() < s->position + count) s->out->resize(s->position + count);
    std::memcpy(s->out->data() + s->position, data, count);
    s->position += count;
    return count;
  });
  opj_stream_set_skip_function(stream, [](OPJ_OFF_T count, void* user) -> OPJ_OFF_T {
    auto* s = static_cast<Sink*>(user);
    s->position += static_cast<std::size_t>(count);
    // Skipped bytes past the end are filled with zeros, so the vector always reaches the position.
    if (s->out->size() < s->position) s->out->resize(s->position);
    return count;
  });
  opj_stream_set_seek_function(stream, [](OPJ_OFF_T position, void* user) -> OPJ_BOOL {
    static_cast<Sink*>(user)->position = static_cast<std::size_t>(position);
    return OPJ_TRUE;
  });
  const bool ok = opj_start_compress(codec, image, stream) && opj_encode(codec, stream) &&
                  opj_end_compress(codec, stream);
  opj_stream_destroy(stream);
  opj_destroy_codec(codec);
  opj_image_destroy(image);
  // A failed encode returns an empty vector, not a truncated file.
  if (!ok) out.clear();
  return out;
}

Bytes EncodeBmp(int width, int height, const PixelFn& pixel, const BmpOptions& o) {
  const int bpp = o.bitsPerPixel;
  const bool bitfields = o.compression == 3 || o.compression == 6;
  std::array<std::uint32_t, 4> masks = o.masks;
  if (!bitfields) {
    // Without bitfields the 32-bit byte that would hold alpha is written
    // anyway: readers must ignore it.
    masks = bpp == 16 ? std::array<std::uint32_t, 4>{0x7C00, 0x03E0, 0x001F, 0}
                      : std::array<std::uint32_t, 4>{0xFF0000, 0xFF00, 0xFF, 0xFF000000u};
  }
  const std::vector<Rgba> palette = bpp <= 8 ? DistinctColours(width, height, pixel) : std::vector<Rgba>{};
  const std::size_t entry = o.headerSize == 12 ? 3 : 4;
  // A 40-byte header has no room for masks, so they follow it, three or four of 4 bytes each.
  // Longer headers hold them inside.
  const std::size_t masksAfter = o.headerSize == 40 && bitfields ? (o.compression == 6 ? 16 : 12) : 0;
  // Rows are padded to 4 bytes: 5 pixels at 24 bits take 15 bytes and are stored as 16.
  const std::size_t stride = (static_cast<std::size_t>(width) * bpp + 31) / 32 * 4;
  const std::size_t pixelOffset = 14 + o.headerSize + masksAfter + palette.size() * entry;
  Bytes b = {'B', 'M'};
  PutLe(b, static_cast<std::uint32_t>(pixelOffset + stride * height), 4);
  PutLe(b, 0, 4);
  PutLe(b, static_cast<std::uint32_t>(pixelOffset), 4);
  PutLe(b, static_cast<std::uint32_t>(o.headerSize), 4);
  if (o.headerSize == 12) {
    PutLe(b, width, 2), PutLe(b, height, 2), PutLe(b, 1, 2), PutLe(b, bpp, 2);
  } else {
    // A negative height marks rows stored from the top down.
    PutLe(b, width, 4), PutLe(b, static_cast<std::uint32_t>(o.topDown ? -height : height), 4);
    PutLe(b, 1, 2), PutLe(b, bpp, 2), PutLe(b, o.compression, 4);
    PutLe(b, static_cast<std::uint32_t>(stride * height), 4);
    PutLe(b, 2835, 4), PutLe(b, 2835, 4), PutLe(b, static_cast<std::uint32_t>(palette.size()), 4), PutLe(b, 0, 4);
    const int inHeader = o.headerSize >= 56 ? 4 : o.headerSize >= 52 ? 3 : 0;
    for (int i = 0; i < inHeader; ++i) PutLe(b, o.masks[i], 4);
    // Zeroes the rest of a longer header: at 108 bytes, 40 + 16 are written and 52 are filled.
    b.resize(14 + o.headerSize, 0);
    for (std::size_t i = 0; i < masksAfter / 4; ++i) PutLe(b, o.masks[i], 4);
  }
  for (const Rgba& c : palette) {
    b.push_back(c.b), b.push_back(c.g), b.push_back(c.r);
    if (entry == 4) b.push_back(0);
  }
  for (int stored = 0; stored < height; ++stored) {
    // Bottom-up files begin with the last row: at height 3, stored row 0 is y = 2.
    const int y = o.topDown ? stored : height - 1 - stored;
    Bytes row;
    BitWriter bits{row};
    for (int x = 0; x < width; ++x) {
      const Rgba p = pixel(x, y);
      if (bpp <= 8) {
        bits.Put(static_cast<std::uint32_t>(IndexOf(palette, p)), bpp);
      } else if (bpp == 24) {
        row.push_back(p.b), row.push_back(p.g), row.push_back(p.r);
      } else {
        PutLe(row, Pack(p, masks), bpp / 8);
      }
    }
    row.resize(stride, 0);
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}

// Compares raw bytes without regard to the file's structure, so a match may also lie inside
// compressed data.
long Find(const Bytes& bytes, std::initializer_list<std::uint8_t> needle) {
  const auto it = std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end());
  return it == bytes.end() ? -1 : static_cast<long>(it - bytes.begin());
}

}  // namespace decode_fixtures
