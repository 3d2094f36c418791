// SPDX-License-Identifier: GPL-3.0-or-later
// libjpeg asks its coefficient arrays for a few block rows at a time (one
// iMCU row, while a scan is read and again while the picture is put out); each
// request here writes the previous window's DC terms back and fills the window
// with the rows asked for, AC terms zero.
#include "pictures/jpeg_dc.h"

#include <jerror.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace pictures::detail {

struct DcArray {
  JDIMENSION blocksPerRow = 0, rows = 0, maxAccess = 0;
  // The DC terms, rows x blocksPerRow, in bands of kBandRows rows each made
  // (and cleared) when first reached, so that a file whose data ends early
  // (most hostile ones) never pays for the whole picture it claims.
  JCOEF** bands = nullptr;
  JBLOCKARRAY window = nullptr;   // maxAccess rows
  JDIMENSION windowStart = 0, windowRows = 0;
  JDIMENSION clearedWindowRows = 0;  // window rows made and cleared (only their DC terms change after)
  bool dirty = false;
  DcArray* next = nullptr;
};

namespace {

constexpr JDIMENSION kBandRows = 64;

DcOnlyStore* StoreOf(j_common_ptr cinfo) { return static_cast<DcOnlyStore*>(cinfo->client_data); }

JDIMENSION BandCount(const DcArray* a) { return (a->rows + kBandRows - 1) / kBandRows; }

// The DC terms of one block row; its band is made, cleared, when first
// reached: libjpeg's arrays start zeroed, and DC refinement scans add to what
// is there.
JCOEF* DcRow(j_common_ptr cinfo, DcArray* a, JDIMENSION row) {
  JCOEF*& band = a->bands[row / kBandRows];
  if (band == nullptr) {
    const JDIMENSION first = row / kBandRows * kBandRows;
    const std::size_t bytes =
        static_cast<std::size_t>(std::min(kBandRows, a->rows - first)) * a->blocksPerRow * sizeof(JCOEF);
    band = static_cast<JCOEF*>((*cinfo->mem->alloc_large)(cinfo, JPOOL_IMAGE, bytes));
    std::memset(band, 0, bytes);
  }
  return band + static_cast<std::size_t>(row % kBandRows) * a->blocksPerRow;
}

[[noreturn]] void BadAccess(j_common_ptr cinfo) {
  cinfo->err->msg_code = JERR_BAD_VIRTUAL_ACCESS;
  (*cinfo->err->error_exit)(cinfo);
  std::abort();  // error_exit does not return
}

jvirt_barray_ptr RequestArray(j_common_ptr cinfo, int pool, boolean, JDIMENSION blocksPerRow, JDIMENSION rows,
                              JDIMENSION maxAccess) {
  if (pool != JPOOL_IMAGE || maxAccess < 1 || blocksPerRow < 1 || rows < 1) BadAccess(cinfo);
  auto* array = static_cast<DcArray*>((*cinfo->mem->alloc_small)(cinfo, JPOOL_IMAGE, sizeof(DcArray)));
  *array = DcArray{};
  array->blocksPerRow = blocksPerRow;
  array->rows = rows;
  array->maxAccess = maxAccess;
  DcOnlyStore* store = StoreOf(cinfo);
  array->next = store->arrays;
  store->arrays = array;
  return reinterpret_cast<jvirt_barray_ptr>(array);
}

void RealizeArrays(j_common_ptr cinfo) {
  DcOnlyStore* store = StoreOf(cinfo);
  store->realize(cinfo);
  // Checked in 64 bits before anything is allocated: the sizes come from the file.
  unsigned long long bytes = 0;
  for (DcArray* a = store->arrays; a != nullptr; a = a->next) {
    bytes += static_cast<unsigned long long>(a->rows) * a->blocksPerRow * sizeof(JCOEF);
    bytes += static_cast<unsigned long long>(a->maxAccess) * a->blocksPerRow * sizeof(JBLOCK);
  }
  if (bytes > store->limitBytes) {
    store->refuse(reinterpret_cast<j_decompress_ptr>(cinfo), "too big to preview");
    std::abort();  // refuse does not return
  }
  for (DcArray* a = store->arrays; a != nullptr; a = a->next) {
    const std::size_t bandBytes = static_cast<std::size_t>(BandCount(a)) * sizeof(JCOEF*);
    a->bands = static_cast<JCOEF**>((*cinfo->mem->alloc_large)(cinfo, JPOOL_IMAGE, bandBytes));
    std::memset(a->bands, 0, bandBytes);
    // Rows made as they are first used (below): libjpeg asks room for block
    // smoothing, which is off, so most of them never are.
    a->window = static_cast<JBLOCKARRAY>(
        (*cinfo->mem->alloc_small)(cinfo, JPOOL_IMAGE, static_cast<std::size_t>(a->maxAccess) * sizeof(JBLOCKROW)));
  }
}

JBLOCKARRAY AccessArray(j_common_ptr cinfo, jvirt_barray_ptr handle, JDIMENSION start, JDIMENSION count,
                        boolean writable) {
  auto* a = reinterpret_cast<DcArray*>(handle);
  if (a->bands == nullptr || count > a->maxAccess || start > a->rows || count > a->rows - start) BadAccess(cinfo);
  const JDIMENSION width = a->blocksPerRow;
  if (a->dirty) {
    for (JDIMENSION r = 0; r < a->windowRows; ++r) {
      JCOEF* dc = DcRow(cinfo, a, a->windowStart + r);
      const JBLOCKROW row = a->window[r];
      for (JDIMENSION b = 0; b < width; ++b) dc[b] = row[b][0];
    }
  }
  // Whole blocks cleared, once: the output's chroma may use a 2x2 inverse
  // DCT, which reads a few AC terms, and those must be the zeros they are.
  // Nothing writes them after (no AC scan is left, and the inverse DCT only
  // reads), so each later access copies DC terms alone.
  for (; a->clearedWindowRows < count; ++a->clearedWindowRows) {
    const std::size_t bytes = static_cast<std::size_t>(width) * sizeof(JBLOCK);
    a->window[a->clearedWindowRows] = static_cast<JBLOCKROW>((*cinfo->mem->alloc_large)(cinfo, JPOOL_IMAGE, bytes));
    std::memset(a->window[a->clearedWindowRows], 0, bytes);
  }
  for (JDIMENSION r = 0; r < count; ++r) {
    const JCOEF* dc = DcRow(cinfo, a, start + r);
    const JBLOCKROW row = a->window[r];
    for (JDIMENSION b = 0; b < width; ++b) row[b][0] = dc[b];
  }
  a->windowStart = start;
  a->windowRows = count;
  a->dirty = writable != FALSE;
  return a->window;
}

}  // namespace

void UseDcOnlyStore(j_decompress_ptr cinfo, DcOnlyStore* store) {
  store->realize = cinfo->mem->realize_virt_arrays;
  store->arrays = nullptr;
  cinfo->client_data = store;
  cinfo->mem->request_virt_barray = RequestArray;
  cinfo->mem->realize_virt_arrays = RealizeArrays;
  cinfo->mem->access_virt_barray = AccessArray;
}

}  // namespace pictures::detail
