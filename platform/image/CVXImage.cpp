#include "CVXImage.h"

#include <QTransform>
#include <algorithm>
#include <cstring>
#include <new>

#include "private/ImageFileIO.h"
#include "private/ImageGeometry.h"
#include "private/ImageResample.h"

CVXImage::CVXImage() = default;
CVXImage::CVXImage(const CVXImage& other) = default;
CVXImage& CVXImage::operator=(const CVXImage& other) = default;
CVXImage::~CVXImage() = default;

namespace {

// Resampled to exactly `size`, in the source's own stored format (Qt's smooth scaler hands
// back its working format); null when memory runs out. A 24-bit picture that shrinks is
// averaged in its own layout.
QImage Resampled(const QImage& src, QSize size, bool smooth) {
  if (smooth) {
    QImage averaged = jximage::AreaAverage(src, size);
    if (!averaged.isNull()) return averaged;
  }
  try {
    QImage out = src.scaled(size, Qt::IgnoreAspectRatio,
                            smooth ? Qt::SmoothTransformation : Qt::FastTransformation);
    if (!out.isNull() && out.format() != src.format())
      out = std::move(out).convertToFormat(src.format());
    return out;
  } catch (const std::bad_alloc&) {
    return QImage();
  }
}

// The stored rows and columns a picture-coordinate rectangle covers (see CImageBase.h),
// clipped to the picture; empty when nothing is left.
QRect StoredRect(const RECT& r, int width, int height) {
  auto bound = [](int64_t v, int limit) { return int(qBound<int64_t>(0, v, limit)); };
  const int x0 = bound(std::min(r.left, r.right), width);
  const int x1 = bound(std::max(r.left, r.right), width);
  const int s0 = bound(int64_t(height) - std::max(r.top, r.bottom), height);
  const int s1 = bound(int64_t(height) - std::min(r.top, r.bottom), height);
  return QRect(x0, s0, x1 - x0, s1 - s0);
}

}  // namespace

CVXImage* CVXImage::GetFrame(int i) {
  return i >= 0 && i < GetNumFrames() ? &m_frames[size_t(i)] : nullptr;
}

const CVXImage* CVXImage::GetFrame(int i) const {
  return i >= 0 && i < GetNumFrames() ? &m_frames[size_t(i)] : nullptr;
}

bool CVXImage::LoadFile(const wchar_t* path) {
  Close();
  jximage::DecodedFile file;
  if (!jximage::ReadPictureFile(jximage::PathFromWide(path), m_retrieveAllFrames, file,
                                &m_lastError, m_loadSizeHint))
    return false;
  m_image = file.frames.front().image;
  m_frameDelay = file.frames.front().delay;
  m_xDpi = file.xDpi;
  m_hasGps = file.exif.hasGps;
  m_latitude = file.exif.latitudeSeconds;
  m_longitude = file.exif.longitudeSeconds;
  if (file.frames.size() > 1) {
    m_frames.resize(file.frames.size());
    for (size_t i = 0; i < file.frames.size(); ++i) {
      m_frames[i].m_image = std::move(file.frames[i].image);
      m_frames[i].m_frameDelay = file.frames[i].delay;
      m_frames[i].m_xDpi = file.xDpi;
    }
  }
  return true;
}

void CVXImage::Close() {
  CImageBase::Close();
  m_frames.clear();
  ClearInfo();
}

void CVXImage::ClearInfo() {
  m_hasGps = 0;
  m_latitude = 0;
  m_longitude = 0;
}

template <typename Op>
bool CVXImage::ForEachFrame(Op op) {
  if (!IsValid()) return false;
  CVXImage work(*this);  // pixels are shared until written, so this costs little
  if (!op(work)) return false;
  for (CVXImage& frame : work.m_frames)
    if (!op(frame)) return false;
  *this = std::move(work);
  return true;
}

template <typename SizeOf>
bool CVXImage::ResultsAllowed(SizeOf sizeOf) const {
  int64_t total = 0;
  auto allowed = [&](const CVXImage& f) {
    if (!f.IsValid()) return true;
    const QSize size = sizeOf(f);
    return jximage::ResultSizeAllowed(size.width(), size.height(), &total);
  };
  return allowed(*this) && std::all_of(m_frames.begin(), m_frames.end(), allowed);
}

bool CVXImage::Copy(const CVXImage& src, bool pixels, bool frames, bool info, bool alpha) {
  CVXImage copy(src);
  copy.m_retrieveAllFrames = m_retrieveAllFrames;  // a load setting of this object, not a picture's
  copy.m_loadSizeHint = m_loadSizeHint;
  if (!frames) copy.m_frames.clear();
  auto apply = [&](CVXImage& f) {
    if (!f.IsValid()) return true;
    if (!pixels) {
      QImage blank(f.m_image.size(), f.m_image.format());
      blank.fill(0);
      f.m_image = blank;
    }
    if (!alpha && f.IsValid32bits()) {
      for (int y = 0; y < f.m_image.height(); ++y) {
        auto* px = reinterpret_cast<QRgb*>(f.m_image.scanLine(y));
        for (int x = 0; x < f.m_image.width(); ++x) px[x] |= 0xff000000u;
      }
    }
    if (!info) {
      f.m_xDpi = 0;
      f.m_frameDelay = 0;
      f.ClearInfo();
    }
    return true;
  };
  apply(copy);
  for (CVXImage& f : copy.m_frames) apply(f);
  *this = std::move(copy);
  return IsValid();
}

bool CVXImage::SetResult(QImage result, CVXImage* dst) {
  if (result.isNull()) return false;
  if (dst && dst != this) *dst = *this;
  (dst ? *dst : *this).m_image = std::move(result);
  return true;
}

bool CVXImage::Convert24To32(CVXImage* dst) {
  if (!IsValid()) return false;
  return SetResult(IsValid24bits() ? m_image.convertToFormat(QImage::Format_ARGB32) : m_image, dst);
}

bool CVXImage::Flip(bool horizontal, bool vertical) {
  if (!IsValid()) return false;
  if (horizontal || vertical) m_image = std::move(m_image).mirrored(horizontal, vertical);
  return true;
}

// Counter-clockwise with rows counted upwards is clockwise in the stored (downward) order.
bool CVXImage::RotateLeft(CVXImage* dst) {
  return IsValid() && SetResult(m_image.transformed(QTransform().rotate(90)), dst);
}

bool CVXImage::RotateRight(CVXImage* dst) {
  return IsValid() && SetResult(m_image.transformed(QTransform().rotate(270)), dst);
}

bool CVXImage::Crop(const RECT& rect, CVXImage* dst) {
  if (!IsValid()) return false;
  const QRect stored = StoredRect(rect, GetWidth(), GetHeight());
  return !stored.isEmpty() && SetResult(m_image.copy(stored), dst);
}

bool CVXImage::Zoom(int width, int height, CVXImage* dst) {
  if (!IsValid() || !jximage::ResultSizeAllowed(width, height)) return false;
  return SetResult(Resampled(m_image, QSize(width, height), true), dst);
}

bool CVXImage::ResampleIncFrame(int width, int height, bool smooth) {
  if (!IsValid() || width < 1 || height < 1) return false;
  auto covering = [&](const CVXImage& f) {
    return jximage::ScaledSize(f.m_image.size(), QSize(width, height), true);
  };
  if (!ResultsAllowed(covering)) return false;
  return ForEachFrame([&](CVXImage& f) {
    f.m_image = Resampled(f.m_image, covering(f), smooth);
    return !f.m_image.isNull();
  });
}

bool CVXImage::GIFResampleIncFrame(int width, int height, bool smooth, int maxFrames) {
  if (!IsValid() || width < 1 || height < 1) return false;
  CVXImage work(*this);
  if (maxFrames >= 1 && work.GetNumFrames() > maxFrames) work.m_frames.resize(size_t(maxFrames));
  const bool ok = work.ForEachFrame([&](CVXImage& f) {
    const QSize size = f.m_image.size();
    if (size.width() <= width && size.height() <= height) return true;
    f.m_image =
        Resampled(f.m_image, jximage::ScaledSize(size, QSize(width, height), false), smooth);
    return !f.m_image.isNull();
  });
  if (ok) *this = std::move(work);
  return ok;
}

bool CVXImage::CropMax(int width, int height) {
  if (!IsValid() || width < 1 || height < 1) return false;
  const int W = GetWidth(), H = GetHeight();
  int pw = W, ph = H;
  if (int64_t(W) * height > int64_t(H) * width)
    pw = std::max(1, int(std::lround(double(H) * width / height)));
  else
    ph = std::max(1, int(std::lround(double(W) * height / width)));
  const int x = (W - pw) / 2, y = (H - ph) / 2;
  return Crop(RECT{x, y, x + pw, y + ph});
}

bool CVXImage::CropZoomIncFrame(int width, int height) {
  if (!ResultsAllowed([&](const CVXImage&) { return QSize(width, height); })) return false;
  return ForEachFrame(
      [&](CVXImage& f) { return f.CropMax(width, height) && f.Zoom(width, height); });
}

bool CVXImage::CropZoomIncFrame(const RECT& rect, int width, int height) {
  if (!ResultsAllowed([&](const CVXImage&) { return QSize(width, height); })) return false;
  return ForEachFrame([&](CVXImage& f) { return f.Crop(rect) && f.Zoom(width, height); });
}

int CVXImage::Histogram(int* red, int* green, int* blue, int* gray, int colorSpace) const {
  int* tables[4] = {red, green, blue, gray};
  for (int* t : tables)
    if (t) std::memset(t, 0, 256 * sizeof(int));
  if (!IsValid() || colorSpace != 0) return 0;
  uint32_t counts[4][256] = {};
  const int w = GetWidth(), h = GetHeight();
  const bool rgb = IsValid24bits();
  for (int y = 0; y < h; ++y) {
    const uchar* line = m_image.constScanLine(y);
    for (int x = 0; x < w; ++x) {
      int r, g, b;
      if (rgb) {
        r = line[3 * x];
        g = line[3 * x + 1];
        b = line[3 * x + 2];
      } else {
        const QRgb px = reinterpret_cast<const QRgb*>(line)[x];
        r = qRed(px);
        g = qGreen(px);
        b = qBlue(px);
      }
      ++counts[0][r];
      ++counts[1][g];
      ++counts[2][b];
      ++counts[3][qGray(r, g, b)];
    }
  }
  int peak = 0;
  for (int t = 0; t < 4; ++t) {
    if (!tables[t]) continue;
    for (int i = 0; i < 256; ++i) {
      tables[t][i] = int(counts[t][i]);
      peak = std::max(peak, tables[t][i]);
    }
  }
  return peak;
}

bool CVXImage::LoadImageExif(const wchar_t* path) {
  jxplatform::ExifInfo exif;
  const bool ok = jximage::ReadPictureMetadata(jximage::PathFromWide(path), exif);
  m_hasGps = exif.hasGps;
  m_latitude = exif.latitudeSeconds;
  m_longitude = exif.longitudeSeconds;
  // Only the EXIF block is asked for: a picture without one fails, as an unreadable file does.
  return ok && exif.hasExif;
}
