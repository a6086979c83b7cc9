#include "ImageFileIO.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "CImageBase.h"
#include "FileSystem.h"
#include "JpegCheck.h"
#include "JpegDecoder.h"

namespace jximage {

namespace {

// The bytes of a file, read into memory: a mapping would crash the process when another one
// cuts the file short meanwhile (a download still under way, an editor saving in place). Only a
// regular file is read: it is opened without blocking (a FIFO without a writer would wait
// forever) and refused otherwise, for a device or a pipe may never end. What is read is
// capped, not what the file's size says, so a file that grows meanwhile is refused too.
bool ReadBytes(const QString& path, QByteArray& bytes, QString* why) {
  bytes.clear();
  const int fd =
      ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    *why = QStringLiteral("cannot read the file");
    return false;
  }
  QFile file;
  if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    *why = QStringLiteral("cannot read the file");
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *why = QStringLiteral("cannot read the file: not a regular file");
    return false;
  }
  if (st.st_size > CImageBase::kMaxFileBytes) {
    *why = QStringLiteral("the file is too large");
    return false;
  }
  bytes.reserve(int(st.st_size));
  QByteArray chunk(1 << 20, Qt::Uninitialized);
  for (;;) {
    const qint64 got = file.read(chunk.data(), chunk.size());
    if (got < 0) {
      bytes.clear();
      *why = QStringLiteral("cannot read the file");
      return false;
    }
    if (got == 0) break;
    if (bytes.size() + got > CImageBase::kMaxFileBytes) {
      bytes.clear();
      *why = QStringLiteral("the file is too large");
      return false;
    }
    bytes.append(chunk.constData(), int(got));
  }
  if (bytes.isEmpty()) *why = QStringLiteral("cannot read the file");
  return !bytes.isEmpty();
}

uint32_t Be16(const uchar* p) { return (uint32_t(p[0]) << 8) | p[1]; }
uint32_t Be32(const uchar* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

const uchar kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t Le16(const uchar* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); }
uint32_t Le32(const uchar* p) { return Le16(p) | (Le16(p + 2) << 16); }

// Walks a JPEG stream's segments to its first scan. Returns the offset after that scan's
// header, or -1 when the stream ends (or breaks) before; *dpi receives a JFIF density.
qint64 JpegScanStart(const uchar* d, qint64 n, int* dpi) {
  if (n < 4 || d[0] != 0xFF || d[1] != 0xD8) return -1;
  qint64 i = 2;
  while (i < n) {
    if (d[i] != 0xFF) return -1;
    while (i < n && d[i] == 0xFF) ++i;  // fill bytes
    if (i >= n) return -1;
    const uchar marker = d[i++];
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
    if (marker == 0xD9 || i + 2 > n) return -1;
    const qint64 len = Be16(d + i);
    if (len < 2 || i + len > n) return -1;
    if (marker == 0xE0 && len >= 14 && std::memcmp(d + i + 2, "JFIF", 5) == 0) {
      const uchar units = d[i + 9];
      const uint32_t x = Be16(d + i + 10);
      if (units == 1) *dpi = int(x);
      if (units == 2) *dpi = qRound(x * 2.54);
    }
    if (marker == 0xDA) return i + len;
    i += len;
  }
  return -1;
}

// A JPEG is whole when its end marker follows its first scan (data after the end may follow:
// some writers append their own). Without one, the codec decides: a stream that lacks only
// its end marker decodes whole, and so is kept.
bool JpegComplete(const uchar* d, qint64 n, int* dpi) {
  const qint64 scan = JpegScanStart(d, n, dpi);
  if (scan < 0) return false;
  for (qint64 i = n - 2; i >= scan; --i)
    if (d[i] == 0xFF && d[i + 1] == 0xD9) return true;
  return JpegDataComplete(d, size_t(n));
}

// The density of a PNG's pHYs chunk, in dots per inch; 0 without one.
int PngDpi(const uchar* d, qint64 n) {
  if (n < 8 || std::memcmp(d, kPngSignature, 8) != 0) return 0;
  qint64 i = 8;
  while (i + 8 <= n) {
    const qint64 len = Be32(d + i);
    const uchar* type = d + i + 4;
    if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) break;
    if (std::memcmp(type, "pHYs", 4) == 0 && len >= 9 && i + 8 + 9 <= n) {
      if (d[i + 16] == 1) return qRound(Be32(d + i + 8) * 0.0254);  // per metre
      return 0;
    }
    i += 12 + len;
  }
  return 0;
}

// The size a PNG's header declares; invalid when the data is no PNG.
QSize PngSize(const uchar* d, qint64 n) {
  if (n < 24 || std::memcmp(d, kPngSignature, 8) != 0 || std::memcmp(d + 12, "IHDR", 4) != 0)
    return QSize();
  return QSize(int(std::min<uint32_t>(Be32(d + 16), INT_MAX)),
               int(std::min<uint32_t>(Be32(d + 20), INT_MAX)));
}

bool TooManyPixels(QSize size) {
  return size.isValid() && int64_t(size.width()) * size.height() > CImageBase::kMaxPixels;
}

// Icon containers hold whole pictures whose sizes their directories need not tell truly, and
// their plug-ins decode those pictures before anyone could look: the declared size of every
// embedded picture is checked here instead. An ICO entry is a PNG or a bitmap without its file
// header; an ICNS element a PNG or a JPEG 2000 stream (the other elements are small raw icons
// of the size their type names).
bool ContainerTooLarge(const QByteArray& format, const uchar* d, qint64 n) {
  if (format == "ico" || format == "cur") {
    if (n < 6) return false;
    const qint64 count = std::min<qint64>(Le16(d + 4), (n - 6) / 16);
    for (qint64 i = 0; i < count; ++i) {
      const uchar* entry = d + 6 + 16 * i;
      const qint64 offset = Le32(entry + 12);
      if (offset >= n) continue;
      const uchar* blob = d + offset;
      const qint64 len = std::min<qint64>(Le32(entry + 8), n - offset);
      QSize size = PngSize(blob, len);
      if (!size.isValid() && len >= 12) {
        const bool core = Le32(blob) == 12;  // the old header of 16-bit sizes
        const int64_t w = core ? Le16(blob + 4) : int32_t(Le32(blob + 4));
        const int64_t h = core ? Le16(blob + 6) : int32_t(Le32(blob + 8));
        // The height counts the colour rows and the mask rows.
        if (std::abs(w) * (std::abs(h) / 2) > CImageBase::kMaxPixels) return true;
      }
      if (TooManyPixels(size)) return true;
    }
  } else if (format == "icns") {
    static const uchar kJp2[12] = {0, 0, 0, 12, 'j', 'P', ' ', ' ', '\r', '\n', 0x87, '\n'};
    for (qint64 i = 8; i + 8 <= n;) {
      const qint64 len = Be32(d + i + 4);
      if (len < 8) break;
      const uchar* blob = d + i + 8;
      const qint64 blobLen = std::min<qint64>(len - 8, n - i - 8);
      QSize size = PngSize(blob, blobLen);
      if (!size.isValid() && blobLen >= 12 && std::memcmp(blob, kJp2, 12) == 0) {
        QByteArray bytes =
            QByteArray::fromRawData(reinterpret_cast<const char*>(blob), int(blobLen));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        size = QImageReader(&buffer).size();
      }
      if (TooManyPixels(size)) return true;
      i += len;
    }
  }
  return false;
}

// A density in dots per inch as GetXDPI holds it: rounded, 0 for none and for one that an int
// cannot hold.
int HeldDpi(double dpi) { return dpi >= 0.5 && dpi < double(INT_MAX) ? qRound(dpi) : 0; }

// The density of a BMP's info header (pixels per metre), in dots per inch; 0 without one.
int BmpDpi(const uchar* d, qint64 n) {
  if (n < 42 || d[0] != 'B' || d[1] != 'M' || Le32(d + 14) < 40) return 0;
  const int32_t perMetre = int32_t(Le32(d + 38));
  return perMetre > 0 ? qRound(perMetre * 0.0254) : 0;
}

QByteArray WriterFormat(unsigned format, const QString& path) {
  switch (format) {
    case CImageBase::FormatBmp:
      return "bmp";
    case CImageBase::FormatJpg:
      return "jpeg";
    case CImageBase::FormatPng:
      return "png";
    case CImageBase::FormatTif:
      return "tiff";
    case CImageBase::FormatWebp:
      return "webp";
    case CImageBase::FormatAuto:
      break;
    default:
      return QByteArray();
  }
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) return "jpeg";
  if (suffix == QLatin1String("tif") || suffix == QLatin1String("tiff")) return "tiff";
  if (suffix == QLatin1String("png") || suffix == QLatin1String("bmp") ||
      suffix == QLatin1String("webp"))
    return suffix.toLatin1();
  return QByteArray();
}

}  // namespace

QString PathFromWide(const wchar_t* path) {
  if (!path) return QString();
  return QString::fromWCharArray(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QImage ToStored(QImage image) {
  if (image.isNull()) return QImage();
  const QImage::Format stored =
      image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB888;
  if (image.format() != stored) image = std::move(image).convertToFormat(stored);
  return std::move(image).mirrored(false, true);
}

int JpegReduction(QSize size, QSize wanted) {
  if (!size.isValid() || !wanted.isValid() || wanted.isEmpty()) return 1;
  for (int d : {8, 4, 2}) {
    if (size.width() % d == 0 && size.height() % d == 0 &&
        size.width() / d >= int64_t(wanted.width()) &&
        size.height() / d >= int64_t(wanted.height()))
      return d;
  }
  return 1;
}

bool ReadPictureFile(const QString& path, bool allFrames, DecodedFile& out, QString* error,
                     QSize wanted) {
  out = DecodedFile();
  auto fail = [&](const QString& why) {
    out = DecodedFile();
    if (error) *error = why;
    return false;
  };
  if (path.isEmpty()) return fail(QStringLiteral("no file name"));
  QByteArray raw;
  QString why;
  if (!ReadBytes(path, raw, &why)) return fail(why);
  const uchar* d = reinterpret_cast<const uchar*>(raw.constData());
  const qint64 n = raw.size();

  QBuffer buffer(&raw);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setDecideFormatFromContent(true);
  reader.setAutoTransform(false);
  if (!reader.canRead()) return fail(QStringLiteral("not a picture format that can be read"));
  const QByteArray format = reader.format();

  // Everything that can be refused is refused here, before a pixel is decoded. The count comes
  // first: asked after the size, the TIFF plug-in counts one page whatever the file holds.
  const int declaredCount = allFrames ? reader.imageCount() : 1;
  const QSize declared = reader.size();
  const int64_t declaredPixels =
      declared.isValid() ? int64_t(declared.width()) * declared.height() : 0;
  if (declaredPixels > CImageBase::kMaxPixels)
    return fail(QStringLiteral("the picture is too large (%1 x %2)")
                    .arg(declared.width())
                    .arg(declared.height()));
  if (ContainerTooLarge(format, d, n))
    return fail(QStringLiteral("the picture is too large (a picture inside the file)"));
  int nativeDpi = 0;
  if (format == "jpeg" && !JpegComplete(d, n, &nativeDpi))
    return fail(QStringLiteral("the file is cut short"));
  if (format == "png") nativeDpi = PngDpi(d, n);
  if (format == "bmp") nativeDpi = BmpDpi(d, n);

  // Animated formats read on frame by frame; multi-page ones are told which page comes next.
  const bool sequential = reader.supportsAnimation();
  int count = 1;
  if (allFrames) {
    if (declaredCount > CImageBase::kMaxFrames)
      return fail(QStringLiteral("the file has too many frames (%1)").arg(declaredCount));
    if (declaredCount > 1)
      count = declaredCount;
    else if (declaredCount == 0 && sequential)
      count = CImageBase::kMaxFrames + 1;  // unknown
    if (count > 1 && count <= CImageBase::kMaxFrames &&
        declaredPixels * 4 * count > CImageBase::kMaxTotalBytes)
      return fail(QStringLiteral("the frames would take too much memory"));
  }

  int64_t total = 0;
  for (int i = 0; i < count; ++i) {
    if (i > 0) {
      if (sequential ? !reader.canRead() : !reader.jumpToImage(i)) {
        if (count > CImageBase::kMaxFrames) break;  // an unknown count ends here
        return fail(QStringLiteral("the file is cut short"));
      }
      if (i == CImageBase::kMaxFrames) return fail(QStringLiteral("the file has too many frames"));
      // The pages of a multi-page file have sizes of their own.
      if (!sequential && TooManyPixels(reader.size()))
        return fail(QStringLiteral("the picture is too large (page %1)").arg(i + 1));
    }
    DecodedFrame frame;
    // A JPEG goes from the decoder straight into the stored layout; the few colour spaces
    // libjpeg leaves to Qt's plug-in take the general way.
    if (format == "jpeg" && i == 0 && declaredPixels > 0) {
      const JpegResult got =
          DecodeJpegStored(d, size_t(n), JpegReduction(declared, wanted), &frame.image, &why);
      if (got == JpegResult::Failed) return fail(why);
      if (got == JpegResult::Decoded) {
        out.frames.push_back(std::move(frame));
        total += out.frames.back().image.sizeInBytes();
        break;
      }
    }
    QImage image;
    if (!reader.read(&image)) {
      if (i == 0) return fail(QStringLiteral("cannot decode: %1").arg(reader.errorString()));
      return fail(QStringLiteral("the file is cut short"));
    }
    if (int64_t(image.width()) * image.height() > CImageBase::kMaxPixels)
      return fail(QStringLiteral("the picture is too large"));
    frame.delay = qMax(0, reader.nextImageDelay()) / 10;  // milliseconds to hundredths
    frame.image = ToStored(std::move(image));
    if (frame.image.isNull()) return fail(QStringLiteral("out of memory"));
    total += frame.image.sizeInBytes();
    if (total > CImageBase::kMaxTotalBytes)
      return fail(QStringLiteral("the frames would take too much memory"));
    out.frames.push_back(std::move(frame));
  }

  jxplatform::ReadExif(d, size_t(n), out.exif);
  out.xDpi = nativeDpi > 0 ? nativeDpi : HeldDpi(out.exif.xDpi);
  if (error) error->clear();
  return true;
}

bool ReadPictureMetadata(const QString& path, jxplatform::ExifInfo& exif) {
  exif = jxplatform::ExifInfo();
  QByteArray raw;
  QString why;
  if (path.isEmpty() || !ReadBytes(path, raw, &why)) return false;
  return jxplatform::ReadExif(reinterpret_cast<const uchar*>(raw.constData()), size_t(raw.size()),
                              exif);
}

bool WritePictureFile(const QString& path, const QImage& bottomUp, unsigned format, int xDpi,
                      QString* error) {
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  if (bottomUp.isNull()) return fail(QStringLiteral("no picture"));
  if (path.isEmpty()) return fail(QStringLiteral("no file name"));
  const QByteArray writerFormat = WriterFormat(format, path);
  if (writerFormat.isEmpty() || !QImageWriter::supportedImageFormats().contains(writerFormat))
    return fail(QStringLiteral("no writer for this format"));
  jxplatform::FolderEntry entry;
  if (jxplatform::StatNoFollow(path, entry) && entry.isLink)
    return fail(QStringLiteral("the path is a symbolic link"));

  QImage upright = bottomUp.mirrored(false, true);
  // A density too large for the dots-per-metre field is left out.
  if (xDpi > 0 && xDpi / 0.0254 < double(INT_MAX)) {
    const int perMetre = qRound(xDpi / 0.0254);
    upright.setDotsPerMeterX(perMetre);
    upright.setDotsPerMeterY(perMetre);
  }
  // Encoded in memory first, so that a failing encoder leaves no file behind.
  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, writerFormat);
  if (!writer.write(upright)) return fail(writer.errorString());
  buffer.close();

  QSaveFile file(path);
  // Unbuffered, so that a write the file system cuts short shows in write()'s result.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return fail(file.errorString());
  if (file.write(encoded) != encoded.size()) {
    file.cancelWriting();
    return fail(QStringLiteral("the write was cut short"));
  }
  if (!file.commit()) return fail(file.errorString());
  if (error) error->clear();
  return true;
}

}  // namespace jximage
