#pragma once
// Reading and writing picture files for CImageBase and CVXImage: Qt's image plug-ins for the
// pixels, the EXIF reader for the metadata, and the checks that keep hostile files out.
#include <QImage>
#include <QString>
#include <vector>

#include "Exif.h"

namespace jximage {

struct DecodedFrame {
  QImage image;   // bottom-up, Format_RGB888 or Format_ARGB32
  int delay = 0;  // hundredths of a second
};

struct DecodedFile {
  std::vector<DecodedFrame> frames;  // one for a still picture or a first-frame-only load
  int xDpi = 0;
  jxplatform::ExifInfo exif;
};

// A wide path as the file system takes it ("\" becomes "/"); empty for null.
QString PathFromWide(const wchar_t* path);

// Decodes the file's first picture, or every picture when allFrames is set. False with a
// reason in *error when the file cannot be read, is no picture, is cut short or breaks the
// limits of CImageBase. A valid `wanted` lets a JPEG be decoded smaller (see
// CVXImage::SetLoadSizeHint).
bool ReadPictureFile(const QString& path, bool allFrames, DecodedFile& out, QString* error,
                     QSize wanted = QSize());

// The JPEG reduction (1, 2, 4 or 8) a file of `size` may be decoded at for `wanted`.
int JpegReduction(QSize size, QSize wanted);

// Reads only the file's metadata.
bool ReadPictureMetadata(const QString& path, jxplatform::ExifInfo& exif);

// Writes an upright copy of a bottom-up picture; format is a CImageBase::ImageFormat.
bool WritePictureFile(const QString& path, const QImage& bottomUp, unsigned format, int xDpi,
                      QString* error);

// A 24-bit or 32-bit picture in the stored formats (alpha decides), mirrored to bottom-up.
QImage ToStored(QImage upright);

}  // namespace jximage
