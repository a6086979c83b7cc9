#include "CImageBase.h"

#include <QPainter>

#include "private/ImageFileIO.h"
#include "private/ImageGeometry.h"

using jximage::DrawableRect;
using jxplatform::ToRECT;

CImageBase::CImageBase() = default;
CImageBase::CImageBase(const CImageBase& other) = default;
CImageBase& CImageBase::operator=(const CImageBase& other) = default;
CImageBase::~CImageBase() = default;

using jximage::CentredRect;
using jximage::ScaledSize;

bool CImageBase::DrawAutoFit(HDC dc, const RECT& area, RECT* drawn) const {
  const QRect box = DrawableRect(area);
  QRect target(box.topLeft(), QSize(0, 0));
  bool ok = false;
  if (dc && IsValid() && !box.isEmpty()) {
    QSize size = m_image.size();
    if (size.width() > box.width() || size.height() > box.height())
      size = ScaledSize(size, box.size(), false);
    target = CentredRect(size, box);
    ok = Draw(dc, ToRECT(target));
  }
  if (drawn) *drawn = ToRECT(target);
  return ok;
}

bool CImageBase::DrawFullSupport(HDC dc, const RECT& area) const {
  const QRect box = DrawableRect(area);
  if (!IsValid() || box.isEmpty()) return false;
  const RECT clip = ToRECT(box);
  return Draw(dc, ToRECT(CentredRect(ScaledSize(m_image.size(), box.size(), true), box)), &clip);
}

bool CImageBase::DrawCenter(HDC dc, const RECT& area) const {
  const QRect box = DrawableRect(area);
  if (!IsValid() || box.isEmpty()) return false;
  const RECT clip = ToRECT(box);
  return Draw(dc, ToRECT(CentredRect(m_image.size(), box)), &clip);
}

bool CImageBase::DrawBanner(HDC dc, const RECT& area) const {
  const QRect box = DrawableRect(area);
  if (!IsValid() || box.isEmpty()) return false;
  const int height = std::max(
      1, jximage::Saturated(std::round(double(box.width()) * m_image.height() / m_image.width())));
  const RECT clip = ToRECT(box);
  return Draw(dc, ToRECT(CentredRect(QSize(box.width(), height), box)), &clip);
}

bool CImageBase::LoadFile(const wchar_t* path) {
  Close();
  jximage::DecodedFile file;
  if (!jximage::ReadPictureFile(jximage::PathFromWide(path), false, file, &m_lastError))
    return false;
  m_image = std::move(file.frames.front().image);
  m_frameDelay = file.frames.front().delay;
  m_xDpi = file.xDpi;
  return true;
}

bool CImageBase::SaveFile(const wchar_t* path, unsigned format) {
  return jximage::WritePictureFile(jximage::PathFromWide(path), m_image, format, m_xDpi,
                                   &m_lastError);
}

void CImageBase::Close() {
  m_image = QImage();
  m_xDpi = 0;
  m_frameDelay = 0;
}

uint8_t* CImageBase::GetBits(int row) {
  if (!IsValid() || row < 0 || row >= m_image.height()) return nullptr;
  return m_image.scanLine(row);
}

const uint8_t* CImageBase::GetBits(int row) const {
  if (!IsValid() || row < 0 || row >= m_image.height()) return nullptr;
  return m_image.constScanLine(row);
}

bool CImageBase::Draw(HDC dc, const RECT& dst, const RECT* clip, bool smooth, bool topDown) const {
  const QRect target = DrawableRect(dst);
  if (!dc || !IsValid() || target.isEmpty()) return false;
  QPainter* p = dc.painter;
  p->save();
  if (clip) p->setClipRect(DrawableRect(*clip), Qt::IntersectClip);
  p->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
  if (!topDown) {
    // Stored row 0 is the bottom: mirror about the target's horizontal centre line.
    p->translate(0, 2 * target.y() + target.height());
    p->scale(1, -1);
  }
  p->drawImage(QRectF(target), m_image);
  p->restore();
  return true;
}
