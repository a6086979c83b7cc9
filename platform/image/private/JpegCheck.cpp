#include "JpegCheck.h"

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace jximage {

namespace {

struct ErrorManager {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  bool missingData = false;
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

void OnMessage(j_common_ptr cinfo, int level) {
  // The decoder needed bits where the data ended (or a marker stood); the end of the data
  // itself, with no end marker, is only a warning of its own.
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  if (level < 0 && err->mgr.msg_code == JWRN_HIT_MARKER) err->missingData = true;
}

void Silent(j_common_ptr) {}

// Every coefficient of every component refined to its last bit: -1 is never sent, more than
// 0 a refinement still to come.
bool ProgressionComplete(const jpeg_decompress_struct& cinfo) {
  if (!cinfo.progressive_mode || !cinfo.coef_bits) return true;
  for (int c = 0; c < cinfo.num_components; ++c)
    for (int k = 0; k < DCTSIZE2; ++k)
      if (cinfo.coef_bits[c][k] != 0) return false;
  return true;
}

// Kept free of objects with destructors: the codec leaves through longjmp on errors.
bool Decode(jpeg_decompress_struct& cinfo, ErrorManager& err, const unsigned char* data,
            unsigned long size, std::vector<JSAMPLE>& row) {
  if (setjmp(err.jump)) return false;
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, size);
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) return false;
  // Only the coded data matters: the smallest output that still decodes all of it.
  cinfo.scale_num = 1;
  cinfo.scale_denom = 8;
  cinfo.dct_method = JDCT_IFAST;
  cinfo.do_fancy_upsampling = FALSE;
  if (cinfo.jpeg_color_space == JCS_YCbCr) cinfo.out_color_space = JCS_GRAYSCALE;
  if (!jpeg_start_decompress(&cinfo)) return false;
  row.resize(size_t(cinfo.output_width) * size_t(cinfo.output_components));
  JSAMPROW rows[1] = {row.data()};
  while (cinfo.output_scanline < cinfo.output_height && !err.missingData)
    if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) return false;
  return !err.missingData && ProgressionComplete(cinfo);
}

}  // namespace

bool JpegDataComplete(const unsigned char* data, size_t size) {
  if (!data || size == 0 || size > 0xFFFFFFFFu) return false;
  jpeg_decompress_struct cinfo{};
  ErrorManager err{};
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnError;
  err.mgr.emit_message = OnMessage;
  err.mgr.output_message = Silent;
  std::vector<JSAMPLE> row;
  bool complete = false;
  try {
    complete = Decode(cinfo, err, data, static_cast<unsigned long>(size), row);
  } catch (...) {
    complete = false;
  }
  jpeg_destroy_decompress(&cinfo);  // also after a failed start: it frees what was made
  return complete;
}

}  // namespace jximage
