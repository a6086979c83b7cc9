#include "JpegDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <new>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace jximage {

namespace {

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnError(j_common_ptr info) {
  auto* err = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, err->message);
  std::longjmp(err->jump, 1);
}

// Warnings (a corrupt entropy segment, say) leave a picture, as Qt's plug-in does.
void OnMessage(j_common_ptr) {}

// Runs step, which calls libjpeg; false when libjpeg gave up. Every object step changes lives
// outside this frame, so nothing here is left indeterminate by the jump (setjmp's rule).
template <typename Step>
bool Guarded(ErrorManager& err, const Step& step) {
  if (setjmp(err.jump)) return false;
  step();
  return true;
}

}  // namespace

JpegResult DecodeJpegStored(const unsigned char* d, size_t n, int scaleDenom, QImage* out,
                            QString* error) {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = OnError;
  err.pub.output_message = OnMessage;
  jpeg_create_decompress(&cinfo);
  bool supported = true;
  const bool header = Guarded(err, [&] {
    jpeg_mem_src(&cinfo, d, static_cast<unsigned long>(n));
    jpeg_read_header(&cinfo, TRUE);
    supported = cinfo.jpeg_color_space == JCS_YCbCr || cinfo.jpeg_color_space == JCS_GRAYSCALE ||
                cinfo.jpeg_color_space == JCS_RGB;
    if (!supported) return;
    cinfo.out_color_space = JCS_RGB;
    // The quality Qt's plug-in decodes with by default, so that both give the same pixels.
    cinfo.dct_method = JDCT_ISLOW;
    cinfo.do_fancy_upsampling = TRUE;
    cinfo.scale_num = 1;
    cinfo.scale_denom = scaleDenom == 2 || scaleDenom == 4 || scaleDenom == 8 ? scaleDenom : 1;
    jpeg_calc_output_dimensions(&cinfo);
  });
  auto fail = [&](const QString& why) {
    jpeg_destroy_decompress(&cinfo);
    *out = QImage();
    *error = why;
    return JpegResult::Failed;
  };
  auto libjpegSays = [&] {
    return QStringLiteral("cannot decode: %1").arg(QString::fromLatin1(err.message));
  };
  if (!header) return fail(libjpegSays());
  if (!supported) {
    jpeg_destroy_decompress(&cinfo);
    return JpegResult::Unsupported;
  }
  const int w = int(cinfo.output_width), h = int(cinfo.output_height);
  QImage image;
  try {
    image = QImage(w, h, QImage::Format_RGB888);
  } catch (const std::bad_alloc&) {
  }
  if (image.isNull()) return fail(QStringLiteral("out of memory"));
  const bool rows = Guarded(err, [&] {
    jpeg_start_decompress(&cinfo);
    // The file's first row is the stored picture's last.
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW row = image.scanLine(h - 1 - int(cinfo.output_scanline));
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
  });
  if (!rows) return fail(libjpegSays());
  jpeg_destroy_decompress(&cinfo);
  *out = std::move(image);
  return JpegResult::Decoded;
}

}  // namespace jximage
