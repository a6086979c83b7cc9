#pragma once
// One picture in memory: its pixels, its density and its frame delay, loading and saving
// through Qt's image plug-ins, and drawing through an HDC.
//
// The row contract, which every caller relies on:
// - Rows are stored bottom-up: after LoadFile, GetBits(0) is the file's bottom row and
//   GetBits(GetHeight() - 1) its top row. Draw shows the picture upright that way.
// - A caller that wraps the buffer in a QImage (which takes the first row as the top) calls
//   Flip(false, true) first; after that GetBits(0) is the top row of what the QImage shows.
// - 24-bit pixels are the bytes R, G, B (wrap them as QImage::Format_RGB888); 32-bit pixels
//   are one 32-bit 0xAARRGGBB value each (QImage::Format_ARGB32, not premultiplied). Each row
//   starts on a 4-byte boundary: GetEffWidth() bytes per row, at least width x bytes per pixel.
// - LoadFile gives a 24-bit picture, or a 32-bit one when the file has an alpha channel;
//   CVXImage::Convert24To32 turns a 24-bit picture into a 32-bit one with alpha 255.
// - Rectangles given to the picture operations (CVXImage::Crop and its relatives) are in the
//   picture's own coordinates: x from the left, y from the picture's top edge downwards, where
//   the top edge lies after the last stored row. A rectangle's y value v is the stored-row
//   boundary GetHeight() - v. So on a picture that was flipped for a QImage, such a rectangle
//   counts its rows from the bottom of what the QImage shows.
#include <QImage>
#include <QString>
#include <cstdint>

#include "DeviceContext.h"
#include "jxcore_export.h"

class JXCORE_EXPORT CImageBase {
 public:
  // Format ids of SaveFile.
  enum ImageFormat : unsigned {
    FormatAuto = 0,  // from the file name's suffix
    FormatBmp = 1,
    FormatJpg = 2,
    FormatPng = 3,
    FormatTif = 4,
    FormatWebp = 5,
  };

  // What LoadFile refuses before it decodes: a file larger than this, ...
  static constexpr int64_t kMaxFileBytes = int64_t(1) << 30;
  // ... a frame of more pixels than this (the declared size counts, so a huge header costs
  // nothing), ...
  static constexpr int64_t kMaxPixels = int64_t(1) << 28;
  // ... more frames than this in one file, ...
  static constexpr int kMaxFrames = 10000;
  // ... and frames that would take more bytes than this together.
  static constexpr int64_t kMaxTotalBytes = int64_t(2) << 30;

  CImageBase();
  CImageBase(const CImageBase& other);
  CImageBase& operator=(const CImageBase& other);
  virtual ~CImageBase();

  // The picture fitted into the area and centred, never enlarged; *drawn (when given) receives
  // the rectangle it covers. False when nothing was drawn (no device context, no picture,
  // empty area); *drawn is then the empty rectangle at the area's top-left corner.
  virtual bool DrawAutoFit(HDC dc, const RECT& area, RECT* drawn) const;
  // The picture scaled to cover the whole area, aspect kept, the overflow cut evenly.
  virtual bool DrawFullSupport(HDC dc, const RECT& area) const;
  // The picture at its own size, centred on the area and cut at its edges.
  virtual bool DrawCenter(HDC dc, const RECT& area) const;
  // The picture scaled to the area's width, aspect kept, centred vertically and cut at the
  // area's edges.
  virtual bool DrawBanner(HDC dc, const RECT& area) const;
  // Decodes the file's first picture, replacing this one. False, with this picture closed and
  // GetLastError() telling why, when the file cannot be read or is not a regular file, is not
  // a picture, is cut short or is larger than the limits above (the pictures inside icon
  // containers and every page count). Paths take "\" or "/".
  virtual bool LoadFile(const wchar_t* path);
  // Writes the picture upright in the given format (FormatAuto: by suffix) through a temporary
  // file and an atomic rename. False when there is no picture, the format cannot be written,
  // the path is a symbolic link or the write fails; an existing file is then left as it was.
  virtual bool SaveFile(const wchar_t* path, unsigned format);
  // Releases the picture.
  virtual void Close();

  bool IsValid() const { return !m_image.isNull(); }
  bool IsValid24bits() const { return IsValid() && m_image.format() == QImage::Format_RGB888; }
  bool IsValid32bits() const { return IsValid() && m_image.format() == QImage::Format_ARGB32; }
  int GetWidth() const { return m_image.width(); }
  int GetHeight() const { return m_image.height(); }
  int GetBpp() const { return IsValid() ? m_image.depth() : 0; }
  // Bytes per stored row, a multiple of 4.
  int GetEffWidth() const { return m_image.bytesPerLine(); }
  // The stored row (0 is the first; see the row contract), or null when out of range. The
  // non-const form lets the caller write pixels; it also changes GetCacheKey.
  uint8_t* GetBits(int row = 0);
  const uint8_t* GetBits(int row = 0) const;

  // The file's own horizontal density in dots per inch (its format's density field, else its
  // EXIF XResolution), or 0 when it gives none. Never the screen's.
  int GetXDPI() const { return m_xDpi; }
  void SetXDPI(int dpi) { m_xDpi = dpi > 0 ? dpi : 0; }
  // How long this picture (or frame) is shown, in hundredths of a second as GIF stores it;
  // 0 for a still picture.
  int GetFrameDelay() const { return m_frameDelay; }
  void SetFrameDelay(int hundredths) { m_frameDelay = hundredths > 0 ? hundredths : 0; }

  // A number that changes whenever the pixels may have changed: loading, closing, any
  // operation on the picture and every call of the non-const GetBits. Caches made from the
  // picture compare it.
  int64_t GetCacheKey() const { return m_image.cacheKey(); }

  // Why the last LoadFile or SaveFile failed; empty after a success.
  QString GetLastError() const { return m_lastError; }

  // Stretches the picture into dst (upright: stored row 0 at the bottom; topDown shows stored
  // row 0 at the top instead). clip, when given, limits what is painted; smooth filters while
  // scaling. False when nothing is drawn (no device context, no picture, empty dst).
  bool Draw(HDC dc, const RECT& dst, const RECT* clip = nullptr, bool smooth = false,
            bool topDown = false) const;

 protected:
  // The pixels, stored rows first to last (QImage row 0 is stored row 0).
  QImage m_image;
  int m_xDpi = 0;
  int m_frameDelay = 0;
  QString m_lastError;
};
