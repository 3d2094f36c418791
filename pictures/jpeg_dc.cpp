// SPDX-License-Identifier: GPL-3.0-or-later
// libjpeg asks its coefficient arrays for a few block rows at a time (one
// iMCU row, while a scan is read and again while the picture is put out); each
// request here writes the previous window's DC terms back and fills the window
// with the rows asked for, AC terms zero.
#include "pictures/jpeg_dc.h"

#include <jerror.h>

#include <cstdlib>
#include <cstring>

namespace pictures::detail {

struct DcArray {
  JDIMENSION blocksPerRow = 0, rows = 0, maxAccess = 0;
  JCOEF* dc = nullptr;            // rows x blocksPerRow
  JBLOCKARRAY window = nullptr;   // maxAccess rows
  JDIMENSION windowStart = 0, windowRows = 0;
  JDIMENSION zeroedRows = 0;  // rows of dc cleared so far: the rest is cleared when first reached
  bool dirty = false;
  DcArray* next = nullptr;
};

namespace {

DcOnlyStore* StoreOf(j_common_ptr cinfo) { return static_cast<DcOnlyStore*>(cinfo->client_data); }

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
    const std::size_t dcBytes = static_cast<std::size_t>(a->rows) * a->blocksPerRow * sizeof(JCOEF);
    a->dc = static_cast<JCOEF*>((*cinfo->mem->alloc_large)(cinfo, JPOOL_IMAGE, dcBytes));
    a->window = (*cinfo->mem->alloc_barray)(cinfo, JPOOL_IMAGE, a->blocksPerRow, a->maxAccess);
    for (JDIMENSION r = 0; r < a->maxAccess; ++r) std::memset(a->window[r], 0, a->blocksPerRow * sizeof(JBLOCK));
  }
}

JBLOCKARRAY AccessArray(j_common_ptr cinfo, jvirt_barray_ptr handle, JDIMENSION start, JDIMENSION count,
                        boolean writable) {
  auto* a = reinterpret_cast<DcArray*>(handle);
  if (a->dc == nullptr || count > a->maxAccess || start > a->rows || count > a->rows - start) BadAccess(cinfo);
  const JDIMENSION width = a->blocksPerRow;
  // libjpeg's arrays start zeroed, and DC refinement scans add to what is
  // there. Cleared as reached, so that a file whose data ends early (most
  // hostile ones) never pays for the whole picture it claims.
  if (start + count > a->zeroedRows) {
    std::memset(a->dc + static_cast<std::size_t>(a->zeroedRows) * width, 0,
                static_cast<std::size_t>(start + count - a->zeroedRows) * width * sizeof(JCOEF));
    a->zeroedRows = start + count;
  }
  if (a->dirty) {
    for (JDIMENSION r = 0; r < a->windowRows; ++r) {
      JCOEF* dc = a->dc + static_cast<std::size_t>(a->windowStart + r) * width;
      const JBLOCKROW row = a->window[r];
      for (JDIMENSION b = 0; b < width; ++b) dc[b] = row[b][0];
    }
  }
  for (JDIMENSION r = 0; r < count; ++r) {
    const JCOEF* dc = a->dc + static_cast<std::size_t>(start + r) * width;
    const JBLOCKROW row = a->window[r];
    // Whole blocks cleared: the output's chroma may use a 2x2 inverse DCT,
    // which reads a few AC terms, and those must be the zeros they are.
    std::memset(row, 0, width * sizeof(JBLOCK));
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
